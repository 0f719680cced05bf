// Tests of bitmaps and blits: DIB sections in both orientations, compatible bitmaps, GetPixel and
// SetPixel at and beyond the edges, BitBlt and StretchBlt between memory DCs (stretching,
// mirroring, clipping), StretchDIBits from 32- and 24-bit DIBs, and blits to and from a window.
#include "imagefixtures.h"
#include "testwindow.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

using namespace fixtures;

namespace {

// Colours of the letter grids the blit tests draw and read back; '.' is the background.
const std::string kLetters = ".ABCDEFGHI";
const COLORREF kColors[] = {RGB(255, 255, 255), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                            RGB(255, 255, 0),   RGB(0, 255, 255), RGB(255, 0, 255), RGB(128, 128, 128),
                            RGB(10, 20, 30),    RGB(200, 100, 50)};

COLORREF colorOf(char letter) { return kColors[kLetters.find(letter)]; }

// The letter of a colour, '?' for a colour of no letter and '!' for CLR_INVALID.
char letterOf(COLORREF c) {
    if (c == CLR_INVALID) return '!';
    for (size_t i = 0; i < kLetters.size(); i++)
        if (kColors[i] == c) return kLetters[i];
    return '?';
}

// A memory DC with a bitmap selected, freed with the test.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    int width = 0, height = 0;
    Surface() = default;
    Surface(const Surface&) = delete;
    ~Surface() {
        if (dc) SelectObject(dc, previous), DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
    }
};

// Rows of letters separated by '/', drawn with SetPixel onto a new bitmap of the screen's format
// (a new memory DC holds a monochrome bitmap, and a bitmap compatible with it is monochrome too).
void makeSurface(Surface& s, const std::string& rows) {
    s.width = int(rows.find('/') == std::string::npos ? rows.size() : rows.find('/'));
    s.height = int((rows.size() + 1) / (s.width + 1));
    s.dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    s.bitmap = CreateCompatibleBitmap(screen, s.width, s.height);
    ReleaseDC(nullptr, screen);
    s.previous = SelectObject(s.dc, s.bitmap);
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width; x++) SetPixel(s.dc, x, y, colorOf(rows[size_t(y) * (s.width + 1) + x]));
}

std::string readGrid(HDC dc, int width, int height) {
    std::string s;
    for (int y = 0; y < height; y++) {
        if (y) s += '/';
        for (int x = 0; x < width; x++) s += letterOf(GetPixel(dc, x, y));
    }
    return s;
}

std::string blankGrid(int width, int height) {
    std::string row(size_t(width), '.'), s = row;
    for (int y = 1; y < height; y++) s += "/" + row;
    return s;
}

BITMAPINFO headerOf(int width, int height, int bitCount) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = WORD(bitCount);
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

TEST(Bitmap, DibSectionRowsFollowTheSignOfTheHeight) {
    struct Case {
        int height;
        size_t topLeft, bottomRight;  // where the two pixels sit in the bits of a 3 x 2 section
    };
    for (Case c : {Case{2, 3, 2}, Case{-2, 0, 5}}) {
        SCOPED_TRACE(c.height > 0 ? "bottom-up" : "top-down");
        BITMAPINFO bi = headerOf(3, c.height, 32);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bits, nullptr);
        uint32_t* p = static_cast<uint32_t*>(bits);
        for (int i = 0; i < 6; i++) EXPECT_EQ(p[i], 0u) << "a new section is zero-filled";
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmBits, bits);
        EXPECT_EQ(bm.bmWidth, 3);
        EXPECT_EQ(bm.bmHeight, 2);

        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SetPixel(dc, 0, 0, RGB(255, 0, 0));
        SetPixel(dc, 2, 1, RGB(0, 0, 255));
        EXPECT_EQ(p[c.topLeft] & 0xFFFFFF, 0xFF0000u) << "the top-left pixel in the bits";
        EXPECT_EQ(p[c.bottomRight] & 0xFFFFFF, 0x0000FFu) << "the bottom-right pixel in the bits";
        p[c.topLeft] = 0x00123456;
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x12, 0x34, 0x56)) << "bits written by the caller are what the DC reads";
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// Sections no system makes are refused; other layouts than 32 bits are either refused or made
// whole, with the depth asked for: the layer offers only its own.
TEST(Bitmap, DibSectionsOutsideThe32BitLayoutAreRefused) {
    struct Case {
        const char* name;
        int width, height, bitCount;
        DWORD compression;
        DWORD masks[3];
        bool valid;  // a layout Windows makes sections of
    };
    const Case cases[] = {
        {"24 bits", 2, 2, 24, BI_RGB, {}, true},
        {"8 bits", 2, 2, 8, BI_RGB, {}, true},
        {"width 0", 0, 2, 32, BI_RGB, {}, false},
        {"height 0", 2, 0, 32, BI_RGB, {}, false},
        {"negative width", -2, 2, 32, BI_RGB, {}, false},
        {"100000 x 100000", 100000, 100000, 32, BI_RGB, {}, false},
        {"swapped channel masks", 2, 2, 32, BI_BITFIELDS, {0xFF, 0xFF00, 0xFF0000}, true},
        {"run-length compression", 2, 2, 32, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{headerOf(c.width, c.height, c.bitCount).bmiHeader, {c.masks[0], c.masks[1], c.masks[2]}};
        info.header.biCompression = c.compression;
        void* bits = &info;
        HBITMAP made =
            CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!c.valid) {
            EXPECT_EQ(made, nullptr);
        }
        if (!made) {
            EXPECT_EQ(bits, nullptr) << "the bits pointer is cleared on failure";
            continue;
        }
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(made, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmBitsPixel, c.bitCount) << "a section made has the depth asked for";
        EXPECT_EQ(bm.bmBits, bits);
        EXPECT_NE(bits, nullptr);
        DeleteObject(made);
    }
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Bitmap, DibSectionWithStandardMasksIsAccepted) {
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{headerOf(2, 2, 32).bmiHeader, {0xFF0000, 0xFF00, 0xFF}};
    info.header.biCompression = BI_BITFIELDS;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(bitmap, nullptr);
    EXPECT_NE(bits, nullptr);
    DeleteObject(bitmap);
}

TEST(Bitmap, CompatibleBitmapOfZeroSizeIsOnePixel) {
    Surface s;
    s.dc = CreateCompatibleDC(nullptr);
    s.bitmap = CreateCompatibleBitmap(s.dc, 0, 5);
    ASSERT_NE(s.bitmap, nullptr);
    s.previous = SelectObject(s.dc, s.bitmap);
    EXPECT_NE(GetPixel(s.dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc, 1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc, 0, 1), CLR_INVALID);
    BITMAP bm{};
    GetObjectA(s.bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBits, nullptr) << "a compatible bitmap shows no bits";
    // A negative side is refused, or made into a bitmap of a real size.
    if (HBITMAP negative = CreateCompatibleBitmap(s.dc, -1, 5)) {
        BITMAP nm{};
        ASSERT_EQ(GetObjectA(negative, sizeof nm, &nm), int(sizeof nm));
        EXPECT_GT(nm.bmWidth, 0);
        EXPECT_EQ(nm.bmHeight, 5);
        DeleteObject(negative);
    }
}

TEST(Bitmap, PixelsOutsideTheSurfaceAreInvalid) {
    Surface s;
    makeSurface(s, "AB/CD");
    const POINT outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MIN}, {INT_MAX, 0}};
    for (POINT p : outside)
        EXPECT_EQ(GetPixel(s.dc, p.x, p.y), CLR_INVALID) << "GetPixel at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(s.dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(1, 2, 3));
    if (runningUnderWine())
        GTEST_SKIP() << "Wine sets pixels outside the bitmap and reads them outside the clip rectangle; SetPixel: "
                        "\"The function fails if the pixel coordinates lie outside of the current clipping region\", "
                        "GetPixel: \"The return value is CLR_INVALID if the pixel is outside of the current clipping "
                        "region\"";
    for (POINT p : outside)
        EXPECT_EQ(SetPixel(s.dc, p.x, p.y, RGB(1, 2, 3)), CLR_INVALID) << "SetPixel at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(readGrid(s.dc, 2, 2), "AB/C?") << "only the pixel set inside changed";

    IntersectClipRect(s.dc, 0, 0, 1, 1);
    EXPECT_EQ(GetPixel(s.dc, 1, 0), CLR_INVALID) << "outside the clip rectangle";
    EXPECT_EQ(SetPixel(s.dc, 1, 0, RGB(1, 2, 3)), CLR_INVALID) << "outside the clip rectangle";
    EXPECT_EQ(GetPixel(s.dc, 0, 0), colorOf('A'));
}

// Grids a result may be, separated by '|': where Windows leaves a choice to the system (which
// source pixel is doubled; whether a negative extent starts on or beside its corner pixel), each
// choice is listed.
bool oneOf(const std::string& got, const std::string& alternatives) {
    for (size_t at = 0;;) {
        size_t bar = alternatives.find('|', at);
        if (alternatives.compare(at, bar == std::string::npos ? std::string::npos : bar - at, got) == 0) return true;
        if (bar == std::string::npos) return false;
        at = bar + 1;
    }
}

struct StretchCase {
    const char* name;
    const char* source;
    int destWidth, destHeight;
    int x, y, w, h, sx, sy, sw, sh;
    const char* expected;
};

TEST(Bitmap, StretchBltStretchesMirrorsAndClips) {
    const StretchCase cases[] = {
        {"plain copy at an offset", "ABC/DEF/GHI", 4, 4, 1, 1, 2, 2, 1, 0, 2, 2, "..../.BC./.EF./...."},
        {"doubled", "AB/CD", 4, 4, 0, 0, 4, 4, 0, 0, 2, 2, "AABB/AABB/CCDD/CCDD"},
        // Blocks of one colour, so that the stretching mode, which decides how eliminated pixels
        // combine, does not matter.
        {"halved", "AABB/AABB/CCDD/CCDD", 2, 2, 0, 0, 2, 2, 0, 0, 4, 4, "AB/CD"},
        {"three from two", "AB", 3, 1, 0, 0, 3, 1, 0, 0, 2, 1, "ABB|AAB"},
        {"mirrored by a negative destination width", "AB/CD", 3, 2, 2, 0, -2, 2, 0, 0, 2, 2, "BA./DC.|.BA/.DC"},
        {"mirrored by a negative source height", "AB/CD/EF", 2, 2, 0, 0, 2, 2, 0, 2, 2, -2, "CD/AB|EF/CD"},
        {"two negative widths do not mirror", "ABC/DEF", 3, 2, 2, 0, -2, 2, 2, 0, -2, 2, "AB./DE.|.BC/.EF"},
        {"source partly outside keeps the destination", "AB/CD", 3, 3, 0, 0, 3, 3, 0, 0, 3, 3, "AB./CD./..."},
        {"source starting above and left of the picture", "AB/CD", 3, 3, 0, 0, 2, 2, -1, -1, 2, 2, ".../.A./..."},
        {"destination partly outside is clipped", "AB/CD", 2, 2, 1, 1, 2, 2, 0, 0, 2, 2, "../.A"},
        {"destination wholly outside", "AB/CD", 2, 2, 5, 5, 2, 2, 0, 0, 2, 2, "../.."},
        {"zero width draws nothing", "AB/CD", 2, 2, 0, 0, 0, 2, 0, 0, 2, 2, "../.."},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface src, dest;
        makeSurface(src, c.source);
        makeSurface(dest, blankGrid(c.destWidth, c.destHeight));
        EXPECT_TRUE(StretchBlt(dest.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        std::string got = readGrid(dest.dc, c.destWidth, c.destHeight);
        EXPECT_TRUE(oneOf(got, c.expected)) << "got " << got << ", expected " << c.expected;
    }
}

TEST(Bitmap, BitBltCopiesAndOverlapsWithinOneDC) {
    Surface src, dest;
    makeSurface(src, "ABC/DEF/GHI");
    makeSurface(dest, blankGrid(3, 3));
    EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 2, 2, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(readGrid(dest.dc, 3, 3), ".../.AB/.DE");

    Surface clipped;
    makeSurface(clipped, blankGrid(3, 3));
    IntersectClipRect(clipped.dc, 1, 0, 3, 2);
    EXPECT_TRUE(BitBlt(clipped.dc, 0, 0, 3, 3, src.dc, 0, 0, SRCCOPY));
    SelectObject(clipped.dc, clipped.previous);
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ readerBitmap = SelectObject(reader, clipped.bitmap);
    EXPECT_EQ(readGrid(reader, 3, 3), ".BC/.EF/...") << "the clip rectangle bounds the copy";
    SelectObject(reader, readerBitmap);
    DeleteDC(reader);

    EXPECT_TRUE(BitBlt(src.dc, 1, 0, 2, 3, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(readGrid(src.dc, 3, 3), "AAB/DDE/GGH") << "an overlapping copy reads the source before writing";
    // The layer offers SRCCOPY alone and refuses other operations; where one is carried out, SRCPAINT
    // ORs the source onto the white corner, which stays white.
    BitBlt(dest.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086);  // SRCPAINT
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    BitBlt(dest.dc, INT_MAX, 0, INT_MAX, 1, src.dc, 0, 0, SRCCOPY);  // coordinates beyond any surface
    EXPECT_EQ(readGrid(dest.dc, 3, 3), ".../.AB/.DE") << "nothing drawn by the calls above";
}

// The picture "AB/CD/EF" as a DIB: 32 or 24 bits, stored bottom-up or top-down.
Bytes dibOfPicture(int bitCount, bool topDown, uint32_t headerSize = 40) {
    const char* rows[] = {"AB", "CD", "EF"};
    DibSpec s{headerSize, 2, topDown ? -3 : 3, uint16_t(bitCount), 0, 0, {}, {}, {}};
    for (int i = 0; i < 3; i++) {
        Bytes row;
        for (char letter : std::string(rows[topDown ? i : 2 - i])) {
            COLORREF c = colorOf(letter);
            row.push_back(GetBValue(c)), row.push_back(GetGValue(c)), row.push_back(GetRValue(c));
            if (bitCount == 32) row.push_back(0xFF);
        }
        s.rows.push_back(row);
    }
    return dibBytes(s);
}

TEST(Bitmap, StretchDIBitsTakesItsSourceFromTheDibOrigin) {
    struct Case {
        const char* name;
        int bitCount;
        bool topDown;
        uint32_t headerSize;
        int x, y, w, h, sx, sy, sw, sh;
        const char* expected;
    };
    const Case cases[] = {
        {"whole, 32-bit bottom-up", 32, false, 40, 0, 0, 2, 3, 0, 0, 2, 3, "AB/CD/EF"},
        {"whole, 32-bit top-down", 32, true, 40, 0, 0, 2, 3, 0, 0, 2, 3, "AB/CD/EF"},
        {"whole, 24-bit bottom-up with padded rows", 24, false, 40, 0, 0, 2, 3, 0, 0, 2, 3, "AB/CD/EF"},
        {"whole, 24-bit top-down", 24, true, 40, 0, 0, 2, 3, 0, 0, 2, 3, "AB/CD/EF"},
        {"a bottom-up source starts at the lower-left corner", 32, false, 40, 0, 0, 2, 1, 0, 0, 2, 1, "EF/../.."},
        {"the second row from the bottom", 32, false, 40, 0, 1, 2, 1, 0, 1, 2, 1, "../CD/.."},
        {"a top-down source starts at the upper-left corner", 32, true, 40, 0, 0, 2, 1, 0, 0, 2, 1, "AB/../.."},
        {"mirrored by a negative source width", 24, false, 40, 0, 0, 2, 3, 2, 0, -2, 3, "BA/DC/FE|.B/.D/.F"},
        {"one pixel stretched over the surface", 32, false, 40, 0, 0, 2, 3, 1, 2, 1, 1, "BB/BB/BB"},
        {"V4 header, top-down", 32, true, 108, 0, 0, 2, 3, 0, 0, 2, 3, "AB/CD/EF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface dest;
        makeSurface(dest, blankGrid(2, 3));
        Bytes dib = dibOfPicture(c.bitCount, c.topDown, c.headerSize);
        const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
        const uint8_t* bits = dib.data() + c.headerSize;
        // "The number of scan lines copied": the lines of the source rectangle, or of the whole DIB.
        int lines =
            StretchDIBits(dest.dc, c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh, bits, info, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_GE(lines, std::abs(c.sh));
        EXPECT_LE(lines, 3);
        std::string got = readGrid(dest.dc, 2, 3);
        EXPECT_TRUE(oneOf(got, c.expected)) << "got " << got << ", expected " << c.expected;
    }
}

TEST(Bitmap, StretchDIBitsRefusals) {
    Surface dest;
    makeSurface(dest, blankGrid(2, 3));
    Bytes dib = dibOfPicture(32, false);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const uint8_t* bits = dib.data() + 40;
    Bytes rle = dib;
    patch32(rle, 16, 1);
    struct Case {
        const char* name;
        const void* bits;
        const BITMAPINFO* info;
        UINT usage;
        DWORD rop;
    };
    const Case cases[] = {
        {"no bits", nullptr, info, DIB_RGB_COLORS, SRCCOPY},
        {"no header", bits, nullptr, DIB_RGB_COLORS, SRCCOPY},
        {"run-length compression", bits, reinterpret_cast<const BITMAPINFO*>(rle.data()), DIB_RGB_COLORS, SRCCOPY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StretchDIBits(dest.dc, 0, 0, 2, 3, 0, 0, 2, 3, c.bits, c.info, c.usage, c.rop), 0) << c.name;
    }
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 3, 0, 0, 2, 3, bits, info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(readGrid(dest.dc, 2, 3), "../../..");

    // The layer offers SRCCOPY from RGB colours alone. Windows ORs for SRCPAINT, which leaves the white
    // surface white, and a 32-bit DIB has no colour table for palette indexes to refer to.
    int painted = StretchDIBits(dest.dc, 0, 0, 2, 3, 0, 0, 2, 3, bits, info, DIB_RGB_COLORS, 0x00EE0086);
    EXPECT_TRUE(painted == 0 || painted == 3) << "SRCPAINT: " << painted;
    EXPECT_EQ(readGrid(dest.dc, 2, 3), "../../..") << "SRCPAINT onto white";
    int indexed = StretchDIBits(dest.dc, 0, 0, 2, 3, 0, 0, 2, 3, bits, info, 1, SRCCOPY);  // DIB_PAL_COLORS
    EXPECT_EQ(readGrid(dest.dc, 2, 3), indexed ? "AB/CD/EF" : "../../..") << "palette indexes: " << indexed;
}

class WindowBlitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testwin::reset();
        hwnd = testwin::createTopLevel("blit test", 40, 40, 200, 150);
        testwin::pump();
        dc = GetDC(hwnd);
    }
    void TearDown() override {
        ReleaseDC(hwnd, dc);
        DestroyWindow(hwnd);
        testwin::reset();
    }
    HWND hwnd = nullptr;
    HDC dc = nullptr;
};

TEST_F(WindowBlitTest, BitBltAndStretchBltOntoAWindowAndBack) {
    Surface src;
    makeSurface(src, "AB/CD");
    ASSERT_TRUE(BitBlt(dc, 10, 20, 2, 2, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 10, 20), colorOf('A'));
    EXPECT_EQ(GetPixel(dc, 11, 21), colorOf('D'));
    ASSERT_TRUE(StretchBlt(dc, 50, 50, 40, 40, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 50, 50), colorOf('A'));
    EXPECT_EQ(GetPixel(dc, 89, 50), colorOf('B'));
    EXPECT_EQ(GetPixel(dc, 50, 89), colorOf('C'));
    EXPECT_EQ(GetPixel(dc, 89, 89), colorOf('D'));

    Surface back;
    makeSurface(back, blankGrid(2, 2));
    ASSERT_TRUE(StretchBlt(back.dc, 0, 0, 2, 2, dc, 50, 50, 40, 40, SRCCOPY)) << "a window as the source";
    EXPECT_EQ(readGrid(back.dc, 2, 2), "AB/CD");
}

TEST_F(WindowBlitTest, StretchDIBitsOntoAWindow) {
    Bytes dib = dibOfPicture(32, true, 108);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    EXPECT_EQ(StretchDIBits(dc, 30, 30, 2, 3, 0, 0, 2, 3, dib.data() + 108, info, DIB_RGB_COLORS, SRCCOPY), 3);
    EXPECT_EQ(GetPixel(dc, 30, 30), colorOf('A'));
    EXPECT_EQ(GetPixel(dc, 31, 32), colorOf('F'));
}

}  // namespace
