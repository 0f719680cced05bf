// Focus, where typed keys go, mouse hit-testing of children, capture, double clicks.
#include "testwindow.h"

#include <gtest/gtest.h>
#include <windowsx.h>

#include <functional>
#include <string>

using namespace testwin;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        top = createTopLevel("input test", 200, 150, 400, 300);
        left = createChild(top, 1, 10, 10, 100, 80);
        right = createChild(top, 2, 150, 10, 100, 80);
        pump();
        log().clear();
    }
    void TearDown() override {
        DestroyWindow(top);
        reset();
    }
    HWND top = nullptr, left = nullptr, right = nullptr;
};

TEST_F(InputTest, FocusChangeSendsKillThenSet) {
    SetFocus(left);
    log().clear();
    EXPECT_EQ(SetFocus(right), left);
    // Only the focus messages: the system may send others with them (for the input method).
    std::vector<Received> focus;
    for (const Received& r : log())
        if (r.message == WM_KILLFOCUS || r.message == WM_SETFOCUS) focus.push_back(r);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].message, UINT(WM_KILLFOCUS));
    EXPECT_EQ(focus[0].hwnd, left);
    EXPECT_EQ(reinterpret_cast<HWND>(focus[0].wParam), right) << "WM_KILLFOCUS names the window taking the focus";
    EXPECT_EQ(focus[1].message, UINT(WM_SETFOCUS));
    EXPECT_EQ(focus[1].hwnd, right);
    EXPECT_EQ(reinterpret_cast<HWND>(focus[1].wParam), left) << "WM_SETFOCUS names the window that lost it";
    EXPECT_EQ(GetFocus(), right);
}

TEST_F(InputTest, KeysGoToTheWindowFocusedWhenTheyAreTaken) {
    SetFocus(left);
    tapKey('X');
    SetFocus(right);  // the focus moves while the key still waits in the queue
    pump();
    auto downs = messages(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, right) << "typed-ahead keys reach the window focused at the time they are taken";
    auto chars = messages(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, WPARAM('x'));
}

TEST_F(InputTest, ClicksReachTheDeepestVisibleEnabledChild) {
    clickAt(screenPoint(left, 5, 6));
    pump();
    auto downs = messages(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, left);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 6);
    EXPECT_TRUE(downs[0].wParam & MK_LBUTTON);

    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"a hidden child", [&] { ShowWindow(left, SW_HIDE); }},
        {"a disabled child", [&] { EnableWindow(left, FALSE); }},
        {"a child answering HTTRANSPARENT",
         [&] {
             hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* result) {
                 *result = HTTRANSPARENT;
                 return h == left && m == WM_NCHITTEST;
             };
         }},
    };
    int x = 5;
    for (const Case& c : cases) {
        reset();
        c.prepare();
        x += 10;  // apart from the last click, so that no double click is made
        clickAt(screenPoint(left, x, 6));
        pump();
        auto got = messages(WM_LBUTTONDOWN);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].hwnd, top) << "a click over " << c.what << " reaches the parent";
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 10 + x) << c.what;
        ShowWindow(left, SW_SHOW);
        EnableWindow(left, TRUE);
    }
}

TEST_F(InputTest, MouseMovesAndRightClicksCarryClientCoordinates) {
    moveMouse(screenPoint(right, 40, 30));
    clickAt(screenPoint(right, 41, 31), true);
    pump();
    auto moves = messages(WM_MOUSEMOVE, right);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 41);
    auto rdown = messages(WM_RBUTTONDOWN, right);
    ASSERT_EQ(rdown.size(), 1u);
    EXPECT_EQ(GET_Y_LPARAM(rdown[0].lParam), 31);
    EXPECT_EQ(messages(WM_RBUTTONUP, right).size(), 1u);
}

// The middle button as the others: its messages with client coordinates, MK_MBUTTON in the key
// flags of every mouse message while it is down, VK_MBUTTON in the key state as of the last
// message taken.
TEST_F(InputTest, MiddleButtonCarriesItsMessagesFlagAndKeyState) {
    moveMouse(screenPoint(right, 20, 25));
    middleButton(true);
    moveMouse(screenPoint(right, 30, 26));
    pump();
    auto downs = messages(WM_MBUTTONDOWN, right);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 25);
    EXPECT_TRUE(downs[0].wParam & MK_MBUTTON) << "expected MK_MBUTTON in the press's flags, got " << downs[0].wParam;
    auto moves = messages(WM_MOUSEMOVE, right);
    ASSERT_FALSE(moves.empty());
    EXPECT_TRUE(moves.back().wParam & MK_MBUTTON) << "a move while the button is down, flags " << moves.back().wParam;
    EXPECT_LT(GetKeyState(VK_MBUTTON), 0) << "the middle button is down as of the last message taken";

    middleButton(false);
    pump();
    auto ups = messages(WM_MBUTTONUP, right);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 30);
    EXPECT_FALSE(ups[0].wParam & MK_MBUTTON) << "the release's flags " << ups[0].wParam;
    EXPECT_GE(GetKeyState(VK_MBUTTON), 0) << "the middle button is up again";
    EXPECT_TRUE(messages(WM_LBUTTONDOWN).empty() && messages(WM_RBUTTONDOWN).empty()) << "no other button's message";
}

TEST_F(InputTest, CaptureTakesTheMouseWhereverItIs) {
    SetCapture(left);
    clickAt(screenPoint(right, 5, 5));
    pump();
    auto downs = messages(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, left);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 145);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, TwoQuickClicksMakeADoubleClick) {
    clickAt(screenPoint(left, 5, 5));
    clickAt(screenPoint(left, 6, 5));
    pump();
    EXPECT_EQ(messages(WM_LBUTTONDOWN, left).size(), 1u);
    EXPECT_EQ(messages(WM_LBUTTONDBLCLK, left).size(), 1u);
}

TEST_F(InputTest, InputToADisabledTopLevelWindowIsDropped) {
    EnableWindow(top, FALSE);
    clickAt(screenPoint(left, 5, 5));
    pump();
    EXPECT_TRUE(messages(WM_LBUTTONDOWN).empty());
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000) << "the button state still follows the dropped input";
    EnableWindow(top, TRUE);
}

TEST_F(InputTest, ClickingAChildActivatesItsTopLevelWindow) {
    HWND other = createTopLevel("other", 700, 100, 200, 150);
    EXPECT_EQ(GetActiveWindow(), other);
    clickAt(screenPoint(left, 5, 5));
    pump();
    EXPECT_EQ(GetActiveWindow(), top);
    DestroyWindow(other);
}

}  // namespace
