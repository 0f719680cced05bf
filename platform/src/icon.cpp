// Icons and cursors: the HICON table, the built-in icons and cursors (drawn in code), icons and
// bitmaps loaded from files (ExtractIconA, LoadImageA), and drawing icons alpha-blended.
#include "icon.h"

#include "bitmap.h"
#include "bmpfile.h"
#include "gdiobj.h"
#include "icofile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace plat {

namespace {

struct IconRecord {
    Icon icon;
    bool shared;  // a system icon or cursor: the same handle for every caller, kept by DestroyIcon
};

std::map<uintptr_t, IconRecord> icons;

constexpr int kIconSize = 32;                  // SM_CXICON and SM_CYICON
constexpr long kMaxImageFileBytes = 1L << 30;  // beyond the largest picture the readers accept
constexpr int kMaxCoordinate = (1 << 27) - 1;  // GDI coordinates are 28-bit signed numbers

// Resource numbers of the system icons and cursors the layer draws.
constexpr uintptr_t kIdiApplication = 32512, kIdiInformation = 32516;
constexpr uintptr_t kIdcArrow = 32512, kIdcIbeam = 32513;

HICON addIcon(Icon icon, bool shared) {
    uintptr_t h = newHandleValue();
    icons.emplace(h, IconRecord{std::move(icon), shared});
    return reinterpret_cast<HICON>(h);
}

// The whole file at a path given with either separator; false when it cannot be read.
bool readFileBytes(const char* path, std::vector<uint8_t>* bytes) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    bool ok = size >= 0 && size <= kMaxImageFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(size_t(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    }
    std::fclose(f);
    return ok;
}

// The average of a block of 0xAARRGGBB pixels (rows `stride` apart), colours weighted by alpha so
// that transparent pixels do not darken the edges.
uint32_t averagePixel(const uint32_t* pixels, size_t stride, int columns, int rows) {
    uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            uint32_t p = pixels[size_t(y) * stride + x], pa = p >> 24;
            a += pa, r += pa * (p >> 16 & 0xFF), g += pa * (p >> 8 & 0xFF), b += pa * (p & 0xFF), n++;
        }
    return a == 0 ? 0
                  : uint32_t((a + n / 2) / n) << 24 | uint32_t((r + a / 2) / a) << 16 | uint32_t((g + a / 2) / a) << 8 |
                        uint32_t((b + a / 2) / a);
}

// Resamples 0xAARRGGBB pixels to w x h: each target pixel averages the source pixels under it
// (at least the nearest one).
std::vector<uint32_t> resample(const std::vector<uint32_t>& src, int sw, int sh, int w, int h) {
    std::vector<uint32_t> out(size_t(w) * h);
    for (int ty = 0; ty < h; ty++) {
        int y0 = int(int64_t(ty) * sh / h), y1 = std::max(y0 + 1, int(int64_t(ty + 1) * sh / h));
        for (int tx = 0; tx < w; tx++) {
            int x0 = int(int64_t(tx) * sw / w), x1 = std::max(x0 + 1, int(int64_t(tx + 1) * sw / w));
            out[size_t(ty) * w + tx] = averagePixel(&src[size_t(y0) * sw + x0], size_t(sw), x1 - x0, y1 - y0);
        }
    }
    return out;
}

Icon scaledIcon(Icon icon, int w, int h) {
    if (icon.width == w && icon.height == h) return icon;
    return {w, h, resample(icon.pixels, icon.width, icon.height, w, h)};
}

// Draws a size x size picture from a colour function of the continuous point (pixel centres at
// +0.5), with 4 x 4 samples a pixel for smooth edges.
Icon drawIcon(int size, uint32_t (*shade)(float x, float y)) {
    Icon icon{size, size, std::vector<uint32_t>(size_t(size) * size)};
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            uint32_t samples[16];
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++) samples[sy * 4 + sx] = shade(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            icon.pixels[size_t(y) * size + x] = averagePixel(samples, 16, 16, 1);
        }
    return icon;
}

bool inBox(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// IDI_APPLICATION: a plain window with a dark frame, a blue title bar and a white client area.
uint32_t applicationShade(float x, float y) {
    if (!inBox(x, y, 2, 4, 30, 28)) return 0;
    if (!inBox(x, y, 3, 5, 29, 27)) return 0xFF404040;
    if (y < 10) return 0xFF2060C0;
    return 0xFFFFFFFF;
}

// IDI_INFORMATION: a blue disc with a white lower-case "i".
uint32_t informationShade(float x, float y) {
    float dx = x - 16, dy = y - 16;
    if (dx * dx + dy * dy > 14.5f * 14.5f) return 0;
    float ix = x - 16, iy = y - 9.5f;
    bool dot = ix * ix + iy * iy <= 2.3f * 2.3f;
    bool stem = inBox(x, y, 14.2f, 13, 17.8f, 25);
    return dot || stem ? 0xFFFFFFFF : 0xFF1E64C8;
}

// Squared, as the cursor is drawn at every start and only compares distances.
float segmentDistanceSquared(float x, float y, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    float dx = x - ax - t * vx, dy = y - ay - t * vy;
    return dx * dx + dy * dy;
}

// IDC_ARROW: the usual white arrow with a black outline, tip at (1, 1).
uint32_t arrowShade(float x, float y) {
    static const float px[] = {1, 1, 5, 8, 10.5f, 7.5f, 12}, py[] = {1, 18, 14, 21, 20, 13, 13};
    constexpr int n = 7;
    bool inside = false;
    float edge = 1e9f;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
        edge = std::min(edge, segmentDistanceSquared(x, y, px[i], py[i], px[j], py[j]));
    }
    if (edge < 0.6f * 0.6f) return 0xFF000000;
    return inside ? 0xFFFFFFFF : 0;
}

// IDC_IBEAM: a black text cursor with serifs.
uint32_t ibeamShade(float x, float y) {
    bool bar = inBox(x, y, 15, 5, 17, 27);
    bool serifs = inBox(x, y, 12, 4, 20, 6) || inBox(x, y, 12, 26, 20, 28);
    return bar || serifs ? 0xFF000000 : 0;
}

// The one handle of a system icon or cursor, drawn on first request.
HICON systemIcon(uintptr_t id, bool cursor) {
    static std::map<std::pair<bool, uintptr_t>, HICON> made;
    auto key = std::make_pair(cursor, id);
    if (auto it = made.find(key); it != made.end()) return it->second;
    uint32_t (*shade)(float, float) = nullptr;
    if (!cursor && id == kIdiApplication) shade = applicationShade;
    if (!cursor && id == kIdiInformation) shade = informationShade;
    if (cursor && id == kIdcArrow) shade = arrowShade;
    if (cursor && id == kIdcIbeam) shade = ibeamShade;
    if (!shade) return nullptr;
    return made[key] = addIcon(drawIcon(kIconSize, shade), true);
}

bool isResourceNumber(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// The image of an icon file that best fits a wanted size (the first that decodes, in order of
// preference), at its own size.
bool bestIconImage(const std::vector<uint8_t>& bytes, const std::vector<IcoEntry>& entries, int want, Raster* out) {
    for (int index : icoPreference(entries, want, want))
        if (readIcoImage(bytes.data(), bytes.size(), entries[size_t(index)], out, nullptr)) return true;
    return false;
}

HANDLE loadIconFile(const char* path, int cx, int cy, UINT flags) {
    std::vector<uint8_t> bytes;
    std::vector<IcoEntry> entries;
    Raster picture;
    if (!readFileBytes(path, &bytes) || !readIcoDirectory(bytes.data(), bytes.size(), &entries, nullptr))
        return nullptr;
    int defaultSize = flags & LR_DEFAULTSIZE ? kIconSize : 0;
    int w = cx ? cx : defaultSize, h = cy ? cy : defaultSize;
    if (!bestIconImage(bytes, entries, w ? w : kIconSize, &picture)) return nullptr;
    int finalWidth = w ? w : picture.width, finalHeight = h ? h : picture.height;
    Icon icon{picture.width, picture.height, std::move(picture.pixels)};
    return addIcon(scaledIcon(std::move(icon), finalWidth, finalHeight), false);
}

// A .bmp file as a bitmap, stretched when a size is asked for.
HANDLE loadBitmapFile(const char* path, int cx, int cy, UINT flags) {
    std::vector<uint8_t> bytes;
    Raster p;
    if (!readFileBytes(path, &bytes) || !readBmp(bytes.data(), bytes.size(), &p, nullptr)) return nullptr;
    int w = cx > 0 ? cx : p.width, h = cy > 0 ? cy : p.height;
    std::vector<uint32_t> pixels =
        w == p.width && h == p.height ? std::move(p.pixels) : resample(p.pixels, p.width, p.height, w, h);
    return bitmapOfPixels(w, h, pixels, flags & LR_CREATEDIBSECTION);
}

}  // namespace

Icon* iconOf(HICON icon) {
    auto it = icons.find(reinterpret_cast<uintptr_t>(icon));
    return it == icons.end() ? nullptr : &it->second.icon;
}

HICON newIcon(Icon icon) { return addIcon(std::move(icon), false); }

std::vector<unsigned long> netWmIconData(HICON icon) {
    const Icon* i = iconOf(icon);
    if (!i) return {};
    std::vector<unsigned long> data{static_cast<unsigned long>(i->width), static_cast<unsigned long>(i->height)};
    data.insert(data.end(), i->pixels.begin(), i->pixels.end());
    return data;
}

}  // namespace plat

using namespace plat;

extern "C" {

// The layer's modules carry no icon resources: only the system icons exist.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance || !isResourceNumber(name)) return nullptr;
    return systemIcon(reinterpret_cast<uintptr_t>(name), false);
}

// The cursors have handles and pictures; the X pointer itself stays the server's default.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance || !isResourceNumber(name)) return nullptr;
    return systemIcon(reinterpret_cast<uintptr_t>(name), true);
}

// System icons and cursors are shared and outlive DestroyIcon.
BOOL WINAPI DestroyIcon(HICON icon) {
    auto it = icons.find(reinterpret_cast<uintptr_t>(icon));
    if (it == icons.end()) return FALSE;
    if (!it->second.shared) icons.erase(it);
    return TRUE;
}

// A flicker-free brush fills the rectangle first; the icon is then blended over it by its alpha.
BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH brush, UINT) {
    DC* dc = dcOf(hdc);
    const Icon* i = iconOf(icon);
    if (!dc || !i || width < 0 || height < 0) return FALSE;
    int w = width ? width : i->width, h = height ? height : i->height;
    if (w > kMaxPictureSide || h > kMaxPictureSide || std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
        return FALSE;
    if (brush) {
        RECT r{x, y, x + w, y + h};
        FillRect(hdc, &r, brush);
    }
    if (w == i->width && h == i->height)
        dcWritePixels(dc, x, y, w, h, i->pixels.data(), true);
    else
        dcWritePixels(dc, x, y, w, h, resample(i->pixels, i->width, i->height, w, h).data(), true);
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0, nullptr, DI_NORMAL);
}

// An .ico file holds one icon, given at the system icon size: index 0 is that icon, a larger index
// none, and index -1 asks for the count. A file that is not an icon file gives 1; an executable
// of this system (ELF) is one without icon resources, so it gives no icon.
HICON WINAPI ExtractIconA(HINSTANCE, LPCSTR file, UINT index) {
    std::vector<uint8_t> bytes;
    std::vector<IcoEntry> entries;
    HICON notAnIconFile = reinterpret_cast<HICON>(uintptr_t(1));
    if (!file || !readFileBytes(file, &bytes)) return notAnIconFile;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(),
                                         "\x7F"
                                         "ELF",
                                         4) == 0)
        return nullptr;
    if (!readIcoDirectory(bytes.data(), bytes.size(), &entries, nullptr)) return notAnIconFile;
    if (index == UINT(-1)) return reinterpret_cast<HICON>(uintptr_t(entries.empty() ? 0 : 1));
    if (index > 0 || entries.empty()) return nullptr;
    Raster picture;
    if (!bestIconImage(bytes, entries, kIconSize, &picture)) return notAnIconFile;
    Icon icon{picture.width, picture.height, std::move(picture.pixels)};
    return newIcon(scaledIcon(std::move(icon), kIconSize, kIconSize));
}

// Images from files only (LR_LOADFROMFILE): the modules carry no resources.
HANDLE WINAPI LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    if (!(flags & LR_LOADFROMFILE) || !name || isResourceNumber(name) || cx < 0 || cy < 0) return nullptr;
    if (cx > kMaxPictureSide || cy > kMaxPictureSide) return nullptr;
    switch (type) {
    case IMAGE_BITMAP: return loadBitmapFile(name, cx, cy, flags);
    case IMAGE_ICON: return loadIconFile(name, cx, cy, flags);
    }
    return nullptr;
}

}  // extern "C"
