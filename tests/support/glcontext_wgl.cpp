// The capture's context on Windows: a WGL context on a hidden 16 x 16 window, with the calls
// past GL 1.1 taken from the driver once it is current.
#include "glcontext.h"

#define GESTURA_DEFINE_GL_CALL(type, name) type name = nullptr;
GESTURA_CAPTURE_GL_CALLS(GESTURA_DEFINE_GL_CALL)
#undef GESTURA_DEFINE_GL_CALL

namespace {

HDC dc = nullptr;
HGLRC context = nullptr;

bool loadcalls(std::string& failure) {
#define GESTURA_LOAD_GL_CALL(type, name)                                                                               \
    name = reinterpret_cast<type>(reinterpret_cast<void*>(wglGetProcAddress(#name)));                                  \
    if (name == nullptr) {                                                                                             \
        failure = "the GL driver has no " #name;                                                                       \
        return false;                                                                                                  \
    }
    GESTURA_CAPTURE_GL_CALLS(GESTURA_LOAD_GL_CALL)
#undef GESTURA_LOAD_GL_CALL
    return true;
}

}  // namespace

bool openglcontext(std::string& failure) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "gestura_gl_capture";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "gl capture", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    dc = window ? GetDC(window) : nullptr;
    if (dc == nullptr) {
        failure = "no window for the GL context";
        return false;
    }
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) {
        failure = "no GL pixel format";
        return false;
    }
    context = wglCreateContext(dc);
    if (context == nullptr || !wglMakeCurrent(dc, context)) {
        failure = "no WGL context";
        return false;
    }
    return loadcalls(failure);
}

void makeglcontextcurrent() { wglMakeCurrent(dc, context); }
