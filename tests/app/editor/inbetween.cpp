// In-between: the groups of frame names, the halfway values, the refusals at the ends of the table
// and of a group with their notice, and Ctrl+I's handler on the real window.
#include "editortest.h"

#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/inbetween.h"
#include "toolkit.h"

#include "boxwatch.h"

using namespace edt;

TEST(FrameGroup, IsTheNameWithoutItsTrailingDigits) {
    const struct {
        const char* name;
        const char* group;
    } cases[] = {
        {"walk10", "walk"}, {"defend1", "defend"}, {"stand", "stand"}, {"", ""},
        {"12", ""},         {"run2b3", "run2b"},   {"a1b", "a1b"},     {"walk 7", "walk "},
    };
    for (const auto& c : cases) EXPECT_EQ(frameGroup(c.name), c.group) << "name \"" << c.name << "\"";
}

namespace {

class InbetweenTest : public EditorTest {};

}  // namespace

TEST_F(InbetweenTest, RefusedAtTheEndsOfTheTableAndOfAGroup) {
    frameTable.name[45] = "";      // a gap in the run group
    frameTable.name[68] = "hop1";  // named frames after the fixed ones
    frameTable.name[69] = "hop2";
    frameTable.name[70] = "hop3";
    const struct {
        int slot;
        const char* refusal;  // "" when the in-between is made
    } cases[] = {
        {1, "attack1 is the first frame of the table"},
        {70, "hop3 is the last frame of the table"},
        {2, ""},
        {19, ""},
        {20, "attack20 is the last frame of its group"},
        {21, "walk1 is the first frame of its group"},
        {22, ""},
        {44, "run4 is the last frame of its group"},
        {45, "frame 45 is the first frame of its group"},
        {46, "run6 is the first frame of its group"},
        {60, "stand10 is the last frame of its group"},
        {61, "frame 61 is the first frame of its group"},
        {62, ""},
        {67, "frame 67 is the last frame of its group"},
        {68, "hop1 is the first frame of its group"},
        {69, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(inbetweenRefusal(c.slot), c.refusal) << "slot " << c.slot;
    frameTable.name[70] = "";
    EXPECT_EQ(inbetweenRefusal(70), "frame 70 is the last frame of the table");
}

TEST_F(InbetweenTest, FrameBecomesTheAverageOfItsNeighbours) {
    const struct {
        float before, after, expected;
    } cases[] = {
        {0, 10, 5},     {-45, 45, 0},       {7.5f, 2.5f, 5},     {-5, -10, -7.5f},
        {180, -180, 0}, {175, 180, 177.5f}, {0.1f, 0.2f, 0.15f}, {-180, -175, -177.5f},
    };
    static_assert(std::size(cases) <= kFrameAngles);
    for (int j = 0; j < kFrameAngles; ++j) {
        frameTable.frame[33].angle[j] = 99;
        frameTable.frame[31].angle[j] = 3;
    }
    for (size_t k = 0; k < std::size(cases); ++k) {
        frameTable.frame[32].angle[k] = cases[k].before;
        frameTable.frame[34].angle[k] = cases[k].after;
    }
    blendInbetween(33);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_FLOAT_EQ(frameTable.frame[33].angle[k], cases[k].expected)
            << "angle " << k << " between " << cases[k].before << " and " << cases[k].after;
    for (int j = int(std::size(cases)); j < kFrameAngles; ++j)
        EXPECT_EQ(frameTable.frame[33].angle[j], 0) << "angle " << j << " between two zeros";
    for (int j = 0; j < kFrameAngles; ++j) EXPECT_EQ(frameTable.frame[31].angle[j], 3) << "frame 31 is left alone";
}

namespace {

class InbetweenKeyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetHistory();
    }
};

}  // namespace

TEST_F(InbetweenKeyTest, MakesTheCurrentFrameAnInbetweenAndShowsIt) {
    frameTable.frame[22].angle[0] = 10;
    frameTable.frame[24].angle[0] = -30;
    frameTable.frame[23].angle[5] = 45;
    currentFrame = 23;
    editorState.animMode = 1;
    clearBoxes();
    answerBoxesWith({VK_RETURN});
    onInbetween();
    EXPECT_TRUE(takeBoxes().empty()) << "a box was shown for an in-between that was made";
    answerBoxes(false);
    scan(1);
    EXPECT_EQ(frameTable.frame[23].angle[0], -10);
    EXPECT_EQ(frameTable.frame[23].angle[5], 0);
    EXPECT_EQ(selectedItemText("win.o1body1"), "-10");
    EXPECT_EQ(editorState.animMode, 0) << "the view shows the new frame";
    EXPECT_TRUE(undoFrameChange());
    EXPECT_EQ(frameTable.frame[23].angle[5], 45) << "after undo";
}

TEST_F(InbetweenKeyTest, RefusalIsANoticeAndChangesNothing) {
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    for (int slot : {1, 20, 21, 70}) {
        SCOPED_TRACE("frame " + std::to_string(slot));
        for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[slot].angle[j] = 5;
        currentFrame = slot;
        clearBoxes();
        answerBoxesWith({VK_RETURN});
        onInbetween();
        std::vector<SeenBox> seen = takeBoxes();
        answerBoxes(false);
        ASSERT_EQ(seen.size(), 1u) << boxesText();
        EXPECT_EQ(seen[0].caption, "in-between");
        EXPECT_EQ(boxAnswersLeft(), 0u) << "the notice took the Enter";
        scan(1);
        for (int j = 0; j < kFrameAngles; ++j) EXPECT_EQ(frameTable.frame[slot].angle[j], 5) << "angle " << j;
        EXPECT_FALSE(undoFrameChange()) << "a refused in-between is no step";
    }
}
