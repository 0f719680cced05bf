// What a test of an image reader got back, the check of a picture against the one expected, and
// pixels written out for its failure messages.
#pragma once

#include "bmpfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

struct Decoded {
    bool ok = false;
    plat::Raster picture;
    std::string reason;  // the reader's reason when it failed
};

// Pixels as 0xAARRGGBB hex words, each followed by a blank.
inline std::string hexList(const std::vector<uint32_t>& pixels) {
    std::string s;
    char buf[16];
    for (uint32_t p : pixels) {
        std::snprintf(buf, sizeof buf, "%08X ", p);
        s += buf;
    }
    return s;
}

// The reader gave a picture of this size with these pixels, top row first.
inline void expectPicture(const Decoded& d, int width, int height, const std::vector<uint32_t>& pixels) {
    ASSERT_TRUE(d.ok) << "expected a picture, got the failure \"" << d.reason << "\"";
    EXPECT_EQ(width, d.picture.width);
    EXPECT_EQ(height, d.picture.height);
    EXPECT_EQ(hexList(pixels), hexList(d.picture.pixels));
}

}  // namespace fixtures
