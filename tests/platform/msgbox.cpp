// MessageBoxA answered the way a person would: keys typed before the box opens, a click on its
// buttons, its close box; task modality disabling the program's windows meanwhile.
#include "testwindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace testwin;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        main = createTopLevel("main window", 40, 40, 300, 200);
        // Keys typed ahead go to the foreground window's thread: this program's window is put in
        // front, as nothing need be active after the last test's windows are gone.
        SetForegroundWindow(main);
        pump();
        log().clear();
    }
    void TearDown() override {
        DestroyWindow(main);
        reset();
    }
    // Runs a handler inside the box's own message loop, while the box is up.
    void whileBoxIsUp(std::function<void(HWND box)> handler) {
        hook = [this, handler](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (h == main && m == WM_USER + 50) {
                boxSeen = FindWindowA("#32770", nullptr);
                mainEnabledDuringBox = IsWindowEnabled(main);
                handler(boxSeen);
            }
            return false;
        };
        PostMessageA(main, WM_USER + 50, 0, 0);
    }
    HWND main = nullptr;
    HWND boxSeen = nullptr;
    BOOL mainEnabledDuringBox = TRUE;
};

TEST_F(MessageBoxTest, KeysTypedBeforeTheBoxAnswerIt) {
    struct Case {
        UINT type;
        std::vector<BYTE> keys;
        int expected;
    } cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO, {VK_ESCAPE}, IDNO},
        {MB_YESNO, {VK_RIGHT, VK_SPACE}, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO, {'N'}, IDNO},
    };
    for (const Case& c : cases) {
        for (BYTE k : c.keys) tapKey(k);
        int got = MessageBoxA(nullptr, "question", "caption", c.type | MB_TASKMODAL);
        EXPECT_EQ(got, c.expected) << "box type " << c.type << " answered with " << c.keys.size() << " key(s)";
        pump();
    }
}

TEST_F(MessageBoxTest, TaskModalBoxDisablesTheProgramWindowsWhileUp) {
    char caption[64] = {};
    whileBoxIsUp([&](HWND box) {
        GetWindowTextA(box, caption, sizeof caption);
        tapKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "line one\rline two", "the caption", MB_OK | MB_TASKMODAL), IDOK);
    ASSERT_NE(boxSeen, nullptr) << "expected the box as a top-level window while it was up";
    EXPECT_STREQ(caption, "the caption");
    EXPECT_FALSE(mainEnabledDuringBox) << "a task-modal box disables the other windows";
    EXPECT_TRUE(IsWindowEnabled(main)) << "and enables them again when it closes";
    EXPECT_FALSE(IsWindow(boxSeen));
}

TEST_F(MessageBoxTest, BoxWithoutModalityLeavesTheWindowsEnabled) {
    whileBoxIsUp([](HWND) { tapKey(VK_RETURN); });
    EXPECT_EQ(MessageBoxA(nullptr, "plain", "plain", MB_OK), IDOK);
    EXPECT_TRUE(mainEnabledDuringBox);
}

TEST_F(MessageBoxTest, CloseBoxGivesCancelOrNo) {
    whileBoxIsUp([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(MessageBoxA(nullptr, "close me", "close", MB_OKCANCEL | MB_TASKMODAL), IDCANCEL);
    whileBoxIsUp([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(MessageBoxA(nullptr, "close me", "close", MB_YESNO | MB_TASKMODAL), IDNO);
}

TEST_F(MessageBoxTest, ClickingAButtonAnswersWithIt) {
    whileBoxIsUp([](HWND box) {
        RECT client;
        GetClientRect(box, &client);
        // Two 75-pixel buttons, 8 apart, centred, 12 above the bottom edge.
        int rowLeft = (client.right - 158) / 2;
        POINT cancel{rowLeft + 83 + 30, client.bottom - 12 - 10};
        ClientToScreen(box, &cancel);
        clickAt(cancel);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "click", "click", MB_OKCANCEL | MB_TASKMODAL), IDCANCEL);
}

TEST_F(MessageBoxTest, QuitMessageEndsTheBoxAndIsPostedAgain) {
    whileBoxIsUp([](HWND) { PostQuitMessage(4); });
    EXPECT_EQ(MessageBoxA(nullptr, "quit", "quit", MB_OKCANCEL), IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
}

}  // namespace
