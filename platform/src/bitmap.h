// Bitmap objects made inside the layer: by the bitmap calls and by image loading.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace plat {

// A new 32-bit bitmap with every pixel 0; null when a side is not positive or the size is over
// the cap of the image readers.
HBITMAP newBitmap(int width, int height, bool topDown, bool dibSection);
// A new bitmap holding a picture given as 0xAARRGGBB pixels, top row first. A DIB section is laid
// out bottom-up, as DIBs usually are; other bitmaps top-down.
HBITMAP bitmapOfPixels(int width, int height, const std::vector<uint32_t>& pixels, bool dibSection);

}  // namespace plat
