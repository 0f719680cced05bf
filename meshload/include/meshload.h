// meshload: reads a 3DS model file and emits it as OpenGL triangles (normals, texture
// coordinates, texture bindings) into the caller's current context, usually into an open display
// list, or hands the triangles to the caller. Every call reads, draws and frees its own model
// record. Not reentrant.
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

// Receives one triangle of a model as the drawing emits it: the three corners' positions (x, y, z
// each, already scaled), the face normal (not of unit length) and the corners' texture
// coordinates (u, v each).
typedef void (*meshtrianglesink)(void* context, const float corners[9], const float normal[3], const float uv[6]);
// Reads the model at path and hands its triangles to sink instead of drawing them, scaled to size
// as load3DSsize would scale them (size 0 or below: file units); binds no texture, makes no GL call
// and leaves the size of the other entry points alone. 1 when the file was read, 0 when it could
// not be opened.
MESHLOAD_API int load3DStriangles(const char* path, int size, meshtrianglesink sink, void* context);
}

// Exported for compatibility; nothing uses it.
class MESHLOAD_API DllClass {
public:
    DllClass();
    virtual ~DllClass();
};
