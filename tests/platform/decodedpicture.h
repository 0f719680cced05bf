// What a test of an image reader got back, and pixels written out for its failure messages.
#pragma once

#include "bmpfile.h"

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

}  // namespace fixtures
