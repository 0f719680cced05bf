// Textures and pixel images made from image files, through the toolkit's image loader.
#pragma once

#include "images.h"

#include <windows.h>

#include <cstdint>
#include <string>

// A 32-bit DIB section of that size, rows bottom-up; its pixels through guibitmapbits.
HBITMAP guicreatedib(int width, int height);
// A mipmapped texture of the image file in the current context, 0 when the file does not exist.
// With a key below 255, pixels brighter than 3 x key get the low byte of alpha as their alpha.
uint32_t guiloadtexture(const std::string& path, uint32_t key, int alpha);
void guideletetexture(uint32_t texture);
// Copies an image file into a pixel image (0: the off-screen page) at the file's own size.
// Mode 0 replaces pixels brighter than 3 x key with colour (no keying at key 255); mode 1
// replaces pixels equal to key. Always 0.
int guidrawimage(GuiImage* target, const std::string& path, uint32_t key, uint32_t colour, int mode);
// The same, with the picture stretched to the target's size.
int guistretchimage(GuiImage* target, const std::string& path, uint32_t key, uint32_t colour, int mode);
// Size of a pixel image, found by probing its pixels (at most 8000 x 2000, at least 1 x 1).
void guiimagesize(GuiImage* image, int& width, int& height);
