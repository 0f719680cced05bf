// The pump: at most 1000 messages a call, inert after the quit message, Enter calling the
// focused control's handler once per press; key polling, typed characters and pauses.
#include "toolkittest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using tk::ToolkitTest;
using PumpTest = ToolkitTest;
using Clock = std::chrono::steady_clock;

int subCalls = 0;
void countSub() { ++subCalls; }

int enterCalls = 0;
void onEnter() { ++enterCalls; }

// Opens window "w" with a user sub in slot 1500 and nothing left in the queue.
HWND openCountingWindow() {
    openwindow("w", "pump", 10, 10, 200, 120, guiwinstyle, 0);
    addusersub(1500, countSub);
    pumpMessages();
    subCalls = 0;
    return guigethandle("w");
}

void postCommands(HWND w, int count) {
    for (int i = 0; i < count; ++i) PostMessageA(w, WM_COMMAND, 1500, 0);
}

// A guiscan that waited for a message would never return here: nothing else posts one.
TEST_F(PumpTest, EmptyQueueReturnsWithoutDispatching) {
    openCountingWindow();
    guiscan();
    EXPECT_EQ(subCalls, 0);
}

TEST_F(PumpTest, AtMost1000MessagesPerCallUnderAFlood) {
    HWND w = openCountingWindow();
    postCommands(w, 2500);
    const int expected[] = {1000, 1000, 500, 0};
    for (int call = 0; call < 4; ++call) {
        subCalls = 0;
        guiscan();
        EXPECT_EQ(subCalls, expected[call]) << "guiscan call " << call + 1;
    }
}

TEST_F(PumpTest, GuiwaitDispatchesOneMoreMessageAfterItsScan) {
    HWND w = openCountingWindow();
    postCommands(w, 1002);
    guiwait();
    EXPECT_EQ(subCalls, 1001) << "the scan's 1000, then the one guiwait waited for";
}

TEST_F(PumpTest, EnterCallsTheFocusedControlsHandlerOncePerPress) {
    addeditbox("w.edit", "", onEnter, 20, 20, 100, 40, 0);
    addeditbox("w.other", "", nullptr, 20, 70, 100, 24, 0);
    openwindow("w", "enter", 10, 10, 200, 140, guiwinstyle, 0);
    focuscontrol("w.edit");
    tk::scan();
    enterCalls = 0;

    tk::sendKey(VK_RETURN, true);
    tk::scan(10);
    EXPECT_EQ(enterCalls, 1) << "Enter held over many passes";
    tk::sendKey(VK_RETURN, false);
    tk::scan();
    tk::tapKey(VK_RETURN);  // down and up taken by one scan: the key is up when Enter is checked
    tk::scan();
    EXPECT_EQ(enterCalls, 1) << "a press released within one scan is not seen down";
    tk::sendKey(VK_RETURN, true);
    tk::scan();
    tk::sendKey(VK_RETURN, false);
    tk::scan();
    EXPECT_EQ(enterCalls, 2) << "released and pressed again";

    focuscontrol("w.other");  // a field without a handler
    tk::sendKey(VK_RETURN, true);
    tk::scan();
    tk::sendKey(VK_RETURN, false);
    tk::scan();
    SetFocus(guigethandle("w"));  // the window itself, no control
    tk::sendKey(VK_RETURN, true);
    tk::scan();
    tk::sendKey(VK_RETURN, false);
    tk::scan();
    EXPECT_EQ(enterCalls, 2) << "Enter without a focused control that has a handler";
}

TEST_F(PumpTest, GuikeydownAnswersAsOfTheLastScan) {
    openwindow("w", "keys", 10, 10, 200, 120, guiwinstyle, 0);
    tk::scan();
    EXPECT_EQ(guikeydown(VK_ESCAPE), 0);
    tk::sendKey(VK_ESCAPE, true);
    EXPECT_EQ(guikeydown(VK_ESCAPE), 0) << "the press is still queued";
    tk::scan();
    EXPECT_EQ(guikeydown(VK_ESCAPE), -1) << "Escape held";
    tk::sendKey(VK_ESCAPE, false);
    tk::scan();
    EXPECT_EQ(guikeydown(VK_ESCAPE), 0) << "Escape released";
}

// Each way an Escape press closes something of the program's: it goes down with the closing.
struct EscapeCloser {
    const char* what;
    void (*close)();
};

void escapeDown() { tk::sendKey(VK_ESCAPE, true); }

// clang-format off
const EscapeCloser escapeClosers[] = {
    {"a notice", [] { escapeDown(); guinotice("text", "escape notice"); }},
    {"a confirmation", [] { escapeDown(); guiconfirm("text", "escape confirmation"); }},
    {"a simple notice", [] { escapeDown(); simplenotice("text", "escape simple notice"); }},
    {"the Open dialog", [] { escapeDown(); filedialog("load", "*.gestura"); }},
    {"the Save dialog", [] { escapeDown(); filedialog("save", "*.gestura"); }},
    {"a dropped list", [] {
         focuscontrol("w.list");
         tk::tapKey(VK_F4);
         tk::scan();
         escapeDown();
         tk::scan();
     }},
};
// clang-format on

// An Escape that closed a box, a dialog or a dropped list was theirs: it is no press for
// guiescapepressed while it stays down, and the next press counts again. guikeydown still sees it.
TEST_F(PumpTest, EscapeThatClosedABoxDialogOrListIsNoPressUntilLetGo) {
    addcombobox("w.list", nullptr, 20, 20, 100, 200);
    openwindow("w", "escape", 10, 10, 300, 260, guiwinstyle, 0);
    addcomboitem("w.list", "one");
    addcomboitem("w.list", "two");
    tk::scan();
    tk::answerBoxes(false);
    for (const EscapeCloser& c : escapeClosers) {
        SCOPED_TRACE(c.what);
        SetActiveWindow(guigethandle("w"));
        tk::scan();
        c.close();
        EXPECT_EQ(guikeydown(VK_ESCAPE), -1) << "Escape is still down after closing " << c.what;
        EXPECT_EQ(guiescapepressed(), 0) << "the Escape that closed " << c.what << " counted as a press";
        tk::scan();
        EXPECT_EQ(guiescapepressed(), 0) << "held on after closing " << c.what;
        tk::sendKey(VK_ESCAPE, false);
        tk::scan();
        EXPECT_EQ(guiescapepressed(), 0);
        tk::sendKey(VK_ESCAPE, true);
        tk::scan();
        EXPECT_EQ(guiescapepressed(), -1) << "the press after closing " << c.what;
        tk::sendKey(VK_ESCAPE, false);
        tk::scan();
    }
    tk::answerBoxes(true);
}

TEST_F(PumpTest, EscapeThatClosedNothingIsAPress) {
    openwindow("w", "escape", 10, 10, 200, 120, guiwinstyle, 0);
    tk::scan();
    tk::sendKey(VK_ESCAPE, true);
    EXPECT_EQ(guiescapepressed(), 0) << "the press is still queued";
    tk::scan();
    EXPECT_EQ(guiescapepressed(), -1);
    tk::sendKey(VK_ESCAPE, false);
    tk::scan();
    EXPECT_EQ(guiescapepressed(), 0);
}

// The key-down trap sees every press the pump takes, a press and release taken in one scan
// included, whichever window has the focus, before the press is dispatched; repeats carry bit 30.
TEST_F(PumpTest, KeyDownTrapSeesEveryPressTaken) {
    addeditbox("w.edit", "", nullptr, 20, 20, 100, 24, 0);
    openwindow("w", "key down", 10, 10, 200, 120, guiwinstyle, 0);
    tk::scan();
    struct Press {
        int key;
        bool repeat;
        bool downThen;  // guikeydown saw it down when the trap ran
        std::string fieldText;
    };
    static std::vector<Press> presses;
    presses.clear();
    trapkeydown([] {
        char text[16] = {};
        GetWindowTextA(guigethandle("w.edit"), text, sizeof text);
        presses.push_back({eventkey, (eventlparam & (LPARAM(1) << 30)) != 0, guikeydown(eventkey) != 0, text});
        EXPECT_EQ(eventmsg, WM_KEYDOWN);
    });

    SetFocus(guigethandle("w"));
    tk::tapKey('Q');
    tk::scan();
    focuscontrol("w.edit");
    tk::tapKey('R');
    tk::sendKey('S', true);
    tk::sendKey('S', true);  // held: the second press is a repeat
    tk::sendKey('S', false);
    tk::scan();
    ASSERT_EQ(presses.size(), 4u);
    const int keys[] = {'Q', 'R', 'S', 'S'};
    for (size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(presses[i].key, keys[i]) << "press " << i;
        EXPECT_TRUE(presses[i].downThen) << "press " << i << ": the key state had it down";
        EXPECT_EQ(presses[i].repeat, i == 3) << "press " << i;
    }
    EXPECT_EQ(presses[1].fieldText, "") << "the trap runs before the field takes the key";
    EXPECT_EQ(guikeydown('R'), 0) << "released in the same scan: polling never sees R down";

    guiinit();
    openwindow("w", "key down", 10, 10, 200, 120, guiwinstyle, 0);
    tk::scan();
    presses.clear();
    tk::tapKey('T');
    tk::scan();
    EXPECT_TRUE(presses.empty()) << "guiinit removes the trap";
}

// Escape used by the program is no press until let go, as one that closed a box.
TEST_F(PumpTest, EscapeUsedByTheProgramIsNoPressUntilLetGo) {
    openwindow("w", "escape", 10, 10, 200, 120, guiwinstyle, 0);
    tk::scan();
    trapkeydown([] {
        if (eventkey == VK_ESCAPE) guiescapeused();
    });
    tk::sendKey(VK_ESCAPE, true);
    tk::scan();
    EXPECT_EQ(guiescapepressed(), 0) << "the program used this press";
    tk::sendKey(VK_ESCAPE, false);
    tk::scan();
    trapkeydown(nullptr);
    tk::sendKey(VK_ESCAPE, true);
    tk::scan();
    EXPECT_EQ(guiescapepressed(), -1) << "the next press counts";
    tk::sendKey(VK_ESCAPE, false);
    tk::scan();
}

TEST_F(PumpTest, GuiinkeyReturnsTheTypedCharacterOnce) {
    openwindow("w", "keys", 10, 10, 200, 120, guiwinstyle, 0);
    SetFocus(guigethandle("w"));
    tk::scan();
    lastchar = "";
    tk::tapKey('Q');
    GdiFlush();
    EXPECT_EQ(guiinkey(), "q");
    EXPECT_EQ(guiinkey(), "");
}

TEST_F(PumpTest, GuipauseSleepsBetween1And30000Milliseconds) {
    struct Case {
        int asked, slept;
    };
    const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {500, 500}, {30000, 30000}, {60000, 30000}};
    for (const Case& c : cases) EXPECT_EQ(guipauselength(c.asked), c.slept) << "guipause(" << c.asked << ")";
    Clock::time_point start = Clock::now();
    guipause(50);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_GE(ms, 50.0);
}

// After the quit message the pump stays inert for the rest of the process, so these run in a
// fresh copy of the program; each failure is written to stderr and ends it with code 1.
class PumpQuitDeathTest : public ToolkitTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ToolkitTest::SetUp();
    }
};

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

void afterQuitNothingIsDispatched() {
    HWND w = openCountingWindow();
    PostQuitMessage(0);
    guiscan();
    postCommands(w, 3);
    InvalidateRect(w, nullptr, TRUE);
    guiscan();
    check(subCalls == 0, "guiscan after the quit message dispatched a command");
    RECT update;
    check(GetUpdateRect(w, &update, FALSE) != FALSE, "guiscan after the quit message painted");
    guiwait();
    check(subCalls == 1, "guiwait after the quit message takes the next message");
    std::exit(0);
}

void guiwaitLeavesTheQuitMessageUndispatched() {
    HWND w = openCountingWindow();
    postCommands(w, 1000);
    PostQuitMessage(0);
    guiwait();
    check(subCalls == 1000, "guiwait's scan dispatched the 1000 commands");
    postCommands(w, 2);
    guiscan();
    check(subCalls == 1002, "guiscan still works after guiwait took the quit message");
    std::exit(0);
}

TEST_F(PumpQuitDeathTest, GuiscanIsInertAfterTheQuitMessage) {
    EXPECT_EXIT(afterQuitNothingIsDispatched(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PumpQuitDeathTest, GuiwaitTakesTheQuitMessageWithoutStoppingThePump) {
    EXPECT_EXIT(guiwaitLeavesTheQuitMessageUndispatched(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
