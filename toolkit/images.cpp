// Image files, BMP DIB sections, bitmap measures, graphic boxes and their painting.
#include "images.h"

#include "files.h"
#include "notice.h"
#include "tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

int guidesktopwidth = 0;
int guidesktopheight = 0;
int guidesktopdepth = 0;
BITMAPV4HEADER guibmi = {};
HMODULE guiimagelibrary = nullptr;
static HBITMAP WINAPI noImageLoader(int, const char*);
GuiImageLoader guiimageloader = noImageLoader;
static GuiImage page;  // the off-screen page, desktop-sized, top-down; see openedPage

static const int kLoaderPathLength = 250;  // characters of a path the loader receives
static const int kLoaderPathBuffer = 256;
static const int kMaxProbedWidth = 8000;  // guibitmapsize reports at most this
static const int kMaxProbedHeight = 2000;
static const uint32_t kOpaqueBlack = 0xFF000000;
// An image of more pixels (8192 x 8192, 256 MiB) is made empty instead: a box that large is a
// mistake, and the allocation would end the program.
static const int64_t kMaxImagePixels = int64_t(8192) * 8192;

// The built-in loader used without the decoder module: it loads nothing.
static HBITMAP WINAPI noImageLoader(int, const char*) { return nullptr; }

void guiopenpage() {
    guidesktopwidth = GetSystemMetrics(SM_CXSCREEN);
    guidesktopheight = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    guidesktopdepth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    // Pixel images are 32-bit whatever the desktop depth; StretchDIBits converts on the way out.
    page.w = std::max(guidesktopwidth, 0);
    page.h = std::max(guidesktopheight, 0);
    page.pixels.clear();
    page.pixels.shrink_to_fit();
    guibmi = {};
    guibmi.bV4Size = sizeof(BITMAPV4HEADER);
    guibmi.bV4Width = guidesktopwidth;
    guibmi.bV4Height = -guidesktopheight;
    guibmi.bV4Planes = 1;
    guibmi.bV4BitCount = 32;
    guibmi.bV4V4Compression = BI_RGB;
    guibmi.bV4SizeImage = DWORD(size_t(page.w) * size_t(page.h) * 4);
}

// The page's pixels, zeroed, are made when something first uses the page: filling a
// desktop-sized page cost the program's start-up for a page most runs never touch.
static GuiImage& openedPage() {
    if (page.pixels.empty()) page.pixels.assign(size_t(page.w) * size_t(page.h), 0);
    return page;
}

// The loader export: the plain name, then the stdcall-decorated names @0, @4, ... @252.
static GuiImageLoader findLoader(HMODULE library) {
    FARPROC proc = GetProcAddress(library, "LoadImageFile");
    for (int bytes = 0; !proc && bytes <= 252; bytes += 4)
        proc = GetProcAddress(library, ("LoadImageFile@" + std::to_string(bytes)).c_str());
    // An export is found untyped; the loader's own signature is the documented one.
    return reinterpret_cast<GuiImageLoader>(reinterpret_cast<void*>(proc));
}

void guibindimageloaderfrom(const std::string& folder) {
    if (!guiimagelibrary) guiimagelibrary = LoadLibraryA((folder + "/jpeg.dll").c_str());
    GuiImageLoader loader = guiimagelibrary ? findLoader(guiimagelibrary) : nullptr;
    guiimageloader = loader ? loader : noImageLoader;
}

void guibindimageloader() { guibindimageloaderfrom(guiprogramdirectory()); }

void guireleaseimageloader() {
    if (guiimagelibrary) FreeLibrary(guiimagelibrary);
    guiimagelibrary = nullptr;
    guiimageloader = noImageLoader;
}

HBITMAP guiloadimage(const std::string& path) {
    if (!guifileexists(path)) return nullptr;
    char buffer[kLoaderPathBuffer] = {};
    path.copy(buffer, kLoaderPathLength);
    HBITMAP bitmap = guiimageloader(0, buffer);
    if (!bitmap) guinotice("erreur loadimage :" + path, "guiloadimage");
    return bitmap;
}

HBITMAP guiloadbmpdib(const std::string& path) {
    if (!guifileexists(path)) return nullptr;
    HANDLE bitmap =
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION);
    if (!bitmap) guinotice("erreur loadbmp :" + path, "guiloadbmpdib");
    return static_cast<HBITMAP>(bitmap);
}

void* guibitmapbits(HBITMAP bitmap) {
    BITMAP bm = {};
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    return bm.bmBits;
}

// Smallest coordinate in (0, limit] at which GetPixel answers CLR_INVALID, by bisection.
static int probeExtent(HDC dc, int limit, bool alongX) {
    int low = 0, high = limit;
    while (high - low >= 2) {
        int mid = (low + high) / 2;
        COLORREF c = alongX ? GetPixel(dc, mid, 0) : GetPixel(dc, 0, mid);
        if (c == CLR_INVALID)
            high = mid;
        else
            low = mid;
    }
    return high;
}

void guibitmapsize(HDC dc, int& width, int& height) {
    width = probeExtent(dc, kMaxProbedWidth, true);
    height = probeExtent(dc, kMaxProbedHeight, false);
}

GuiImage* guinewimage(int w, int h) {
    GuiImage* image = new GuiImage;
    image->w = std::max(w, 0);
    image->h = std::max(h, 0);
    if (int64_t(image->w) * image->h > kMaxImagePixels) image->w = image->h = 0;
    image->pixels.assign(size_t(image->w) * size_t(image->h), kOpaqueBlack);
    return image;
}

void guifreeimage(GuiImage*& image) {
    delete image;
    image = nullptr;
}

void addgraphicbox(const std::string& name, int x, int y, int w, int h, const std::string& mode, DWORD style) {
    guiclass = "static";
    guistyle = SS_BLACKFRAME;
    guiaddcontrol(name, "graphicbox", nullptr, x, y, w, h, style);
    if (mode != "gfx" || guilast == 0) return;
    ControlRow& row = guicontrols[guilast];
    guifreeimage(row.image);
    row.image = guinewimage(w, h);
}

GuiImage* graphicboximage(const std::string& name) {
    for (int i = 1; i <= ngui; ++i)
        if (guicontrols[i].image && guicontrols[i].name == name) return guicontrols[i].image;
    return nullptr;
}

// The part of a box's image that is shown: no more than the box, nor than the page.
static SIZE shownSize(const ControlRow& box) {
    return {std::min({box.image->w, box.w, guidesktopwidth}), std::min({box.image->h, box.h, guidesktopheight})};
}

// Copies the shown part of a box's image to the page's top-left corner and draws it from there.
static void drawImage(HDC dc, const ControlRow& box) {
    const GuiImage& image = *box.image;
    SIZE shown = shownSize(box);
    int w = shown.cx, h = shown.cy;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t>& pagePixels = openedPage().pixels;
    for (int row = 0; row < h; ++row)
        std::memcpy(&pagePixels[size_t(row) * size_t(guidesktopwidth)], &image.pixels[size_t(row) * size_t(image.w)],
                    size_t(w) * 4);
    StretchDIBits(dc, box.x, box.y, w, h, 0, 0, w, h, pagePixels.data(), reinterpret_cast<const BITMAPINFO*>(&guibmi),
                  DIB_RGB_COLORS, SRCCOPY);
}

void guiinvalidateimageof(HWND box) {
    for (int i = 1; i <= ngui; ++i) {
        const ControlRow& c = guicontrols[i];
        if (c.hwnd != box || !c.image) continue;
        SIZE shown = shownSize(c);
        // In 64 bits: a box near the end of the int range must not wrap around.
        RECT place{c.x, c.y, LONG(std::min<int64_t>(INT32_MAX, int64_t(c.x) + shown.cx)),
                   LONG(std::min<int64_t>(INT32_MAX, int64_t(c.y) + shown.cy))};
        InvalidateRect(GetParent(box), &place, FALSE);
        return;
    }
}

LRESULT paintgraphicboxes(int windowrow) {
    const WindowRow& window = guiwindows[windowrow];
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window.hwnd, &ps);
    for (int i = 1; i <= ngui; ++i) {
        const ControlRow& c = guicontrols[i];
        if (c.image && c.window == window.name) drawImage(dc, c);
    }
    EndPaint(window.hwnd, &ps);
    return 0;
}

GuiImage* guipageimage() { return &openedPage(); }
