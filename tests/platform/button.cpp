// The "button" class driven as a person would: clicks, presses released outside, Space, check
// boxes that only notify, pictures, disabled buttons, and the colours and font asked of the parent.
#include "testwindow.h"
#include "windowpixels.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace testwin;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        parent = createTopLevel("button test", 80, 80, 360, 240);
        pump();
        log().clear();
    }
    void TearDown() override {
        DestroyWindow(parent);
        reset();
    }
    HWND make(const char* text, DWORD style, int id = 7, RECT r = {20, 20, 140, 50}) {
        HWND h = createControl(parent, "button", text, style, r, id);
        pump();
        return h;
    }
    std::vector<Received> commands() { return messages(WM_COMMAND, parent); }
    // Rows of the client area holding a near-black pixel: the height of the drawn text.
    int inkRows(HWND h) {
        RECT c;
        GetClientRect(h, &c);
        int rows = 0;
        for (int y = 0; y < c.bottom; ++y)
            if (countPixels(h, {0, y, c.right, y + 1}, nearBlack) > 0) ++rows;
        return rows;
    }
    HWND parent = nullptr;
};

TEST_F(ButtonTest, EveryWayOfClickingNotifiesOnceWithIdAndHandle) {
    struct Case {
        const char* how;
        std::function<void(HWND)> click;
    } cases[] = {
        {"mouse click", [](HWND b) { clickAt(screenPoint(b, 30, 12)); }},
        {"Space while focused",
         [](HWND b) {
             SetFocus(b);
             tapKey(VK_SPACE);
         }},
        {"BM_CLICK", [](HWND b) { SendMessageA(b, BM_CLICK, 0, 0); }},
    };
    for (const Case& c : cases) {
        HWND b = make("OK", BS_PUSHBUTTON, 42);
        log().clear();
        c.click(b);
        pump();
        auto got = commands();
        ASSERT_EQ(got.size(), 1u) << c.how << ": expected one WM_COMMAND, got " << got.size();
        EXPECT_EQ(LOWORD(got[0].wParam), 42) << c.how;
        EXPECT_EQ(HIWORD(got[0].wParam), BN_CLICKED) << c.how;
        EXPECT_EQ(reinterpret_cast<HWND>(got[0].lParam), b) << c.how;
        EXPECT_EQ(GetFocus(), b) << c.how << ": a clicked button holds the focus";
        EXPECT_EQ(GetCapture(), nullptr) << c.how << ": the capture ends with the click";
        EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.how << ": released after the click";
        DestroyWindow(b);
    }
}

// The edges of a raised button are lit at the top left; which of the two light colours of the
// colour scheme goes on the outer edge, and which shadow a pressed one shows, is the system's.
bool lit(COLORREF c) { return c == GetSysColor(COLOR_3DLIGHT) || c == GetSysColor(COLOR_BTNHIGHLIGHT); }
bool shaded(COLORREF c) { return c == GetSysColor(COLOR_BTNSHADOW) || c == GetSysColor(COLOR_3DDKSHADOW); }

TEST_F(ButtonTest, PressedLookFollowsTheMouseAndAReleaseOutsideSendsNothing) {
    HWND b = make("Press", BS_PUSHBUTTON);
    COLORREF raised = pixel(b, 0, 0);
    EXPECT_TRUE(lit(raised)) << "a raised button is lit at its top-left corner, not " << std::hex << raised;

    moveMouse(screenPoint(b, 20, 10));
    mouseButton(true);
    pump();
    EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "pressed while the button is down inside";
    EXPECT_EQ(GetCapture(), b) << "a pressed button takes the mouse";
    EXPECT_TRUE(shaded(pixel(b, 0, 0))) << "a pressed button is sunken";

    moveMouse(screenPoint(b, 200, 100));
    pump();
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "moving out releases the look";
    EXPECT_EQ(pixel(b, 0, 0), raised);
    EXPECT_EQ(GetCapture(), b) << "the mouse stays with the button until it is released";

    moveMouse(screenPoint(b, 25, 12));
    pump();
    EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "moving back in presses it again";

    moveMouse(screenPoint(b, 200, 100));
    mouseButton(false);
    pump();
    EXPECT_TRUE(commands().empty()) << "released outside: expected no notification, got " << commands().size();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(pixel(b, 0, 0), raised);
}

TEST_F(ButtonTest, SpacePressesOnKeyDownAndClicksOnKeyUp) {
    HWND b = make("Space", BS_PUSHBUTTON);
    SetFocus(b);
    pump();
    log().clear();
    sendKey(VK_SPACE, true);
    sendKey(VK_SPACE, true);  // the key repeats while held
    pump();
    EXPECT_TRUE(commands().empty()) << "nothing before the key goes up";
    EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "pressed while Space is down";
    sendKey(VK_SPACE, false);
    pump();
    EXPECT_EQ(commands().size(), 1u) << "one click for one press, however long it was held";
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, CheckBoxesAndRadioButtonsOnlyNotifyUnlessAutomatic) {
    struct Case {
        DWORD style;
        const char* name;
        LRESULT afterFirst, afterSecond;  // BM_GETCHECK after each click
    } cases[] = {
        {BS_CHECKBOX, "check box", BST_UNCHECKED, BST_UNCHECKED},
        {BS_3STATE, "three-state box", BST_UNCHECKED, BST_UNCHECKED},
        {BS_RADIOBUTTON, "radio button", BST_UNCHECKED, BST_UNCHECKED},
        {BS_AUTOCHECKBOX, "automatic check box", BST_CHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND b = make("Option", c.style);
        log().clear();
        clickAt(screenPoint(b, 5, 15));
        pump();
        EXPECT_EQ(commands().size(), 1u) << c.name;
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.afterFirst) << c.name << " after one click";
        clickAt(screenPoint(b, 60, 15));  // elsewhere, so that it is not a double click
        pump();
        EXPECT_EQ(commands().size(), 2u) << c.name;
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.afterSecond) << c.name << " after two clicks";
        SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED) << c.name << ": BM_SETCHECK sets the mark";
        SendMessageA(b, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED) << c.name;
        DestroyWindow(b);
    }
    HWND push = make("Push", BS_PUSHBUTTON);
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "a push button has no check mark";
}

TEST_F(ButtonTest, CheckMarkIsDrawnInTheBoxOrCircle) {
    for (DWORD style : {DWORD(BS_CHECKBOX), DWORD(BS_RADIOBUTTON)}) {
        HWND b = make("Mark", style);
        RECT box{0, 8, 13, 22};  // the 13-pixel box, centred in the 30-pixel height
        EXPECT_EQ(countPixels(b, box, nearBlack), 0) << "style " << style << ": an empty box";
        SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
        pump();
        EXPECT_GT(countPixels(b, box, nearBlack), 5) << "style " << style << ": the mark";
        EXPECT_GT(countPixels(b, {20, 0, 120, 30}, nearBlack), 10) << "style " << style << ": the text beside the box";
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, SetImageReturnsThePreviousImageAndTheButtonShowsIt) {
    HWND b = make("", BS_PUSHBUTTON | BS_BITMAP);
    HDC screen = GetDC(parent);
    HBITMAP red = CreateCompatibleBitmap(screen, 8, 8);
    HBITMAP blue = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(parent, screen);
    for (auto [bitmap, color] : {std::pair{red, RGB(255, 0, 0)}, std::pair{blue, RGB(0, 0, 255)}}) {
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, bitmap);
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, 8, 8};
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EXPECT_EQ(SendMessageA(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red)), 0) << "no image before";
    pump();
    EXPECT_EQ(pixel(b, 60, 15), RGB(255, 0, 0)) << "the bitmap in the middle of the button";
    EXPECT_EQ(SendMessageA(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue)),
              reinterpret_cast<LRESULT>(red));
    EXPECT_EQ(SendMessageA(b, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(blue));
    pump();
    EXPECT_EQ(pixel(b, 60, 15), RGB(0, 0, 255));
    EXPECT_EQ(SendMessageA(b, BM_SETIMAGE, 99, reinterpret_cast<LPARAM>(red)), 0) << "an unknown image type";
    EXPECT_EQ(SendMessageA(b, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(blue)) << "kept";
    pump();
    EXPECT_EQ(pixel(b, 60, 15), RGB(0, 0, 255));
    DestroyWindow(b);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(ButtonTest, IconButtonShowsItsIcon) {
    HWND b = make("", BS_PUSHBUTTON | BS_ICON, 7, {20, 20, 100, 80});
    RECT middle{24, 14, 56, 46};  // where a 32-pixel icon goes in the 80 x 60 button
    auto notFace = [](COLORREF c) { return c != GetSysColor(COLOR_BTNFACE); };
    EXPECT_EQ(countPixels(b, middle, notFace), 0) << "no icon yet";
    SendMessageA(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
    pump();
    EXPECT_GT(countPixels(b, middle, notFace), 100) << "the icon's pixels in the middle";
}

TEST_F(ButtonTest, DisabledButtonIgnoresInputAndGreysItsText) {
    HWND b = make("MMMM", BS_PUSHBUTTON);
    RECT client;
    GetClientRect(b, &client);
    EXPECT_GT(countPixels(b, client, nearBlack), 10) << "enabled: black text";
    EnableWindow(b, FALSE);
    pump();
    EXPECT_EQ(countPixels(b, client, nearBlack), 0) << "disabled: grey text only";
    EXPECT_GT(countPixels(b, client, [](COLORREF c) { return c == GetSysColor(COLOR_GRAYTEXT); }), 5);
    // Input, not messages: BM_CLICK is the program's own click.
    log().clear();
    clickAt(screenPoint(b, 30, 12));
    SetFocus(b);
    tapKey(VK_SPACE);
    pump();
    EXPECT_TRUE(commands().empty()) << "expected no notification from a disabled button, got " << commands().size();
}

TEST_F(ButtonTest, FocusRectangleWhenFocused) {
    HWND b = make("Focus", BS_PUSHBUTTON);
    HWND other = make("Other", BS_PUSHBUTTON, 8, {20, 100, 140, 130});
    RECT focusLine{2, 2, 118, 5};  // the top of the focus rectangle, a few pixels in
    SetFocus(other);
    pump();
    EXPECT_EQ(countPixels(b, focusLine, nearBlack), 0) << "no focus rectangle";
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
    SetFocus(b);
    pump();
    EXPECT_GT(countPixels(b, focusLine, nearBlack), 20) << "a dotted focus rectangle";
    EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
}

TEST_F(ButtonTest, DefaultPushButtonHasADarkFrame) {
    HWND plain = make("Def", BS_PUSHBUTTON);
    EXPECT_TRUE(lit(pixel(plain, 0, 0))) << "a plain push button is lit at its corner";
    DestroyWindow(plain);
    HWND def = make("Def", BS_DEFPUSHBUTTON);
    COLORREF got = pixel(def, 0, 0);
    EXPECT_EQ(got, GetSysColor(COLOR_WINDOWFRAME)) << "the default one is framed: " << std::hex << got;
    DestroyWindow(def);
}

// Push buttons ask their parent with WM_CTLCOLORBTN and keep the system colours; check boxes and
// radio buttons ask with WM_CTLCOLORSTATIC, fill with the brush the parent answers and draw their
// text, not their mark, in the parent's text colour.
TEST_F(ButtonTest, ColoursAndFontAreAskedOfTheParent) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const COLORREF blue = RGB(0, 0, 255);
    HFONT big = nullptr;
    hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* result) {
        if (h != parent || (m != WM_CTLCOLORBTN && m != WM_CTLCOLORSTATIC)) return false;
        HDC dc = reinterpret_cast<HDC>(wp);
        if (big) SelectObject(dc, big);
        SetTextColor(dc, blue);
        *result = reinterpret_cast<LRESULT>(red);
        return true;
    };
    struct Case {
        DWORD style;
        UINT asks, never;
        COLORREF background;  // far from the text
        bool blueText;
    } cases[] = {
        {BS_PUSHBUTTON, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, GetSysColor(COLOR_BTNFACE), false},
        {BS_CHECKBOX, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, RGB(255, 0, 0), true},
        {BS_RADIOBUTTON, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, RGB(255, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        log().clear();
        HWND b = make("HH", c.style);
        SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
        pump();
        auto asked = messages(c.asks, parent);
        ASSERT_FALSE(asked.empty()) << "expected the parent asked before painting";
        EXPECT_EQ(reinterpret_cast<HWND>(asked[0].lParam), b);
        EXPECT_NE(asked[0].wParam, 0u) << "the button's DC";
        EXPECT_TRUE(messages(c.never, parent).empty());
        COLORREF got = pixel(b, 110, 15);
        EXPECT_EQ(got, c.background) << "expected " << std::hex << c.background << ", got " << got;
        EXPECT_EQ(countPixels(b, {16, 0, 120, 30}, blue) > 0, c.blueText) << "the text in the parent's colour";
        if (c.style != BS_PUSHBUTTON) {
            RECT box{0, 8, 13, 22};
            EXPECT_EQ(countPixels(b, box, blue), 0) << "the mark keeps the system colour";
            EXPECT_GT(countPixels(b, box, nearBlack), 5) << "the mark keeps the system colour";
        }
        DestroyWindow(b);
    }
    HWND small = make("HH", BS_PUSHBUTTON);
    int smallRows = inkRows(small);
    LOGFONTA lf{};
    lf.lfHeight = -26;
    big = CreateFontIndirectA(&lf);
    HWND large = make("HH", BS_PUSHBUTTON, 9, {20, 60, 140, 110});
    int largeRows = inkRows(large);
    EXPECT_GT(largeRows, smallRows + 5) << "the font the parent selects draws the text: " << smallRows << " rows, then "
                                        << largeRows;
    DestroyWindow(small);
    DestroyWindow(large);
    DeleteObject(big);
    hook = nullptr;
    DeleteObject(red);
}

TEST_F(ButtonTest, AmpersandUnderlinesTheNextLetter) {
    HWND plain = make("File", BS_PUSHBUTTON);
    HWND prefixed = make("&File", BS_PUSHBUTTON, 8, {20, 60, 140, 90});
    EXPECT_GT(inkRows(prefixed), inkRows(plain)) << "the underline adds a row below the text";
    RECT client;
    GetClientRect(plain, &client);
    int plainInk = countPixels(plain, client, nearBlack), prefixedInk = countPixels(prefixed, client, nearBlack);
    EXPECT_LT(prefixedInk, plainInk + 20) << "the & itself is not drawn";
}

}  // namespace
