// meshload's entry points: each reads the file into the library's zeroed model record, draws it
// into the caller's OpenGL context and clears the record again. Only size carries over from one
// call to the next in what a caller sees.
#include "meshload.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include "drawobj.h"
#include "libstate.h"
#include "objtype.h"
#include "reader3ds.h"

namespace {

const char* text(const char* t) { return t != nullptr ? t : ""; }

// Read into the zeroed record, draw, clear it again; the reader's result does not matter to the
// caller.
int loadanddraw(const char* path, const char* textlist, const char* defaultname, bool bare) {
    obj_type* obj = keptobj();
    if (obj == nullptr) return 1;
    Load3DSobj(obj, text(path));
    if (bare)
        drawobj2(obj);
    else
        drawobj(obj, text(textlist), text(defaultname));
    clearobj(obj);
    return 1;
}

}  // namespace

extern "C" {

MESHLOAD_API int load3DS(const char* path, const char* textlist, const char* defaultname) {
    test = 0;
    return loadanddraw(path, textlist, defaultname, false);
}

MESHLOAD_API int load3DSsize(const char* path, const char* textlist, const char* defaultname, int newsize) {
    test = 0;
    size = newsize;
    return loadanddraw(path, textlist, defaultname, false);
}

MESHLOAD_API int load3DS1(const char* path, const char* textlist, const char* defaultname) {
    test = 1;
    return loadanddraw(path, textlist, defaultname, false);
}

MESHLOAD_API int load3DS2(const char* path) {
    test = 0;
    return loadanddraw(path, "", "", true);
}

MESHLOAD_API int testload3DS(const char* path) {
    test = 1;
    obj_type* obj = keptobj();
    if (obj == nullptr) return 1;
    Load3DSobj(obj, text(path));
    int nvertices = obj->nvertices, npolygons = obj->npolygons, ntextures = obj->ntextures;
    clearobj(obj);
    msgcounts(nvertices, npolygons, ntextures);
    return 1;
}

#if defined(_WIN32)
// Load and unload notifications: nothing to do.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif

}  // extern "C"

DllClass::DllClass() = default;
DllClass::~DllClass() = default;
