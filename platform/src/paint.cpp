// Update regions and painting: InvalidateRect, RedrawWindow, BeginPaint and EndPaint, GetDC.
// The update region is kept as one rectangle, the bounding box of what was invalidated.
#include "paint.h"

#include "display.h"
#include "gdiobj.h"
#include "menu.h"
#include "window.h"

#include <algorithm>

namespace plat {

namespace {

RECT clientRectOf(WindowRec* w) {
    return {0, 0, w->clientInX.right - w->clientInX.left, w->clientInX.bottom - w->clientInX.top};
}

RECT unite(RECT a, RECT b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A window that draws over its children invalidates the part of each child under the rectangle,
// so the children paint again after it.
void invalidate(WindowRec* w, const RECT* rect, bool erase) {
    RECT client = clientRectOf(w);
    RECT r = client;
    if ((rect && !IntersectRect(&r, rect, &client)) || IsRectEmpty(&r)) return;
    w->update = w->hasUpdate ? unite(w->update, r) : r;
    w->hasUpdate = true;
    if (erase) w->erasePending = true;
    if (!drawsOverChildren(w)) return;
    for (HWND h : w->children) {
        WindowRec* c = findWindow(h);
        if (!c) continue;
        int dx = c->rect.left + c->clientInX.left, dy = c->rect.top + c->clientInX.top;
        RECT inChild{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
        invalidate(c, &inChild, erase);
    }
}

void invalidateTree(HWND hwnd, const RECT* rect, bool erase) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return;
    invalidate(w, rect, erase);
    for (HWND c : w->children) invalidateTree(c, nullptr, erase);
}

void validate(WindowRec* w) {
    w->hasUpdate = false;
    w->erasePending = false;
    w->update = RECT{};
}

// The one-pixel frame of a bordered child window, drawn outside its client area.
void drawBorder(WindowRec* w) {
    if (!w->parent || !(w->style & WS_BORDER)) return;
    Display* d = display();
    GC gc = XCreateGC(d, w->xid, 0, nullptr);
    XSetForeground(d, gc, pixelOf(GetSysColor(COLOR_WINDOWFRAME)));
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (width > 0 && height > 0) XDrawRectangle(d, w->xid, gc, 0, 0, unsigned(width - 1), unsigned(height - 1));
    XFreeGC(d, gc);
}

}  // namespace

void paintNow(HWND hwnd, bool children) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    if (w->hasUpdate && IsWindowVisible(hwnd)) SendMessageA(hwnd, WM_PAINT, 0, 0);
    if (children)
        for (HWND c : kids) paintNow(c, true);
}

void nonClientExposed(HWND hwnd) {
    if (WindowRec* w = findWindow(hwnd)) drawBorder(w);
    paintMenuBar(hwnd);
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL WINAPI GdiFlush(void) {
    XSync(display(), False);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND h : topLevelStack()) invalidateTree(h, nullptr, erase);
        return TRUE;
    }
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    invalidate(w, rect, erase);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    // With one bounding rectangle, validating part of it cannot shrink it safely; only a
    // rectangle covering the whole update region validates.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top && rect->right >= w->update.right &&
                  rect->bottom >= w->update.bottom))
        validate(w);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->hasUpdate ? w->update : RECT{};
    return w->hasUpdate;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    if (!findWindow(hwnd)) return FALSE;
    bool children = flags & RDW_ALLCHILDREN;
    if (flags & RDW_INVALIDATE) {
        if (children)
            invalidateTree(hwnd, rect, flags & RDW_ERASE);
        else
            InvalidateRect(hwnd, rect, flags & RDW_ERASE);
    }
    if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
    if (flags & RDW_UPDATENOW) paintNow(hwnd, children);
    XFlush(display());
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    if (hwnd && !findWindow(hwnd)) return nullptr;
    DC dc{};
    dc.hwnd = hwnd ? hwnd : GetDesktopWindow();
    return newDC(dc);
}

int WINAPI ReleaseDC(HWND, HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc || !dc->hwnd || dc->paintDC) return 0;
    freeDC(hdc);
    return 1;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    WindowRec* w = findWindow(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    DC dc{};
    dc.hwnd = hwnd;
    dc.paintDC = true;
    dc.clipped = true;
    dc.clipRect = w->hasUpdate ? w->update : RECT{};
    HDC hdc = newDC(dc);
    ps->hdc = hdc;
    ps->rcPaint = dc.clipRect;
    bool erase = w->erasePending;
    validate(w);
    drawBorder(w);
    if (erase) ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    return hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps || !dcOf(ps->hdc)) return FALSE;
    freeDC(ps->hdc);
    XFlush(display());
    return TRUE;
}

}  // extern "C"
