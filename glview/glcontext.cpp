// The OpenGL target of the toolkit: one window, its device context and a rendering context.
#include "glcontext.h"

#include "notice.h"
#include "tables.h"

#include <GL/gl.h>

#include <algorithm>
#include <bitset>
#include <cstring>

uint32_t fontlistbase = 99000;

namespace {

HWND targetWindow;
HDC targetDC;
HGLRC targetContext;
GuiHandler repaintView;
WNDPROC viewWindowProc;  // the view window's own procedure while ours stands in front of it
// Glyphs whose lists hold their outline in the held context (or whose making was tried).
std::bitset<256> glyphsMade;

// The view window's paint draws the picture again: its own painting (a graphic box paints its
// frame, its parent the window colour over it) would leave the view blank while a modal box
// keeps the main loop from drawing.
LRESULT CALLBACK viewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC own = viewWindowProc;
    if (msg == WM_PAINT && repaintView && targetContext) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        repaintView();
        EndPaint(hwnd, &ps);
        return 0;
    }
    return CallWindowProcA(own, hwnd, msg, wParam, lParam);
}

// Put back unless someone has stood in front of ours since: then ours stays and passes on.
void restoreViewWindowProc() {
    if (!viewWindowProc) return;
    if (!IsWindow(targetWindow)) {
        viewWindowProc = nullptr;
    } else if (GetWindowLongPtrA(targetWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(viewProc)) {
        SetWindowLongPtrA(targetWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewWindowProc));
        viewWindowProc = nullptr;
    }
}

PIXELFORMATDESCRIPTOR viewPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

}  // namespace

void guistartopenGL(const std::string& name) {
    // A context still held is released first, so that a second start never leaks one.
    if (targetContext || targetDC) guistopopenGL();
    targetWindow = guigethandle(name);
    if (!targetWindow) {
        guinotice(name + " : not found !", "guistartopenGL");
        return;
    }
    targetDC = GetDC(targetWindow);
    PIXELFORMATDESCRIPTOR pfd = viewPixelFormat();
    SetPixelFormat(targetDC, ChoosePixelFormat(targetDC, &pfd), &pfd);
    targetContext = wglCreateContext(targetDC);
    wglMakeCurrent(targetDC, targetContext);
    buildoutlinefont();
}

// The font's lists are all taken when the context is made, empty; a glyph's outline goes into
// its list the first time a text needs it. Making all 256 outlines up front was an eighth of
// the program's start-up, and the program only ever draws a few of them.
void buildoutlinefont() {
    fontlistbase = 99000;
    for (uint32_t c = 0; c < 256; ++c) {
        glNewList(fontlistbase + c, GL_COMPILE);
        glEndList();
    }
    glyphsMade.reset();
}

namespace {

// Fills the lists of the glyphs in `needed` not made yet, one wglUseFontOutlinesA call per run
// of consecutive codes, with the font and arguments of the whole font. A failed call leaves its
// lists empty, as the whole font's failure did, and is not tried again.
void makeGlyphs(std::bitset<256> needed) {
    needed &= ~glyphsMade;
    if (needed.none() || !targetContext || wglGetCurrentContext() != targetContext) return;
    // No list can be made while one is being compiled; the text's calls then reach the glyphs
    // once a later text has made them.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling) return;
    LOGFONTA lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(targetDC, font);
    for (uint32_t first = 0; first < 256; ++first) {
        if (!needed[first]) continue;
        uint32_t end = first;
        while (end < 256 && needed[end]) ++end;
        wglUseFontOutlinesA(targetDC, first, end - first, fontlistbase + first, 0.0f, 0.1f, WGL_FONT_POLYGONS, nullptr);
        first = end;
    }
    glyphsMade |= needed;
    // Deselected before it is deleted: a font selected into a DC cannot be deleted.
    SelectObject(targetDC, previous);
    DeleteObject(font);
}

}  // namespace

void drawgltext(const std::string& text) {
    char buffer[256] = {};
    memcpy(buffer, text.data(), std::min<size_t>(text.size(), 255));
    size_t length = strlen(buffer);
    std::bitset<256> needed;
    for (size_t i = 0; i < length; ++i) needed.set(static_cast<unsigned char>(buffer[i]));
    makeGlyphs(needed);
    glListBase(fontlistbase);
    glCallLists(GLsizei(length), GL_UNSIGNED_BYTE, buffer);
}

void guiswapbuffers() {
    glFlush();
    SwapBuffers(targetDC);
}

void trapglpaint(GuiHandler repaint) {
    repaintView = repaint;
    if (!repaint || viewWindowProc || !targetContext || !IsWindow(targetWindow)) return;
    viewWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(targetWindow, GWLP_WNDPROC));
    SetWindowLongPtrA(targetWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewProc));
}

void guistopopenGL() {
    repaintView = nullptr;
    restoreViewWindowProc();
    wglMakeCurrent(nullptr, nullptr);
    if (targetContext) wglDeleteContext(targetContext);
    if (targetDC) ReleaseDC(targetWindow, targetDC);
    targetContext = nullptr;
    targetDC = nullptr;
}

HWND guiglwindow() { return targetWindow; }

HDC guigldc() { return targetDC; }

HGLRC guiglcontext() { return targetContext; }
