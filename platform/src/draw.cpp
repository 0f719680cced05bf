// Drawing on DCs: colours and modes, rectangles, lines, 3D edges, focus rectangles, clipping.
#include "gdiobj.h"
#include "pixels.h"

#include <algorithm>
#include <cstdlib>

using namespace plat;

namespace {

COLORREF brushColor(HBRUSH brush, bool* null) {
    GdiObject* o = gdiObjectOfKind(brush, GdiKind::Brush);
    // Class brushes may be given as a system colour index + 1.
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (!o && value > 0 && value <= 25) return GetSysColor(int(value) - 1);
    *null = !o || o->brush.null;
    return o ? o->brush.color : 0;
}

Pen* penOf(DC* dc) {
    GdiObject* o = gdiObjectOfKind(dc->pen, GdiKind::Pen);
    return o ? &o->pen : nullptr;
}

void fillWith(DC* dc, RECT r, COLORREF color) { dcFill(dc, r, color); }

// One ring of a 3D edge: top-left in one colour, bottom-right in the other.
void edgeRing(DC* dc, RECT r, UINT flags, int topLeft, int bottomRight) {
    COLORREF tl = GetSysColor(topLeft), br = GetSysColor(bottomRight);
    if (flags & BF_TOP) fillWith(dc, {r.left, r.top, r.right, r.top + 1}, tl);
    if (flags & BF_LEFT) fillWith(dc, {r.left, r.top, r.left + 1, r.bottom}, tl);
    if (flags & BF_BOTTOM) fillWith(dc, {r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (flags & BF_RIGHT) fillWith(dc, {r.right - 1, r.top, r.right, r.bottom}, br);
}

void plotLine(DC* dc, int x0, int y0, int x1, int y1, COLORREF color, int width) {
    if (y0 == y1 || x0 == x1) {
        RECT r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        if (y0 == y1)
            r.bottom = r.top + width;
        else
            r.right = r.left + width;
        fillWith(dc, r, color);
        return;
    }
    // Bresenham, leaving out the end point as GDI does.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    uint32_t p = pixelFromColor(color);
    while (x0 != x1 || y0 != y1) {
        dcSetPixel(dc, x0, y0, p);
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

}  // namespace

extern "C" {

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->textColor;
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->bkColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    return mode == TRANSPARENT || mode == OPAQUE ? swapDCMode(hdc, &DC::bkMode, mode) : 0;
}

int WINAPI GetBkMode(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->bkMode : 0;
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return 0;
    bool null = false;
    COLORREF color = brushColor(brush, &null);
    if (!null) fillWith(dc, *rect, color);
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return 0;
    bool null = false;
    COLORREF c = brushColor(brush, &null);
    if (null) return 1;
    const RECT& r = *rect;
    fillWith(dc, {r.left, r.top, r.right, r.top + 1}, c);
    fillWith(dc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    fillWith(dc, {r.left, r.top, r.left + 1, r.bottom}, c);
    fillWith(dc, {r.right - 1, r.top, r.right, r.bottom}, c);
    return 1;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    bool null = false;
    COLORREF fill = brushColor(static_cast<HBRUSH>(dc->brush), &null);
    if (!null) fillWith(dc, {left + 1, top + 1, right - 1, bottom - 1}, fill);
    Pen* pen = penOf(dc);
    if (pen && pen->style != PS_NULL) {
        RECT r{left, top, right, bottom};
        HBRUSH frame = CreateSolidBrush(pen->color);
        FrameRect(hdc, &r, frame);
        DeleteObject(frame);
    }
    return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = {x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    Pen* pen = penOf(dc);
    if (pen && pen->style != PS_NULL) plotLine(dc, dc->position.x, dc->position.y, x, y, pen->color, pen->width);
    dc->position = {x, y};
    return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return FALSE;
    RECT r = *rect;
    if (edge & BDR_RAISEDOUTER) edgeRing(dc, r, flags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    if (edge & BDR_SUNKENOUTER) edgeRing(dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (edge & BDR_RAISEDINNER) edgeRing(dc, r, flags, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    if (edge & BDR_SUNKENINNER) edgeRing(dc, r, flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    return TRUE;
}

// A dotted frame that inverts what is under it, so drawing it twice removes it.
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return FALSE;
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return TRUE;
    std::vector<uint32_t> px;
    dcReadPixels(dc, rect->left, rect->top, w, h, px);
    std::vector<uint32_t> out = px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = y == 0 || y == h - 1 || x == 0 || x == w - 1;
            if (edge && ((x + y) % 2 == 0)) out[size_t(y) * w + x] = (px[size_t(y) * w + x] ^ 0x00FFFFFF) | 0xFF000000;
        }
    dcWritePixels(dc, rect->left, rect->top, w, h, out.data(), false);
    return TRUE;
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    RECT r{left, top, right, bottom};
    if (dc->clipped)
        r = {std::max(r.left, dc->clipRect.left), std::max(r.top, dc->clipRect.top),
             std::min(r.right, dc->clipRect.right), std::min(r.bottom, dc->clipRect.bottom)};
    dc->clipped = true;
    dc->clipRect = r;
    return r.right > r.left && r.bottom > r.top ? 2 : 1;
}

}  // extern "C"
