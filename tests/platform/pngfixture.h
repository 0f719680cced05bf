// PNG bytes for the tests of the icon readers, written by libpng (a library of the Linux build).
#pragma once

#include "imagefixtures.h"

#include <png.h>

namespace fixtures {

// A PNG of 0xAARRGGBB pixels, top row first, written by libpng.
inline Bytes pngBytes(int width, int height, const std::vector<uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width), image.height = uint32_t(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes b(size);
    png_image_write_to_memory(&image, b.data(), &size, 0, pixels.data(), 0, nullptr);
    b.resize(size);
    return b;
}

}  // namespace fixtures
