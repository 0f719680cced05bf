// Pixel operations on a DC's surface: a memory bitmap, or the client area of a window on X.
#include "display.h"
#include "gdiobj.h"
#include "pixels.h"
#include "window.h"

#include <algorithm>

namespace plat {

namespace {

// The common part of two rectangles; an empty rectangle when they do not overlap.
RECT intersect(RECT a, RECT b) {
    RECT r;
    IntersectRect(&r, &a, &b);
    return r;
}

// The part of the surface a DC may draw on, in its logical coordinates.
RECT drawableArea(DC* dc) {
    SIZE s = dcSurfaceSize(dc);
    RECT area{0, 0, s.cx, s.cy};
    return dc->clipped ? intersect(area, dc->clipRect) : area;
}

// The X window of a window DC and the offset of its client area inside it.
WindowRec* dcWindow(DC* dc) {
    WindowRec* w = dc->hwnd ? findWindow(dc->hwnd) : nullptr;
    return w && w->xid ? w : nullptr;
}

GC dcGC(DC* dc, WindowRec* w) {
    if (!dc->gc) {
        dc->gc = XCreateGC(display(), w->xid, 0, nullptr);
        if (drawsOverChildren(w)) XSetSubwindowMode(display(), dc->gc, IncludeInferiors);
    }
    return dc->gc;
}

uint32_t blendPixel(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24;
    if (a == 255) return src | 0xFF000000u;
    if (a == 0) return dst;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

XImage* readX(WindowRec* w, RECT r) {
    return XGetImage(display(), w->xid, w->clientInX.left + r.left, w->clientInX.top + r.top, r.right - r.left,
                     r.bottom - r.top, AllPlanes, ZPixmap);
}

uint32_t pixelOfXImage(XImage* img, int x, int y) { return pixelFromColor(colorOfPixel(XGetPixel(img, x, y))); }

}  // namespace

SIZE dcSurfaceSize(DC* dc) {
    if (Bitmap* b = dcBitmap(dc)) return {b->width, b->height};
    if (WindowRec* w = dcWindow(dc))
        return {w->clientInX.right - w->clientInX.left, w->clientInX.bottom - w->clientInX.top};
    return {0, 0};
}

void dcFill(DC* dc, RECT rect, COLORREF color) {
    RECT r = intersect(rect, drawableArea(dc));
    if (IsRectEmpty(&r)) return;
    if (Bitmap* b = dcBitmap(dc)) {
        uint32_t p = pixelFromColor(color);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) *b->at(x, y) = p;
    } else if (WindowRec* w = dcWindow(dc)) {
        GC gc = dcGC(dc, w);
        XSetForeground(display(), gc, pixelOf(color));
        XFillRectangle(display(), w->xid, gc, w->clientInX.left + r.left, w->clientInX.top + r.top, r.right - r.left,
                       r.bottom - r.top);
    }
}

bool dcGetPixel(DC* dc, int x, int y, uint32_t* pixel) {
    SIZE s = dcSurfaceSize(dc);
    if (x < 0 || y < 0 || x >= s.cx || y >= s.cy) return false;
    if (Bitmap* b = dcBitmap(dc)) {
        *pixel = *b->at(x, y);
        return true;
    }
    WindowRec* w = dcWindow(dc);
    XImage* img = w ? readX(w, RECT{x, y, x + 1, y + 1}) : nullptr;
    if (!img) return false;
    *pixel = pixelOfXImage(img, 0, 0);
    XDestroyImage(img);
    return true;
}

void dcSetPixel(DC* dc, int x, int y, uint32_t pixel) { dcWritePixels(dc, x, y, 1, 1, &pixel, false); }

void dcReadPixels(DC* dc, int x, int y, int w, int h, std::vector<uint32_t>& out) {
    out.assign(size_t(std::max(w, 0)) * std::max(h, 0), 0);
    SIZE s = dcSurfaceSize(dc);
    RECT r = intersect(RECT{x, y, x + w, y + h}, RECT{0, 0, s.cx, s.cy});
    if (IsRectEmpty(&r)) return;
    if (Bitmap* b = dcBitmap(dc)) {
        for (int yy = r.top; yy < r.bottom; ++yy)
            for (int xx = r.left; xx < r.right; ++xx) out[size_t(yy - y) * w + (xx - x)] = *b->at(xx, yy);
        return;
    }
    WindowRec* win = dcWindow(dc);
    XImage* img = win ? readX(win, r) : nullptr;
    if (!img) return;
    for (int yy = r.top; yy < r.bottom; ++yy)
        for (int xx = r.left; xx < r.right; ++xx)
            out[size_t(yy - y) * w + (xx - x)] = pixelOfXImage(img, xx - r.left, yy - r.top);
    XDestroyImage(img);
}

void dcWritePixels(DC* dc, int x, int y, int w, int h, const uint32_t* pixels, bool blend) {
    RECT r = intersect(RECT{x, y, x + w, y + h}, drawableArea(dc));
    if (IsRectEmpty(&r)) return;
    if (Bitmap* b = dcBitmap(dc)) {
        for (int yy = r.top; yy < r.bottom; ++yy)
            for (int xx = r.left; xx < r.right; ++xx) {
                uint32_t src = pixels[size_t(yy - y) * w + (xx - x)];
                uint32_t* dst = b->at(xx, yy);
                *dst = blend ? blendPixel(src, *dst) : src;
            }
        return;
    }
    WindowRec* win = dcWindow(dc);
    if (!win) return;
    int rw = r.right - r.left, rh = r.bottom - r.top;
    std::vector<uint32_t> under;
    if (blend) dcReadPixels(dc, r.left, r.top, rw, rh, under);
    XVisualInfo* vi = visualInfo();
    XImage* img = XCreateImage(display(), vi->visual, vi->depth, ZPixmap, 0, nullptr, rw, rh, 32, 0);
    if (!img) return;
    img->data = static_cast<char*>(malloc(size_t(img->bytes_per_line) * rh));
    for (int yy = 0; yy < rh; ++yy)
        for (int xx = 0; xx < rw; ++xx) {
            uint32_t src = pixels[size_t(yy + r.top - y) * w + (xx + r.left - x)];
            uint32_t p = blend ? blendPixel(src, under[size_t(yy) * rw + xx]) : src;
            XPutPixel(img, xx, yy, pixelOf(colorFromPixel(p)));
        }
    XPutImage(display(), win->xid, dcGC(dc, win), img, 0, 0, win->clientInX.left + r.left, win->clientInX.top + r.top,
              rw, rh);
    XDestroyImage(img);
}

bool dcCopyBitmapPixels(DC* to, int x, int y, DC* from, RECT source) {
    Bitmap* target = dcBitmap(to);
    Bitmap* picture = dcBitmap(from);
    if (!target || !picture || target == picture) return false;
    RECT inside = intersect(source, RECT{0, 0, picture->width, picture->height});
    LONG dx = x - source.left, dy = y - source.top;
    RECT r =
        intersect(RECT{inside.left + dx, inside.top + dy, inside.right + dx, inside.bottom + dy}, drawableArea(to));
    for (LONG row = r.top; row < r.bottom; ++row)
        std::copy_n(picture->at(r.left - dx, row - dy), r.right - r.left, target->at(r.left, row));
    return true;
}

}  // namespace plat
