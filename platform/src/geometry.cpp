// Window geometry: the non-client frame, client areas, rectangles and coordinates, moving and
// sizing, and the desktop's and the system's measures.
#include "window.h"

#include "display.h"
#include "message.h"
#include "paint.h"

#include <algorithm>

namespace plat {

namespace {

// The desktop is not an X window of ours; its handle only answers geometry questions.
const HWND desktopHandle = reinterpret_cast<HWND>(uintptr_t(0x8000));

// Frame thickness per side; a thick frame adds one pixel.
const int frameWidth = 3;
const int captionHeight = 22;

}  // namespace

bool isDesktop(HWND hwnd) { return hwnd == desktopHandle; }

// A top-level window's rect is its frame in screen coordinates, so the frame insets and the menu
// offset in clientInX are added. For example, at (100,50) with WS_CAPTION, no thick frame and a
// 20-pixel menu, the origin is (103,95). A child's rect is relative to its parent's client area,
// so the function recurses up the parents; a missing parent counts as (0,0).
POINT clientOriginOnScreen(const WindowRec* w) {
    if (!w->parent) {
        RECT in = nonClientInsets(w->style, true, 0);
        return {w->rect.left + in.left + w->clientInX.left, w->rect.top + in.top + w->clientInX.top};
    }
    WindowRec* p = findWindow(w->parent);
    POINT o = p ? clientOriginOnScreen(p) : POINT{0, 0};
    return {o.x + w->rect.left + w->clientInX.left, o.y + w->rect.top + w->clientInX.top};
}

// WS_CAPTION contains the WS_BORDER bit, hence the equality test. A thick-framed captioned window
// with a 20-pixel menu gets {4,46,4,4}. Children ignore menuHeight and get at most a one-pixel
// border.
RECT nonClientInsets(DWORD style, bool topLevel, int menuHeight) {
    if (topLevel) {
        if (!(style & WS_CAPTION) && !(style & WS_BORDER)) return {0, menuHeight, 0, 0};
        int frame = (style & WS_THICKFRAME) ? frameWidth + 1 : frameWidth;
        int caption = (style & WS_CAPTION) == WS_CAPTION ? captionHeight : 0;
        return {frame, frame + caption + menuHeight, frame, frame};
    }
    int edge = (style & WS_BORDER) ? 1 : 0;
    return {edge, edge, edge, edge};
}

// Client area inside the X window, from the window rectangle and style.
void updateClientInX(WindowRec* w) {
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (w->parent) {
        RECT in = nonClientInsets(w->style, false, 0);
        // A child's X window covers its whole rect, so the client area sits inside the border. The
        // max calls keep right from falling below left when the window is smaller than its border.
        w->clientInX = {in.left, in.top, std::max(in.left, width - in.right), std::max(in.top, height - in.bottom)};
    } else {
        RECT in = nonClientInsets(w->style, true, 0);
        int cw = std::max(0, width - in.left - in.right);
        int ch = std::max(0, height - in.top - in.bottom);
        // A top-level X window holds only the menu and client area, so the client area starts at
        // the menu's bottom. For example, a 200x100 captioned window without a thick frame has cw
        // 194 and ch 72.
        w->clientInX = {0, w->menuHeight, cw, std::max(w->menuHeight, ch)};
    }
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    // Negative sizes become 0 here, while X below is given at least 1 pixel.
    width = std::max(width, 0);
    height = std::max(height, 0);
    bool resized = width != w->rect.right - w->rect.left || height != w->rect.bottom - w->rect.top;
    bool moved = x != w->rect.left || y != w->rect.top;
    RECT oldRect = w->rect;
    w->rect = {x, y, x + width, y + height};
    updateClientInX(w);
    if (w->parent) {
        WindowRec* p = findWindow(w->parent);
        // The child's X window is positioned in its parent's X window, so the parent's client
        // offset is added.
        int px = p ? p->clientInX.left : 0, py = p ? p->clientInX.top : 0;
        XMoveResizeWindow(display(), w->xid, px + x, py + y, std::max(width, 1), std::max(height, 1));
        // Invalidating the old area in the parent repaints what the moved child uncovered.
        if (repaint && p && moved) InvalidateRect(w->parent, &oldRect, TRUE);
    } else {
        RECT in = nonClientInsets(w->style, true, 0);
        int cw = std::max(1, width - in.left - in.right), ch = std::max(1, height - in.top - in.bottom);
        setTopLevelHints(w, cw, ch);
        // The X window is placed inside the frame, at the client area's screen position.
        XMoveResizeWindow(display(), w->xid, x + in.left, y + in.top, cw, ch);
    }
    if (resized) {
        RECT c;
        GetClientRect(hwnd, &c);
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    }
    // The WM_SIZE handler may have destroyed the window, so it is looked up again before each
    // further message.
    if (moved && findWindow(hwnd)) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if (repaint && findWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (isDesktop(hwnd)) {
        *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    // A top-level rect is already in screen coordinates.
    if (!w->parent) {
        *rect = w->rect;
        return TRUE;
    }
    WindowRec* p = findWindow(w->parent);
    POINT o = p ? clientOriginOnScreen(p) : POINT{0, 0};
    *rect = {o.x + w->rect.left, o.y + w->rect.top, o.x + w->rect.right, o.y + w->rect.bottom};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (isDesktop(hwnd)) return GetWindowRect(hwnd, rect);
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    *rect = {0, 0, w->clientInX.right - w->clientInX.left, w->clientInX.bottom - w->clientInX.top};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    WindowRec* w = findWindow(hwnd);
    if (!w || !point) return FALSE;
    POINT o = clientOriginOnScreen(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    WindowRec* w = findWindow(hwnd);
    if (!w || !point) return FALSE;
    POINT o = clientOriginOnScreen(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

HWND WINAPI GetDesktopWindow(void) { return desktopHandle; }

// Fixed measures, with the caption height taken from the same constant the frame uses; unknown
// indexes give 0.
int WINAPI GetSystemMetrics(int index) {
    Display* d = display();
    switch (index) {
    case SM_CXSCREEN: return DisplayWidth(d, screenNumber());
    case SM_CYSCREEN: return DisplayHeight(d, screenNumber());
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return captionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYMENU: return 20;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    }
    return 0;
}

}  // extern "C"
