// libFuzzer target: the .bmp reader on arbitrary bytes. A picture it accepts must hold exactly
// width x height pixels within the size cap.
#include "bmpfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Raster picture;
    const char* reason = nullptr;
    if (plat::readBmp(data, size, &picture, &reason)) {
        if (picture.width <= 0 || picture.height <= 0 || picture.width > plat::kMaxPictureSide ||
            picture.height > plat::kMaxPictureSide ||
            picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
            std::abort();
    } else if (!reason) {
        std::abort();
    }
    return 0;
}
