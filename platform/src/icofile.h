// Reading .ico files: the directory of images and each image, stored as a DIB with its AND mask
// or as a PNG. Pure byte handling, no X.
#pragma once

#include "bmpfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Largest PNG image an icon may hold (the format's own sizes stop at 256).
constexpr int kMaxIconPngSide = 1024;

// One image of an icon file as its directory lists it.
struct IcoEntry {
    int width, height;      // from the directory, where 0 means 256
    int bitCount;           // from the directory; 0 when the writer left it out
    uint32_t offset, size;  // where the image's bytes are, as the directory says
};

// Reads the directory of an icon file. False when the bytes are not an icon file; an icon file
// listing no image is valid and gives no entries.
bool readIcoDirectory(const uint8_t* bytes, size_t size, std::vector<IcoEntry>* entries, const char** reason);
// Decodes one image of an icon file. Pixels the AND mask leaves out, or that the image's own
// alpha makes transparent, get alpha 0.
bool readIcoImage(const uint8_t* bytes, size_t size, const IcoEntry& entry, Raster* out, const char** reason);
// Indexes of the entries in the order to try them for a wanted size: the closest size first
// (a larger one before a smaller one as far away), then the most colours.
std::vector<int> icoPreference(const std::vector<IcoEntry>& entries, int wantWidth, int wantHeight);

}  // namespace plat
