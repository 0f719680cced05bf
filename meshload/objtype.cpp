// The model record's memory. It comes straight from the system as fresh zero pages, so a read
// only pays for the pages it touches: a heap block this size would be cleared in full at every
// call once the allocator starts reusing it.
#include "objtype.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstring>

obj_type* newobj() {
#if defined(_WIN32)
    return static_cast<obj_type*>(VirtualAlloc(nullptr, sizeof(obj_type), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
#else
    void* memory = mmap(nullptr, sizeof(obj_type), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory != MAP_FAILED ? static_cast<obj_type*>(memory) : nullptr;
#endif
}

void freeobj(obj_type* obj) {
    if (obj == nullptr) return;
#if defined(_WIN32)
    VirtualFree(obj, 0, MEM_RELEASE);
#else
    munmap(obj, sizeof(obj_type));
#endif
}

obj_type* keptobj() {
    // Kept for the life of the process: its pages stay mapped, so a read pays no page faults for
    // the part earlier reads touched, and clearobj bounds the clearing by what was read.
    static obj_type* obj = newobj();
    return obj;
}

namespace {

// Entries of a list of the given capacity that a count covers.
size_t inuse(int count, int capacity) { return static_cast<size_t>(min(capacity, max(0, count))); }

}  // namespace

void clearobj(obj_type* obj) {
    int objects = 0;
    while (objects < maxobjects && obj->objfirst[objects] != objfirstend) ++objects;
    std::memset(obj->objname, 0, sizeof(obj->objname[0]) * inuse(objects, maxobjects));
    std::memset(obj->objfirst, 0, sizeof(obj->objfirst[0]) * inuse(objects + 1, maxobjects));
    std::memset(obj->vertex, 0, sizeof(vertex_type) * inuse(obj->nvertices, maxvertices));
    std::memset(obj->polygon, 0, sizeof(polygon_type) * inuse(obj->npolygons, maxpolygons));
    size_t mapcoords = inuse(obj->nvertices, maxvertices) + inuse(obj->ntextures, maxmapcoords);
    std::memset(obj->mapcoord, 0, sizeof(mapcoord_type) * std::min(mapcoords, static_cast<size_t>(maxmapcoords)));
    obj->prefix = char${};
    obj->nvertices = 0;
    obj->npolygons = 0;
    obj->ntextures = 0;
}
