// MessageBoxA answered the way a person would: keys typed before the box opens, a click on its
// buttons, its close box; task modality disabling the program's windows meanwhile.
#include "boxwatch.h"
#include "testwindow.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
        // A test's hook refers to the test's own locals, gone by now.
        hook = nullptr;
        if (cover) DestroyWindow(cover);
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
    // A window under the middle of the screen, where the box comes up.
    HWND coverTheScreen() {
        cover = createTopLevel("cover", 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        pump();
        return cover;
    }
    // Clicks a point and takes the mouse messages the click makes, as the box's loop would.
    static void clickAndTake(POINT p) {
        clickAt(p);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageA(&msg);
    }
    struct BoxPlace {
        bool active = false;    // the box was the active window
        bool onTop = false;     // its middle showed the box, not the window under it
        bool hasFocus = false;  // the keyboard went to the box
    };
    static BoxPlace placeOf(HWND box) {
        RECT r;
        GetWindowRect(box, &r);
        HWND atMiddle = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        HWND focus = GetFocus();
        return {GetActiveWindow() == box, atMiddle == box || IsChild(box, atMiddle),
                focus == box || IsChild(box, focus)};
    }
    HWND main = nullptr;
    HWND cover = nullptr;
    HWND boxSeen = nullptr;
    BOOL mainEnabledDuringBox = TRUE;
};

TEST_F(MessageBoxTest, KeysTypedBeforeTheBoxAnswerIt) {
    if (runningUnderWine())
        GTEST_SKIP() << "Under Wine keys typed before the box opens never reach it, and the box waits for ever; "
                        "Keyboard Focus and Activation: \"The window with the keyboard focus receives (from "
                        "the message queue of the thread that created it) all keyboard messages until the focus "
                        "changes to a different window.\"";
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
        {MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},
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

// A box with an owner disables the owner and only it; without one, a task-modal box disables
// every window of the program and a plain one none. The owner is active again afterwards.
TEST_F(MessageBoxTest, BoxDisablesItsOwnerOrWithTaskModalityEveryWindow) {
    HWND other = createTopLevel("other window", 360, 40, 200, 150);
    SetForegroundWindow(main);
    pump();
    const struct {
        bool owned;
        UINT style;
        bool mainDisabled, otherDisabled;
    } cases[] = {
        {true, MB_OK, true, false},
        {true, MB_OK | MB_TASKMODAL, true, false},
        {false, MB_OK | MB_TASKMODAL, true, true},
        {false, MB_OK, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.owned ? "owned" : "unowned") + " box of style " + std::to_string(c.style));
        char caption[64] = {};
        HWND ownerSeen = nullptr;
        BOOL otherEnabled = TRUE;
        whileBoxIsUp([&](HWND box) {
            GetWindowTextA(box, caption, sizeof caption);
            ownerSeen = GetWindow(box, GW_OWNER);
            otherEnabled = IsWindowEnabled(other);
            tapKey(VK_RETURN);
        });
        EXPECT_EQ(MessageBoxA(c.owned ? main : nullptr, "line one\rline two", "the caption", c.style), IDOK);
        ASSERT_NE(boxSeen, nullptr) << "expected the box as a top-level window while it was up";
        EXPECT_STREQ(caption, "the caption");
        EXPECT_EQ(ownerSeen, c.owned ? main : nullptr);
        EXPECT_EQ(!mainEnabledDuringBox, c.mainDisabled);
        EXPECT_EQ(!otherEnabled, c.otherDisabled);
        EXPECT_TRUE(IsWindowEnabled(main) && IsWindowEnabled(other)) << "enabled again when the box closes";
        EXPECT_FALSE(IsWindow(boxSeen));
        if (c.owned) {
            EXPECT_EQ(GetActiveWindow(), main) << "the owner is active again";
        }
        pump();
    }
    DestroyWindow(other);
}

// A disabled window cannot be activated by a click: clicking a window that a task-modal box has
// disabled activates the box instead, which stays in front and keeps the keyboard.
TEST_F(MessageBoxTest, ClickOnAWindowTheTaskModalBoxDisabledKeepsTheBoxInFront) {
    HWND under = coverTheScreen();
    BoxPlace place;
    whileBoxIsUp([&](HWND box) {
        clickAndTake(screenPoint(under, 10, 10));
        place = placeOf(box);
        tapKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "task modal", "task modal", MB_OKCANCEL | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(place.active) << "the box is the active window after the click";
    EXPECT_TRUE(place.onTop) << "the box stays above the window clicked";
    EXPECT_TRUE(place.hasFocus) << "the box keeps the keyboard";
    EXPECT_TRUE(messages(WM_LBUTTONDOWN, under).empty()) << "a disabled window takes no click";
}

// A box without owner and modality leaves the windows usable, but on X without a window manager
// nothing else could bring it back once they covered it: activating one of them brings the box
// to the front with the keyboard, so the keys typed next answer it.
TEST_F(MessageBoxTest, ClickOnTheProgramsWindowBringsABoxWithoutModalityBack) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows gives a box without owner a taskbar button; the user brings it back from there";
#endif
    HWND under = coverTheScreen();
    BoxPlace place;
    HWND box = nullptr;
    hook = [&](HWND h, UINT m, WPARAM wParam, LPARAM, LRESULT*) {
        // Were the keys to reach the window below, the box would never be answered.
        if (h == under && m == WM_KEYDOWN && wParam == VK_RETURN && box) PostMessageA(box, WM_CLOSE, 0, 0);
        if (h == main && m == WM_USER + 50) {
            box = FindWindowA("#32770", nullptr);
            clickAndTake(screenPoint(under, 10, 10));
            place = placeOf(box);
            tapKey(VK_RETURN);
        }
        return false;
    };
    PostMessageA(main, WM_USER + 50, 0, 0);
    EXPECT_EQ(MessageBoxA(nullptr, "save in here ?", "confirm", MB_OKCANCEL), IDOK)
        << "Enter after the click must answer the box";
    EXPECT_FALSE(messages(WM_LBUTTONDOWN, under).empty()) << "the window stays usable: it takes the click";
    EXPECT_TRUE(place.active) << "the box is the active window after the click";
    EXPECT_TRUE(place.onTop) << "the box is brought back above the window clicked";
    EXPECT_TRUE(place.hasFocus) << "the box has the keyboard";
}

// The close box of a box with Cancel answers Cancel; a box without Cancel it ends too, with an
// answer Windows leaves open.
TEST_F(MessageBoxTest, CloseBoxGivesCancel) {
    whileBoxIsUp([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(MessageBoxA(nullptr, "close me", "close", MB_OKCANCEL | MB_TASKMODAL), IDCANCEL);
    whileBoxIsUp([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_NE(MessageBoxA(nullptr, "close me", "close", MB_OK | MB_TASKMODAL), 0);
    EXPECT_FALSE(IsWindow(boxSeen)) << "the close box ended the box";
}

// Without a Cancel button Escape answers only a lone OK; a Yes/No box waits for Yes or No.
TEST_F(MessageBoxTest, EscapeIsNoAnswerInAYesNoBox) {
    if (runningUnderWine())
        GTEST_SKIP() << "Wine answers Escape with IDCANCEL in a box without a Cancel button; MessageBox: \"If the "
                        "message box has no Cancel button, pressing ESC will no effect - unless an MB_OK button is "
                        "present. If an MB_OK button is displayed and the user presses ESC, the return value will "
                        "be IDOK.\"";
    whileBoxIsUp([](HWND) {
        tapKey(VK_ESCAPE);
        tapKey('Y');
    });
    EXPECT_EQ(MessageBoxA(nullptr, "question", "caption", MB_YESNO | MB_TASKMODAL), IDYES);
    whileBoxIsUp([](HWND) { tapKey(VK_ESCAPE); });
    EXPECT_EQ(MessageBoxA(nullptr, "notice", "caption", MB_OK | MB_TASKMODAL), IDOK);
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

// A box is a dialog of controls: the text in a static, the icon in a static of style SS_ICON, one
// push button per answer with the answer as its id, the keyboard at the default button. The ids
// of the statics are the system's own.
TEST_F(MessageBoxTest, BoxIsADialogOfTextIconAndButtons) {
    const struct {
        UINT type;
        std::vector<int> buttons;
        int focused;
        bool icon;
    } cases[] = {{MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK, true},
                 {MB_YESNO, {IDYES, IDNO}, IDYES, false},
                 {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, false},
                 {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("box type " + std::to_string(c.type));
        std::string className, text;
        std::vector<int> buttons;
        int focused = 0;
        bool icon = false;
        whileBoxIsUp([&](HWND box) {
            char buffer[256] = {};
            GetClassNameA(box, buffer, sizeof buffer);
            className = buffer;
            BoxControls controls = controlsOf(box);
            text = controls.text;
            icon = controls.icon != nullptr;
            buttons = controls.buttons;
            focused = GetDlgCtrlID(GetFocus());
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        });
        EXPECT_EQ(MessageBoxA(nullptr, "the text", "dialog", c.type | MB_TASKMODAL), c.focused)
            << "Enter presses the focused button";
        EXPECT_EQ(className, "#32770");
        EXPECT_EQ(text, "the text");
        std::vector<int> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(icon, c.icon);
        pump();
    }
}

TEST_F(MessageBoxTest, QuitMessageEndsTheBoxAndIsPostedAgain) {
    whileBoxIsUp([](HWND) { PostQuitMessage(4); });
    // Which button the box then answers with is the system's to choose.
    int answer = MessageBoxA(nullptr, "quit", "quit", MB_OKCANCEL);
    EXPECT_TRUE(answer == IDOK || answer == IDCANCEL) << "answered " << answer;
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
}

}  // namespace
