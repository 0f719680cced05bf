// Bitmaps and blits: DIB sections, compatible bitmaps, single pixels, BitBlt, StretchBlt and
// StretchDIBits (SRCCOPY only). Every blit is a nearest-neighbour copy through the pixel
// operations of the DC layer, so the same code serves memory bitmaps and windows.
#include "bitmap.h"

#include "bmpfile.h"
#include "gdiobj.h"
#include "pixels.h"

#include <algorithm>
#include <functional>

namespace plat {

namespace {

// Where a blit takes its pixels: a DC's surface or the rows of a DIB, read a box at a time.
struct BlitSource {
    int width, height;
    std::function<void(RECT box, std::vector<uint32_t>& out)> read;  // box lies inside the source
};

// GDI coordinates are 28-bit signed numbers; beyond them a blit fails, and within them the
// sampling arithmetic below cannot overflow.
constexpr int64_t kCoordinateLimit = (1 << 27) - 1;

bool inRange(int64_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; }

// The rectangle a blit call gives as a corner and signed extents: a negative extent reaches
// left of (or above) the corner. False when it leaves the range of coordinates.
bool spanRect(int x, int y, int w, int h, RECT* r) {
    int64_t x2 = int64_t(x) + w, y2 = int64_t(y) + h;
    if (!inRange(x) || !inRange(y) || !inRange(x2) || !inRange(y2)) return false;
    *r = {LONG(std::min<int64_t>(x, x2)), LONG(std::min<int64_t>(y, y2)), LONG(std::max<int64_t>(x, x2)),
          LONG(std::max<int64_t>(y, y2))};
    return true;
}

// Source offset sampled by destination pixel i of n, for a source span of m: the source pixel
// under the centre of the destination pixel, counted from the far end when mirrored.
int64_t sampleAt(int64_t i, int64_t n, int64_t m, bool mirror) {
    int64_t s = (2 * i + 1) * m / (2 * n);
    return mirror ? m - 1 - s : s;
}

// Copies source rectangle `from` onto rectangle `to` of a DC by nearest neighbour, mirrored along
// the flipped axes. Destination pixels whose source pixel lies outside the source keep their colour.
void stretchCopy(DC* dc, RECT to, const BlitSource& src, RECT from, bool flipX, bool flipY) {
    SIZE size = dcSurfaceSize(dc);
    RECT vis{std::max<LONG>(to.left, 0), std::max<LONG>(to.top, 0), std::min<LONG>(to.right, size.cx),
             std::min<LONG>(to.bottom, size.cy)};
    if (vis.right <= vis.left || vis.bottom <= vis.top) return;
    int vw = vis.right - vis.left, vh = vis.bottom - vis.top;
    std::vector<int64_t> cols(vw), rows(vh);
    for (int i = 0; i < vw; i++)
        cols[i] = from.left +
                  sampleAt(vis.left - to.left + i, int64_t(to.right) - to.left, int64_t(from.right) - from.left, flipX);
    for (int i = 0; i < vh; i++)
        rows[i] = from.top +
                  sampleAt(vis.top - to.top + i, int64_t(to.bottom) - to.top, int64_t(from.bottom) - from.top, flipY);

    auto [colMin, colMax] = std::minmax_element(cols.begin(), cols.end());
    auto [rowMin, rowMax] = std::minmax_element(rows.begin(), rows.end());
    RECT box{LONG(std::max<int64_t>(*colMin, 0)), LONG(std::max<int64_t>(*rowMin, 0)),
             LONG(std::min<int64_t>(*colMax + 1, src.width)), LONG(std::min<int64_t>(*rowMax + 1, src.height))};
    if (box.right <= box.left || box.bottom <= box.top) return;
    bool wholeInside = *colMin >= 0 && *rowMin >= 0 && *colMax < src.width && *rowMax < src.height;

    std::vector<uint32_t> out, in;
    if (wholeInside)
        out.resize(size_t(vw) * vh);
    else
        dcReadPixels(dc, vis.left, vis.top, vw, vh, out);
    src.read(box, in);
    int boxWidth = box.right - box.left;
    for (int y = 0; y < vh; y++) {
        if (rows[y] < box.top || rows[y] >= box.bottom) continue;
        const uint32_t* line = &in[size_t(rows[y] - box.top) * boxWidth];
        for (int x = 0; x < vw; x++)
            if (cols[x] >= box.left && cols[x] < box.right) out[size_t(y) * vw + x] = line[cols[x] - box.left];
    }
    dcWritePixels(dc, vis.left, vis.top, vw, vh, out.data(), false);
}

BlitSource dcSource(DC* dc) {
    SIZE s = dcSurfaceSize(dc);
    return {s.cx, s.cy, [dc](RECT box, std::vector<uint32_t>& out) {
                dcReadPixels(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, out);
            }};
}

// A DIB in the caller's memory; rows are counted from the top of the picture.
BlitSource dibSource(const DibFormat& f, const uint8_t* bits) {
    return {f.width, f.height, [&f, bits](RECT box, std::vector<uint32_t>& out) {
                int width = box.right - box.left;
                out.resize(size_t(width) * (box.bottom - box.top));
                for (int y = box.top; y < box.bottom; y++) {
                    size_t stored = size_t(f.topDown ? y : f.height - 1 - y);
                    convertDibRow(f, bits + stored * f.stride, box.left, width, &out[size_t(y - box.top) * width]);
                }
            }};
}

// Whether a point is on the part of the surface the DC draws on, which is what GetPixel and
// SetPixel answer CLR_INVALID outside of.
bool drawable(DC* dc, int x, int y) {
    SIZE s = dcSurfaceSize(dc);
    if (x < 0 || y < 0 || x >= s.cx || y >= s.cy) return false;
    const RECT& c = dc->clipRect;
    return !dc->clipped || (x >= c.left && x < c.right && y >= c.top && y < c.bottom);
}

// The header of a BITMAPINFO the caller hands over; like the system, the layer trusts it to be as
// long as it says.
bool parseCallerHeader(const BITMAPINFO* info, DibFormat* f) {
    size_t end;
    return info && parseDibHeader(reinterpret_cast<const uint8_t*>(info), SIZE_MAX, f, &end, nullptr);
}

}  // namespace

HBITMAP newBitmap(int width, int height, bool topDown, bool dibSection) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t(width) * height > kMaxPicturePixels)
        return nullptr;
    GdiObject o{};
    o.kind = GdiKind::Bitmap;
    o.bitmap.width = width, o.bitmap.height = height;
    o.bitmap.topDown = topDown, o.bitmap.dibSection = dibSection;
    HGDIOBJ h = newGdiObject(o);
    // Allocated in place: the table copies the object, and the pixels may be large.
    gdiObject(h)->bitmap.pixels.assign(size_t(width) * height, 0);
    return static_cast<HBITMAP>(h);
}

HBITMAP bitmapOfPixels(int width, int height, const std::vector<uint32_t>& pixels, bool dibSection) {
    if (pixels.size() != size_t(std::max(width, 0)) * size_t(std::max(height, 0))) return nullptr;
    HBITMAP h = newBitmap(width, height, !dibSection, dibSection);
    if (!h) return nullptr;
    Bitmap& b = gdiObject(h)->bitmap;
    for (int y = 0; y < height; y++) std::copy_n(&pixels[size_t(y) * width], width, b.at(0, y));
    return h;
}

}  // namespace plat

using namespace plat;

extern "C" {

// Only the layer's own pixel layout is offered: 32 bits, 0xAARRGGBB.
HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE section, DWORD) {
    if (bits) *bits = nullptr;
    // The depth is checked first: a 32-bit header is followed by no colour table to read.
    if (section || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biBitCount != 32)
        return nullptr;
    DibFormat f;
    if (!parseCallerHeader(info, &f) || f.masks[0] != 0xFF0000 || f.masks[1] != 0xFF00 || f.masks[2] != 0xFF)
        return nullptr;
    HBITMAP h = newBitmap(f.width, f.height, f.topDown, true);
    if (h && bits) *bits = gdiObject(h)->bitmap.pixels.data();
    return h;
}

// Always 32 bits, whatever the DC holds; a zero side gives a 1 x 1 bitmap as on Windows.
HBITMAP WINAPI CreateCompatibleBitmap(HDC, int width, int height) {
    if (width == 0 || height == 0) width = height = 1;
    return newBitmap(width, height, true, false);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    uint32_t pixel;
    if (!dc || !drawable(dc, x, y) || !dcGetPixel(dc, x, y, &pixel)) return CLR_INVALID;
    return colorFromPixel(pixel);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc || !drawable(dc, x, y)) return CLR_INVALID;
    dcSetPixel(dc, x, y, pixelFromColor(color));
    return color & 0xFFFFFF;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    return mode >= BLACKONWHITE && mode <= HALFTONE ? swapDCMode(hdc, &DC::stretchMode, mode) : 0;
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop) {
    DC* to = dcOf(dest);
    DC* from = dcOf(src);
    RECT toRect, fromRect;
    if (!to || !from || rop != SRCCOPY) return FALSE;
    if (!spanRect(x, y, width, height, &toRect) || !spanRect(srcX, srcY, srcWidth, srcHeight, &fromRect)) return FALSE;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    // Between memory bitmaps an unscaled copy moves rows (a picture becoming a texture comes here).
    if (width == srcWidth && height == srcHeight && dcCopyBitmapPixels(to, toRect.left, toRect.top, from, fromRect))
        return TRUE;
    stretchCopy(to, toRect, dcSource(from), fromRect, (width < 0) != (srcWidth < 0), (height < 0) != (srcHeight < 0));
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

// The source rectangle is in the DIB's own coordinates: its origin is the lower-left corner of a
// bottom-up DIB and the upper-left corner of a top-down one. Returns the source scan lines.
int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                         const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DC* dc = dcOf(hdc);
    DibFormat f;
    RECT toRect, fromRect;
    if (!dc || !bits || usage != DIB_RGB_COLORS || rop != SRCCOPY || !parseCallerHeader(info, &f)) return 0;
    if (!spanRect(x, y, width, height, &toRect) || !spanRect(srcX, srcY, srcWidth, srcHeight, &fromRect)) return 0;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return 0;
    if (!f.topDown) {
        LONG rows = fromRect.bottom - fromRect.top;
        fromRect.top = f.height - fromRect.bottom;
        fromRect.bottom = fromRect.top + rows;
    }
    stretchCopy(dc, toRect, dibSource(f, static_cast<const uint8_t*>(bits)), fromRect, (width < 0) != (srcWidth < 0),
                (height < 0) != (srcHeight < 0));
    return srcHeight < 0 ? -srcHeight : srcHeight;
}

}  // extern "C"
