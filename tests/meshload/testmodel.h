// Records for the tests: fresh ones, and ones read from bytes written to a temporary file.
#pragma once

#include <memory>
#include <string>

#include "objtype.h"
#include "reader3ds.h"
#include "write3ds.h"

struct ObjDeleter {
    void operator()(obj_type* obj) const { freeobj(obj); }
};
using ObjPtr = std::unique_ptr<obj_type, ObjDeleter>;

inline ObjPtr freshobj() { return ObjPtr(newobj()); }

// Writes bytes under the given file name and reads them back with Load3DSobj; the prefix is taken
// from that name.
inline ObjPtr loadbytes(const write3ds::Bytes& bytes, const std::string& filename = "model.3ds") {
    std::string path = write3ds::backslashpath(filename);
    write3ds::writefile(path, bytes);
    ObjPtr obj = freshobj();
    Load3DSobj(obj.get(), path.c_str());
    return obj;
}
