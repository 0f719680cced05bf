// Generated content read back the way its users read it: 3DS files through meshload's reader
// and lib3ds, JPEG files through libjpeg; and a fresh scratch folder per test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objtype.h"

struct ObjDeleter {
    void operator()(obj_type* obj) const { freeobj(obj); }
};
using ObjRecord = std::unique_ptr<obj_type, ObjDeleter>;

// The record meshload's reader fills from the bytes.
ObjRecord readModelBytes(const std::vector<uint8_t>& bytes);
ObjRecord readModelFile(const std::string& path);
// Names of the record's objects, in file order.
std::vector<std::string> objectNames(const obj_type& obj);

// What lib3ds makes of a 3DS file: per mesh its name and its list sizes.
struct ReferenceMesh {
    std::string name;
    unsigned points, texels, faces;
};
// False when lib3ds can't read the file.
bool readWithLib3ds(const std::string& path, std::vector<ReferenceMesh>* meshes);

struct DecodedJpeg {
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> pixels;  // rows top first
};
// False with libjpeg's message when the file doesn't decode.
bool decodeJpegFile(const std::string& path, DecodedJpeg* out, std::string* error);

// An empty folder of its own for the running test, removed with the object.
struct ScratchFolder {
    std::string path;
    ScratchFolder();
    ~ScratchFolder();
};
