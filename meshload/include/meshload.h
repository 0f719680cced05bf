// meshload: reads a 3DS model file and emits it as OpenGL triangles (normals, texture
// coordinates, texture bindings) into the caller's current context, usually into an open display
// list. Every call reads, draws and frees its own model record; all return 1. Not reentrant.
#pragma once

#if defined(_WIN32)
#if defined(MESHLOAD_BUILD)
#define MESHLOAD_API __declspec(dllexport)
#else
#define MESHLOAD_API __declspec(dllimport)
#endif
#else
#define MESHLOAD_API __attribute__((visibility("default")))
#endif

extern "C" {
// Draws the model at path, scaled to the size last given to load3DSsize (file units before any);
// textlist holds name/texture-id word pairs, names being file prefix + object name.
MESHLOAD_API int load3DS(const char* path, const char* textlist, const char* defaultname);
// As load3DS, after setting the size for this and every later call.
MESHLOAD_API int load3DSsize(const char* path, const char* textlist, const char* defaultname, int size);
// As load3DS, with notices and confirmations describing the read and the texture lookup.
MESHLOAD_API int load3DS1(const char* path, const char* textlist, const char* defaultname);
// The bare model: file units, no normals, no textures bound.
MESHLOAD_API int load3DS2(const char* path);
// Reads the model with messages and shows its vertex, triangle and coordinate counts; draws nothing.
MESHLOAD_API int testload3DS(const char* path);
}

// Exported for compatibility; nothing uses it.
class MESHLOAD_API DllClass {
public:
    DllClass();
    virtual ~DllClass();
};
