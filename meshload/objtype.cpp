// The model record's memory. It comes straight from the system as fresh zero pages, so a read
// only pays for the pages it touches: a heap block this size would be cleared in full at every
// call once the allocator starts reusing it.
#include "objtype.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

obj_type* newobj()
{
#if defined(_WIN32)
    return static_cast<obj_type*>(VirtualAlloc(nullptr, sizeof(obj_type), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
#else
    void* memory = mmap(nullptr, sizeof(obj_type), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory != MAP_FAILED ? static_cast<obj_type*>(memory) : nullptr;
#endif
}

void freeobj(obj_type* obj)
{
    if (obj == nullptr) return;
#if defined(_WIN32)
    VirtualFree(obj, 0, MEM_RELEASE);
#else
    munmap(obj, sizeof(obj_type));
#endif
}
