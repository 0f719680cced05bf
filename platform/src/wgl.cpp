// Pixel formats and OpenGL rendering contexts (WGL) on GLX.
//
// Every window uses the one GLX visual the display chose at start-up, so there is exactly one
// pixel format, number 1, and any window can take it. A rendering context is a direct GLX
// context on that visual, named by a layer handle. Nothing here opens the display unless it is
// given a device context, which means the display is open already.
#include <windows.h>

#include <GL/glx.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "display.h"
#include "gdiobj.h"
#include "wgl.h"
#include "window.h"

namespace {

constexpr int theFormat = 1;

struct Context {
    GLXContext glx;
    bool current;  // current on some thread
};

struct WglState {
    std::map<HWND, int> formats;        // pixel format set on each window
    std::map<HGLRC, Context> contexts;  // live rendering contexts
};

WglState state;

// As in WGL and GLX, the current context and device context belong to the calling thread.
thread_local HGLRC currentContext = nullptr;
thread_local HDC currentDC = nullptr;
thread_local HWND currentWindow = nullptr;  // the window the current context draws on

// The window a device context draws on, while that window exists: null for a memory DC and
// for a DC whose window has been destroyed.
plat::WindowRec* windowOfDC(HDC hdc) {
    plat::DC* dc = plat::dcOf(hdc);
    if (!dc || !dc->hwnd) return nullptr;
    plat::WindowRec* w = plat::findWindow(dc->hwnd);
    return w && !w->destroying ? w : nullptr;
}

int formatOf(HWND hwnd) {
    auto it = state.formats.find(hwnd);
    return it == state.formats.end() ? 0 : it->second;
}

// Forgets the formats of windows that are gone; window handles are never reused, so this only
// keeps the table small.
void forgetDestroyedWindows() {
    for (auto it = state.formats.begin(); it != state.formats.end();) {
        if (plat::findWindow(it->first)) {
            ++it;
        } else {
            it = state.formats.erase(it);
        }
    }
}

void releaseCurrent() {
    if (!currentContext) return;
    glXMakeCurrent(plat::display(), None, nullptr);
    auto it = state.contexts.find(currentContext);
    if (it != state.contexts.end()) it->second.current = false;
    currentContext = nullptr;
    currentDC = nullptr;
    currentWindow = nullptr;
}

// The descriptor of the shared visual, from what GLX says about it.
PIXELFORMATDESCRIPTOR describeVisual() {
    Display* display = plat::display();
    XVisualInfo* visual = plat::visualInfo();
    auto config = [&](int attribute) {
        int value = 0;
        glXGetConfig(display, visual, attribute, &value);
        return value;
    };
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (config(GLX_DOUBLEBUFFER)) pfd.dwFlags |= PFD_DOUBLEBUFFER;
    if (config(GLX_STEREO)) pfd.dwFlags |= PFD_STEREO;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cRedBits = BYTE(config(GLX_RED_SIZE));
    pfd.cGreenBits = BYTE(config(GLX_GREEN_SIZE));
    pfd.cBlueBits = BYTE(config(GLX_BLUE_SIZE));
    pfd.cAlphaBits = BYTE(config(GLX_ALPHA_SIZE));
    // Windows counts the colour bits without alpha.
    pfd.cColorBits = BYTE(pfd.cRedBits + pfd.cGreenBits + pfd.cBlueBits);
    pfd.cRedShift = BYTE(plat::shiftOfMask(visual->red_mask));
    pfd.cGreenShift = BYTE(plat::shiftOfMask(visual->green_mask));
    pfd.cBlueShift = BYTE(plat::shiftOfMask(visual->blue_mask));
    pfd.cAccumRedBits = BYTE(config(GLX_ACCUM_RED_SIZE));
    pfd.cAccumGreenBits = BYTE(config(GLX_ACCUM_GREEN_SIZE));
    pfd.cAccumBlueBits = BYTE(config(GLX_ACCUM_BLUE_SIZE));
    pfd.cAccumAlphaBits = BYTE(config(GLX_ACCUM_ALPHA_SIZE));
    pfd.cAccumBits = BYTE(pfd.cAccumRedBits + pfd.cAccumGreenBits + pfd.cAccumBlueBits + pfd.cAccumAlphaBits);
    pfd.cDepthBits = BYTE(config(GLX_DEPTH_SIZE));
    pfd.cStencilBits = BYTE(config(GLX_STENCIL_SIZE));
    pfd.cAuxBuffers = BYTE(config(GLX_AUX_BUFFERS));
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// The part of wglMakeCurrent that binds a context; any failure leaves nothing current, as
// Windows documents.
BOOL makeCurrent(HDC hdc, HGLRC context) {
    auto it = state.contexts.find(context);
    plat::WindowRec* w = windowOfDC(hdc);
    DWORD error = ERROR_SUCCESS;
    if (it == state.contexts.end() || !w) {
        error = ERROR_INVALID_HANDLE;
    } else if (it->second.current && currentContext != context) {
        error = ERROR_INVALID_HANDLE;  // current on another thread
    } else if (formatOf(w->handle) != theFormat) {
        error = ERROR_INVALID_PIXEL_FORMAT;
    }
    if (error == ERROR_SUCCESS && !glXMakeCurrent(plat::display(), w->xid, it->second.glx)) {
        error = ERROR_INVALID_HANDLE;
    }
    if (error != ERROR_SUCCESS) {
        releaseCurrent();
        SetLastError(error);
        return FALSE;
    }
    if (currentContext && currentContext != context) {
        auto previous = state.contexts.find(currentContext);
        if (previous != state.contexts.end()) previous->second.current = false;
    }
    it->second.current = true;
    currentContext = context;
    currentDC = hdc;
    currentWindow = w->handle;
    return TRUE;
}

}  // namespace

void plat::detachContextFrom(const std::vector<HWND>& windows) {
    if (!currentWindow || std::find(windows.begin(), windows.end(), currentWindow) == windows.end()) return;
    glXMakeCurrent(plat::display(), None, nullptr);
    currentWindow = nullptr;
}

extern "C" {

// Any RGBA request gets the one format; colour-index and bitmap formats do not exist here.
int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* pfd) {
    if (!plat::dcOf(hdc) || !pfd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (pfd->iPixelType != PFD_TYPE_RGBA || (pfd->dwFlags & PFD_DRAW_TO_BITMAP) || !plat::haveGlx()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    return theFormat;
}

// Records the format on the DC's window: it belongs to the window, not to this DC, so every
// later DC of the window has it. Once set it cannot change.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
    plat::WindowRec* w = windowOfDC(hdc);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int existing = formatOf(w->handle);
    if (format != theFormat || (existing && existing != format) || !plat::haveGlx()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    forgetDestroyedWindows();
    state.formats[w->handle] = format;
    return TRUE;
}

int WINAPI GetPixelFormat(HDC hdc) {
    plat::WindowRec* w = windowOfDC(hdc);
    int format = w ? formatOf(w->handle) : 0;
    if (!format) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return format;
}

// Fills at most size bytes of pfd and returns the number of formats (1); with no pfd it only
// returns the number.
int WINAPI DescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR pfd) {
    if (!plat::dcOf(hdc) || !plat::haveGlx()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!pfd) return theFormat;
    if (format != theFormat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    PIXELFORMATDESCRIPTOR described = describeVisual();
    memcpy(pfd, &described, size < sizeof described ? size : sizeof described);
    return theFormat;
}

HGLRC WINAPI wglCreateContext(HDC hdc) {
    plat::WindowRec* w = windowOfDC(hdc);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (formatOf(w->handle) != theFormat) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    GLXContext glx = glXCreateContext(plat::display(), plat::visualInfo(), nullptr, True);
    if (!glx) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    HGLRC context = reinterpret_cast<HGLRC>(plat::newHandleValue());
    state.contexts[context] = Context{glx, false};
    return context;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    auto it = state.contexts.find(context);
    // A context current on another thread is not deleted, as on Windows.
    if (it == state.contexts.end() || (it->second.current && currentContext != context)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (currentContext == context) releaseCurrent();
    glXDestroyContext(plat::display(), it->second.glx);
    state.contexts.erase(it);
    return TRUE;
}

// With no context it releases the current one and ignores hdc.
BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC context) {
    if (!context) {
        releaseCurrent();
        return TRUE;
    }
    return makeCurrent(hdc, context);
}

HGLRC WINAPI wglGetCurrentContext(void) { return currentContext; }

HDC WINAPI wglGetCurrentDC(void) { return currentDC; }

// Presents the back buffer of the window the calling thread's context draws on. GLX can only
// swap a window it has drawn on, so other windows are left alone.
BOOL WINAPI SwapBuffers(HDC hdc) {
    plat::WindowRec* w = windowOfDC(hdc);
    if (!w || !currentContext || w->handle != currentWindow) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    glXSwapBuffers(plat::display(), w->xid);
    return TRUE;
}

}  // extern "C"
