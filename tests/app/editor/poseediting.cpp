// Pose editing on the real main window: what the selectors show for an angle, which selector
// shows which angle, a selector changed from the keyboard, the frame list, copy and paste by their
// buttons, and the lighting list.
#include "editortest.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/poseediting.h"
#include "toolkit.h"

#include <cmath>
#include <filesystem>
#include <limits>

using namespace edt;

namespace {

class PoseEditingTest : public MainWindowTest {};

// The selector of angle j: "win.o1body1" for 0, "win.o2body1" for 1, ... "win.o3leg2L" for 35.
std::string selectorOf(int j) { return "win.o" + std::to_string(j % 3 + 1) + partNames[j / 3]; }

std::string angleText(float angle) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(angle));
    return text;
}

void selectFrame(int slot) {
    setcomboindex("win.frame", slot);
    onFrameSelect();
}

}  // namespace

TEST_F(PoseEditingTest, SelectorShowsTheNextMultipleOfFiveTowards180) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float angle;
        const char* shown;  // "" for no selection
    } cases[] = {
        {0, "0"},       {5, "5"},         {-45, "-45"},
        {180, "180"},   {-180, "-180"},   {7, "10"},
        {-7, "-5"},     {44.95f, "45"},   {45.85f, "45"},
        {45.95f, "50"}, {-44.05f, "-40"}, {-44.15f, "-45"},
        {-51, "-50"},   {181, "180"},     {182, "180"},
        {183, "180"},   {184, "180"},     {184.95f, ""},
        {185, ""},      {-181, "-180"},   {-184, "-180"},
        {-184.95f, ""}, {-185, ""},       {1000, ""},
        {-1000, ""},    {1e30f, ""},      {-1e30f, ""},
        {inf, ""},      {-inf, ""},       {std::numeric_limits<float>::quiet_NaN(), ""},
    };
    static_assert(std::size(cases) <= kFrameAngles);
    // Every selector shows something first, so that "no selection" is seen to clear it.
    selectFrame(2);
    for (int j = 0; j < kFrameAngles; ++j)
        ASSERT_EQ(selectedItemText(selectorOf(j)), "0") << selectorOf(j) << " showing frame 2";
    for (size_t k = 0; k < std::size(cases); ++k) frameTable.frame[3].angle[k] = cases[k].angle;
    showFrameInSelectors(3);
    for (size_t k = 0; k < std::size(cases); ++k) {
        std::string selector = selectorOf(int(k));
        SCOPED_TRACE("angle " + angleText(cases[k].angle) + " in " + selector);
        EXPECT_EQ(selectedItemText(selector), cases[k].shown);
        EXPECT_EQ(shownText(selector), cases[k].shown) << "the text in the selector's field";
    }
}

TEST_F(PoseEditingTest, EachAngleHasItsOwnSelector) {
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[9].angle[j] = float(5 * (j - 17));
    selectFrame(9);
    EXPECT_EQ(currentFrame, 9);
    for (int j = 0; j < kFrameAngles; ++j)
        EXPECT_EQ(selectedItemText(selectorOf(j)), std::to_string(5 * (j - 17)))
            << "angle " << j << " in " << selectorOf(j);
    EXPECT_EQ(itemCount("win.o1body1"), 73);
    EXPECT_EQ(itemCount("win.o3leg2L"), 73);
}

TEST_F(PoseEditingTest, ChoosingInASelectorChangesExactlyThatAngle) {
    PoseFrame& frame = frameTable.frame[1];
    for (int j = 0; j < kFrameAngles; ++j) frame.angle[j] = float(j) + 0.5f;  // values the selectors cannot show
    frame.angle[0] = 7;
    frame.angle[10] = 0;
    selectFrame(1);
    PoseFrame before = frame;
    ASSERT_EQ(selectedItemText("win.o2arm1"), "0");
    editorState.animMode = 1;

    // Nine steps down the list from 0: -45.
    focuscontrol("win.o2arm1");
    for (int step = 0; step < 9; ++step) tapKey(VK_DOWN);
    scan();

    EXPECT_EQ(selectedItemText("win.o2arm1"), "-45");
    EXPECT_EQ(frame.angle[10], -45.0f) << "angle 10 of the current frame";
    for (int j = 0; j < kFrameAngles; ++j) {
        if (j == 10) continue;
        EXPECT_EQ(frame.angle[j], before.angle[j]) << "angle " << j << " changed with win.o2arm1";
    }
    EXPECT_EQ(editorState.animMode, 0) << "the view is frozen on the frame being edited";
    EXPECT_EQ(changedSelector, "") << "the name is cleared once the angle is stored";
    EXPECT_EQ(selectorCursor, 11) << "the cursor stops on the selector of angle 10";
    for (int slot = 2; slot <= kFrameCount; ++slot)
        for (int j = 0; j < kFrameAngles; ++j)
            ASSERT_EQ(frameTable.frame[slot].angle[j], 0.0f) << "frame " << slot << " angle " << j;
}

TEST_F(PoseEditingTest, TypedValueIsKeptOnlyWhenItIsAnItem) {
    enum Ending { enter, leave };
    const struct {
        const char* typed;
        Ending ending;
        float stored;       // angle 0 of the current frame afterwards
        const char* shown;  // in the selector's field and as its selection
    } cases[] = {
        {"100", enter, 100, "100"}, {"-45", leave, -45, "-45"}, {"180", enter, 180, "180"},
        {"10", enter, 10, "10"},  // the item already shown for 7 is chosen like any other
        {"102", enter, 7, "10"},    {"abc", leave, 7, "10"},    {"", enter, 7, "10"},
        {"185", leave, 7, "10"},    {"+5", enter, 7, "10"},     {"05", leave, 7, "10"},
    };
    PoseFrame& frame = frameTable.frame[4];
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + (c.ending == enter ? "\" and Enter" : "\" and left"));
        frame.angle[0] = 7;
        frame.angle[1] = 2.5f;
        selectFrame(4);
        editorState.animMode = 1;
        focuscontrol("win.o1body1");
        tapKey(VK_END);
        for (int i = 0; i < 4; ++i) tapKey(VK_BACK);
        typeText(c.typed);
        scan();
        ASSERT_EQ(shownText("win.o1body1"), c.typed) << "the typed text is shown while typing";
        EXPECT_EQ(frame.angle[0], 7.0f) << "nothing is stored while typing";
        if (c.ending == enter)
            tapKey(VK_RETURN);
        else
            focuscontrol("win.o2body1");
        scan();
        EXPECT_EQ(frame.angle[0], c.stored);
        EXPECT_EQ(shownText("win.o1body1"), c.shown);
        EXPECT_EQ(selectedItemText("win.o1body1"), c.shown);
        EXPECT_EQ(frame.angle[1], 2.5f) << "the other angles are not read back";
        EXPECT_EQ(editorState.animMode, c.stored == 7 ? 1 : 0) << "only a stored value freezes the view";
        EXPECT_EQ(changedSelector, "");
        focuscontrol("win.frame");
        scan();
    }

    // Entering and leaving a selector without typing stores nothing: 7 stays, shown as 10.
    selectFrame(4);
    focuscontrol("win.o1body1");
    scan();
    tapKey(VK_RETURN);
    focuscontrol("win.o2body1");
    scan();
    EXPECT_EQ(frame.angle[0], 7.0f);
}

TEST_F(PoseEditingTest, FrameListMakesTheChosenFrameCurrentAndPlaysIt) {
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[23].angle[j] = float(5 * (j % 9));
    ASSERT_EQ(selectedItemText("win.frame"), "attack1");
    focuscontrol("win.frame");
    for (int step = 0; step < 22; ++step) tapKey(VK_DOWN);
    scan();

    EXPECT_EQ(selectedItemText("win.frame"), "walk3");
    EXPECT_EQ(currentFrame, 23);
    for (int j = 0; j < kFrameAngles; ++j)
        EXPECT_EQ(selectedItemText(selectorOf(j)), std::to_string(5 * (j % 9))) << selectorOf(j);
    const AnimChannel& played = animChannels[activeChannel];
    EXPECT_EQ(played.keyCount, 1);
    EXPECT_EQ(played.keyFrame[1], 23);
    EXPECT_NEAR(played.keyTime[1] - played.keyTime[0], 0.3, 1e-12);
}

TEST_F(PoseEditingTest, CopyAndPasteByTheirButtons) {
    for (int j = 0; j < kFrameAngles; ++j) {
        frameTable.frame[3].angle[j] = 3.25f + 0.5f * float(j);
        frameTable.frame[8].angle[j] = -5.0f * float(j % 4);
    }
    PoseFrame copied = frameTable.frame[3];
    selectFrame(3);
    clickControl("win.copy");
    for (int j = 0; j < kFrameAngles; ++j)
        ASSERT_EQ(poseClipboard.angle[j], copied.angle[j]) << "copy buffer angle " << j;

    selectFrame(8);
    editorState.animMode = 0;
    clickControl("win.paste");
    for (int j = 0; j < kFrameAngles; ++j) {
        EXPECT_EQ(frameTable.frame[8].angle[j], copied.angle[j]) << "frame 8 angle " << j << " after paste";
        EXPECT_EQ(selectedItemText(selectorOf(j)), std::to_string(-5 * (j % 4)))
            << selectorOf(j) << ": the selectors keep the old frame 8 until it is chosen again";
    }
    EXPECT_EQ(frameTable.frame[3].angle[5], copied.angle[5]) << "frame 3 is left alone";
    EXPECT_EQ(editorState.animMode, 0) << "paste leaves the view in draw mode";

    selectFrame(8);
    EXPECT_EQ(selectedItemText("win.o1body1"), "5") << "3.25 shown after choosing frame 8 again";
}

TEST_F(PoseEditingTest, LightingListAsksForARebuild) {
    ASSERT_EQ(selectedItemText("win.light"), "no lighting");
    focuscontrol("win.light");
    tapKey(VK_UP);
    scan();
    EXPECT_EQ(editorState.lightingChoice, 1);
    EXPECT_EQ(editorState.exitRequested, 1);
    EXPECT_EQ(editorState.rebuildRequested, 1);
}

TEST_F(PoseEditingTest, SelectFileChoosesTheModelAndAlwaysRebuilds) {
    // The dialog gives the path with the system's separator.
    std::string objects = (std::filesystem::path(folder) / "objects").string();
    auto inObjects = [&](const std::string& name) { return (std::filesystem::path(objects) / name).string(); };
    std::filesystem::create_directory(objects);
    // The dialog's buffer takes 260 characters: a name long enough to make a 258-character path.
    std::string longName = std::string(258 - objects.size() - 1 - 4, 'k') + ".3ds";
    for (const std::string& name : {std::string("knight.3ds"), longName}) {
        FILE* f = std::fopen((objects + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fclose(f);
    }
    const struct {
        std::string typed;     // "" cancels with Escape
        std::string selected;  // selectedObjectPath afterwards
    } cases[] = {
        {"knight.3ds", inObjects("knight.3ds")},
        {"", inObjects("knight.3ds")},
        {longName, inObjects(longName).substr(0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("answer \"" + c.typed.substr(0, 20) + "\"");
        editorState.exitRequested = editorState.rebuildRequested = 0;
        answerNextDialog(c.typed);
        onSelectObject();
        char directory[4 * MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof directory, directory);
        EXPECT_EQ(std::string(directory), folder) << "the current directory is restored";
        EXPECT_EQ(editorState.selectedObjectPath, c.selected);
        EXPECT_EQ(editorState.exitRequested, 1);
        EXPECT_EQ(editorState.rebuildRequested, 1);
    }
}
