// Builders of .bmp and .ico bytes for the tests of the image readers, bitmaps and icons: each
// test writes the exact bytes it needs instead of keeping binary files (pngfixture.h adds PNG).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }

inline void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

inline void patch32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// A DIB as the tests describe it; rows are given in stored order and padded to 4 bytes here.
struct DibSpec {
    uint32_t headerSize = 40;  // 12 (core), 40, 108 (V4) or 124 (V5)
    int32_t width = 0, height = 0;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks;    // after a 40-byte header, inside a V4 or V5 one
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<Bytes> rows;
};

// Header, masks, colour table and rows of a DIB.
inline Bytes dibBytes(const DibSpec& s) {
    Bytes b;
    put32(b, s.headerSize);
    if (s.headerSize == 12) {
        put16(b, uint32_t(s.width)), put16(b, uint32_t(s.height)), put16(b, 1), put16(b, s.bitCount);
    } else {
        put32(b, uint32_t(s.width)), put32(b, uint32_t(s.height)), put16(b, 1), put16(b, s.bitCount);
        put32(b, s.compression), put32(b, 0), put32(b, 2835), put32(b, 2835);
        put32(b, s.colorsUsed), put32(b, 0);
        if (s.headerSize == 40) {
            for (uint32_t m : s.masks) put32(b, m);
        } else {
            for (size_t i = 0; i < 4; i++) put32(b, i < s.masks.size() ? s.masks[i] : 0);
            while (b.size() < s.headerSize) b.push_back(0);
        }
    }
    for (uint32_t c : s.palette) {
        b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
        if (s.headerSize != 12) b.push_back(0);
    }
    for (const Bytes& row : s.rows) {
        b.insert(b.end(), row.begin(), row.end());
        for (size_t pad = row.size(); pad % 4; pad++) b.push_back(0);
    }
    return b;
}

// Offset of the pixel rows inside dibBytes.
inline size_t dibPixelOffset(const DibSpec& s) {
    DibSpec bare = s;
    bare.rows.clear();
    return dibBytes(bare).size();
}

// A .bmp file: the 14-byte file header in front of the DIB.
inline Bytes bmpFile(const DibSpec& s) {
    Bytes dib = dibBytes(s);
    Bytes b = {'B', 'M'};
    put32(b, uint32_t(14 + dib.size())), put32(b, 0), put32(b, uint32_t(14 + dibPixelOffset(s)));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

struct IcoImage {
    int width, height, bitCount;  // what the directory says
    Bytes bytes;                  // a DIB with its mask, or a PNG
};

// A .ico file: directory, then the images in order.
inline Bytes icoFile(const std::vector<IcoImage>& images) {
    Bytes b;
    put16(b, 0), put16(b, 1), put16(b, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const IcoImage& im : images) {
        b.push_back(uint8_t(im.width)), b.push_back(uint8_t(im.height)), b.push_back(0), b.push_back(0);
        put16(b, 1), put16(b, uint32_t(im.bitCount)), put32(b, uint32_t(im.bytes.size())), put32(b, offset);
        offset += uint32_t(im.bytes.size());
    }
    for (const IcoImage& im : images) b.insert(b.end(), im.bytes.begin(), im.bytes.end());
    return b;
}

inline Bytes readFile(const std::string& path) {
    Bytes bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace fixtures
