// The reader's checks shared by the parsing and the drawing 3DS fuzz targets.
#include "record3ds.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "reader3ds.h"

void check(bool ok) {
    if (!ok) std::abort();
}

static void checkrecord(const obj_type* obj) {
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

void readandcheck(obj_type* obj, const uint8_t* data, size_t size) {
    clearobj(obj);
    read3ds(obj, data, size);
    checkrecord(obj);
    std::string path(reinterpret_cast<const char*>(data), size < 600 ? size : 600);
    setprefix(obj, path.c_str());
    check(std::strlen(obj->prefix) < 400);
}
