// Icons: the HICON table and the picture each handle holds.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace plat {

struct Icon {
    int width, height;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first; alpha 0 where the mask is transparent
};

Icon* iconOf(HICON icon);
HICON newIcon(Icon icon);
// The _NET_WM_ICON property of an icon: width, height, then its ARGB pixels; empty for none.
std::vector<unsigned long> netWmIconData(HICON icon);

}  // namespace plat
