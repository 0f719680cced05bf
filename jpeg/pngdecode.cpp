// PNG decoding from memory with libpng's simplified reader, which catches its own errors (it never
// ends the process) and converts every colour type, bit depth and interlacing to 8-bit sRGB with
// straight alpha.
#include "imagedecode.h"

#include <bit>

#include <png.h>

namespace imagedecode {

namespace {

// The byte order that reads as 0xAARRGGBB words on this machine.
constexpr png_uint_32 kWordOrder = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

}  // namespace

bool decodePng(const uint8_t* bytes, size_t size, Picture* out, const char** reason) {
    *out = Picture{};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        *reason = "corrupt or unsupported PNG header";
        return false;
    }
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        *reason = "picture too large";
        return false;
    }
    // 16-bit samples without gamma information are taken as sRGB, as viewers show them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = kWordOrder;
    int width = int(image.width), height = int(image.height);
    out->pixels.assign(size_t(width) * height, 0);
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), width * 4, nullptr)) {
        png_image_free(&image);
        *out = Picture{};
        *reason = "corrupt or truncated PNG data";
        return false;
    }
    png_image_free(&image);
    out->width = width, out->height = height;
    return true;
}

}  // namespace imagedecode
