// Tests of the decoders on bytes in memory, below the module: formats told by their first bytes,
// the size caps with the reason they give, and the pixel words of a decoded picture.
#include "imagedecode.h"
#include "imagewriters.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace imagedecode;
using namespace imagewriters;

namespace {

const Quadrants kGreys = {{0xFF1E1E1E, 0xFF5A5A5A, 0xFFA0A0A0, 0xFFE6E6E6}};

const char* kindName(ImageKind k) {
    switch (k) {
    case ImageKind::Jpeg: return "jpeg";
    case ImageKind::Png: return "png";
    case ImageKind::Bmp: return "bmp";
    case ImageKind::Unknown: break;
    }
    return "unknown";
}

TEST(ImageKind, IsToldByTheFirstBytes) {
    const struct {
        std::string bytes;
        ImageKind kind;
    } cases[] = {
        {std::string("\xFF\xD8\xFF\xE0", 4), ImageKind::Jpeg},
        {std::string("\xFF\xD8\xFF", 3), ImageKind::Jpeg},
        {std::string("\xFF\xD8", 2), ImageKind::Unknown},
        {std::string("\x89PNG\r\n\x1A\n", 8), ImageKind::Png},
        {std::string("\x89PNG\r\n\x1A", 7), ImageKind::Unknown},
        {std::string("\x89PNG\r\n\n\n", 8), ImageKind::Unknown},
        {"BM", ImageKind::Bmp},
        {"B", ImageKind::Unknown},
        {"GIF89a", ImageKind::Unknown},
        {"", ImageKind::Unknown},
    };
    for (const auto& c : cases) {
        ImageKind got = imageKind(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(got, c.kind) << "for " << testing::PrintToString(c.bytes) << ": expected " << kindName(c.kind)
                               << ", got " << kindName(got);
    }
}

struct SizeCase {
    const char* name;
    bool png;
    int width, height;
    bool allowed;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

const SizeCase kSizeCases[] = {
    {"jpeg_as_wide_as_the_cap", false, kMaxSide, 8, true},
    {"jpeg_wider_than_the_cap", false, kMaxSide + 1, 8, false},
    {"jpeg_higher_than_the_cap", false, 8, kMaxSide + 1, false},
    {"jpeg_of_as_many_pixels_as_the_cap", false, kMaxSide, int(kMaxPixels / kMaxSide), true},
    {"jpeg_of_more_pixels_than_the_cap", false, kMaxSide, int(kMaxPixels / kMaxSide) + 1, false},
    {"png_as_high_as_the_cap", true, 8, kMaxSide, true},
    {"png_wider_than_the_cap", true, kMaxSide + 1, 8, false},
    {"png_higher_than_the_cap", true, 8, kMaxSide + 1, false},
    {"png_of_more_pixels_than_the_cap", true, kMaxSide, int(kMaxPixels / kMaxSide) + 1, false},
};

class SizeCaps : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCaps, PicturesOverTheCapsAreRefused) {
    const SizeCase& c = GetParam();
    TestFolder folder;
    std::string file = folder / "picture";
    ASSERT_TRUE(c.png ? writePng(file, c.width, c.height, kGreys, PngKind::Grey)
                      : writeJpeg(file, c.width, c.height, kGreys, {.space = JpegSpace::Grey}));
    std::string bytes = readText(file);
    Picture picture;
    const char* reason = "";
    bool decoded = decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &picture, &reason);
    if (c.allowed) {
        EXPECT_TRUE(decoded) << "expected a " << c.width << " x " << c.height << " picture, got: " << reason;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.pixels.size(), size_t(c.width) * size_t(c.height));
    } else {
        EXPECT_FALSE(decoded) << "expected a refusal, got a " << picture.width << " x " << picture.height << " picture";
        EXPECT_STREQ(reason, "picture too large");
        EXPECT_TRUE(picture.pixels.empty()) << "a refused picture keeps no pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Decoders, SizeCaps, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The words come out as 0xAARRGGBB whatever the file's colour type; a 2 x 2 picture is its four
// quadrants, top row first.
TEST(Decoders, WordsAreAlphaRedGreenBlueTopRowFirst) {
    const Quadrants q = {{0xFFFF0000, 0x8000FF00, 0x400000FF, 0x00C86432}};
    TestFolder folder;
    ASSERT_TRUE(writePng(folder / "q.png", 2, 2, q, PngKind::Rgba));
    std::string bytes = readText(folder / "q.png");
    Picture picture;
    const char* reason = "";
    ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &picture, &reason)) << reason;
    ASSERT_EQ(picture.pixels.size(), 4u);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(picture.pixels[i], q.color[i])
            << "pixel " << i << std::hex << ": expected 0x" << q.color[i] << ", got 0x" << picture.pixels[i];
}

}  // namespace
