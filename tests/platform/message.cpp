// The message queue and pump: non-blocking peeks, FIFO order, posted messages before input, key
// state timing, WM_CHAR, WM_PAINT after everything else, WM_QUIT.
#include "testwindow.h"

#include <gtest/gtest.h>

using namespace testwin;

namespace {

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        hwnd = createTopLevel("message test", 50, 50, 300, 200);
        SetFocus(hwnd);
        pump();
        log().clear();
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        reset();
    }
    HWND hwnd = nullptr;
};

TEST_F(MessageTest, PeekOnAnEmptyQueueAnswersFalse) {
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageTest, PostedMessagesComeInOrderAndFiltersPickByRange) {
    PostMessageA(hwnd, WM_USER + 1, 1, 0);
    PostMessageA(hwnd, WM_USER + 2, 2, 0);
    PostMessageA(hwnd, WM_USER + 3, 3, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1)) << "PM_NOREMOVE leaves the message in place";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 3));
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(uintptr_t(0x7777777)), WM_USER, 0, 0));
}

TEST_F(MessageTest, KeyStateChangesOnlyWhenTheKeyMessageIsTaken) {
    sendKey('K', true);
    EXPECT_TRUE(GetAsyncKeyState('K') & 0x8000) << "the physical state follows the input at once";
    EXPECT_FALSE(GetKeyState('K') & 0x8000) << "expected up before the message is taken";
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_FALSE(GetKeyState('K') & 0x8000) << "looking at the message does not take it";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, WPARAM('K'));
    EXPECT_TRUE(GetKeyState('K') & 0x8000) << "expected down once WM_KEYDOWN was taken";
    EXPECT_LT(GetKeyState('K'), 0) << "a held key reads negative";
    sendKey('K', false);
    EXPECT_TRUE(GetKeyState('K') & 0x8000);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYUP));
    EXPECT_FALSE(GetKeyState('K') & 0x8000);
}

// Posted messages are taken before input, whenever each arrived. TranslateMessage posts the
// character a key makes: behind what was posted before it, ahead of the keys still waiting.
TEST_F(MessageTest, TranslateMessagePostsTheCharacter) {
    sendKey(VK_SHIFT, true);
    sendKey('Q', true);
    PostMessageA(hwnd, WM_USER, 0, 0);
    sendKey('Q', false);
    sendKey(VK_SHIFT, false);
    std::vector<UINT> seen;
    std::vector<WPARAM> chars;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            DispatchMessageA(&msg);
            continue;
        }
        seen.push_back(msg.message);
        if (msg.message == WM_CHAR) chars.push_back(msg.wParam);
        if (msg.message == WM_KEYDOWN && msg.wParam == 'Q') PostMessageA(hwnd, WM_USER + 1, 0, 0);
        TranslateMessage(&msg);
    }
    std::vector<UINT> expected{WM_USER, WM_KEYDOWN, WM_KEYDOWN, WM_USER + 1, WM_CHAR, WM_KEYUP, WM_KEYUP};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0], WPARAM('Q')) << "shift makes the capital letter";
}

TEST_F(MessageTest, PaintComesOnlyWhenNothingElseWaits) {
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_PAINT));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_PAINT)) << "WM_PAINT stays until the window is validated";
    DispatchMessageA(&msg);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) << "BeginPaint validated it";
    auto erases = messages(WM_ERASEBKGND, hwnd);
    EXPECT_EQ(erases.size(), 1u) << "an invalidation with erase asks for the background once";
}

TEST_F(MessageTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message is taken once";
}

TEST_F(MessageTest, SendMessageCallsTheProcedureAtOnce) {
    SendMessageA(hwnd, WM_USER + 9, 5, 6);
    auto got = messages(WM_USER + 9, hwnd);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 5u);
    EXPECT_EQ(got[0].lParam, 6);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE)) << "a sent message is not queued";
}

}  // namespace
