// Telling image files apart by their signatures, and the size caps every decoder applies.
#include "imagedecode.h"

#include <cstring>

namespace imagedecode {

// Each test checks the length before reading, so a buffer shorter than a signature cannot match,
// and empty input gives Unknown.
ImageKind imageKind(const uint8_t* bytes, size_t size) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageKind::Jpeg;
    if (size >= 8 && std::memcmp(bytes, pngSignature, 8) == 0) return ImageKind::Png;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageKind::Bmp;
    return ImageKind::Unknown;
}

bool sizeAllowed(int64_t width, int64_t height) {
    // With 64-bit sides the product cannot overflow. A 16384 by 16384 picture passes both side
    // caps but is refused by the pixel cap, while 16384 by 4096 is exactly at the cap and allowed.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

bool decodeImage(const uint8_t* bytes, size_t size, Picture* out, const char** reason) {
    switch (imageKind(bytes, size)) {
    case ImageKind::Jpeg: return decodeJpeg(bytes, size, out, reason);
    case ImageKind::Png: return decodePng(bytes, size, out, reason);
    // BMP is recognised but refused here with its own reason, so that callers can route it
    // elsewhere.
    case ImageKind::Bmp: *reason = "BMP is read by the system's bitmap loader"; return false;
    case ImageKind::Unknown: break;
    }
    *reason = "not a JPEG or PNG file";
    return false;
}

}  // namespace imagedecode
