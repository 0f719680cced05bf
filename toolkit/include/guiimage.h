// The pixel image a graphic box may carry.
#pragma once

#include <cstdint>
#include <vector>

// A block of w x h pixels, rows top-down, each pixel 0xAARRGGBB.
struct GuiImage {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
};
