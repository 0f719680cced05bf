// Writes an image as a baseline JPEG file (libjpeg), its alpha left out.
#pragma once

#include <string>

#include "raster.h"

bool writeJpegFile(const std::string& path, const Image& image, int quality);
