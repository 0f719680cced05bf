// The program's icon: the warrior's round shield over a sword, on a transparent ground.
#pragma once

#include "raster.h"

Image paintIcon(int side);
