// Tests of icons, cursors and image files: the system icons and cursors, ExtractIconA and
// LoadImageA on good, broken and missing files, DrawIconEx blending and scaling, and the
// _NET_WM_ICON data of an icon.
#include "icon.h"

#include "pngfixture.h"
#include "testwindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace fixtures;

namespace {

HICON notAnIconFile() { return reinterpret_cast<HICON>(uintptr_t(1)); }

// The pixel at (x, y) of an icon, through its _NET_WM_ICON data.
uint32_t iconPixel(HICON icon, int x, int y) {
    std::vector<unsigned long> data = plat::netWmIconData(icon);
    if (data.size() < 2 || x >= int(data[0]) || y >= int(data[1])) return 0xDEADBEEF;
    return uint32_t(data[2 + size_t(y) * data[0] + x]);
}

SIZE iconSize(HICON icon) {
    std::vector<unsigned long> data = plat::netWmIconData(icon);
    return data.size() < 2 ? SIZE{0, 0} : SIZE{LONG(data[0]), LONG(data[1])};
}

// A square 32-bit icon image of one colour, with its (empty) mask.
IcoImage solidImage(int size, uint32_t argb) {
    DibSpec s{40, size, 2 * size, 32, 0, 0, {}, {}, {}};
    Bytes row;
    for (int x = 0; x < size; x++) put32(row, argb);
    for (int y = 0; y < size; y++) s.rows.push_back(row);
    for (int y = 0; y < size; y++) s.rows.push_back(Bytes((size + 7) / 8, 0));
    return {size, size, 32, dibBytes(s)};
}

// A temporary folder for the image files of one test, removed with it.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gestura-icon-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        for (const std::string& f : files) unlink(f.c_str());
        rmdir(dir.c_str());
    }
    std::string file(const std::string& name, const Bytes& bytes) {
        std::string path = dir + "/" + name;
        EXPECT_TRUE(writeFile(path, bytes));
        files.push_back(path);
        return path;
    }
    std::string dir;
    std::vector<std::string> files;
};

TEST(Icon, SystemIconsAreSharedAndDrawn) {
    HICON app = LoadIconA(nullptr, IDI_APPLICATION);
    HICON info = LoadIconA(nullptr, IDI_INFORMATION);
    ASSERT_NE(app, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(app, info);
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), app) << "the same handle for every request";
    for (HICON icon : {app, info}) {
        SIZE s = iconSize(icon);
        EXPECT_EQ(s.cx, 32);
        EXPECT_EQ(s.cy, 32);
        EXPECT_EQ(iconPixel(icon, 0, 0) >> 24, 0u) << "the corners are transparent";
    }
    EXPECT_EQ(iconPixel(app, 16, 7), 0xFF2060C0u) << "the title bar of the window glyph";
    EXPECT_EQ(iconPixel(app, 16, 20), 0xFFFFFFFFu) << "the client area of the window glyph";
    EXPECT_EQ(iconPixel(info, 6, 16), 0xFF1E64C8u) << "the blue disc";
    EXPECT_EQ(iconPixel(info, 16, 9), 0xFFFFFFFFu) << "the dot of the i";
    EXPECT_EQ(iconPixel(info, 16, 20), 0xFFFFFFFFu) << "the stem of the i";

    EXPECT_TRUE(DestroyIcon(app));
    EXPECT_EQ(iconSize(app).cx, 32) << "a shared icon outlives DestroyIcon";
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(32515)), nullptr) << "an icon the layer does not draw";
    EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), IDI_APPLICATION), nullptr)
        << "the modules carry no icon resources";
    EXPECT_EQ(LoadIconA(nullptr, "gui"), nullptr);
}

TEST(Icon, CursorsHaveTheirOwnHandles) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR ibeam = LoadCursorA(nullptr, IDC_IBEAM);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(ibeam, nullptr);
    EXPECT_NE(arrow, ibeam);
    EXPECT_NE(arrow, LoadIconA(nullptr, IDI_APPLICATION))
        << "IDC_ARROW and IDI_APPLICATION share a number, not a handle";
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(iconPixel(arrow, 1, 1) >> 24, 0xFFu) << "the tip of the arrow";
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)), nullptr);
}

TEST(Icon, NewIconsAndTheirWindowManagerData) {
    HICON icon = plat::newIcon({2, 1, {0x80FF0000, 0x0000FF00}});
    std::vector<unsigned long> expected = {2, 1, 0x80FF0000, 0x0000FF00};
    EXPECT_EQ(plat::netWmIconData(icon), expected);
    EXPECT_TRUE(plat::netWmIconData(nullptr).empty());
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon)) << "a destroyed icon is gone";
    EXPECT_TRUE(plat::netWmIconData(icon).empty());
    EXPECT_EQ(plat::iconOf(icon), nullptr);
}

TEST_F(ImageFileTest, ExtractIconTakesTheBestImageAtTheIconSize) {
    std::string several = file(
        "several.ico", icoFile({solidImage(16, 0xFFFF0000), solidImage(32, 0xFF00FF00), solidImage(48, 0xFF0000FF)}));
    std::string small = file("small.ico", icoFile({solidImage(16, 0xFFFF0000)}));
    std::string png =
        file("png.ico", icoFile({{0, 0, 32, pngBytes(64, 64, std::vector<uint32_t>(64 * 64, 0xFF123456))}}));
    struct Case {
        const char* name;
        std::string path;
        uint32_t pixel;
    };
    for (const Case& c :
         {Case{"the 32 x 32 image of three", several, 0xFF00FF00}, Case{"a 16 x 16 image scaled up", small, 0xFFFF0000},
          Case{"a PNG image scaled down", png, 0xFF123456}}) {
        SCOPED_TRACE(c.name);
        HICON icon = ExtractIconA(nullptr, c.path.c_str(), 0);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon, notAnIconFile());
        EXPECT_EQ(iconSize(icon).cx, 32);
        EXPECT_EQ(iconSize(icon).cy, 32);
        EXPECT_EQ(iconPixel(icon, 0, 0), c.pixel);
        EXPECT_EQ(iconPixel(icon, 31, 31), c.pixel);
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST_F(ImageFileTest, ScalingDownAveragesWithoutDarkeningTransparentEdges) {
    // 64 x 64 stripes: transparent black columns between opaque white ones.
    std::vector<uint32_t> stripes(64 * 64);
    for (size_t i = 0; i < stripes.size(); i++) stripes[i] = i % 2 ? 0xFFFFFFFF : 0x00000000;
    std::string path = file("stripes.ico", icoFile({{64, 64, 32, pngBytes(64, 64, stripes)}}));
    HICON icon = ExtractIconA(nullptr, path.c_str(), 0);
    ASSERT_GT(reinterpret_cast<uintptr_t>(icon), 1u);
    EXPECT_EQ(iconPixel(icon, 7, 9), 0x80FFFFFFu) << "half covered and white, not half-grey";
    DestroyIcon(icon);
}

TEST_F(ImageFileTest, ExtractIconResults) {
    Bytes ico = icoFile({solidImage(32, 0xFF00FF00)});
    Bytes badOffset = ico;
    patch32(badOffset, 18, 0xFFFFFF00);
    std::string good = file("good.ico", ico);
    std::string backslashed = good;
    backslashed[dir.size()] = '\\';
    struct Case {
        const char* name;
        std::string path;
        UINT index;
        uintptr_t expected;  // 0, 1, or 2 for "an icon"
    };
    const Case cases[] = {
        {"an icon file", good, 0, 2},
        {"a path with a backslash", backslashed, 0, 2},
        {"index 1 of an icon file, which holds one icon", good, 1, 0},
        {"index -1 counts the icons", good, UINT(-1), 1},
        {"an icon file listing no image", file("empty.ico", icoFile({})), 0, 0},
        {"a missing file", dir + "/missing.ico", 0, 1},
        {"a text file", file("text.ico", {'h', 'e', 'l', 'l', 'o', '\n'}), 0, 1},
        {"an empty file", file("zero.ico", {}), 0, 1},
        {"a BMP file", file("picture.ico", bmpFile({40, 1, 1, 24, 0, 0, {}, {}, {{1, 2, 3}}})), 0, 1},
        {"an image outside the file", file("badoffset.ico", badOffset), 0, 1},
        {"a truncated icon", file("truncated.ico", Bytes(ico.begin(), ico.begin() + 60)), 0, 1},
        {"a program without icon resources", "/proc/self/exe", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HICON icon = ExtractIconA(nullptr, c.path.c_str(), c.index);
        if (c.expected == 2) {
            EXPECT_GT(reinterpret_cast<uintptr_t>(icon), 1u) << "expected an icon handle";
            EXPECT_EQ(iconPixel(icon, 5, 5), 0xFF00FF00u);
            DestroyIcon(icon);
        } else {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(icon), c.expected);
        }
    }
}

TEST_F(ImageFileTest, ExtractIconReadsFilesOfAnotherWriter) {
    HICON icon = ExtractIconA(nullptr, GESTURA_TEST_DATA "/icon16.ico", 0);
    ASSERT_GT(reinterpret_cast<uintptr_t>(icon), 1u);
    EXPECT_EQ(iconPixel(icon, 0, 0) >> 24, 0u) << "the transparent border";
    EXPECT_EQ(iconPixel(icon, 16, 16), 0xFF0000FFu) << "the blue square";
    DestroyIcon(icon);
}

TEST_F(ImageFileTest, LoadImageReadsBitmapsAsDibSectionsOrPlainBitmaps) {
    // 3 x 2: top row red, green, blue; bottom row black, white, grey.
    std::string path =
        file("picture.bmp", bmpFile({40,
                                     3,
                                     2,
                                     24,
                                     0,
                                     0,
                                     {},
                                     {},
                                     {{0, 0, 0, 255, 255, 255, 128, 128, 128}, {0, 0, 255, 0, 255, 0, 255, 0, 0}}}));
    struct Case {
        const char* name;
        UINT flags;
        int cx, cy;
        bool dibSection;
    };
    for (const Case& c : {Case{"DIB section", LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION, 0, 0, true},
                          Case{"plain bitmap", LR_LOADFROMFILE, 0, 0, false},
                          Case{"stretched to 6 x 4", LR_LOADFROMFILE, 6, 4, false}}) {
        SCOPED_TRACE(c.name);
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, c.cx, c.cy, c.flags));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), int(sizeof bm));
        int scale = c.cx ? 2 : 1;
        EXPECT_EQ(bm.bmWidth, 3 * scale);
        EXPECT_EQ(bm.bmHeight, 2 * scale);
        EXPECT_EQ(bm.bmBits != nullptr, c.dibSection);
        if (c.dibSection) {
            const uint32_t* bits = static_cast<const uint32_t*>(bm.bmBits);
            EXPECT_EQ(bits[0] & 0xFFFFFF, 0x000000u) << "row 0 of the bits is the bottom row";
            EXPECT_EQ(bits[3] & 0xFFFFFF, 0xFF0000u);
        }
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 2 * scale, 0), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 1 * scale, 1 * scale), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 3 * scale - 1, 2 * scale - 1), RGB(128, 128, 128));
        EXPECT_EQ(GetPixel(dc, 3 * scale, 0), CLR_INVALID);
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST_F(ImageFileTest, LoadImageReadsIcons) {
    std::string path = file("icon.ico", icoFile({solidImage(16, 0xFFFF0000), solidImage(48, 0xFF0000FF)}));
    struct Case {
        const char* name;
        int cx, cy;
        UINT flags;
        int width;
        uint32_t pixel;
    };
    for (const Case& c : {Case{"own size of the image nearest 32", 0, 0, LR_LOADFROMFILE, 48, 0xFF0000FF},
                          Case{"the default size", 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE, 32, 0xFF0000FF},
                          Case{"16 x 16 asked for", 16, 16, LR_LOADFROMFILE, 16, 0xFFFF0000}}) {
        SCOPED_TRACE(c.name);
        HICON icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, c.cx, c.cy, c.flags));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(iconSize(icon).cx, c.width);
        EXPECT_EQ(iconPixel(icon, 3, 3), c.pixel);
        DestroyIcon(icon);
    }
}

TEST_F(ImageFileTest, LoadImageGivesNothingForMissingOrBrokenFiles) {
    Bytes bmp = bmpFile({40, 2, 2, 24, 0, 0, {}, {}, {Bytes(6, 9), Bytes(6, 9)}});
    Bytes huge = bmp;
    patch32(huge, 18, 16384), patch32(huge, 22, 16384);
    Bytes zeroWidth = bmp;
    patch32(zeroWidth, 18, 0);
    Bytes badOffset = bmp;
    patch32(badOffset, 10, 0xFFFFFFF0);
    std::string good = file("good.bmp", bmp);
    std::string ico = file("icon.ico", icoFile({solidImage(16, 0xFFFF0000)}));
    struct Case {
        const char* name;
        std::string path;
        UINT type, flags;
    };
    const Case cases[] = {
        {"a missing file", dir + "/missing.bmp", IMAGE_BITMAP, LR_LOADFROMFILE},
        {"a truncated file", file("truncated.bmp", Bytes(bmp.begin(), bmp.begin() + 40)), IMAGE_BITMAP,
         LR_LOADFROMFILE},
        {"16384 x 16384 in a few bytes", file("huge.bmp", huge), IMAGE_BITMAP, LR_LOADFROMFILE | LR_CREATEDIBSECTION},
        {"zero width", file("zero.bmp", zeroWidth), IMAGE_BITMAP, LR_LOADFROMFILE},
        {"pixel offset past the end", file("offset.bmp", badOffset), IMAGE_BITMAP, LR_LOADFROMFILE},
        {"an empty file", file("empty.bmp", {}), IMAGE_BITMAP, LR_LOADFROMFILE},
        {"an icon file as a bitmap", ico, IMAGE_BITMAP, LR_LOADFROMFILE},
        {"a bitmap file as an icon", good, IMAGE_ICON, LR_LOADFROMFILE},
        {"a cursor", ico, IMAGE_CURSOR, LR_LOADFROMFILE},
        {"a resource rather than a file", good, IMAGE_BITMAP, 0},
        {"a folder", dir, IMAGE_BITMAP, LR_LOADFROMFILE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadImageA(nullptr, c.path.c_str(), c.type, 0, 0, c.flags), nullptr) << c.name;
    }
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::string backslashed = good;
    backslashed[dir.size()] = '\\';
    HANDLE bitmap = LoadImageA(nullptr, backslashed.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(bitmap, nullptr) << "a path with a backslash";
    DeleteObject(bitmap);
}

// A white memory surface of w x h for the drawing tests.
struct WhiteSurface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    WhiteSurface(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~WhiteSurface() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

TEST(Icon, DrawIconExBlendsByAlphaAndScales) {
    // Opaque red, half-transparent black, transparent green, opaque blue.
    HICON icon = plat::newIcon({2, 2, {0xFFFF0000, 0x80000000, 0x0000FF00, 0xFF0000FF}});
    {
        WhiteSurface s(6, 6);
        ASSERT_TRUE(DrawIconEx(s.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(255, 0, 0));
        COLORREF half = GetPixel(s.dc, 2, 1);
        EXPECT_NEAR(GetRValue(half), 127, 1) << "half black over white";
        EXPECT_EQ(GetPixel(s.dc, 1, 2), RGB(255, 255, 255)) << "a transparent pixel leaves the white";
        EXPECT_EQ(GetPixel(s.dc, 2, 2), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(s.dc, 3, 3), RGB(255, 255, 255)) << "nothing past the icon's size";
    }
    {
        WhiteSurface s(6, 6);
        ASSERT_TRUE(DrawIconEx(s.dc, 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(255, 0, 0)) << "each pixel doubled";
        EXPECT_EQ(GetPixel(s.dc, 3, 3), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(s.dc, 0, 3), RGB(255, 255, 255));
    }
    {
        WhiteSurface s(4, 4);
        HBRUSH grey = CreateSolidBrush(RGB(100, 100, 100));
        ASSERT_TRUE(DrawIconEx(s.dc, 0, 0, icon, 2, 2, 0, grey, DI_NORMAL));
        EXPECT_EQ(GetPixel(s.dc, 0, 1), RGB(100, 100, 100)) << "the brush shows under a transparent pixel";
        EXPECT_EQ(GetPixel(s.dc, 2, 2), RGB(255, 255, 255)) << "the brush fills the icon's rectangle only";
        DeleteObject(grey);
    }
    {
        WhiteSurface s(40, 40);
        ASSERT_TRUE(DrawIcon(s.dc, 0, 0, icon));
        EXPECT_EQ(GetPixel(s.dc, 31, 31), RGB(0, 0, 255)) << "DrawIcon draws at the system icon size";
        EXPECT_EQ(GetPixel(s.dc, 32, 32), RGB(255, 255, 255));
    }
    WhiteSurface s(2, 2);
    EXPECT_FALSE(DrawIconEx(s.dc, 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
    EXPECT_FALSE(DrawIconEx(s.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) << "a destroyed icon";
}

TEST(Icon, DrawIconExOntoAWindow) {
    testwin::reset();
    HWND hwnd = testwin::createTopLevel("icon test", 50, 50, 120, 100);
    testwin::pump();
    HDC dc = GetDC(hwnd);
    HICON info = LoadIconA(nullptr, IDI_INFORMATION);
    ASSERT_TRUE(DrawIconEx(dc, 10, 10, info, 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 10 + 16, 10 + 9), RGB(255, 255, 255)) << "the dot of the i";
    EXPECT_EQ(GetPixel(dc, 10 + 6, 10 + 16), RGB(0x1E, 0x64, 0xC8)) << "the blue disc";
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
    testwin::reset();
}

}  // namespace
