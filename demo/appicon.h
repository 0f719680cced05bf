// The program's icon: the warrior's round shield over a sword, on a transparent ground.
#pragma once

#include <vector>

#include "raster.h"

Image paintIcon(int side);
// The images of the icon file, largest first: the window icon's 32 and 16 pixels.
std::vector<Image> iconImages();
