// The decoder module on both systems gives the same pixels for the same files: the committed
// pictures in fixtures/ are decoded by the jpeg.dll beside the test program (libjpeg-turbo and
// libpng on Linux, the system's codecs on Windows) and compared with the committed pixels, PNG and
// BMP exactly, JPEG within a small tolerance per channel (decoders may round the inverse DCT and
// the chroma upsampling differently).
#include "loadimagefile.h"
#include "pixelcopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kJpegTolerance = 6;

std::string programFolder() {
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n < sizeof path ? n : 0);
    size_t cut = s.find_last_of("/\\");
    return cut == std::string::npos ? "." : s.substr(0, cut);
}

LoadImageFileProc loader() {
    static LoadImageFileProc proc = [] {
        HMODULE module = LoadLibraryA((programFolder() + "/jpeg.dll").c_str());
        // Through void*, as the function types differ: FARPROC stands for any export.
        void* found = module ? reinterpret_cast<void*>(GetProcAddress(module, "LoadImageFile")) : nullptr;
        return reinterpret_cast<LoadImageFileProc>(found);
    }();
    return proc;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> words;  // 0xAARRGGBB, top row first
};

// "width height" and then the words in hex, as committed beside each picture.
Pixels readExpected(const std::string& path) {
    Pixels p;
    std::ifstream in(path, std::ios::binary);
    if (!(in >> p.width >> p.height) || p.width <= 0 || p.height <= 0 || p.width * p.height > 4096) return {};
    std::string word;
    while (in >> word) p.words.push_back(uint32_t(std::strtoul(word.c_str(), nullptr, 16)));
    if (p.words.size() != size_t(p.width) * p.height) return {};
    return p;
}

// The bitmap's pixels after a plain copy into a 32-bit DIB section of the expected size.
Pixels copyOf(HBITMAP bitmap, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    Pixels p{width, height, copiedWords(dc, width, height)};
    SelectObject(dc, previous);
    DeleteDC(dc);
    return p;
}

struct Fixture {
    const char* name;
    int tolerance;
    // A bitmap without alpha copied into 32 bits leaves the unused high byte to the system.
    bool withAlpha;
};

class DecoderParity : public ::testing::TestWithParam<Fixture> {};

TEST_P(DecoderParity, GivesTheCommittedPixels) {
    const Fixture& f = GetParam();
    ASSERT_NE(loader(), nullptr) << "expected LoadImageFile in " << programFolder() << "/jpeg.dll";
    std::string picture = std::string(GESTURA_JPEG_FIXTURES) + "/" + f.name;
    Pixels expected = readExpected(picture + ".pixels");
    ASSERT_FALSE(expected.words.empty()) << "expected the pixels of " << picture;
    HBITMAP bitmap = loader()(0, picture.c_str());
    ASSERT_NE(bitmap, nullptr) << "expected a bitmap of " << picture;
    Pixels seen = copyOf(bitmap, expected.width, expected.height);
    DeleteObject(bitmap);
    ASSERT_EQ(seen.words.size(), expected.words.size());
    int worst = 0, wrong = 0;
    std::string first;
    for (size_t i = 0; i < seen.words.size(); i++) {
        int d = channelDistance(seen.words[i], expected.words[i], f.withAlpha);
        worst = std::max(worst, d);
        if (d > f.tolerance && wrong++ == 0) {
            char text[96];
            std::snprintf(text, sizeof text, "at (%d, %d) expected 0x%08X, got 0x%08X", int(i % expected.width),
                          int(i / expected.width), expected.words[i], seen.words[i]);
            first = text;
        }
    }
    EXPECT_EQ(wrong, 0) << wrong << " pixels beyond the tolerance, first " << first << "; largest difference " << worst;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecoderParity,
                         ::testing::Values(Fixture{"rgba.png", 0, true}, Fixture{"grey.png", 0, true},
                                           Fixture{"palette.png", 0, true}, Fixture{"rgb24.bmp", 0, false},
                                           Fixture{"colour444.jpg", kJpegTolerance, true},
                                           Fixture{"colour420.jpg", kJpegTolerance, true}),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
