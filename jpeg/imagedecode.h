// Decoding JPEG and PNG files held in memory into 32-bit pixels. Pure byte handling, no X and no
// GDI: the decoder module wraps the result in a bitmap, the fuzz target takes it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imagedecode {

// A decoded picture: 0xAARRGGBB pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Largest picture a file may describe: no header can make the decoder allocate more than a
// quarter of a gigabyte of pixels.
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t(64) << 20;

// What a file holds, told by its first bytes rather than by its name.
enum class ImageKind { Unknown, Jpeg, Png, Bmp };

ImageKind imageKind(const uint8_t* bytes, size_t size);
// Whether a picture of these sides may be allocated.
bool sizeAllowed(int64_t width, int64_t height);

// Each decoder returns false, with a short reason, for anything it cannot read whole and safely:
// corrupt or truncated data, unsupported variants, pictures over the size caps.
bool decodeJpeg(const uint8_t* bytes, size_t size, Picture* out, const char** reason);
bool decodePng(const uint8_t* bytes, size_t size, Picture* out, const char** reason);
// Decodes a JPEG or PNG file by its signature; BMP and anything else is refused here.
bool decodeImage(const uint8_t* bytes, size_t size, Picture* out, const char** reason);

}  // namespace imagedecode
