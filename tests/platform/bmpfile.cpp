// Tests of the .bmp reader: every header kind and pixel format on small pictures written here,
// and broken files (truncated, huge, bad offsets, zero sizes) that must fail without reading
// past their bytes.
#include "bmpfile.h"

#include "decodedpicture.h"
#include "imagefixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace fixtures;

namespace {

// Decodes from an exactly sized copy, so that a read past the end is a heap overflow under ASan.
Decoded decode(const Bytes& bytes) {
    Bytes exact(bytes.begin(), bytes.end());
    Decoded d;
    const char* reason = "";
    d.ok = plat::readBmp(exact.data(), exact.size(), &d.picture, &reason);
    d.reason = reason;
    return d;
}

struct ValidCase {
    const char* name;
    DibSpec spec;
    int width, height;
    std::vector<uint32_t> pixels;  // top row first
};

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kOrange = 0xFFFF8000;

std::vector<ValidCase> validCases() {
    // clang-format off
    return {
        {"1-bit bottom-up", {40, 3, 2, 1, 0, 0, {}, {0x000000, 0xFF8000}, {{0xA0}, {0x40}}}, 3, 2,
         {kBlack, kOrange, kBlack, kOrange, kBlack, kOrange}},
        {"1-bit, a row longer than a byte", {40, 9, 1, 1, 0, 0, {}, {0x000000, 0xFFFFFF}, {{0x80, 0x80}}}, 9, 1,
         {kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}},
        {"4-bit with a short colour table", {40, 3, 1, 4, 0, 3, {}, {0x102030, 0x405060, 0x708090}, {{0x21, 0x00}}}, 3, 1,
         {0xFF708090, 0xFF405060, 0xFF102030}},
        {"8-bit top-down", {40, 2, -2, 8, 0, 3, {}, {0x0000FF, 0x00FF00, 0xFF0000}, {{2, 0}, {1, 2}}}, 2, 2,
         {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}},
        {"8-bit index past the colour table reads black", {40, 1, 1, 8, 0, 2, {}, {0xFFFFFF, 0x808080}, {{5}}}, 1, 1,
         {kBlack}},
        {"16-bit 5-5-5", {40, 3, 1, 16, 0, 0, {}, {}, {{0x00, 0x7C, 0x1F, 0x00, 0x00, 0x02}}}, 3, 1,
         {0xFFFF0000, 0xFF0000FF, 0xFF008400}},
        {"16-bit 5-6-5 masks", {40, 2, 1, 16, 3, 0, {0xF800, 0x07E0, 0x001F}, {}, {{0xE0, 0x07, 0x1F, 0xF8}}}, 2, 1,
         {0xFF00FF00, 0xFFFF00FF}},
        {"16-bit 4-4-4-4 masks with alpha, V4 header", {108, 1, 1, 16, 3, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}, {}, {{0x0A, 0x8F}}}, 1, 1,
         {0x88FF00AA}},
        {"24-bit bottom-up with padded rows", {40, 3, 2, 24, 0, 0, {}, {},
          {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}}}, 3, 2,
         {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF030201, 0xFF060504, 0xFF090807}},
        {"32-bit with a zero fourth byte is opaque", {40, 2, 1, 32, 0, 0, {}, {}, {{0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}}}, 2, 1,
         {0xFF302010, 0xFF605040}},
        {"32-bit keeps its alpha", {40, 2, 1, 32, 0, 0, {}, {}, {{0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0}}}, 2, 1,
         {0x80302010, 0x00605040}},
        {"32-bit masks in RGBX order", {40, 1, 1, 32, 3, 0, {0x0000FF, 0x00FF00, 0xFF0000}, {}, {{0x11, 0x22, 0x33, 0x44}}}, 1, 1,
         {0xFF112233}},
        {"32-bit V4 header with an alpha mask, top-down", {108, 1, -1, 32, 3, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {{1, 2, 3, 0x7F}}}, 1, 1,
         {0x7F030201}},
        {"32-bit alpha bitfields after a 40-byte header", {40, 1, 1, 32, 6, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {{1, 2, 3, 0x40}}}, 1, 1,
         {0x40030201}},
        {"24-bit V5 header", {124, 1, 1, 24, 0, 0, {}, {}, {{0x0A, 0x0B, 0x0C}}}, 1, 1, {0xFF0C0B0A}},
        {"core header, 1-bit with 3-byte colour entries", {12, 2, 1, 1, 0, 0, {}, {0x00FF00, 0x0000FF}, {{0x40}}}, 2, 1,
         {0xFF00FF00, 0xFF0000FF}},
        {"core header, 24-bit", {12, 1, 2, 24, 0, 0, {}, {}, {{1, 2, 3}, {4, 5, 6}}}, 1, 2, {0xFF060504, 0xFF030201}},
    };
    // clang-format on
}

TEST(BmpFile, ReadsEveryHeaderAndPixelFormat) {
    for (const ValidCase& c : validCases()) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(bmpFile(c.spec));
        expectPicture(d, c.width, c.height, c.pixels);
    }
}

TEST(BmpFile, TruncatedFilesFailOrReadTheSamePicture) {
    for (const ValidCase& c : validCases()) {
        SCOPED_TRACE(c.name);
        Bytes full = bmpFile(c.spec);
        size_t lastRowStart =
            14 + dibPixelOffset(c.spec) + (c.spec.rows.size() - 1) * ((c.spec.rows.back().size() + 3) / 4 * 4);
        for (size_t length = 0; length < full.size(); length++) {
            Decoded d = decode(Bytes(full.begin(), full.begin() + length));
            if (length <= lastRowStart) {
                EXPECT_FALSE(d.ok) << "expected a failure for the first " << length << " bytes, got a picture";
            } else if (d.ok) {
                EXPECT_EQ(hexList(c.pixels), hexList(d.picture.pixels)) << "first " << length << " bytes";
            }
        }
    }
}

void patch16(Bytes& b, size_t at, uint16_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }

// Offsets in a file with a 40-byte header.
constexpr size_t kPixelOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28, kCompression = 30,
                 kColorsUsed = 46, kFirstMask = 54;

struct BrokenCase {
    const char* name;
    Bytes bytes;
};

std::vector<BrokenCase> brokenCases() {
    const Bytes rgb24 =
        bmpFile({40, 3, 2, 24, 0, 0, {}, {}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}});
    const Bytes rgb32 = bmpFile({40, 2, 2, 32, 0, 0, {}, {}, {Bytes(8, 1), Bytes(8, 2)}});
    const Bytes pal8 = bmpFile({40, 2, 1, 8, 0, 2, {}, {0xFFFFFF, 0}, {{0, 1}}});
    const Bytes masked16 = bmpFile({40, 2, 1, 16, 3, 0, {0xF800, 0x07E0, 0x001F}, {}, {{0, 0, 0, 0}}});
    auto with = [](Bytes b, auto change) {
        change(b);
        return b;
    };
    return {
        {"empty", {}},
        {"file header only", Bytes(rgb24.begin(), rgb24.begin() + 14)},
        {"not starting with BM", with(rgb24, [](Bytes& b) { b[0] = 'X'; })},
        {"header size 0", with(rgb24, [](Bytes& b) { patch32(b, kHeaderSize, 0); })},
        {"header size 39", with(rgb24, [](Bytes& b) { patch32(b, kHeaderSize, 39); })},
        {"header size past the end", with(rgb24, [](Bytes& b) { patch32(b, kHeaderSize, 0xFFFFFFFF); })},
        {"width 0", with(rgb24, [](Bytes& b) { patch32(b, kWidth, 0); })},
        {"negative width", with(rgb24, [](Bytes& b) { patch32(b, kWidth, uint32_t(-3)); })},
        {"height 0", with(rgb24, [](Bytes& b) { patch32(b, kHeight, 0); })},
        {"width 2^31 - 1", with(rgb24, [](Bytes& b) { patch32(b, kWidth, 0x7FFFFFFF); })},
        {"height -2^31", with(rgb24, [](Bytes& b) { patch32(b, kHeight, 0x80000000); })},
        {"side over the cap", with(rgb24, [](Bytes& b) { patch32(b, kWidth, 16385), patch32(b, kHeight, 1); })},
        {"16384 x 16384 in a few bytes",
         with(rgb32, [](Bytes& b) { patch32(b, kWidth, 16384), patch32(b, kHeight, 16384); })},
        {"bit count 0", with(rgb24, [](Bytes& b) { patch16(b, kBitCount, 0); })},
        {"bit count 2", with(rgb24, [](Bytes& b) { patch16(b, kBitCount, 2); })},
        {"bit count 64", with(rgb24, [](Bytes& b) { patch16(b, kBitCount, 64); })},
        {"run-length compressed", with(pal8, [](Bytes& b) { patch32(b, kCompression, 1); })},
        {"JPEG inside", with(rgb24, [](Bytes& b) { patch32(b, kCompression, 4); })},
        {"masks on 24 bits", with(rgb24, [](Bytes& b) { patch32(b, kCompression, 3); })},
        {"mask with a gap", with(masked16, [](Bytes& b) { patch32(b, kFirstMask, 0x0F0F); })},
        {"mask wider than a 16-bit pixel", with(masked16, [](Bytes& b) { patch32(b, kFirstMask, 0x1F0000); })},
        {"masks cut off", Bytes(masked16.begin(), masked16.begin() + kFirstMask + 4)},
        {"colour count over the bit depth", with(pal8, [](Bytes& b) { patch32(b, kColorsUsed, 257); })},
        {"colour count 2^32 - 1", with(pal8, [](Bytes& b) { patch32(b, kColorsUsed, 0xFFFFFFFF); })},
        {"colour table past the end", with(pal8, [](Bytes& b) { patch32(b, kColorsUsed, 200); })},
        {"pixel offset past the end", with(rgb24, [](Bytes& b) { patch32(b, kPixelOffset, uint32_t(b.size() + 1)); })},
        {"pixel offset 2^32 - 1", with(rgb24, [](Bytes& b) { patch32(b, kPixelOffset, 0xFFFFFFFF); })},
        {"pixel offset leaving too few bytes",
         with(rgb24, [](Bytes& b) { patch32(b, kPixelOffset, uint32_t(b.size() - 4)); })},
    };
}

TEST(BmpFile, BrokenFilesFailWithAReason) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.bytes);
        EXPECT_FALSE(d.ok) << "expected a failure, got a " << d.picture.width << " x " << d.picture.height
                           << " picture";
        EXPECT_FALSE(d.reason.empty()) << "expected a reason for the failure";
    }
}

TEST(BmpFile, LargestSideWithItsBytesIsRead) {
    Bytes row(16384 / 8, 0xFF);
    Decoded d = decode(bmpFile({40, 16384, 1, 1, 0, 0, {}, {0, 0x00FF00}, {row}}));
    ASSERT_TRUE(d.ok) << d.reason;
    EXPECT_EQ(16384, d.picture.width);
    EXPECT_EQ(0xFF00FF00u, d.picture.pixels.back());
}

}  // namespace

namespace {

// Files of tests/platform/data written by ImageMagick from one 4 x 3 RGBA picture (rgb24.bmp:
// BMP3 true colour; pal4.bmp: BMP3 palette, stored at 4 bits; argb32-v5.bmp: BMP with alpha;
// rgb565-v5.bmp: the RGB565 subtype), so the reader is checked against another writer.
const std::vector<uint32_t> kSourcePicture = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF804020,
    0x800AC864, 0x00323C46, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF010203,
};

struct FileCase {
    const char* file;
    bool keepsAlpha;
    int tolerance;  // per channel: the 5-6-5 file rounds, the palette file merged 010203 into black
};

TEST(BmpFile, ReadsFilesOfAnotherWriter) {
    for (FileCase c : {FileCase{"rgb24.bmp", false, 0}, FileCase{"pal4.bmp", false, 3},
                       FileCase{"argb32-v5.bmp", true, 0}, FileCase{"rgb565-v5.bmp", false, 8}}) {
        SCOPED_TRACE(c.file);
        Bytes bytes = readFile(std::string(GESTURA_TEST_DATA) + "/" + c.file);
        ASSERT_FALSE(bytes.empty()) << "fixture missing";
        Decoded d = decode(bytes);
        ASSERT_TRUE(d.ok) << d.reason;
        ASSERT_EQ(4, d.picture.width);
        ASSERT_EQ(3, d.picture.height);
        for (size_t i = 0; i < kSourcePicture.size(); i++) {
            uint32_t want = c.keepsAlpha ? kSourcePicture[i] : kSourcePicture[i] | 0xFF000000;
            uint32_t got = d.picture.pixels[i];
            for (int shift = 0; shift < 32; shift += 8) {
                int a = int(want >> shift & 0xFF), b = int(got >> shift & 0xFF);
                EXPECT_LE(std::abs(a - b), c.tolerance)
                    << "pixel " << i << ": expected " << hexList({want}) << "got " << hexList({got});
            }
        }
    }
}

}  // namespace
