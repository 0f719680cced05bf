// The window procedure: mouse traps over graphic boxes, command dispatch to handlers and user
// subs, window traps for size, close and keys, and the setters' notices.
#include "toolkittest.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using tk::ToolkitTest;
using WndprocTest = ToolkitTest;

// Every handler call, named, with the event variables it saw.
struct Call {
    std::string what;
    int last;
    int code;
    int x, y;
};
std::vector<Call> calls;

template <const char* Name>
void record() {
    calls.push_back({Name, guilast, eventcode, mousex, mousey});
}

constexpr char kBox1[] = "box1", kBox2[] = "box2", kFar[] = "far", kHandler[] = "handler", kSub[] = "usersub";
constexpr char kLeft[] = "left", kRight[] = "right", kLeftUp[] = "leftup", kRightUp[] = "rightup", kMove[] = "move";
constexpr char kMiddle[] = "middle", kMiddleUp[] = "middleup", kWheel[] = "wheel";

std::string callsText() {
    std::string out;
    for (const Call& c : calls) out += c.what + "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ") ";
    return out.empty() ? "no call" : out;
}

void openBoxes() {
    addgraphicbox("w.box1", 20, 30, 100, 60, "gfx", 0);
    addgraphicbox("w.box2", 80, 50, 100, 60, "opengl", 0);  // overlaps box1 from (80, 50)
    openwindow("w", "mouse", 10, 10, 300, 200, guiwinstyle, 0);
    trapleftmouse("w.box1", record<kBox1>);
    trapleftmouse("w.box2", record<kBox2>);
    // Registered after the window opened, so it has no child window: its rectangle reaches past
    // the int range, which the hit test must not wrap around.
    addgraphicbox("w.far", INT_MAX - 50, INT_MAX - 50, 100, 100, "opengl", 0);
    trapleftmouse("w.far", record<kFar>);
    tk::scan();
    calls.clear();
}

TEST_F(WndprocTest, LeftMouseOverGraphicBoxesEdgesIncludedLowerRowFirst) {
    openBoxes();
    struct Case {
        int x, y;              // client point clicked
        const char* expected;  // trap called, "" for none
        int mx, my;            // mousex, mousey expected
    };
    const Case cases[] = {
        {30, 40, kBox1, 10, 10},   {20, 30, kBox1, 0, 0},    {120, 90, kBox1, 100, 60},  {120, 40, kBox1, 100, 10},
        {150, 100, kBox2, 70, 50}, {100, 70, kBox1, 80, 40}, {180, 110, kBox2, 100, 60}, {181, 110, "", 0, 0},
        {19, 40, "", 0, 0},        {50, 91, "", 0, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        tk::clickAt(tk::screenPoint("w", c.x, c.y));
        tk::scan();
        std::string at = "click at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(calls.empty()) << at << ": expected no trap, got " << callsText();
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << at << ": got " << callsText();
        EXPECT_EQ(calls[0].what, c.expected) << at;
        EXPECT_EQ(calls[0].x, c.mx) << at << ": mousex";
        EXPECT_EQ(calls[0].y, c.my) << at << ": mousey";
    }
}

TEST_F(WndprocTest, EachMouseMessageCallsItsTrap) {
    addgraphicbox("w.box", 20, 30, 100, 60, "gfx", 0);
    openwindow("w", "mouse", 10, 10, 300, 200, guiwinstyle, 0);
    trapleftmouse("w.box", record<kLeft>);
    traprightmouse("w.box", record<kRight>);
    trapleftmouseup("w.box", record<kLeftUp>);
    traprightmouseup("w.box", record<kRightUp>);
    tk::moveMouse(tk::screenPoint("w", 5, 5));
    tk::scan();
    trapmovemouse("w.box", record<kMove>);
    calls.clear();

    tk::moveMouse(tk::screenPoint("w", 40, 50));
    tk::scan();
    tk::clickHere();
    tk::scan();
    tk::clickHere(true);
    tk::scan();
    std::vector<std::string> got;
    for (const Call& c : calls) got.push_back(c.what);
    EXPECT_EQ(got, (std::vector<std::string>{kMove, kLeft, kLeftUp, kRight, kRightUp})) << callsText();
    for (const Call& c : calls) EXPECT_TRUE(c.x == 20 && c.y == 20) << c.what << " at " << c.x << ", " << c.y;
}

// The middle button and the wheel over a box; the wheel's turn in mousewheel, its screen point
// made the box's.
TEST_F(WndprocTest, MiddleButtonAndWheelCallTheirTraps) {
    addgraphicbox("w.box", 20, 30, 100, 60, "gfx", 0);
    openwindow("w", "mouse", 10, 10, 300, 200, guiwinstyle, 0);
    trapmiddlemouse("w.box", record<kMiddle>);
    trapmiddlemouseup("w.box", record<kMiddleUp>);
    static std::vector<int> turns;
    turns.clear();
    trapmousewheel("w.box", [] {
        record<kWheel>();
        turns.push_back(mousewheel);
    });
    SetFocus(guigethandle("w"));  // the wheel goes to the focus window
    tk::scan();
    calls.clear();

    tk::moveMouse(tk::screenPoint("w", 40, 50));
    userinput::middleButton(true);
    userinput::middleButton(false);
    userinput::turnWheel(2);
    userinput::turnWheel(-1);
    tk::moveMouse(tk::screenPoint("w", 200, 150));  // outside the box
    userinput::turnWheel(1);
    tk::scan();
    std::vector<std::string> got;
    for (const Call& c : calls) got.push_back(c.what);
    EXPECT_EQ(got, (std::vector<std::string>{kMiddle, kMiddleUp, kWheel, kWheel})) << callsText();
    for (const Call& c : calls) EXPECT_TRUE(c.x == 20 && c.y == 20) << c.what << " at " << c.x << ", " << c.y;
    EXPECT_EQ(turns, (std::vector<int>{2 * WHEEL_DELTA, -WHEEL_DELTA}));
}

// A press trap that captures the pointer keeps the moves and the release of its drag wherever the
// pointer goes, with coordinates counted from its box; the capture ends with the last button.
TEST_F(WndprocTest, CaptureKeepsTheDragWithThePressedBox) {
    addgraphicbox("w.box", 20, 30, 100, 60, "gfx", 0);
    addgraphicbox("w.other", 150, 30, 100, 60, "gfx", 0);
    openwindow("w", "drag", 10, 10, 300, 200, guiwinstyle, 0);
    trapmiddlemouse("w.box", [] {
        record<kMiddle>();
        guicapturemouse();
    });
    trapmiddlemouseup("w.box", record<kMiddleUp>);
    trapmovemouse("w.box", record<kBox1>);
    trapmovemouse("w.other", record<kBox2>);
    tk::moveMouse(tk::screenPoint("w", 40, 50));
    tk::scan();
    calls.clear();

    // A scan after each move: moves waiting in the queue are merged into the last one.
    userinput::middleButton(true);
    tk::moveMouse(tk::screenPoint("w", 170, 60));  // over the other box
    tk::scan();
    tk::moveMouse(tk::screenPoint("w", 5, 10));  // left of and above the box
    userinput::middleButton(false);
    tk::scan();
    tk::moveMouse(tk::screenPoint("w", 171, 60));  // after the release
    tk::scan();
    ASSERT_EQ(calls.size(), 5u) << callsText();
    const struct {
        const char* what;
        int x, y;
    } expected[] = {{kMiddle, 20, 20}, {kBox1, 150, 30}, {kBox1, -15, -20}, {kMiddleUp, -15, -20}, {kBox2, 21, 30}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].what, expected[i].what) << "call " << i << ": " << callsText();
        EXPECT_EQ(calls[i].x, expected[i].x) << "call " << i << " " << calls[i].what;
        EXPECT_EQ(calls[i].y, expected[i].y) << "call " << i << " " << calls[i].what;
    }
    EXPECT_EQ(GetCapture(), nullptr) << "the release ended the capture";
}

TEST_F(WndprocTest, MouseTrapsTakeEffectOverStaticsAndHiddenControlsNotOverButtons) {
    addbutton("w.ok", "ok", nullptr, 20, 30, 80, 30, 0);
    addbutton("w.hidden", "hidden", nullptr, 20, 100, 80, 30, 0);
    openwindow("w", "mouse", 10, 10, 300, 200, guiwinstyle, 0);
    trapleftmouse("w.ok", record<kLeft>);
    trapleftmouse("w.hidden", record<kRight>);
    hide("w.hidden");
    tk::scan();
    calls.clear();
    tk::clickAt(tk::screenPoint("w", 40, 40));
    tk::scan();
    EXPECT_TRUE(calls.empty()) << "a button keeps its clicks: " << callsText();
    tk::clickAt(tk::screenPoint("w", 40, 110));
    tk::scan();
    ASSERT_EQ(calls.size(), 1u) << callsText();
    EXPECT_EQ(calls[0].what, kRight) << "the hidden control's rectangle still traps";
}

TEST_F(WndprocTest, ComboSelectionCallsItsHandlerWithCodeOneEditChangeCallsNothing) {
    addcombobox("w.combo", record<kHandler>, 20, 20, 100, 120);
    addeditbox("w.edit", "", record<kSub>, 20, 80, 100, 24, 0);
    openwindow("w", "commands", 10, 10, 300, 200, guiwinstyle, 0);
    addcomboitem("w.combo", "one");
    addcomboitem("w.combo", "two");
    tk::scan();
    calls.clear();

    focuscontrol("w.combo");
    tk::tapKey(VK_DOWN);
    tk::scan();
    ASSERT_EQ(calls.size(), 1u) << "a selection by the Down key: " << callsText();
    EXPECT_EQ(calls[0].what, kHandler);
    EXPECT_EQ(calls[0].code, 1) << "eventcode of a selection change";
    EXPECT_EQ(calls[0].last, guifind("w.combo")) << "guilast is the combo's row";
    int index = -1;
    getcomboindex("w.combo", index);
    EXPECT_EQ(index, 1);

    calls.clear();
    focuscontrol("w.edit");
    tk::typeText("abc");
    tk::scan();
    EXPECT_EQ(gettext("w.edit"), "abc");
    EXPECT_TRUE(calls.empty()) << "typing in an edit field: " << callsText();
}

TEST_F(WndprocTest, ButtonClickCallsItsHandlerWithTheEventVariables) {
    addbutton("w.ok", "ok", record<kHandler>, 20, 20, 80, 30, 0);
    openwindow("w", "commands", 10, 10, 300, 200, guiwinstyle, 0);
    tk::scan();
    calls.clear();
    tk::clickAt(tk::screenPoint("w", 40, 30));
    tk::scan();
    ASSERT_EQ(calls.size(), 1u) << callsText();
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[0].last, 1);
    EXPECT_EQ(guihwnd, guigethandle("w.ok"));
    EXPECT_EQ(eventhwnd, guigethandle("w"));
    EXPECT_EQ(eventlparam, reinterpret_cast<LPARAM>(guigethandle("w.ok")));
    EXPECT_EQ(guilastname(), "w.ok");
}

TEST_F(WndprocTest, CommandsReachUserSubsFrom1000) {
    addbutton("w.ok", "ok", record<kHandler>, 20, 20, 80, 30, 0);
    openwindow("w", "commands", 10, 10, 300, 200, guiwinstyle, 0);
    HWND w = guigethandle("w");
    changeusersub(950, record<kSub>);
    addusersub(1500, record<kSub>);
    addusersub(10000, record<kSub>);
    struct Case {
        WORD id, code;
        LPARAM from;
        const char* expected;
    };
    const Case cases[] = {
        {1500, 0, 0, kSub},
        {10000, 1, 0, kSub},
        {950, 0, 0, ""},
        {1500, 2, 0, ""},
        {1, 0, 0, ""},  // row 1 is a button and the message names no control
        {1, 0x300, reinterpret_cast<LPARAM>(guigethandle("w.ok")), ""},
        {1, 1, reinterpret_cast<LPARAM>(guigethandle("w.ok")), kHandler},
        {2000, 0, 0, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(c.id, c.code), c.from);
        std::string what = "id " + std::to_string(c.id) + " code " + std::to_string(c.code);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(calls.empty()) << what << ": " << callsText();
        } else {
            EXPECT_TRUE(calls.size() == 1 && calls[0].what == c.expected) << what << ": " << callsText();
        }
    }
}

TEST_F(WndprocTest, UserSubSettersRefuseWithTheirNotices) {
    addusersub(1500, record<kSub>);
    tk::clearBoxes();
    struct Case {
        bool change;
        DWORD index;
        const char* text;  // "" for none
        const char* caption;
    };
    const Case cases[] = {
        {false, 999, "usersub index must be >= 1000\rindex asked : 999", "addusersub"},
        {false, 10001, "usersub index max = 10000 , asked= 10001", "addusersub"},
        {false, 1500, "usersub index : 1500  yet used !", "addusersub"},
        {true, 10001, "usersub index max = 10000 , asked= 10001", "changeusersub"},
        {true, 500, "", ""},
        {true, 1500, "", ""},
    };
    for (const Case& c : cases) {
        tk::clearBoxes();
        GuiHandler before = c.index <= maxusersub ? usersub[c.index] : nullptr;
        if (c.change)
            changeusersub(c.index, record<kBox1>);
        else
            addusersub(c.index, record<kBox1>);
        std::string what = std::string(c.change ? "changeusersub " : "addusersub ") + std::to_string(c.index);
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(tk::boxesShown().empty()) << what << ": " << tk::boxesText();
            EXPECT_EQ(usersub[c.index], &record<kBox1>) << what << " stores the handler";
            continue;
        }
        ASSERT_EQ(tk::boxesShown().size(), 1u) << what << ": " << tk::boxesText();
        EXPECT_EQ(tk::boxesShown()[0].text, c.text) << what;
        EXPECT_EQ(tk::boxesShown()[0].caption, c.caption) << what;
        if (c.index <= maxusersub) {
            EXPECT_EQ(usersub[c.index], before) << what << " stores nothing";
        }
    }
}

TEST_F(WndprocTest, TrapSettersOnUnknownNamesWarn) {
    using Setter = void (*)(const std::string&, GuiHandler);
    struct Case {
        Setter set;
        const char* prefix;
        bool mouse;
    };
    const Case cases[] = {
        {trapclose, "trapclose :", false},
        {trapresize, "trapresize :", false},
        {trapkeyboard, "trapkeyboard :", false},
        {trapleftmouse, "trapleftmouse :", true},
        {traprightmouse, "traprightmouse :", true},
        {trapleftmouseup, "trapleftmouseup :", true},
        {traprightmouseup, "traprightmouseup :", true},
        {trapmovemouse, "trapmovemouse :", true},
    };
    addgraphicbox("w.box", 0, 0, 10, 10, "gfx", 0);
    for (const Case& c : cases) {
        tk::clearBoxes();
        guilast = 7;
        c.set("w.nothing", record<kBox1>);
        ASSERT_EQ(tk::boxesShown().size(), 1u) << c.prefix << " " << tk::boxesText();
        EXPECT_EQ(tk::boxesShown()[0].text, std::string(c.prefix) + "w.nothing not fount !");
        EXPECT_EQ(tk::boxesShown()[0].caption, "warning");
        EXPECT_EQ(guilast, c.mouse ? 0 : 7) << c.prefix;
        if (c.mouse) {
            c.set("w.box", record<kBox1>);
            EXPECT_EQ(guilast, 1) << c.prefix << " on a known control sets guilast";
        }
    }
}

TEST_F(WndprocTest, ResizeTrapGetsTheNewClientSize) {
    openwindow("w", "resize", 10, 10, 300, 200, guiwinstyle, 0);
    trapresize("w", record<kHandler>);
    calls.clear();
    HWND w = guigethandle("w");
    RECT before;
    GetWindowRect(w, &before);
    MoveWindow(w, before.left, before.top, 400, 260, TRUE);
    tk::scan();
    ASSERT_FALSE(calls.empty()) << "no resize trap";
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(eventhwnd, w);
    EXPECT_EQ(LOWORD(eventlparam), client.right);
    EXPECT_EQ(HIWORD(eventlparam), client.bottom);
}

TEST_F(WndprocTest, KeyboardTrapOnlyWhileTheWindowItselfHasTheFocus) {
    addeditbox("w.edit", "", nullptr, 20, 20, 100, 24, 0);
    openwindow("w", "keys", 10, 10, 300, 200, guiwinstyle, 0);
    static std::vector<std::pair<int, int>> keys;
    keys.clear();
    trapkeyboard("w", [] { keys.push_back({eventkey, eventmsg}); });
    tk::scan();
    SetFocus(guigethandle("w"));
    tk::tapKey('K');
    tk::scan();
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{'K', WM_KEYDOWN}, {'K', WM_KEYUP}}));
    EXPECT_EQ(eventhwnd, guigethandle("w"));

    keys.clear();
    focuscontrol("w.edit");
    tk::tapKey('K');
    tk::scan();
    EXPECT_TRUE(keys.empty()) << "keys went to the edit field, yet the trap saw " << keys.size();
}

}  // namespace
