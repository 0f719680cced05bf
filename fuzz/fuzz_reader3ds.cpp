// libFuzzer target: the 3DS reader and the model drawing on arbitrary bytes. The record is read and
// checked as fuzz_parse3ds checks it, then drawn, as the library draws it, into a display list of a
// real GL context (GLX on the X display of the run, Mesa's software renderer): the scale stays
// finite and GL takes every call without an error. Without a display that has GLX pbuffers the
// target says so in one line and ends without running, as there is nothing it could draw on.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawobj.h"
#include "libstate.h"
#include "objtype.h"
#include "record3ds.h"

namespace {

// A GL context current on a small pbuffer, made once; false when the display has none. The
// handles stay in statics: the leak check after each input would otherwise find the driver's
// memory reachable only through GL's thread-local current context, which it does not scan.
Display* display;
GLXContext context;

bool makecontext() {
    display = XOpenDisplay(nullptr);
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = display ? glXChooseFBConfig(display, DefaultScreen(display), attributes, &count) : nullptr;
    if (configs == nullptr || count == 0) return false;
    const int pbufferattributes[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
    GLXPbuffer pbuffer = glXCreatePbuffer(display, configs[0], pbufferattributes);
    context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    return context != nullptr && glXMakeContextCurrent(display, pbuffer, pbuffer, context);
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
    if (!makecontext()) {
        const char* name = std::getenv("DISPLAY");
        std::printf("fuzz_reader3ds: skipped: no GLX pbuffer on the X display (DISPLAY=%s)\n", name ? name : "");
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One zeroed heap record for all runs: ASan guards its edges, which newobj's fresh pages would
    // not, and clearing what a read wrote is cheaper than a fresh record.
    static auto* obj = static_cast<obj_type*>(std::calloc(1, sizeof(obj_type)));
    if (obj == nullptr) return 0;
    readandcheck(obj, data, size);
    drawrecord(obj, size % 2 ? 150 : 0);
    return 0;
}
