// Pictures: image files through the decoder module beside the program (with a built-in fallback
// that loads nothing), BMP files as DIB sections, bitmap bits and sizes, and graphic boxes, framed
// statics that may carry a pixel image which their window paints through the off-screen page.
#pragma once

#include "guiimage.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The decoder's entry: (0, zero-terminated path of at most 250 characters) -> bitmap or 0.
typedef HBITMAP(WINAPI* GuiImageLoader)(int flags, const char* path);

extern int guidesktopwidth;  // desktop size in pixels, queried at start-up
extern int guidesktopheight;
extern int guidesktopdepth;            // desktop colour depth in bits per pixel
extern BITMAPV4HEADER guibmi;          // describes the off-screen page: 32 bits per pixel, top-down
extern HMODULE guiimagelibrary;        // the decoder module, 0 when not loaded
extern GuiImageLoader guiimageloader;  // its LoadImageFile, or the fallback that returns 0

// Sizes the off-screen page to the desktop and fills guibmi (start-up); the page's pixels,
// zeroed, are made on its first use.
void guiopenpage();
// Binds the image loader from the program's folder ("/jpeg.dll" beside the program).
void guibindimageloader();
// Binds the image loader from folder + "/jpeg.dll" when no decoder module is loaded yet.
void guibindimageloaderfrom(const std::string& folder);
// Frees the decoder module and returns to the fallback (guiclose).
void guireleaseimageloader();

// A bitmap decoded from an image file by the loader, 0 (with a notice) when it fails.
HBITMAP guiloadimage(const std::string& path);
// A DIB section loaded from a BMP file, 0 (with a notice) when it fails.
HBITMAP guiloadbmpdib(const std::string& path);
// Address of a DIB section's pixel bits, 0 for other bitmaps.
void* guibitmapbits(HBITMAP bitmap);
// Size of the bitmap selected into dc, found with GetPixel (at most 8000 x 2000).
void guibitmapsize(HDC dc, int& width, int& height);

// Registers a graphic box; mode "gfx" gives it an opaque black pixel image of its size.
void addgraphicbox(const std::string& name, int x, int y, int w, int h, const std::string& mode, DWORD style);
// The pixel image of the named graphic box, 0 when it has none.
GuiImage* graphicboximage(const std::string& name);

// A new w x h image filled with opaque black.
GuiImage* guinewimage(int w, int h);
// The off-screen page as a pixel image: where pictures go that name no image of their own.
GuiImage* guipageimage();
// Frees an image and sets the pointer to 0.
void guifreeimage(GuiImage*& image);
// The window of a graphic box with an image repaints the box's place: the window paints the
// image, the box only its frame, so repainting the box alone would leave the old pixels.
void guiinvalidateimageof(HWND box);
// Paints the graphic-box images of a window row (its WM_PAINT); returns 0.
LRESULT paintgraphicboxes(int windowrow);
