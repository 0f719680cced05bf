// Reading the little-endian fields of the image files the layer loads (BMP, ICO).
#pragma once

#include <cstdint>

namespace plat {

inline uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Leaves why a file was refused in *reason (when asked) and returns false.
inline bool fail(const char** reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

}  // namespace plat
