// libFuzzer target: the 3DS reader on arbitrary bytes. Whatever the bytes, the record keeps its
// invariants: counts within capacity, every triangle corner inside the record, object starts
// non-decreasing up to the end marker, names zero-terminated. The first bytes, taken as a path,
// also go through the prefix derivation.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "objtype.h"
#include "reader3ds.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void checkrecord(const obj_type* obj)
{
    check(obj->nvertices >= 0 && obj->nvertices <= maxvertices);
    check(obj->npolygons >= 0 && obj->npolygons <= maxpolygons);
    check(obj->ntextures >= 0 && obj->ntextures <= maxmapcoords);
    for (int i = 0; i < obj->npolygons; ++i) {
        const polygon_type& t = obj->polygon[i];
        for (int corner : {t.a, t.b, t.c}) check(corner >= 0 && corner < maxvertices);
        check(t.flags >= 0 && t.flags <= 0xFFFF);
    }
    int k = 0;
    while (k < maxobjects && obj->objfirst[k] != objfirstend) {
        check(std::memchr(obj->objname[k], 0, objnamelen) != nullptr);
        check(obj->objfirst[k] >= 0 && obj->objfirst[k] <= obj->npolygons);
        check(k == 0 || obj->objfirst[k] >= obj->objfirst[k - 1]);
        ++k;
    }
    check(k < maxobjects);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One heap record for all runs, cleared before each: ASan guards its edges, which newobj's
    // fresh pages would not, and clearing is cheaper than a fresh allocation under ASan.
    static auto* obj = static_cast<obj_type*>(std::malloc(sizeof(obj_type)));
    if (obj == nullptr) return 0;
    std::memset(obj, 0, sizeof(obj_type));
    read3ds(obj, data, size);
    checkrecord(obj);
    std::string path(reinterpret_cast<const char*>(data), size < 600 ? size : 600);
    setprefix(obj, path.c_str());
    check(std::strlen(obj->prefix) < 400);
    return 0;
}
