// The X display connection, the shared GLX visual and colour conversion.
#include "display.h"

#include "fontconfiguration.h"
#include "heap.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>  // _exit

namespace plat {

namespace {

struct DisplayState {
    Display* display = nullptr;
    int screen = 0;
    XVisualInfo* visual = nullptr;
    Colormap colormap = 0;
    bool glx = false;
    int redShift = 16, greenShift = 8, blueShift = 0;
    std::map<std::string, Atom> atoms;
};

DisplayState state;

// X errors come from calls on windows that vanished meanwhile; Windows would fail such a call
// quietly, so the layer does too. GESTURA_TRACE_X_ERRORS=1 in the environment prints each one, to
// find a call of the layer that X refuses.
int ignoreXError(Display* d, XErrorEvent* e) {
    const char* trace = getenv("GESTURA_TRACE_X_ERRORS");
    if (!trace || !*trace || strcmp(trace, "0") == 0) return 0;
    char error[128] = "";
    XGetErrorText(d, e->error_code, error, sizeof error);
    char code[16];
    snprintf(code, sizeof code, "%d", e->request_code);
    char request[128] = "";
    XGetErrorDatabaseText(d, "XRequest", code, code, request, sizeof request);
    fprintf(stderr, "gestura: X error %d (%s) on request %d.%d (%s), resource 0x%lx\n", e->error_code, error,
            e->request_code, e->minor_code, request, e->resourceid);
    return 0;
}

// The connection is gone (the server ended, the client was killed): no window can be reached any
// more, and Xlib must not get control back. One line says so and the process exits, running the
// program's exit handlers; a second loss met on that way ends the process at once.
int connectionLost(Display*) {
    static bool exiting = false;
    if (exiting) _exit(1);
    exiting = true;
    fputs("gestura: the connection to the X display was lost; the program ends\n", stderr);
    exit(1);
}

void chooseVisual() {
    int errorBase = 0, eventBase = 0;
    state.glx = glXQueryExtension(state.display, &errorBase, &eventBase);
    if (state.glx) {
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
                            8,        GLX_DEPTH_SIZE,   16,           None};
        state.visual = glXChooseVisual(state.display, state.screen, attributes);
        if (!state.visual) {
            int relaxed[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
            state.visual = glXChooseVisual(state.display, state.screen, relaxed);
        }
    }
    if (!state.visual) {
        state.glx = false;
        XVisualInfo templ{};
        templ.visualid = XVisualIDFromVisual(DefaultVisual(state.display, state.screen));
        int count = 0;
        state.visual = XGetVisualInfo(state.display, VisualIDMask, &templ, &count);
    }
    state.colormap =
        XCreateColormap(state.display, RootWindow(state.display, state.screen), state.visual->visual, AllocNone);
    state.redShift = shiftOfMask(state.visual->red_mask);
    state.greenShift = shiftOfMask(state.visual->green_mask);
    state.blueShift = shiftOfMask(state.visual->blue_mask);
}

}  // namespace

Display* display() {
    if (state.display) return state.display;
    growHeapInLargeSteps();
    startLoadingFontConfiguration();
    state.display = XOpenDisplay(nullptr);
    if (!state.display) {
        const char* name = getenv("DISPLAY");
        fprintf(stderr, "gestura: cannot open the X display%s%s%s\n", name ? " \"" : " (DISPLAY is not set)",
                name ? name : "", name ? "\"" : "");
        exit(1);
    }
    XSetErrorHandler(ignoreXError);
    XSetIOErrorHandler(connectionLost);
    state.screen = DefaultScreen(state.display);
    // Held keys then repeat as presses only, so the key state never flickers to "up".
    Bool supported = False;
    XkbSetDetectableAutoRepeat(state.display, True, &supported);
    chooseVisual();
    return state.display;
}

int screenNumber() {
    display();
    return state.screen;
}

::Window rootWindow() { return RootWindow(display(), state.screen); }

XVisualInfo* visualInfo() {
    display();
    return state.visual;
}

Colormap colormap() {
    display();
    return state.colormap;
}

bool haveGlx() {
    display();
    return state.glx;
}

Atom atom(const char* name) {
    auto it = state.atoms.find(name);
    if (it != state.atoms.end()) return it->second;
    Atom a = XInternAtom(display(), name, False);
    state.atoms[name] = a;
    return a;
}

unsigned long pixelOf(COLORREF color) {
    display();
    return (static_cast<unsigned long>(GetRValue(color)) << state.redShift) |
           (static_cast<unsigned long>(GetGValue(color)) << state.greenShift) |
           (static_cast<unsigned long>(GetBValue(color)) << state.blueShift);
}

COLORREF colorOfPixel(unsigned long pixel) {
    display();
    return RGB((pixel >> state.redShift) & 0xFF, (pixel >> state.greenShift) & 0xFF, (pixel >> state.blueShift) & 0xFF);
}

int shiftOfMask(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace plat
