// The capture's context on X: a GLX context on a 16 x 16 pbuffer.
#include "glcontext.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

Display* display = nullptr;
GLXContext context = nullptr;
GLXPbuffer pbuffer = 0;

}  // namespace

bool openglcontext(std::string& failure) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        failure = "no X display (DISPLAY unset or unreachable)";
        return false;
    }
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    if (configs == nullptr || count == 0) {
        failure = "no GLX pbuffer configuration";
        return false;
    }
    const int pbufferattributes[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
    pbuffer = glXCreatePbuffer(display, configs[0], pbufferattributes);
    context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    if (context == nullptr || !glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
        failure = "no GLX context";
        return false;
    }
    return true;
}

void makeglcontextcurrent() { glXMakeContextCurrent(display, pbuffer, pbuffer, context); }
