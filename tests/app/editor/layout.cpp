// The main window's controls on a 1280 x 800 desktop: their order, names, places and sizes in the
// toolkit's table and on the screen, the lists as filled at the build, and the buttons' handlers.
#include "editortest.h"

#include "boxwatch.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "toolkit.h"
#include "core/viewsize.h"

using namespace edt;

namespace {

class LayoutTest : public MainWindowTest {};

struct Place {
    std::string name;
    int x, y, w, h;
};

// Where a control's window lies in the client area of window "win".
Place placeOnScreen(const std::string& name) {
    RECT r = {};
    GetWindowRect(guigethandle(name), &r);
    POINT corner = {r.left, r.top};
    ScreenToClient(guigethandle("win"), &corner);
    return {name, int(corner.x), int(corner.y), int(r.right - r.left), int(r.bottom - r.top)};
}

}  // namespace

TEST_F(LayoutTest, ControlsOnA1280By800Desktop) {
    EXPECT_EQ(graphWidth, 1030);
    EXPECT_EQ(graphHeight, 685);
    // W = 1030; in the order of registration.
    std::vector<Place> expected = {
        {"win.help", 10, 5, 40, 24},     {"win.file", 60, 5, 70, 24},      {"win.graph", 2, 40, 1030, 685},
        {"win.light", 150, 5, 100, 100}, {"win.save", 660, 5, 50, 30},     {"win.load", 720, 5, 50, 30},
        {"win.paste", 780, 5, 50, 30},   {"win.copy", 840, 5, 50, 30},     {"win.anim", 900, 5, 50, 30},
        {"win.draw", 960, 5, 50, 30},    {"win.to1", 1115, 25, 40, 20},    {"win.to2", 1170, 25, 40, 20},
        {"win.to3", 1225, 25, 40, 20},   {"win.frame", 1030, 14, 80, 400},
    };
    for (int row = 0; row < kPartCount; ++row) {
        std::string part = partNames[row];
        int top = 45 + 32 * row;
        expected.push_back({"win." + part, 1050, top + 4, 50, 20});
        expected.push_back({"win.o1" + part, 1105, top, 50, 400});
        expected.push_back({"win.o2" + part, 1160, top, 50, 400});
        expected.push_back({"win.o3" + part, 1215, top, 50, 400});
    }
    ASSERT_EQ(ngui, int(expected.size())) << "controls registered";
    for (size_t i = 0; i < expected.size(); ++i) {
        const ControlRow& row = guicontrols[i + 1];
        const Place& e = expected[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + ", expected " + e.name);
        EXPECT_EQ(row.name, e.name);
        EXPECT_EQ(row.window, "win");
        EXPECT_EQ(row.x, e.x);
        EXPECT_EQ(row.y, e.y);
        EXPECT_EQ(row.w, e.w);
        EXPECT_EQ(row.h, e.h);
    }
    // On the screen: the view, the "draw" button and the third selector column.
    for (const Place& e : {expected[2], expected[9], expected[14 + 3], expected[14 + 4 * 11 + 3]}) {
        Place real = placeOnScreen(e.name);
        EXPECT_EQ(real.x, e.x) << e.name;
        EXPECT_EQ(real.y, e.y) << e.name;
        EXPECT_EQ(real.w, e.w) << e.name;
        if (e.name == "win.graph") {
            EXPECT_EQ(real.h, e.h) << e.name;
        }
    }
    RECT window = {};
    GetWindowRect(guigethandle("win"), &window);
    EXPECT_EQ(window.left, 2);
    EXPECT_EQ(window.top, 2);
    EXPECT_EQ(window.right - window.left, 1275);
    EXPECT_EQ(window.bottom - window.top, 755);
    char title[64] = {};
    GetWindowTextA(guigethandle("win"), title, sizeof title);
    EXPECT_STREQ(title, "gestura_ravik");
}

TEST_F(LayoutTest, ListsAsFilledAtTheBuild) {
    ASSERT_EQ(itemCount("win.frame"), 60) << "frames 61 to 70 cannot be chosen in the list";
    const struct {
        int item;
        const char* text;
    } frames[] = {{1, "attack1"}, {20, "attack20"}, {21, "walk1"},  {30, "walk10"}, {31, "defend1"},
                  {41, "run1"},   {50, "run10"},    {51, "stand1"}, {60, "stand10"}};
    HWND list = guigethandle("win.frame");
    for (const auto& f : frames) {
        char text[32] = {};
        SendMessageA(list, CB_GETLBTEXT, WPARAM(f.item - 1), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, f.text) << "item " << f.item;
        EXPECT_EQ(frameTable.name[f.item], f.text) << "slot " << f.item << " takes the item's name";
    }
    EXPECT_EQ(selectedItemText("win.frame"), "attack1") << "the current frame, 1";
    EXPECT_EQ(itemCount("win.light"), 2);
    EXPECT_EQ(selectedItemText("win.light"), "no lighting") << "lighting choice 2";
    HWND selector = guigethandle("win.o2head");
    ASSERT_EQ(itemCount("win.o2head"), 73);
    for (int item : {1, 36, 37, 38, 73}) {
        char text[32] = {};
        SendMessageA(selector, CB_GETLBTEXT, WPARAM(item - 1), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::string(text), std::to_string(185 - 5 * item)) << "selector item " << item;
    }
    EXPECT_EQ(editorState.posX, 200.0f);
    EXPECT_EQ(editorState.animMode, 1);
    // The build shows the current frame and plays it once.
    EXPECT_EQ(animChannels[activeChannel].keyFrame[1], 1);
    EXPECT_NEAR(animChannels[activeChannel].keyTime[1] - animChannels[activeChannel].keyTime[0], 0.3, 1e-12);
}

TEST_F(LayoutTest, ButtonsRunTheirHandlers) {
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[1].angle[j] = float(j);
    editorState.animMode = 1;
    clickControl("win.draw");
    EXPECT_EQ(editorState.animMode, 0) << "draw";

    clickControl("win.copy");
    EXPECT_EQ(poseClipboard.angle[35], 35.0f) << "copy";

    clickControl("win.anim");
    EXPECT_EQ(editorState.animMode, 1) << "anim";
    const AnimChannel& anim = animChannels[activeChannel];
    EXPECT_EQ(anim.keyCount, 2) << "anim";
    EXPECT_EQ(anim.keyFrame[1], 1) << "anim";
    EXPECT_EQ(anim.keyFrame[2], 2) << "anim";

    // Each of these opens a box or a dialog, answered with Escape.
    const struct {
        const char* button;
        const char* title;  // the main window has the notice's title: the notice is told by its class
        bool rebuilds;
    } boxes[] = {{"win.help", "gestura_ravik", false},
                 {"win.save", "save", false},
                 {"win.load", "load", false},
                 {"win.file", "select object", true}};
    for (const auto& b : boxes) {
        editorState.exitRequested = editorState.rebuildRequested = 0;
        int x = 0, y = 0, w = 0, h = 0;
        getposition(b.button, x, y, w, h);
        userinput::clickAt(POINT{x + w / 2, y + h / 2});
        // The help is a message box, seen and answered by the box watcher; the others are dialogs.
        bool messageBox = b.button == std::string("win.help");
        if (messageBox) {
            clearBoxes();
            answerBoxesWith({VK_ESCAPE});
        } else {
            queueWindowCheck(b.title);
            answerNextDialog("");
        }
        scan();
        bool shown = messageBox ? seenBoxes().size() == 1 && seenBoxes()[0].caption == b.title
                                : lastWindowSighting().checked && lastWindowSighting().found;
        answerBoxes(false);
        EXPECT_TRUE(shown) << b.button << " showed no window titled \"" << b.title << "\"";
        EXPECT_EQ(editorState.rebuildRequested, b.rebuilds ? 1 : 0) << b.button;
        EXPECT_EQ(editorState.exitRequested, b.rebuilds ? 1 : 0) << b.button;
    }
}

TEST_F(LayoutTest, EnterInAPartNameFieldDoesNothing) {
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[1].angle[j] = float(j);
    FrameTable framesBefore = frameTable;
    int channelBefore = activeChannel;
    focuscontrol("win.arm2L");
    answerBoxesWith({});  // no message box is expected
    tapKey(VK_RETURN);
    scan();
    EXPECT_TRUE(seenBoxes().empty()) << boxesText();
    answerBoxes(false);
    EXPECT_EQ(shownText("win.arm2L"), "arm2L");
    EXPECT_EQ(editorState.exitRequested, 0);
    EXPECT_EQ(editorState.animMode, 1);
    EXPECT_EQ(currentFrame, 1);
    EXPECT_EQ(activeChannel, channelBefore) << "no sequence started";
    for (int slot = 0; slot <= kFrameCount; ++slot)
        for (int j = 0; j < kFrameAngles; ++j)
            ASSERT_EQ(frameTable.frame[slot].angle[j], framesBefore.frame[slot].angle[j])
                << "frame " << slot << " angle " << j;
}
