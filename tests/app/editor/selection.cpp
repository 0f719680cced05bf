// The selected part: Tab and Shift+Tab in the panel's order with the name marked, the step keys on
// the selected part's own angles (one undo step each, the limits kept), and its tint in the view
// on real GL, over that part alone.
#include "editortest.h"

#include "character/character.h"
#include "character/modelfiles.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "core/pacer.h"
#include "editing/anglestep.h"
#include "editing/history.h"
#include "editing/poseediting.h"
#include "toolkit.h"
#include "window/keys.h"
#include "view/scene.h"
#include "view/selection.h"
#include "window/mainwindow.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace edt;

namespace {

enum Part { body1, body2, head, arm1, arm2, weapon, arm1L, arm2L, leg1, leg2, leg1L, leg2L };

class SelectionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        clearSelection();
        resetHistory();
        setPassSleep([](int) {});
        keyState.idleStart = 100.0;  // keeps the idle layer quiet
    }
    void TearDown() override {
        clearSelection();
        MainWindowTest::TearDown();
    }
    // A key pressed and let go with modifiers held around it, taken by a pass of the main loop.
    static void chord(std::vector<BYTE> modifiers, BYTE key) {
        for (BYTE m : modifiers) queueKeyDown(m);
        tapKey(key);
        for (BYTE m : modifiers) queueKeyUp(m);
        mainLoopPass();
    }
};

// The colour inside a part's name field, right of its text.
COLORREF nameFieldColour(int part) {
    HWND field = guigethandle(std::string("win.") + partNames[part]);
    RECT r{};
    GetClientRect(field, &r);
    HDC dc = GetDC(field);
    COLORREF c = GetPixel(dc, r.right - 3, r.bottom / 2);
    ReleaseDC(field, dc);
    return c;
}

}  // namespace

TEST_F(SelectionTest, TabAndShiftTabWalkThePanelsOrderAndMarkTheName) {
    const COLORREF plain = nameFieldColour(body1);
    const struct {
        bool shift;
        int expected;
    } steps[] = {{false, body1}, {false, body2}, {true, body1}, {true, leg2L},
                 {true, leg1L},  {false, leg2L}, {false, body1}};
    EXPECT_EQ(selectedPart(), kNoPart) << "none at start";
    int previous = kNoPart;
    for (const auto& s : steps) {
        unsigned changes = selectionChanges();
        chord(s.shift ? std::vector<BYTE>{VK_SHIFT} : std::vector<BYTE>{}, VK_TAB);
        scan();
        std::string step = std::string(s.shift ? "Shift+Tab" : "Tab") + " to " + partNames[s.expected];
        ASSERT_EQ(selectedPart(), s.expected) << step;
        EXPECT_EQ(selectionChanges(), changes + 1) << step;
        EXPECT_EQ(nameFieldColour(s.expected), RGB(0, 0, 128)) << step << ": its name is not marked";
        if (previous != kNoPart && previous != s.expected) {
            EXPECT_EQ(nameFieldColour(previous), plain) << step << ": " << partNames[previous] << " still marked";
        }
        previous = s.expected;
    }
    EXPECT_EQ(plain, RGB(255, 255, 255)) << "the names are read-only fields, still white";

    // The shield has no angles of its own: a pick of it selects its arm.
    selectPartOfJoint(findJoint(editedCharacter(), "shield"));
    EXPECT_EQ(selectedPart(), arm2L);
}

// The mirrored left limbs step their own angles, not their mirror's; Shift steps o1, Ctrl o3. Each
// step is one undo step, and the selector shows the value.
TEST_F(SelectionTest, StepKeysTurnTheSelectedPartsOwnAnglesOneUndoStepEach) {
    currentFrame = 4;
    editorState.animMode = 1;
    const struct {
        int part;
        std::vector<BYTE> modifiers;
        BYTE key;
        int angle;  // 0, 1, 2 for o1, o2, o3
        float after;
    } steps[] = {
        {arm1L, {}, VK_OEM_PERIOD, 1, 5},           {arm1L, {VK_SHIFT}, VK_OEM_PERIOD, 0, 5},
        {arm1L, {VK_CONTROL}, VK_OEM_COMMA, 2, -5}, {arm1L, {}, VK_OEM_COMMA, 1, 0},
        {leg2L, {}, VK_OEM_COMMA, 1, -5},           {leg2L, {VK_CONTROL}, VK_OEM_PERIOD, 2, 5},
    };
    std::vector<FrameTable> tables{frameTable};
    for (const auto& s : steps) {
        selectPart(s.part);
        chord(s.modifiers, s.key);
        int j = 3 * s.part + s.angle;
        std::string step = std::string(partNames[s.part]) + " o" + std::to_string(s.angle + 1);
        EXPECT_EQ(frameTable.frame[4].angle[j], s.after) << step;
        EXPECT_EQ(editorState.animMode, 0) << step << ": the view shows the frame as edited";
        EXPECT_EQ(selectedItemText(selectorNames[j + 1]), std::to_string(int(s.after))) << step;
        for (int other = 0; other < kFrameAngles; ++other) {
            if (other == j) continue;
            ASSERT_EQ(frameTable.frame[4].angle[other], tables.back().frame[4].angle[other])
                << step << " changed angle " << other;
        }
        tables.push_back(frameTable);
    }
    for (size_t undone = 1; undone < tables.size(); ++undone) {
        chord({VK_CONTROL}, 'Z');
        const PoseFrame& expected = tables[tables.size() - 1 - undone].frame[4];
        for (int j = 0; j < kFrameAngles; ++j)
            ASSERT_EQ(frameTable.frame[4].angle[j], expected.angle[j]) << "after " << undone << " undos, angle " << j;
    }

    // A step key held down steps again with each repeat; with no part selected it does nothing.
    selectPart(head);
    queueKeyDown(VK_OEM_PERIOD);
    queueKeyDown(VK_OEM_PERIOD);
    queueKeyUp(VK_OEM_PERIOD);
    mainLoopPass();
    EXPECT_EQ(frameTable.frame[4].angle[3 * head + 1], 10) << "a press and its repeat";
    clearSelection();
    const FrameTable before = frameTable;
    chord({}, VK_OEM_PERIOD);
    for (int j = 0; j < kFrameAngles; ++j) ASSERT_EQ(frameTable.frame[4].angle[j], before.frame[4].angle[j]);
}

TEST(SteppedAngle, NextSelectorItemWithinTheLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float value;
        int direction;
        bool limited;
        float low, high;
        float expected;
    } cases[] = {
        {0, 1, false, 0, 0, 5},          {0, -1, false, 0, 0, -5},         {7, 1, false, 0, 0, 15},  // 7 shows as 10
        {7, -1, false, 0, 0, 5},         {180, 1, false, 0, 0, -175},      {-180, -1, false, 0, 0, 175},
        {300, -1, false, 0, 0, 175},     {nan, 1, false, 0, 0, 5},         {165, 1, true, -30, 170, 170},
        {170, 1, true, -30, 170, 170},   {-30, -1, true, -30, 170, -30},   {180, 1, true, -100, 200, 180},
        {250, -1, true, -100, 200, 175}, {-200, 1, true, -170, 170, -165},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steppedAngle(c.value, c.direction, c.limited, c.low, c.high), c.expected)
            << c.value << (c.direction > 0 ? " up" : " down") << (c.limited ? " within limits" : "");
}

namespace {

const int kBox = 200;

class SelectionTintTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        openTestView("tint", "selection tint test", kBox);
        scene = SceneResources{};
        makeFlatLimbLists();
        scene.modelLists[6] = 0;  // no forearms: the upper arms alone, overlapped by nothing
        setupView();
        clearSelection();
        editorState.heading = 0;  // the character's front to the camera
        editorState.posX = 150;
        // arm1L raised sideways, apart from the body and the other arm.
        zeroFrame(partAngles);
        partAngles.angle[3 * arm1L + 2] = 90;
    }
    void TearDown() override {
        clearSelection();
        closeTestView();
        EditorTest::TearDown();
    }
    static Picture pictureOf(const PoseFrame& pose) {
        partAngles = pose;
        return scenePicture(kBox, kBox);
    }
};

}  // namespace

// The tint of arm1 and that of arm1L cover, between them, exactly the pixels of the two arms
// (the one list both draw), each its own arm's; cleared, the picture is as before.
TEST_F(SelectionTintTest, TintsThePixelsOfTheSelectedPartOnly) {
    const PoseFrame pose = partAngles;
    const Picture plain = pictureOf(pose);
    GLuint armList = scene.modelLists[5];
    scene.modelLists[5] = 0;
    const Picture withoutArms = pictureOf(pose);
    scene.modelLists[5] = armList;
    selectPart(arm1);
    const Picture arm1Tinted = pictureOf(pose);
    selectPart(arm1L);
    const Picture arm1LTinted = pictureOf(pose);
    clearSelection();
    EXPECT_EQ(differingPixels(pictureOf(pose), plain), 0) << "without a selection";

    int arms = 0, tinted1 = 0, tinted1L = 0, both = 0, outside = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        bool arm = plain[i] != withoutArms[i], t1 = arm1Tinted[i] != plain[i], t1L = arm1LTinted[i] != plain[i];
        arms += arm;
        tinted1 += t1;
        tinted1L += t1L;
        both += t1 && t1L;
        outside += (t1 || t1L) != arm;
    }
    EXPECT_GT(tinted1, 100) << "arm1's tint";
    EXPECT_GT(tinted1L, 100) << "arm1L's tint";
    EXPECT_EQ(both, 0) << "pixels tinted for both arms";
    EXPECT_EQ(outside, 0) << "pixels where the tints and the arms differ, of " << arms << " arm pixels";
}
