// libFuzzer target: the JPEG and PNG decoders of the decoder module on arbitrary bytes. A picture
// they accept must lie within the size caps and hold exactly width x height pixels, opaque when it
// came from a JPEG; a refusal must give a reason and keep no pixels.
#include "imagedecode.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    imagedecode::Picture picture;
    const char* reason = nullptr;
    if (imagedecode::decodeImage(data, size, &picture, &reason)) {
        if (!imagedecode::sizeAllowed(picture.width, picture.height) ||
            picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
            std::abort();
        if (imagedecode::imageKind(data, size) == imagedecode::ImageKind::Jpeg)
            for (uint32_t p : picture.pixels)
                if ((p >> 24) != 0xFF) std::abort();
    } else if (!reason || !picture.pixels.empty()) {
        std::abort();
    }
    return 0;
}
