// Painting and GDI on real windows: the class brush erasing, fills, text, fonts, objects.
#include "testwindow.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testwin;

namespace {

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        hwnd = createTopLevel("paint test", 60, 60, 320, 240);
        pump();
        dc = GetDC(hwnd);
    }
    void TearDown() override {
        ReleaseDC(hwnd, dc);
        DestroyWindow(hwnd);
        reset();
    }
    // Pixels in a rectangle that are darker than mid grey.
    int darkPixels(RECT r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++n;
            }
        return n;
    }
    HWND hwnd = nullptr;
    HDC dc = nullptr;
};

TEST_F(PaintTest, BackgroundIsErasedWithTheClassBrush) {
    COLORREF c = GetPixel(dc, 20, 20);
    EXPECT_EQ(c, RGB(10, 20, 30)) << "expected the class brush colour, got " << std::hex << c;
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(GetPixel(dc, client.right, 0), CLR_INVALID) << "outside the client area";
}

TEST_F(PaintTest, FillRectAndFrameRectDrawWithTheBrush) {
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    RECT r{10, 10, 50, 40};
    FillRect(dc, &r, red);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(dc, 49, 39), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 40), RGB(10, 20, 30)) << "the right and bottom edges are not filled";
    RECT f{60, 10, 90, 40};
    FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 60, 20), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 75, 25), RGB(10, 20, 30)) << "a frame leaves the inside alone";
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(200, 0, 0)) << "the hollow brush paints nothing";
    DeleteObject(red);
}

TEST_F(PaintTest, TextIsDrawnInTheTextColourOnAnOpaqueBackground) {
    RECT white{0, 0, 200, 60};
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 5, 5, "Hello", 5);
    SIZE extent;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hello", 5, &extent));
    EXPECT_GT(darkPixels({5, 5, 5 + extent.cx, 5 + extent.cy}), 20) << "expected the glyphs in black";
    EXPECT_EQ(darkPixels({5 + extent.cx + 2, 5, 200, 60}), 0) << "nothing drawn past the text's extent";

    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    TextOutA(dc, 5, 30, "i", 1);
    EXPECT_EQ(GetPixel(dc, 5, 30), RGB(0, 0, 255)) << "an opaque background fills the text cell";
}

TEST_F(PaintTest, TextExtentsAndDrawTextLayout) {
    SIZE one, two;
    GetTextExtentPoint32A(dc, "W", 1, &one);
    GetTextExtentPoint32A(dc, "WW", 2, &two);
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    RECT r{0, 0, 1000, 0};
    int lineHeight = DrawTextA(dc, "x", -1, &r, DT_CALCRECT);
    r = {0, 0, 1000, 0};
    EXPECT_EQ(DrawTextA(dc, "first\rsecond\r\nthird", -1, &r, DT_CALCRECT), 3 * lineHeight)
        << "a carriage return, or one followed by a line feed, starts a new line";
    r = {0, 0, 1000, 0};
    EXPECT_EQ(DrawTextA(dc, "first\rsecond", -1, &r, DT_CALCRECT | DT_SINGLELINE), lineHeight);
    r = {0, 0, one.cx * 4, 0};
    EXPECT_GE(DrawTextA(dc, "WW WW WW", -1, &r, DT_CALCRECT | DT_WORDBREAK), 3 * lineHeight)
        << "words that do not fit the width go on the next line";
}

TEST_F(PaintTest, FontsFollowHeightItalicAndFace) {
    if (runningUnderWine())
        GTEST_SKIP() << "Wine deletes a font still selected into a DC; DeleteObject: \"If the specified handle "
                        "is not valid or is currently selected into a DC, the return value is zero.\"";
    LOGFONTA lf{};
    lf.lfHeight = -10;
    strcpy(lf.lfFaceName, "Arial");
    HFONT small = CreateFontIndirectA(&lf);
    lf.lfHeight = -30;
    HFONT big = CreateFontIndirectA(&lf);
    SIZE a, b;
    HGDIOBJ old = SelectObject(dc, small);
    GetTextExtentPoint32A(dc, "Text", 4, &a);
    SelectObject(dc, big);
    GetTextExtentPoint32A(dc, "Text", 4, &b);
    EXPECT_GT(b.cy, 2 * a.cy) << "a 30-pixel font is about three times a 10-pixel one";
    EXPECT_FALSE(DeleteObject(big)) << "a selected font cannot be deleted";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(big));
    EXPECT_TRUE(DeleteObject(small));
    EXPECT_FALSE(DeleteObject(small)) << "a deleted handle is gone";

    LOGFONTA stock{};
    ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock), int(sizeof stock));
    EXPECT_LT(stock.lfHeight, 0);
    EXPECT_EQ(GetObjectA(GetStockObject(9), sizeof stock, &stock), 0) << "9 names no stock object";
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects ignore deletion";
    RECT r{0, 0, 4, 4};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255)) << "the stock brush still paints";
}

// Without WS_CLIPCHILDREN a window draws over its children and invalidating it invalidates the
// children under the rectangle, which then paint again on top; with it, both stop at the children.
TEST(ChildClipping, ParentDrawsOverChildrenUnlessItClipsThem) {
    for (bool clips : {false, true}) {
        SCOPED_TRACE(clips ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
        reset();
        HWND parent =
            createTopLevel("clip test", 60, 60, 200, 150, WS_OVERLAPPEDWINDOW | (clips ? WS_CLIPCHILDREN : 0));
        HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 40, 30, 50, 40, parent,
                                     nullptr, nullptr, nullptr);
        pump();
        HDC dc = GetDC(parent);
        ASSERT_EQ(GetPixel(dc, 60, 50), RGB(255, 255, 255));
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        RECT all{0, 0, 200, 150};
        FillRect(dc, &all, red);
        EXPECT_EQ(GetPixel(dc, 60, 50), clips ? RGB(255, 255, 255) : RGB(200, 0, 0));

        RECT overChild{50, 40, 70, 60};
        InvalidateRect(parent, &overChild, TRUE);
        RECT update{};
        EXPECT_EQ(GetUpdateRect(child, &update, FALSE), !clips);
        if (!clips) {
            EXPECT_EQ(update.left, 10) << "child coordinates";
        }
        pump();
        EXPECT_EQ(GetPixel(dc, 60, 50), RGB(255, 255, 255)) << "the child paints after its parent";
        EXPECT_EQ(GetPixel(dc, 20, 20), RGB(200, 0, 0)) << "outside the rectangle nothing was painted";

        ReleaseDC(parent, dc);
        DeleteObject(red);
        DestroyWindow(parent);
        reset();
    }
}

}  // namespace
