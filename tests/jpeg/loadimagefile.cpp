// Tests of the decoder module used the way the toolkit uses it: loaded by its Windows name from
// the run folder, LoadImageFile found by name, each bitmap it returns selected into a memory DC,
// measured by GetPixel bisection and copied with BitBlt into a bottom-up 32-bit DIB section.
// Covers JPEG variants (subsampling, progressive, arithmetic, restarts, grey, CMYK), PNG colour
// types with alpha, BMP, files named for another format and paths with "\", and the files it
// must refuse with 0: missing, empty, foreign, corrupt, truncated and oversized pictures.
#include "imagedecode.h"
#include "imagewriters.h"
#include "loadimagefile.h"
#include "pixelcopy.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace imagewriters;

namespace {

const Quadrants kColours = {{0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFC86432}};
const Quadrants kGreys = {{0xFF1E1E1E, 0xFF5A5A5A, 0xFFA0A0A0, 0xFFE6E6E6}};
const Quadrants kSeeThroughColours = {{0xFFFF0000, 0x800000FF, 0x0000FF00, 0x40C86432}};
const Quadrants kSeeThroughGreys = {{0xFF1E1E1E, 0x805A5A5A, 0x00A0A0A0, 0x40E6E6E6}};

// The export, found as the toolkit finds it; null when the module or the export is missing.
LoadImageFileProc loader() {
    static LoadImageFileProc proc = [] {
        HMODULE module = LoadLibraryA(JPEG_MODULE_DIR "/jpeg.dll");
        // Through void*, as the function types differ: FARPROC stands for any export.
        void* found = module ? reinterpret_cast<void*>(GetProcAddress(module, "LoadImageFile")) : nullptr;
        return reinterpret_cast<LoadImageFileProc>(found);
    }();
    return proc;
}

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

// A picture as the toolkit sees it: its measured size, and its pixels as 0xAARRGGBB after a plain
// copy into a 32-bit DIB section, top row first.
struct Seen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::string problems;  // GetPixel answers that disagree with the copy
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// One side of the bitmap selected into dc, by bisection on GetPixel (CLR_INVALID outside).
int measure(HDC dc, bool alongX) {
    int low = 0, high = 32768;
    while (high - low >= 2) {
        int mid = (low + high) / 2;
        COLORREF c = alongX ? GetPixel(dc, mid, 0) : GetPixel(dc, 0, mid);
        (c == CLR_INVALID ? high : low) = mid;
    }
    return high;
}

Seen inspect(HBITMAP bitmap) {
    Seen seen;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    seen.width = measure(dc, true);
    seen.height = measure(dc, false);
    seen.pixels = copiedWords(dc, seen.width, seen.height, true);
    size_t disagreeing = 0;
    for (int y = 0; !seen.pixels.empty() && y < seen.height; y++)
        for (int x = 0; x < seen.width; x++) {
            uint32_t word = seen.pixels[size_t(y) * seen.width + x];
            COLORREF c = GetPixel(dc, x, y);
            if (c != RGB(word >> 16, word >> 8, word) && disagreeing++ == 0)
                seen.problems = "GetPixel(" + std::to_string(x) + ", " + std::to_string(y) + ") gave " + hex(c) +
                                " for the copied word " + hex(word);
        }
    if (disagreeing > 1) seen.problems += " and " + std::to_string(disagreeing - 1) + " more pixels disagree";
    SelectObject(dc, previous);
    DeleteDC(dc);
    return seen;
}

// Checks the four quadrant centres and the four corners against the pattern; empty when all
// match within the tolerance, else "at (x, y) expected ..., got ..." for each that does not.
// A picture that failed to load was reported by loadAndInspect and has nothing to compare.
std::string compare(const Seen& seen, const Quadrants& q, int tolerance, bool withAlpha) {
    if (seen.pixels.empty()) return "";
    int w = seen.width, h = seen.height;
    const int points[8][2] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4},
                              {0, 0},         {w - 1, 0},         {0, h - 1},         {w - 1, h - 1}};
    std::string out;
    for (auto [x, y] : points) {
        uint32_t expected = patternAt(q, x, y, w, h), got = seen.at(x, y);
        if (channelDistance(expected, got, withAlpha) > tolerance)
            out += " at (" + std::to_string(x) + ", " + std::to_string(y) + ") expected " + hex(expected) + ", got " +
                   hex(got);
    }
    return out;
}

class LoadImageFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(loader(), nullptr) << "expected LoadImageFile in " JPEG_MODULE_DIR "/jpeg.dll"; }
    std::string path(const std::string& name) const { return folder / name; }

    TestFolder folder;
};

// Loads path and checks its size; the returned picture is empty when the load failed.
Seen loadAndInspect(const std::string& path, int width, int height, int unused = 0) {
    HBITMAP bitmap = loader()(unused, path.c_str());
    EXPECT_NE(bitmap, nullptr) << "expected a bitmap of " << path << ", got 0";
    if (!bitmap) return {};
    Seen seen = inspect(bitmap);
    DeleteObject(bitmap);
    EXPECT_EQ(seen.width, width) << "width of " << path;
    EXPECT_EQ(seen.height, height) << "height of " << path;
    EXPECT_EQ(seen.problems, "");
    if (seen.width != width || seen.height != height) return {};
    return seen;
}

// ---- JPEG: every variant decodes to the pattern, opaque.

struct JpegCase {
    const char* name;
    int width, height;
    const Quadrants* colours;
    JpegOptions options;
};

const JpegCase kJpegCases[] = {
    {"baseline_420", 37, 21, &kColours, {}},
    {"baseline_444", 37, 21, &kColours, {.fullChroma = true}},
    {"progressive", 37, 21, &kColours, {.progressive = true}},
    {"arithmetic", 37, 21, &kColours, {.arithmetic = true}},
    {"progressive_arithmetic", 40, 30, &kColours, {.progressive = true, .arithmetic = true}},
    {"restart_every_row", 64, 48, &kColours, {.restartRows = 1}},
    {"grey", 37, 21, &kGreys, {.space = JpegSpace::Grey}},
    {"grey_progressive", 37, 21, &kGreys, {.space = JpegSpace::Grey, .progressive = true}},
    {"cmyk", 37, 21, &kColours, {.space = JpegSpace::Cmyk}},
    {"cmyk_progressive", 37, 21, &kColours, {.space = JpegSpace::Cmyk, .progressive = true}},
    {"one_pixel", 1, 1, &kColours, {}},
    {"texture_300x200", 300, 200, &kColours, {}},
};

void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class JpegVariants : public LoadImageFileTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(JpegVariants, DecodeToThePatternWithFullAlpha) {
    const JpegCase& c = GetParam();
    std::string file = path("picture.jpg");
    ASSERT_TRUE(writeJpeg(file, c.width, c.height, *c.colours, c.options));
    Seen seen = loadAndInspect(file, c.width, c.height);
    EXPECT_EQ(compare(seen, *c.colours, 16, false), "");
    size_t seeThrough = 0;
    for (uint32_t p : seen.pixels) seeThrough += (p >> 24) != 0xFF;
    EXPECT_EQ(seeThrough, 0u) << "pixels with alpha other than 0xFF";
}

INSTANTIATE_TEST_SUITE_P(LoadImageFile, JpegVariants, ::testing::ValuesIn(kJpegCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- PNG: colour types and depths, alpha kept as the file has it.

struct PngCase {
    const char* name;
    PngKind kind;
    bool interlaced;
    const Quadrants* colours;
};

const PngCase kPngCases[] = {
    {"rgba", PngKind::Rgba, false, &kSeeThroughColours},
    {"rgba_interlaced", PngKind::Rgba, true, &kSeeThroughColours},
    {"rgb", PngKind::Rgb, false, &kColours},
    {"rgb_16bit", PngKind::Rgb16, false, &kColours},
    {"grey", PngKind::Grey, false, &kGreys},
    {"grey_alpha", PngKind::GreyAlpha, false, &kSeeThroughGreys},
    {"palette_with_transparency", PngKind::Palette, false, &kSeeThroughColours},
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngVariants : public LoadImageFileTest, public ::testing::WithParamInterface<PngCase> {};

TEST_P(PngVariants, DecodeToThePatternWithItsAlpha) {
    const PngCase& c = GetParam();
    std::string file = path("picture.png");
    ASSERT_TRUE(writePng(file, 37, 21, *c.colours, c.kind, c.interlaced));
    Seen seen = loadAndInspect(file, 37, 21);
    EXPECT_EQ(compare(seen, *c.colours, 0, true), "");
}

INSTANTIATE_TEST_SUITE_P(LoadImageFile, PngVariants, ::testing::ValuesIn(kPngCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- BMP, and files whose name or path does not say what they hold.

TEST_F(LoadImageFileTest, BmpDecodesToThePattern) {
    std::string file = path("picture.bmp");
    ASSERT_TRUE(writeBmp(file, 37, 21, kColours));
    Seen seen = loadAndInspect(file, 37, 21);
    EXPECT_EQ(compare(seen, kColours, 0, false), "");
}

struct NamingCase {
    const char* name;
    const char* file;  // written in the test folder
    char format;       // 'j'peg, 'p'ng or 'b'mp
    bool backslashes;  // the path handed over uses "\" as its separators
    int unused;        // the first argument
};

const NamingCase kNamingCases[] = {
    {"jpeg_named_bmp", "picture.bmp", 'j', false, 0},      {"png_named_jpg", "picture.jpg", 'p', false, 0},
    {"bmp_named_jpg", "picture.jpg", 'b', false, 0},       {"no_extension", "picture", 'j', false, 0},
    {"backslash_separators", "picture.jpg", 'j', true, 0}, {"first_argument_ignored", "picture.jpg", 'j', false, 12345},
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.name; }

class Naming : public LoadImageFileTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(Naming, ContentDecidesTheFormat) {
    const NamingCase& c = GetParam();
    std::filesystem::create_directories(folder.path / "sub");
    std::string file = path("sub/" + std::string(c.file));
    bool written = c.format == 'j'   ? writeJpeg(file, 37, 21, kColours, {})
                   : c.format == 'p' ? writePng(file, 37, 21, kColours, PngKind::Rgb)
                                     : writeBmp(file, 37, 21, kColours);
    ASSERT_TRUE(written);
    if (c.backslashes)
        for (char& ch : file)
            if (ch == '/') ch = '\\';
    Seen seen = loadAndInspect(file, 37, 21, c.unused);
    EXPECT_EQ(compare(seen, kColours, 16, false), "");
}

INSTANTIATE_TEST_SUITE_P(LoadImageFile, Naming, ::testing::ValuesIn(kNamingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files the module refuses with 0, without ending the process.

std::string written(const std::string& file, const std::string& bytes) {
    writeText(file, bytes);
    return file;
}

// The file cut halfway through the coded data that follows its first scan header, so that every
// table and header is whole and only picture data is missing.
std::string cutInData(const std::string& file) {
    std::string bytes = readText(file);
    size_t scan = bytes.find("\xFF\xDA");
    if (scan == std::string::npos) return written(file, "");
    return written(file, bytes.substr(0, scan + (bytes.size() - scan) / 2));
}

// The frame header's line count set to 0: a library error rather than a warning.
std::string withoutLines(const std::string& file) {
    std::string bytes = readText(file);
    size_t frame = bytes.find("\xFF\xC0");
    if (frame != std::string::npos && frame + 7 < bytes.size()) bytes[frame + 5] = 0, bytes[frame + 6] = 0;
    return written(file, bytes);
}

// One byte of the first IDAT chunk's data changed, so that its checksum fails.
std::string withBrokenChecksum(const std::string& file) {
    std::string bytes = readText(file);
    size_t data = bytes.find("IDAT");
    if (data != std::string::npos && data + 6 < bytes.size()) bytes[data + 6] ^= 0x55;
    return written(file, bytes);
}

// The last scan of a progressive JPEG repeated so that the file holds about `scans` scans; a
// repeated refinement scan is only warned about, so the decoder goes through every copy.
std::string withRepeatedLastScan(const std::string& file, int scans) {
    std::string bytes = readText(file);
    size_t last = bytes.rfind("\xFF\xDA");
    size_t end = bytes.rfind("\xFF\xD9");
    if (last == std::string::npos || end == std::string::npos || end < last) return written(file, "");
    std::string scan = bytes.substr(last, end - last), out = bytes.substr(0, end);
    for (int i = 0; i < scans; i++) out += scan;
    return written(file, out + "\xFF\xD9");
}

struct RefusedCase {
    const char* name;
    std::string (*make)(const std::string& dir);  // writes the file, returns the path to hand over
};

// clang-format off
const RefusedCase kRefusedCases[] = {
    {"missing_file", [](const std::string& d) { return d + "/nothing.jpg"; }},
    {"empty_file", [](const std::string& d) { return written(d + "/empty.jpg", ""); }},
    {"folder", [](const std::string& d) {
         std::filesystem::create_directories(d + "/folder.jpg");
         return d + "/folder.jpg";
     }},
    {"text_file", [](const std::string& d) { return written(d + "/notes.jpg", "a few words of plain text\n"); }},
    {"bmp_signature_only", [](const std::string& d) { return written(d + "/bm.bmp", "BM and nothing of a bitmap"); }},
    {"jpeg_signature_only", [](const std::string& d) { return written(d + "/soi.jpg", "\xFF\xD8\xFF\xE0"); }},
    {"png_signature_only", [](const std::string& d) { return written(d + "/sig.png", "\x89PNG\r\n\x1A\n"); }},
    {"jpeg_cut_in_half", [](const std::string& d) {
         writeJpeg(d + "/half.jpg", 64, 48, kColours, {});
         return cutInData(d + "/half.jpg");
     }},
    {"progressive_jpeg_cut_in_half", [](const std::string& d) {
         writeJpeg(d + "/half.jpg", 64, 48, kColours, {.progressive = true});
         return cutInData(d + "/half.jpg");
     }},
    {"jpeg_of_zero_lines", [](const std::string& d) {
         writeJpeg(d + "/flat.jpg", 64, 48, kColours, {});
         return withoutLines(d + "/flat.jpg");
     }},
    {"png_cut_in_half", [](const std::string& d) {
         writePng(d + "/half.png", 64, 48, kColours, PngKind::Rgb);
         std::string bytes = readText(d + "/half.png");
         return written(d + "/half.png", bytes.substr(0, bytes.size() / 2));
     }},
    {"png_with_broken_checksum", [](const std::string& d) {
         writePng(d + "/crc.png", 64, 48, kColours, PngKind::Rgb);
         return withBrokenChecksum(d + "/crc.png");
     }},
    // The caps themselves are tested on the decoders; this shows that the module passes them on.
    {"jpeg_of_more_pixels_than_the_cap", [](const std::string& d) {
         int height = int(imagedecode::kMaxPixels / imagedecode::kMaxSide) + 1;
         writeJpeg(d + "/big.jpg", imagedecode::kMaxSide, height, kGreys, {.space = JpegSpace::Grey});
         return d + "/big.jpg";
     }},
    {"jpeg_of_600_scans", [](const std::string& d) {
         writeJpeg(d + "/scans.jpg", 16, 16, kColours, {.progressive = true});
         return withRepeatedLastScan(d + "/scans.jpg", 600);
     }},
};
// clang-format on

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public LoadImageFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, GiveZero) {
    std::string file = GetParam().make(folder.path.string());
    HBITMAP bitmap = loader()(0, file.c_str());
    EXPECT_EQ(bitmap, nullptr) << "expected 0 for " << GetParam().name << ", got a bitmap";
    if (bitmap) DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(LoadImageFile, Refused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterparts of the refusals that show where their limits lie: a picture exactly as wide
// as the cap, and a progressive file of many (but not too many) scans, load.
TEST_F(LoadImageFileTest, PicturesUpToTheCapsLoad) {
    std::string wide = path("wide.jpg");
    ASSERT_TRUE(writeJpeg(wide, imagedecode::kMaxSide, 8, kColours, {}));
    Seen seen = loadAndInspect(wide, imagedecode::kMaxSide, 8);
    EXPECT_EQ(compare(seen, kColours, 16, false), "");

    std::string scans = path("scans.jpg");
    ASSERT_TRUE(writeJpeg(scans, 16, 16, kColours, {.progressive = true}));
    withRepeatedLastScan(scans, 100);
    loadAndInspect(scans, 16, 16);
}

}  // namespace
