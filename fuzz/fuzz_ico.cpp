// libFuzzer target: the .ico reader on arbitrary bytes: the directory, the choice of an image and
// the first images in the order of preference. A picture it accepts must hold exactly
// width x height pixels.
#include "icofile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<plat::IcoEntry> entries;
    const char* reason = nullptr;
    if (!plat::readIcoDirectory(data, size, &entries, &reason)) return 0;
    // A directory may list the same large image thousands of times: a few tell as much.
    std::vector<int> order = plat::icoPreference(entries, 32, 32);
    if (order.size() > 16) order.resize(16);
    for (int index : order) {
        plat::Raster picture;
        if (!plat::readIcoImage(data, size, entries[size_t(index)], &picture, &reason)) continue;
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
            std::abort();
    }
    return 0;
}
