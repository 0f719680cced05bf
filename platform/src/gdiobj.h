// GDI objects (brushes, pens, fonts, bitmaps) and device contexts, and the pixel operations
// every drawing call is built from.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <windows.h>

#include <cstdint>
#include <vector>

namespace plat {

enum class GdiKind { Brush, Pen, Font, Bitmap };

struct Brush {
    bool null;  // NULL_BRUSH: draws nothing
    COLORREF color;
};

struct Pen {
    int style;  // PS_SOLID or PS_NULL
    int width;
    COLORREF color;
};

struct Font {
    LOGFONTA lf;
    XftFont* xft;  // opened on first use
};

// Every bitmap is 32 bits per pixel, 0xAARRGGBB, rows of width * 4 bytes.
struct Bitmap {
    int width, height;
    bool topDown;     // row 0 of the memory is the top row (negative biHeight)
    bool dibSection;  // made by CreateDIBSection: its bits are visible to the caller
    std::vector<uint32_t> pixels;
    uint32_t* at(int x, int y) { return &pixels[size_t(topDown ? y : height - 1 - y) * width + x]; }
};

struct GdiObject {
    GdiKind kind;
    bool stock;      // stock objects ignore DeleteObject
    int selections;  // how many DCs hold it selected
    Brush brush;
    Pen pen;
    Font font;
    Bitmap bitmap;
};

struct DC {
    HWND hwnd;       // window DC: the window drawn on; 0 for a memory DC
    HGDIOBJ bitmap;  // memory DC: the selected bitmap (a 1x1 stock bitmap at first)
    bool paintDC;    // made by BeginPaint
    COLORREF textColor, bkColor;
    int bkMode;
    int stretchMode;  // what SetStretchBltMode answers next; every mode shrinks as COLORONCOLOR does
    HGDIOBJ brush, pen, font;
    POINT position;  // MoveToEx / LineTo
    bool clipped;    // clip to clipRect (client coordinates) as well as the surface
    RECT clipRect;
    // Window DC drawing resources, made on first use.
    GC gc;
    XftDraw* xftDraw;
};

GdiObject* gdiObject(HGDIOBJ handle);
GdiObject* gdiObjectOfKind(HGDIOBJ handle, GdiKind kind);
HGDIOBJ newGdiObject(const GdiObject& object);
DC* dcOf(HDC hdc);
// Sets one of a DC's modes and returns the one before, or 0 for no DC (SetBkMode and the like).
int swapDCMode(HDC hdc, int DC::*mode, int value);
HDC newDC(const DC& dc);
void freeDC(HDC hdc);
// The bitmap a memory DC draws on, or null for a window DC.
Bitmap* dcBitmap(DC* dc);
// Handle values for every kind of object: distinct, never reused.
uintptr_t newHandleValue();

// Pixel operations in the DC's logical (client) coordinates, clipped to its surface and clip.
void dcFill(DC* dc, RECT rect, COLORREF color);
bool dcGetPixel(DC* dc, int x, int y, uint32_t* pixel);
void dcSetPixel(DC* dc, int x, int y, uint32_t pixel);
// Reads w x h pixels at (x, y) into out, top row first; pixels outside the surface read as 0.
void dcReadPixels(DC* dc, int x, int y, int w, int h, std::vector<uint32_t>& out);
// Writes w x h pixels (top row first) at (x, y); when blend is set, alpha-blends by each pixel's alpha.
void dcWritePixels(DC* dc, int x, int y, int w, int h, const uint32_t* pixels, bool blend);
// Copies the source rectangle of one memory DC's bitmap to (x, y) of another's, row by row; the
// part outside the source is left alone. False, copying nothing, unless both DCs draw on distinct
// bitmaps.
bool dcCopyBitmapPixels(DC* to, int x, int y, DC* from, RECT source);
// Size of the surface a DC draws on (client size for a window DC).
SIZE dcSurfaceSize(DC* dc);

// Xft font of a DC's selected font (the system font when none).
XftFont* dcXftFont(DC* dc);

}  // namespace plat
