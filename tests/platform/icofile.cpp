// Tests of the .ico reader: DIB images of every depth with their AND masks, 32-bit alpha, PNG
// images, the choice among sizes, and broken directories and images that must fail without
// reading past their bytes.
#include "icofile.h"

#include "decodedpicture.h"
#include "pngfixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace fixtures;

namespace {

// Reads image `index` of an icon file from an exactly sized copy (ASan sees any overread).
Decoded decodeImage(const Bytes& file, size_t index) {
    Bytes exact(file.begin(), file.end());
    Decoded d{false, {}, ""};
    const char* reason = "";
    std::vector<plat::IcoEntry> entries;
    if (!plat::readIcoDirectory(exact.data(), exact.size(), &entries, &reason)) {
        d.reason = reason;
    } else if (index >= entries.size()) {
        d.reason = "no such image";
    } else {
        d.ok = plat::readIcoImage(exact.data(), exact.size(), entries[index], &d.picture, &reason);
        d.reason = reason;
    }
    return d;
}

// An icon image as a DIB: colour rows and then mask rows, each in stored (bottom-up) order.
IcoImage dibImage(int width, int height, uint16_t bitCount, std::vector<uint32_t> palette, std::vector<Bytes> colorRows,
                  std::vector<Bytes> maskRows) {
    DibSpec s{40, width, 2 * height, bitCount, 0, uint32_t(palette.size()), {}, palette, colorRows};
    s.rows.insert(s.rows.end(), maskRows.begin(), maskRows.end());
    return {width, height, bitCount, dibBytes(s)};
}

IcoImage pngImage(int width, int height, const std::vector<uint32_t>& pixels) {
    return {width, height, 32, pngBytes(width, height, pixels)};
}

struct ValidCase {
    const char* name;
    IcoImage image;
    int width, height;
    std::vector<uint32_t> pixels;  // top row first
};

std::vector<ValidCase> validCases() {
    const std::vector<uint32_t> twoByTwo = {0xFFFF0000, 0x80123456, 0x00000000, 0xFF00FF00};
    // clang-format off
    return {
        {"1-bit with its mask", dibImage(8, 2, 1, {0x000000, 0xFFFFFF}, {{0xF0}, {0x0F}}, {{0x00}, {0x81}}), 8, 2,
         {0x00000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF,
          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
        {"4-bit", dibImage(2, 1, 4, {0x112233, 0x445566}, {{0x10}}, {{0x40}}), 2, 1, {0xFF445566, 0x00112233}},
        {"8-bit, bottom-up rows", dibImage(1, 2, 8, {0xFF0000, 0x00FF00}, {{0}, {1}}, {{0}, {0}}), 1, 2,
         {0xFF00FF00, 0xFFFF0000}},
        {"24-bit with its mask", dibImage(2, 1, 24, {}, {{1, 2, 3, 4, 5, 6}}, {{0x80}}), 2, 1, {0x00030201, 0xFF060504}},
        {"32-bit alpha wins over the mask", dibImage(2, 1, 32, {}, {{0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF}}, {{0xC0}}), 2, 1,
         {0x80302010, 0xFF605040}},
        {"32-bit without alpha takes the mask", dibImage(2, 1, 32, {}, {{0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}}, {{0x40}}), 2, 1,
         {0xFF302010, 0x00605040}},
        {"32-bit without mask rows", dibImage(1, 1, 32, {}, {{1, 2, 3, 0x40}}, {}), 1, 1, {0x40030201}},
        {"PNG", pngImage(2, 2, twoByTwo), 2, 2, twoByTwo},
    };
    // clang-format on
}

TEST(IcoFile, ReadsEveryImageKind) {
    for (const ValidCase& c : validCases()) {
        SCOPED_TRACE(c.name);
        Decoded d = decodeImage(icoFile({c.image}), 0);
        expectPicture(d, c.width, c.height, c.pixels);
    }
}

TEST(IcoFile, TruncatedFilesFailOrReadTheSamePicture) {
    for (const ValidCase& c : validCases()) {
        SCOPED_TRACE(c.name);
        Bytes full = icoFile({c.image});
        for (size_t length = 0; length < full.size(); length++) {
            Decoded d = decodeImage(Bytes(full.begin(), full.begin() + length), 0);
            if (length < 6 + 16 + 8) {
                EXPECT_FALSE(d.ok) << "expected a failure for the first " << length << " bytes, got a picture";
            } else if (d.ok) {
                EXPECT_EQ(hexList(c.pixels), hexList(d.picture.pixels)) << "first " << length << " bytes";
            }
        }
    }
}

TEST(IcoFile, DirectoryListsEveryImageWithItsSize) {
    Bytes file = icoFile({dibImage(1, 1, 24, {}, {{1, 2, 3}}, {{0}}), {0, 0, 32, pngBytes(1, 1, {0xFF000000})}});
    std::vector<plat::IcoEntry> entries;
    const char* reason = "";
    ASSERT_TRUE(plat::readIcoDirectory(file.data(), file.size(), &entries, &reason)) << reason;
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(1, entries[0].width);
    EXPECT_EQ(24, entries[0].bitCount);
    EXPECT_EQ(256, entries[1].width) << "a 0 in the directory means 256";
    EXPECT_EQ(256, entries[1].height);
}

TEST(IcoFile, FileWithoutImagesIsAnIconFileWithNoEntries) {
    Bytes file = icoFile({});
    std::vector<plat::IcoEntry> entries = {{1, 1, 1, 0, 0}};
    const char* reason = "";
    EXPECT_TRUE(plat::readIcoDirectory(file.data(), file.size(), &entries, &reason)) << reason;
    EXPECT_TRUE(entries.empty());
}

struct BrokenCase {
    const char* name;
    Bytes bytes;
};

std::vector<BrokenCase> brokenCases() {
    const Bytes rgb = icoFile({dibImage(2, 1, 24, {}, {{1, 2, 3, 4, 5, 6}}, {{0x80}})});
    const Bytes pal8 =
        icoFile({dibImage(32, 2, 8, {0, 0xFFFFFF}, {Bytes(32, 1), Bytes(32, 0)}, {Bytes(4, 0), Bytes(4, 0)})});
    const Bytes png = icoFile({{2, 2, 32, pngBytes(2, 2, {1, 2, 3, 4})}});
    constexpr size_t kCount = 4, kImageSize = 14, kImageOffset = 18, kDib = 22;
    auto with = [](Bytes b, auto change) {
        change(b);
        return b;
    };
    auto cut = [](const Bytes& b, size_t drop) { return Bytes(b.begin(), b.end() - drop); };
    return {
        {"empty", {}},
        {"a cursor file", with(rgb, [](Bytes& b) { b[2] = 2; })},
        {"reserved word set", with(rgb, [](Bytes& b) { b[0] = 1; })},
        {"a BMP file", bmpFile({40, 1, 1, 24, 0, 0, {}, {}, {{1, 2, 3}}})},
        {"directory longer than the file", with(rgb, [](Bytes& b) { b[kCount] = 0xFF, b[kCount + 1] = 0xFF; })},
        {"image offset past the end", with(rgb, [](Bytes& b) { patch32(b, kImageOffset, uint32_t(b.size())); })},
        {"image offset 2^32 - 1", with(rgb, [](Bytes& b) { patch32(b, kImageOffset, 0xFFFFFFFF); })},
        {"image size 0", with(rgb, [](Bytes& b) { patch32(b, kImageSize, 0); })},
        {"image size short of its rows", with(rgb, [](Bytes& b) { patch32(b, kImageSize, 44); })},
        {"DIB height 1 leaves no picture", with(rgb, [](Bytes& b) { patch32(b, kDib + 8, 1); })},
        {"DIB width 2^31 - 1", with(rgb, [](Bytes& b) { patch32(b, kDib + 4, 0x7FFFFFFF); })},
        {"DIB header size past the image", with(rgb, [](Bytes& b) { patch32(b, kDib, 0x10000); })},
        {"8-bit mask cut off", cut(pal8, 4)},
        {"8-bit colour rows cut off", cut(pal8, 40)},
        {"PNG cut short", cut(png, 20)},
        {"PNG over the side cap",
         icoFile(
             {{0, 0, 32, pngBytes(plat::kMaxIconPngSide + 1, 1, std::vector<uint32_t>(plat::kMaxIconPngSide + 1))}})},
        {"PNG signature and garbage",
         icoFile({{2, 2, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4, 5, 6, 7, 8}}})},
    };
}

TEST(IcoFile, BrokenFilesFailWithAReason) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        Decoded d = decodeImage(c.bytes, 0);
        EXPECT_FALSE(d.ok) << "expected a failure, got a " << d.picture.width << " x " << d.picture.height
                           << " picture";
        EXPECT_FALSE(d.reason.empty()) << "expected a reason for the failure";
    }
}

TEST(IcoFile, ImageSizeBeyondTheFileIsCutToTheFile) {
    Bytes file = icoFile({dibImage(2, 1, 24, {}, {{1, 2, 3, 4, 5, 6}}, {{0x80}})});
    patch32(file, 14, 0xFFFFFFFF);
    Decoded d = decodeImage(file, 0);
    ASSERT_TRUE(d.ok) << d.reason;
    EXPECT_EQ(hexList({0x00030201, 0xFF060504}), hexList(d.picture.pixels));
}

TEST(IcoFile, PreferenceTakesTheClosestSizeThenTheMostColours) {
    std::vector<plat::IcoEntry> entries = {
        {16, 16, 32, 0, 0}, {32, 32, 8, 0, 0}, {48, 48, 32, 0, 0}, {32, 32, 32, 0, 0}, {256, 256, 32, 0, 0}};
    struct Case {
        int want;
        std::vector<int> order;
    };
    for (const Case& c : {Case{32, {3, 1, 2, 0, 4}}, Case{24, {3, 1, 0, 2, 4}}, Case{100, {2, 3, 1, 0, 4}},
                          Case{200, {4, 2, 3, 1, 0}}}) {
        std::vector<int> got = plat::icoPreference(entries, c.want, c.want);
        EXPECT_EQ(c.order, got) << "wanted size " << c.want;
    }
}

// Icons written by ImageMagick from a 16 x 16 picture: a blue square inside a transparent border
// of 2 pixels with one half-transparent red pixel at (5, 5). icon16.ico keeps it as a 32-bit DIB
// with its mask; icon256-png.ico holds it scaled to 256 x 256 as a PNG.
TEST(IcoFile, ReadsFilesOfAnotherWriter) {
    struct Probe {
        int x, y;
        uint32_t pixel;
    };
    struct FileCase {
        const char* file;
        int size;
        std::vector<Probe> probes;
    };
    for (const FileCase& c :
         {FileCase{"icon16.ico",
                   16,
                   {{0, 0, 0}, {2, 2, 0xFF0000FF}, {5, 5, 0x80FF0000}, {13, 13, 0xFF0000FF}, {14, 14, 0}, {15, 0, 0}}},
          FileCase{"icon256-png.ico", 256, {{0, 0, 0}, {128, 128, 0xFF0000FF}, {255, 255, 0}}}}) {
        SCOPED_TRACE(c.file);
        Bytes bytes = readFile(std::string(GESTURA_TEST_DATA) + "/" + c.file);
        ASSERT_FALSE(bytes.empty()) << "fixture missing";
        Decoded d = decodeImage(bytes, 0);
        ASSERT_TRUE(d.ok) << d.reason;
        ASSERT_EQ(c.size, d.picture.width);
        ASSERT_EQ(c.size, d.picture.height);
        for (const Probe& p : c.probes) {
            uint32_t got = d.picture.pixels[size_t(p.y) * c.size + p.x];
            // Fully transparent pixels may keep any colour.
            if (p.pixel == 0) got &= 0xFF000000;
            EXPECT_EQ(hexList({p.pixel}), hexList({got})) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

}  // namespace
