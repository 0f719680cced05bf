// Writes icon files: one 32-bit image per size, each a bottom-up DIB followed by its AND mask.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

// The file's bytes for square images of sides 1 to 256; empty when an image is not square or
// out of that range. A pixel with alpha below one half is transparent in the AND mask.
std::vector<uint8_t> encodeIco(const std::vector<Image>& images);
bool writeIcoFile(const std::string& path, const std::vector<Image>& images);
