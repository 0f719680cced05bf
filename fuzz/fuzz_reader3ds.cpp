// libFuzzer target: the 3DS reader and the model drawing on arbitrary bytes. Whatever the bytes,
// the record keeps its invariants: counts within capacity, every triangle corner inside the
// record, object starts non-decreasing up to the end marker, names zero-terminated. The first
// bytes, taken as a path, also go through the prefix derivation. The record is then drawn, as the
// library draws it, into a display list of a real GL context (GLX on the X display of the run,
// Mesa's software renderer): the scale stays finite and GL takes every call without an error.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drawobj.h"
#include "libstate.h"
#include "objtype.h"
#include "reader3ds.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkrecord(const obj_type* obj) {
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

// A GL context current on a small pbuffer, made once. Without one the drawing could not be
// fuzzed, so the target stops rather than passing over it. The handles stay in statics: the leak
// check after each input would otherwise find the driver's memory reachable only through GL's
// thread-local current context, which it does not scan.
Display* display;
GLXContext context;

void makecontext() {
    display = XOpenDisplay(nullptr);
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = display ? glXChooseFBConfig(display, DefaultScreen(display), attributes, &count) : nullptr;
    if (configs == nullptr || count == 0) {
        std::fprintf(stderr, "fuzz_reader3ds: no X display with GLX pbuffers (DISPLAY=%s)\n", std::getenv("DISPLAY"));
        std::abort();
    }
    const int pbufferattributes[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
    GLXPbuffer pbuffer = glXCreatePbuffer(display, configs[0], pbufferattributes);
    context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    if (context == nullptr || !glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
        std::fprintf(stderr, "fuzz_reader3ds: no GLX context\n");
        std::abort();
    }
}

// The texture list names the record's first objects under its prefix, so that the lookups find
// them and the drawing binds textures at the object boundaries.
std::string texturelist(const obj_type* obj) {
    std::string list;
    for (int k = 0; k < 3 && obj->objfirst[k] != objfirstend; ++k)
        list += std::string(obj->prefix) + obj->objname[k] + " " + std::to_string(k + 1) + " ";
    return list;
}

// Draws the record into one display list, as load3DS does inside the caller's list: the full
// variant at size 150 or in file units (by the input's length, odd or even), then the bare one.
void drawrecord(const obj_type* obj, int drawsize) {
    static const GLuint list = glGenLists(1);
    float scale = drawscale(obj, drawsize);
    check(std::isfinite(scale) && scale > 0);
    ::size = drawsize;
    std::string textures = texturelist(obj);
    glNewList(list, GL_COMPILE);
    drawobj(obj, textures.c_str(), "default");
    drawobj2(obj);
    glEndList();
    check(glGetError() == GL_NO_ERROR);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makecontext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    drawrecord(obj, size % 2 ? 150 : 0);
    return 0;
}
