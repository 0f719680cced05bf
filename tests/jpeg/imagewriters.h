// Writers of the test pictures: JPEG through libjpeg, PNG through libpng, BMP by hand. Each
// picture is four quadrants of given colours (0xAARRGGBB), so that a decoded picture shows
// whether its rows, columns and channels came out in order.
#pragma once

#include <cstdint>
#include <string>

namespace imagewriters {

// Colours of the top-left, top-right, bottom-left and bottom-right quadrants.
struct Quadrants {
    uint32_t color[4];
};

// The colour the pattern has at a pixel: the left half is x < width / 2, the top half y < height / 2.
uint32_t patternAt(const Quadrants& q, int x, int y, int width, int height);

enum class JpegSpace { Rgb, Grey, Cmyk };

struct JpegOptions {
    JpegSpace space = JpegSpace::Rgb;
    bool fullChroma = false;  // 4:4:4 rather than the library's 4:2:0
    bool progressive = false;
    bool arithmetic = false;  // arithmetic rather than Huffman coding
    int restartRows = 0;      // a restart marker every so many MCU rows, 0 for none
};

// Grey takes the green channel; CMYK is written inverted with an Adobe segment, as Adobe
// applications write it, with the black channel carrying the brightest of the three colours.
bool writeJpeg(const std::string& path, int width, int height, const Quadrants& q, const JpegOptions& o);

enum class PngKind { Rgba, Rgb, Grey, GreyAlpha, Rgb16, Palette };

// Palette pictures hold the four colours with their alphas in a tRNS chunk; grey kinds take the
// green channel; 16-bit samples are the 8-bit values times 257 with no gamma chunk.
bool writePng(const std::string& path, int width, int height, const Quadrants& q, PngKind kind,
              bool interlaced = false);

// A 24-bit bottom-up BMP (BITMAPINFOHEADER, rows padded to 4 bytes).
bool writeBmp(const std::string& path, int width, int height, const Quadrants& q);

bool writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);

}  // namespace imagewriters
