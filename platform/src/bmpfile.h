// Reading .bmp files and device-independent bitmaps (DIBs) into 32-bit pixels. Pure byte
// handling, no X: the fuzz targets and the icon reader take it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A decoded picture: 0xAARRGGBB pixels, top row first.
struct Raster {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Largest picture a header may describe, so that no header can make a reader allocate gigabytes.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t(256) << 20;

// How the pixels of a DIB are stored, as its header, masks and colour table describe them.
struct DibFormat {
    int width, height;       // height made positive
    bool topDown;            // the first stored row is the top row
    int bitCount;            // 1, 4, 8, 16, 24 or 32
    bool alphaInData;        // the data carries alpha (32-bit BI_RGB or an alpha mask)
    uint32_t masks[4];       // 16 and 32 bits: red, green, blue, alpha (0: channel absent)
    int shifts[4], bits[4];  // position and width of each mask
    size_t stride;           // bytes of one stored row, padded to 4
    uint32_t palette[256];   // 0xFFRRGGBB; entries the table does not give are opaque black
};

// Parses a DIB header (core, info, V2 to V5) with its masks and colour table from bytes
// [0, size); headerEnd gets the offset just past the colour table, where packed pixels start.
bool parseDibHeader(const uint8_t* bytes, size_t size, DibFormat* format, size_t* headerEnd, const char** reason);
// Converts pixels [x0, x0 + count) of one stored row to 0xAARRGGBB; the caller keeps them inside
// the width.
void convertDibRow(const DibFormat& format, const uint8_t* row, int x0, int count, uint32_t* out);
// Bytes the rows of a DIB occupy: the full stride for each row but the last, which may stop
// at its last pixel.
size_t dibDataSize(const DibFormat& format, int rows);
// Decodes a whole .bmp file. False, with a short reason, for anything it cannot read safely.
bool readBmp(const uint8_t* bytes, size_t size, Raster* out, const char** reason);

}  // namespace plat
