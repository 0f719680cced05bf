// The "static" class: colours asked of the parent, clicks passed through to the parent, frames
// that leave their inside alone, icons and bitmaps, text layout by style, repainting on new text.
#include "testwindow.h"
#include "wine.h"
#include "windowpixels.h"

#include <gtest/gtest.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace testwin;

namespace {

const COLORREF parentColor = RGB(10, 20, 30);  // the test window class brush
const COLORREF green = RGB(0, 128, 0);

class StaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        parent = createTopLevel("static test", 90, 90, 360, 260);
        pump();
        log().clear();
    }
    void TearDown() override {
        hook = nullptr;
        DestroyWindow(parent);
        reset();
        for (HGDIOBJ o : made) DeleteObject(o);
    }
    HWND make(const char* text, DWORD style, RECT r = {40, 50, 240, 90}, int id = 5) {
        HWND h = createControl(parent, "static", text, style, r, id);
        pump();
        return h;
    }
    // Answers WM_CTLCOLORSTATIC with a solid brush of this colour, white text on it, transparent.
    void answerColours(COLORREF background, int mode = TRANSPARENT) {
        HBRUSH brush = CreateSolidBrush(background);
        made.push_back(brush);
        hook = [this, brush, mode](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* result) {
            if (h != parent || m != WM_CTLCOLORSTATIC) return false;
            SetBkMode(reinterpret_cast<HDC>(wp), mode);
            *result = reinterpret_cast<LRESULT>(brush);
            return true;
        };
    }
    HBITMAP bitmapOf(int w, int h, const std::function<COLORREF(int x, int y)>& color) {
        HDC screen = GetDC(parent);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(parent, screen);
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(memory, x, y, color(x, y));
        SelectObject(memory, old);
        DeleteDC(memory);
        made.push_back(bitmap);
        return bitmap;
    }
    // Bounds of the near-black (or otherwise inked) pixels of a window's client area; empty when
    // there are none.
    RECT inkBounds(HWND h, bool (*inked)(COLORREF) = nearBlack) {
        RECT c;
        GetClientRect(h, &c);
        RECT ink{c.right, c.bottom, 0, 0};
        HDC dc = GetDC(h);
        for (int y = 0; y < c.bottom; ++y)
            for (int x = 0; x < c.right; ++x)
                if (inked(GetPixel(dc, x, y)))
                    ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                           std::max<LONG>(ink.bottom, y + 1)};
        ReleaseDC(h, dc);
        return ink.right > 0 ? ink : RECT{0, 0, 0, 0};
    }
    HWND parent = nullptr;
    std::vector<HGDIOBJ> made;
};

TEST_F(StaticTest, BackgroundIsTheBrushTheParentAnswers) {
    HBRUSH solid = CreateSolidBrush(green);
    made.push_back(solid);
    struct Case {
        const char* answer;
        HBRUSH brush;  // 0: the parent leaves the message to DefWindowProc
        COLORREF expected;
    } cases[] = {
        {"default", nullptr, GetSysColor(COLOR_BTNFACE)},
        {"solid brush", solid, green},
        {"hollow brush", static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), parentColor},
    };
    for (const Case& c : cases) {
        hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* result) {
            if (h != parent || m != WM_CTLCOLORSTATIC || !c.brush) return false;
            *result = reinterpret_cast<LRESULT>(c.brush);
            return true;
        };
        log().clear();
        HWND s = make("Label", SS_LEFT);
        auto asked = messages(WM_CTLCOLORSTATIC, parent);
        ASSERT_FALSE(asked.empty()) << c.answer << ": WM_CTLCOLORSTATIC before painting";
        EXPECT_EQ(reinterpret_cast<HWND>(asked[0].lParam), s) << c.answer;
        // Whatever was drawn there before is painted over when the parent and its children are
        // repainted: a hollow brush leaves what the parent paints under the static.
        HDC dc = GetDC(s);
        RECT all{0, 0, 200, 40};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(s, dc);
        RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump();
        COLORREF got = pixel(s, 150, 30);
        EXPECT_EQ(got, c.expected) << c.answer << ": expected " << std::hex << c.expected << ", got " << got;
        DestroyWindow(s);
        pump();
    }
}

TEST_F(StaticTest, TextUsesTheColoursAndModeTheParentLeft) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* result) {
            if (h != parent || m != WM_CTLCOLORSTATIC) return false;
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, RGB(0, 0, 255));
            SetBkColor(dc, RGB(255, 255, 0));
            SetBkMode(dc, mode);
            *result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            return true;
        };
        HWND s = make("Label", SS_LEFT);
        RECT line{0, 0, 200, 12};
        EXPECT_GT(countPixels(s, line, RGB(0, 0, 255)), 5) << "mode " << mode << ": the parent's text colour";
        int cell = countPixels(s, line, RGB(255, 255, 0));
        if (mode == OPAQUE)
            EXPECT_GT(cell, 20) << "an opaque DC fills the text cell with its background colour";
        else
            EXPECT_EQ(cell, 0) << "a transparent DC leaves the brush around the glyphs";
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, ClicksGoThroughToTheParentUnlessNotify) {
    struct Case {
        DWORD style;
        bool parentSeesMouse;
        bool notifies;
    } cases[] = {
        {SS_LEFT, true, false},
        {SS_BLACKFRAME, true, false},
        {SS_LEFT | SS_NOTIFY, false, true},
    };
    for (const Case& c : cases) {
        HWND s = make("Click", c.style, {40, 50, 240, 90}, 12);
        log().clear();
        clickAt(screenPoint(s, 5 + int(&c - cases) * 20, 7));
        pump();
        auto downs = messages(WM_LBUTTONDOWN, parent);
        auto commands = messages(WM_COMMAND, parent);
        if (c.parentSeesMouse) {
            ASSERT_EQ(downs.size(), 1u) << "style " << std::hex << c.style;
            EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 45 + int(&c - cases) * 20) << "parent client coordinates";
            EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 57);
        } else {
            EXPECT_TRUE(downs.empty()) << "style " << std::hex << c.style << ": the static keeps the mouse";
        }
        if (c.notifies) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(LOWORD(commands[0].wParam), 12);
            EXPECT_EQ(HIWORD(commands[0].wParam), STN_CLICKED);
            EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), s);
        } else {
            EXPECT_TRUE(commands.empty()) << "style " << std::hex << c.style;
        }
        DestroyWindow(s);
        pump();
    }
}

TEST_F(StaticTest, RectanglesAreFilledAndFramesLeaveTheirInsideAlone) {
    const COLORREF painted = RGB(200, 0, 200);
    struct Case {
        DWORD style;
        COLORREF edge;
        bool frame;
    } cases[] = {
        {SS_BLACKFRAME, RGB(0, 0, 0), true},       {SS_GRAYFRAME, RGB(128, 128, 128), true},
        {SS_WHITEFRAME, RGB(255, 255, 255), true}, {SS_BLACKRECT, RGB(0, 0, 0), false},
        {SS_GRAYRECT, RGB(128, 128, 128), false},  {SS_WHITERECT, RGB(255, 255, 255), false},
    };
    std::vector<COLORREF> drawn;
    for (const Case& c : cases) {
        HWND s = make("", c.style, {20, 20, 100, 80});
        COLORREF edge = pixel(s, 0, 0);
        drawn.push_back(edge);
        EXPECT_NE(edge, parentColor) << "style " << c.style << ": the shape is drawn";
        for (POINT p : {POINT{79, 59}, POINT{40, 0}, POINT{0, 30}})
            EXPECT_EQ(pixel(s, p.x, p.y), edge) << "style " << c.style << " at " << p.x << "," << p.y;
        // What another drawer (GL) put inside survives a repaint of a frame.
        HDC dc = GetDC(s);
        HBRUSH brush = CreateSolidBrush(painted);
        RECT inside{1, 1, 79, 59};
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
        ReleaseDC(s, dc);
        InvalidateRect(s, nullptr, TRUE);
        pump();
        COLORREF got = pixel(s, 40, 30);
        COLORREF expected = c.frame ? painted : edge;
        EXPECT_EQ(got, expected) << "style " << c.style << ": expected inside " << std::hex << expected << ", got "
                                 << got;
        EXPECT_EQ(pixel(s, 0, 0), edge) << "style " << c.style << ": the edge is drawn again";
        DestroyWindow(s);
    }
    if (runningUnderWine())
        GTEST_SKIP() << "Wine draws the black shapes in COLOR_3DDKSHADOW and the gray ones in COLOR_BTNSHADOW; "
                        "SS_BLACKFRAME: \"A box with a frame drawn in the same color as the window frames. This "
                        "color is black in the default color scheme.\", SS_GRAYFRAME: \"A box with a frame drawn "
                        "with the same color as the screen background (desktop). This color is gray in the default "
                        "color scheme.\"";
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], cases[i].edge) << "style " << cases[i].style << ": the colour the style is named for";
}

TEST_F(StaticTest, IconIsShownCentredOrInTheCorner) {
    answerColours(green);
    // LoadIcon gives icons of the system's icon size.
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    for (bool centred : {true, false}) {
        HWND s = make("", SS_ICON | (centred ? SS_CENTERIMAGE : 0), {20, 20, 100, 90});
        EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0) << "no icon before";
        pump();
        // A centred icon leaves the control its size; otherwise the control takes the icon's.
        RECT client;
        GetClientRect(s, &client);
        EXPECT_EQ(client.right, centred ? 80 : width) << (centred ? "centred" : "corner");
        EXPECT_EQ(client.bottom, centred ? 70 : height) << (centred ? "centred" : "corner");
        // The same icon drawn on the same background, for comparison.
        HBITMAP expected = bitmapOf(80, 70, [](int, int) { return green; });
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, expected);
        int x = centred ? (80 - width) / 2 : 0, y = centred ? (70 - height) / 2 : 0;
        DrawIconEx(memory, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
        HDC dc = GetDC(s);
        int differing = 0, iconPixels = 0;
        for (int py = 0; py < client.bottom; ++py)
            for (int px = 0; px < client.right; ++px) {
                COLORREF want = GetPixel(memory, px, py);
                if (want != green) ++iconPixels;
                if (GetPixel(dc, px, py) != want) ++differing;
            }
        ReleaseDC(s, dc);
        SelectObject(memory, old);
        DeleteDC(memory);
        EXPECT_GT(iconPixels, 100) << "the icon has pixels of its own";
        EXPECT_EQ(differing, 0) << (centred ? "centred" : "corner") << ": pixels differing from the icon drawn alone";
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, ImageMessagesFollowTheStyle) {
    HICON app = LoadIconA(nullptr, IDI_APPLICATION), info = LoadIconA(nullptr, IDI_INFORMATION);
    HBITMAP bitmap = bitmapOf(4, 4, [](int, int) { return RGB(1, 2, 3); });
    auto L = [](auto h) { return reinterpret_cast<LPARAM>(h); };

    HWND icon = make("", SS_ICON);
    EXPECT_EQ(SendMessageA(icon, STM_SETIMAGE, IMAGE_ICON, L(app)), 0);
    EXPECT_EQ(SendMessageA(icon, STM_SETIMAGE, IMAGE_ICON, L(info)), L(app)) << "the previous icon";
    EXPECT_EQ(SendMessageA(icon, STM_SETIMAGE, IMAGE_BITMAP, L(bitmap)), 0) << "an icon static takes no bitmap";
    EXPECT_EQ(SendMessageA(icon, STM_GETIMAGE, IMAGE_ICON, 0), L(info)) << "unchanged by the refused bitmap";
    EXPECT_EQ(SendMessageA(icon, STM_SETICON, WPARAM(app), 0), L(info)) << "STM_SETICON returns the previous icon";
    EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), L(app));

    HWND picture = make("", SS_BITMAP);
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_ICON, L(app)), 0) << "a bitmap static takes no icon";
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, L(bitmap)), 0);
    EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), L(bitmap));

    HWND text = make("", SS_LEFT);
    EXPECT_EQ(SendMessageA(text, STM_SETIMAGE, IMAGE_BITMAP, L(bitmap)), 0) << "a text static holds no image";
    EXPECT_EQ(SendMessageA(text, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(StaticTest, CentredBitmapFillsTheRestWithItsCornerColour) {
    answerColours(green);
    const COLORREF corner = RGB(0, 0, 255), body = RGB(255, 0, 0);
    HBITMAP bitmap = bitmapOf(8, 8, [&](int x, int y) { return x == 0 && y == 0 ? corner : body; });
    struct Case {
        DWORD style;
        POINT probe;
        COLORREF expected;
        LONG side;  // of the control's client area once it holds the bitmap
    } cases[] = {
        {SS_BITMAP | SS_CENTERIMAGE, {2, 2}, corner, 40},    // outside the bitmap
        {SS_BITMAP | SS_CENTERIMAGE, {20, 20}, body, 40},    // the bitmap sits at 16..24
        {SS_BITMAP | SS_CENTERIMAGE, {16, 16}, corner, 40},  // its own corner
        {SS_BITMAP, {0, 0}, corner, 8},                      // the control takes the bitmap's size
        {SS_BITMAP, {5, 5}, body, 8},
    };
    for (const Case& c : cases) {
        HWND s = make("", c.style, {20, 20, 60, 60});
        SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        pump();
        RECT client;
        GetClientRect(s, &client);
        EXPECT_EQ(client.right, c.side) << "style " << std::hex << c.style;
        EXPECT_EQ(client.bottom, c.side) << "style " << std::hex << c.style;
        COLORREF got = pixel(s, c.probe.x, c.probe.y);
        EXPECT_EQ(got, c.expected) << "style " << std::hex << c.style << " at " << std::dec << c.probe.x << ","
                                   << c.probe.y << ": expected " << std::hex << c.expected << ", got " << got;
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, TextIsPlacedAndWrappedAsTheStyleSays) {
    answerColours(RGB(255, 255, 255));
    struct Case {
        DWORD style;
        const char* text;
        std::function<bool(RECT ink)> check;
        const char* expected;
    } cases[] = {
        {SS_LEFT, "Hi", [](RECT i) { return i.left < 4; }, "at the left edge"},
        {SS_CENTER, "Hi", [](RECT i) { return std::abs(int(i.left + i.right) / 2 - 100) <= 3; }, "centred"},
        {SS_RIGHT, "Hi", [](RECT i) { return i.right > 196; }, "at the right edge"},
        {SS_LEFT, "aaaa bbbb cccc dddd eeee ffff", [](RECT i) { return i.bottom > 30; }, "wrapped onto more lines"},
        {SS_CENTER, "aaaa bbbb cccc dddd eeee ffff", [](RECT i) { return i.bottom > 30; }, "wrapped onto more lines"},
        {SS_LEFTNOWORDWRAP, "aaaa bbbb cccc dddd eeee ffff", [](RECT i) { return i.bottom < 20; }, "on one line"},
        {SS_SIMPLE, "aaaa bbbb cccc dddd eeee ffff", [](RECT i) { return i.bottom < 20; }, "on one line"},
        {SS_LEFT | SS_CENTERIMAGE, "Hi", [](RECT i) { return i.top > 20; }, "centred vertically"},
    };
    for (const Case& c : cases) {
        bool narrow = std::string(c.text).size() > 2;
        HWND s = make(c.text, c.style, narrow ? RECT{20, 20, 80, 80} : RECT{20, 20, 220, 80});
        // The cores of black glyph strokes, told apart from whatever background the style paints.
        RECT ink = inkBounds(s, [](COLORREF c) { return c == RGB(0, 0, 0); });
        EXPECT_TRUE(c.check(ink)) << "style " << std::hex << c.style << " with \"" << c.text << "\": expected "
                                  << c.expected << ", ink at " << std::dec << ink.left << "," << ink.top << "-"
                                  << ink.right << "," << ink.bottom;
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, AmpersandPrefixesUnlessNoPrefix) {
    answerColours(RGB(255, 255, 255));
    HWND prefixed = make("&&&&", SS_LEFT);
    HWND literal = make("&&&&", SS_LEFT | SS_NOPREFIX, {40, 100, 240, 140});
    int shown = inkBounds(prefixed).right, all = inkBounds(literal).right;
    EXPECT_GT(all, shown + 5) << "\"&&\" shows one \"&\" unless SS_NOPREFIX: " << shown << " against " << all;
}

TEST_F(StaticTest, NewTextIsShownAtOnce) {
    answerColours(RGB(255, 255, 255));
    HWND s = make("", SS_LEFT);
    EXPECT_EQ(inkBounds(s).right, 0) << "no text, no ink";
    SetWindowTextA(s, "Hello");
    pump();
    EXPECT_GT(inkBounds(s).right, 10) << "the new text is drawn";
    char buffer[16] = {};
    GetWindowTextA(s, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Hello");
    SetWindowTextA(s, "");
    pump();
    EXPECT_EQ(inkBounds(s).right, 0) << "the old text is gone";
}

TEST_F(StaticTest, DisabledTextIsGrey) {
    answerColours(RGB(255, 255, 255));
    HWND s = make("MMMM", SS_LEFT);
    EXPECT_GT(inkBounds(s).right, 0);
    EnableWindow(s, FALSE);
    pump();
    EXPECT_EQ(inkBounds(s).right, 0) << "no black left";
    EXPECT_GT(countPixels(s, {0, 0, 200, 20}, GetSysColor(COLOR_GRAYTEXT)), 5);
}

}  // namespace
