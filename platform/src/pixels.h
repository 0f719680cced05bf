// The 32-bit pixel layout shared by bitmaps, DIB sections and the screen: 0xAARRGGBB.
#pragma once

#include <windows.h>

#include <cstdint>

namespace plat {

inline uint32_t pixelFromColor(COLORREF c) {
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

inline COLORREF colorFromPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace plat
