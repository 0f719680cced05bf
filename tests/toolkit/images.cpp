// Pictures: binding the decoder module, loading image and BMP files, measuring bitmaps, and
// graphic boxes with their pixel images painted onto their windows.
#include "toolkittest.h"
#include "wine.h"

#include <filesystem>
#include <string>

namespace {

using tk::ToolkitTest;
using ImagesTest = ToolkitTest;

// Binds the loader from a folder, as guiinit does from the program's folder.
void bindFrom(const std::string& folder) {
    guireleaseimageloader();
    guibindimageloaderfrom(folder);
}

// A bitmap of the screen's format: CreateCompatibleBitmap takes the device context to match.
HBITMAP screenBitmap(int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

std::string fakeLastPath() {
    using Proc = const char* (*)();
    FARPROC proc = GetProcAddress(guiimagelibrary, "fakeLastPath");
    return proc ? reinterpret_cast<Proc>(reinterpret_cast<void*>(proc))() : "(no fakeLastPath)";
}

TEST_F(ImagesTest, WithoutTheDecoderModuleEveryImageFileGivesANotice) {
    std::string folder = tk::scratchFolder();
    bindFrom(folder);
    EXPECT_EQ(guiimagelibrary, nullptr);
    std::string path = folder + "/picture.jpg";
    tk::writeTextFile(path, "any bytes");
    EXPECT_EQ(guiloadimage(path), nullptr);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "erreur loadimage :" + path);
    EXPECT_EQ(tk::boxesShown()[0].caption, "guiloadimage");

    tk::clearBoxes();
    EXPECT_EQ(guiloadimage(folder + "/missing.jpg"), nullptr);
    EXPECT_TRUE(tk::boxesShown().empty()) << "a missing file is no error: " << tk::boxesText();
    EXPECT_EQ(guiloadimage(folder), nullptr);
    EXPECT_TRUE(tk::boxesShown().empty()) << "nor is a folder: " << tk::boxesText();
}

TEST_F(ImagesTest, TheLoaderGetsThePathCutTo250Characters) {
    bindFrom(FAKE_JPEG_FOLDER);
    ASSERT_NE(guiimagelibrary, nullptr) << "the test module in " << FAKE_JPEG_FOLDER;
    std::string folder = tk::scratchFolder();
    // 255 characters: past the cut, and within the 259 a path may have on Windows (MAX_PATH).
    std::string path = folder;
    while (path.size() + 61 + 12 < 255) {
        path += "/" + std::string(60, 'd');
        std::filesystem::create_directory(path);
    }
    path += "/" + std::string(255 - path.size() - 5, 'p') + ".jpg";
    tk::writeTextFile(path, "any bytes");
    HBITMAP bitmap = guiloadimage(path);
    EXPECT_NE(bitmap, nullptr);
    EXPECT_EQ(fakeLastPath(), path.substr(0, 250));
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
    DeleteObject(bitmap);

    std::string shortPath = folder + "/b.jpg";
    tk::writeTextFile(shortPath, "x");
    bitmap = guiloadimage(shortPath);
    EXPECT_EQ(fakeLastPath(), shortPath);
    DeleteObject(bitmap);
}

TEST_F(ImagesTest, TheLoaderIsLookedUpByItsPlainThenItsDecoratedNames) {
#ifdef _WIN32
    GTEST_SKIP() << "the names asked are seen by standing in for the platform layer's GetProcAddress";
#endif
    static int decoratedCalls;
    decoratedCalls = 0;
    GuiImageLoader decorated = [](int, const char*) -> HBITMAP {
        ++decoratedCalls;
        return screenBitmap(1, 1);
    };
    struct Case {
        const char* what;
        const char* exported;  // the one export the module seems to have, "" for none
        size_t askedNames;     // names asked before the binding settled
        bool bound;
    };
    const Case cases[] = {
        {"plain name", "LoadImageFile", 1, true},
        {"decorated with 8 bytes", "LoadImageFile@8", 4, true},
        {"decorated with 252 bytes", "LoadImageFile@252", 65, true},
        {"no export", "", 65, false},
    };
    for (const Case& c : cases) {
        tk::procHook = [&](const std::string& name, FARPROC* answer) {
            *answer = name == c.exported ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(decorated)) : nullptr;
            return true;
        };
        tk::procNamesAsked().clear();
        bindFrom(FAKE_JPEG_FOLDER);
        tk::procHook = nullptr;
        const std::vector<std::string>& asked = tk::procNamesAsked();
        ASSERT_EQ(asked.size(), c.askedNames) << c.what;
        EXPECT_EQ(asked.front(), "LoadImageFile") << c.what;
        if (asked.size() > 2) {
            EXPECT_EQ(asked[1], "LoadImageFile@0") << c.what;
            EXPECT_EQ(asked[2], "LoadImageFile@4") << c.what;
        }
        EXPECT_EQ(guiimageloader == decorated, c.bound) << c.what;
    }
    EXPECT_EQ(tk::procNamesAsked().back(), "LoadImageFile@252");
    std::string path = tk::scratchFolder() + "/p.jpg";
    tk::writeTextFile(path, "x");
    EXPECT_EQ(guiloadimage(path), nullptr) << "the built-in fallback loads nothing";
    EXPECT_EQ(decoratedCalls, 0);
}

TEST_F(ImagesTest, TheDecoderBesideTheProgramReadsBmpFiles) {
    if (!guiimagelibrary) GTEST_SKIP() << "no decoder module beside the test program";
    std::string path = tk::scratchFolder() + "/red.bmp";
    tk::writeBmpFile(path, 7, 5, 0xFF0000);
    HBITMAP bitmap = guiloadimage(path);
    ASSERT_NE(bitmap, nullptr) << tk::boxesText();
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    DeleteObject(bitmap);
}

TEST_F(ImagesTest, BmpFilesAsDibSections) {
    std::string folder = tk::scratchFolder();
    tk::writeBmpFile(folder + "/blue.bmp", 5, 3, 0x0000FF);
    HBITMAP bitmap = guiloadbmpdib(folder + "/blue.bmp");
    ASSERT_NE(bitmap, nullptr);
    const uint32_t* bits = static_cast<const uint32_t*>(guibitmapbits(bitmap));
    ASSERT_NE(bits, nullptr) << "a DIB section has bits";
    EXPECT_EQ(bits[0] & 0xFFFFFF, 0x0000FFu);
    DeleteObject(bitmap);
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();

    HBITMAP plain = screenBitmap(4, 4);
    EXPECT_EQ(guibitmapbits(plain), nullptr) << "a device-dependent bitmap has no bits address";
    DeleteObject(plain);

    EXPECT_EQ(guiloadbmpdib(folder + "/missing.bmp"), nullptr);
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
    tk::writeTextFile(folder + "/text.bmp", "not a bitmap");
    EXPECT_EQ(guiloadbmpdib(folder + "/text.bmp"), nullptr);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "erreur loadbmp :" + folder + "/text.bmp");
    EXPECT_EQ(tk::boxesShown()[0].caption, "guiloadbmpdib");
}

TEST_F(ImagesTest, BitmapSizeIsMeasuredUpTo8000By2000) {
    struct Case {
        int w, h, expectedW, expectedH;
    };
    const Case cases[] = {{100, 50, 100, 50}, {1, 1, 1, 1}, {8000, 2, 8000, 2}, {9000, 3, 8000, 3}, {4, 2500, 4, 2000}};
    HDC memory = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        HBITMAP bitmap = screenBitmap(c.w, c.h);
        HGDIOBJ old = SelectObject(memory, bitmap);
        int w = -1, h = -1;
        guibitmapsize(memory, w, h);
        EXPECT_EQ(w, c.expectedW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.expectedH) << c.w << " x " << c.h;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
}

TEST_F(ImagesTest, GraphicBoxImages) {
    addgraphicbox("w.gfx", 10, 20, 30, 40, "gfx", 0);
    int row = guilast;
    addgraphicbox("w.gl", 50, 20, 30, 40, "opengl", 0);
    GuiImage* image = graphicboximage("w.gfx");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 30);
    EXPECT_EQ(image->h, 40);
    EXPECT_EQ(image->pixels.size(), size_t(30 * 40));
    EXPECT_EQ(image->pixels[0], 0xFF000000u) << "opaque black";
    EXPECT_EQ(graphicboximage("w.gl"), nullptr) << "made without \"gfx\"";
    EXPECT_EQ(graphicboximage("w.none"), nullptr);
    EXPECT_EQ(guicontrols[row].kind, "static");
    EXPECT_EQ(guicontrols[row].text, "graphicbox");
    EXPECT_EQ(guicontrols[row].style, DWORD(SS_BLACKFRAME));

    image->pixels[5] = 0xFF123456;
    addgraphicbox("w.gfx", 10, 20, 8, 6, "gfx", 0);
    image = graphicboximage("w.gfx");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w * image->h, 48) << "registered again with \"gfx\": a new image of the new size";
    EXPECT_EQ(image->pixels[5], 0xFF000000u);
}

// Registers "w.gfx" at (20, 30), 40 x 30, its image red on the left 20 columns, blue on the rest.
void addHalvesBox() {
    addgraphicbox("w.gfx", 20, 30, 40, 30, "gfx", 0);
    GuiImage* image = graphicboximage("w.gfx");
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) image->pixels[size_t(y) * image->w + x] = x < 20 ? 0xFFFF0000 : 0xFF0000FF;
}

void openPaintWindow() {
    openwindow("w", "paint", 10, 10, 200, 120, guiwinstyle, 0);
    tk::scan();
}

// Turns one pixel of the image green, asks for a repaint of the named window or box, and reads
// the pixel back at its place in the window.
COLORREF changedPixelAfterRedraw(const std::string& redrawn) {
    graphicboximage("w.gfx")->pixels[size_t(10) * 40 + 10] = 0xFF00FF00;
    redraw(redrawn);
    tk::scan();
    HDC dc = GetDC(guigethandle("w"));
    COLORREF seen = GetPixel(dc, 30, 40);
    ReleaseDC(guigethandle("w"), dc);
    return seen;
}

// The window's own painting, seen with the box's child window hidden.
TEST_F(ImagesTest, GraphicBoxImagesArePaintedAtTheirPlace) {
    addHalvesBox();
    addgraphicbox("w.gl", 100, 30, 40, 30, "opengl", 0);
    openPaintWindow();
    hide("w.gfx");
    hide("w.gl");
    tk::scan();
    HDC dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 0, 0)) << "top-left corner of the image";
    EXPECT_EQ(GetPixel(dc, 39, 59), RGB(255, 0, 0)) << "left half of the image";
    EXPECT_EQ(GetPixel(dc, 40, 45), RGB(0, 0, 255)) << "right half of the image";
    EXPECT_EQ(GetPixel(dc, 59, 59), RGB(0, 0, 255)) << "bottom-right corner of the image";
    EXPECT_EQ(GetPixel(dc, 60, 45), GetSysColor(COLOR_BTNFACE)) << "beside the box";
    EXPECT_EQ(GetPixel(dc, 120, 45), GetSysColor(COLOR_BTNFACE)) << "an \"opengl\" box gets no image";
    ReleaseDC(guigethandle("w"), dc);
    EXPECT_EQ(changedPixelAfterRedraw("w"), RGB(0, 255, 0)) << "a changed pixel after a redraw of the window";
}

// The window paints the image over the frame static, which draws only its one-pixel frame.
TEST_F(ImagesTest, GraphicBoxImageShowsInsideItsFrame) {
    addHalvesBox();
    openPaintWindow();
    HDC dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 25, 45), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 55, 45), RGB(0, 0, 255));
    ReleaseDC(guigethandle("w"), dc);
    EXPECT_EQ(changedPixelAfterRedraw("w.gfx"), RGB(0, 255, 0)) << "a redraw of the box itself shows the new pixels";
    if (runningUnderWine())
        GTEST_SKIP() << "SS_BLACKFRAME: a box with a frame drawn in the same color as the window frames; "
                        "this color is black in the default color scheme (Wine draws it grey)";
    dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 20, 45), RGB(0, 0, 0)) << "the black frame is drawn over the image";
    ReleaseDC(guigethandle("w"), dc);
}

// A box registered again without "gfx" keeps its image but shows no more of it than fits the box.
TEST_F(ImagesTest, ImageIsCutToItsBox) {
    addHalvesBox();
    addgraphicbox("w.gfx", 20, 30, 30, 30, "", 0);
    openPaintWindow();
    HDC dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 45, 45), RGB(0, 0, 255)) << "inside the box";
    EXPECT_EQ(GetPixel(dc, 55, 45), GetSysColor(COLOR_BTNFACE)) << "past the box";
    ReleaseDC(guigethandle("w"), dc);
}

// The place to repaint ends at the int range's end instead of wrapping round (the sanitizer build
// sees the overflow). The box is moved there in its row only, after its window was opened, so
// that the native control stays where the platform can make it.
TEST_F(ImagesTest, BoxAtTheEndOfTheIntRangeIsRedrawnWithoutOverflow) {
    addgraphicbox("w.far", 100, 30, 40, 30, "gfx", 0);
    openPaintWindow();
    addgraphicbox("w.far", INT32_MAX - 10, INT32_MAX - 10, 40, 30, "", 0);
    hide("w.far");
    redraw("w.far");
    tk::scan();
    HDC dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 120, 45), GetSysColor(COLOR_BTNFACE)) << "the image is no longer drawn at the old place";
    ReleaseDC(guigethandle("w"), dc);
}

TEST_F(ImagesTest, ImageTooLargeToMakeIsEmpty) {
    addgraphicbox("w.huge", 0, 0, 65535, 65535, "gfx", 0);
    GuiImage* image = graphicboximage("w.huge");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 0);
    EXPECT_EQ(image->h, 0);
    EXPECT_TRUE(image->pixels.empty());
    addgraphicbox("w.big", 0, 0, 8192, 8192, "gfx", 0);
    EXPECT_EQ(graphicboximage("w.big")->w, 8192) << "the largest image that is made";
}

}  // namespace
