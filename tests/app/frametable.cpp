// Frame table: part order, fixed names, name lookup, the single-precision frame arithmetic that
// copy, paste and blending share, and the editor's initial state.
#include "core/editorstate.h"
#include "core/frametable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FrameTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrameTable();
        zeroFrame(poseClipboard);
        zeroFrame(partAngles);
        currentFrame = 1;
    }
};

PoseFrame frameOf(float first, float step) {
    PoseFrame frame;
    for (int i = 0; i < kFrameAngles; i++) frame.angle[i] = first + step * static_cast<float>(i);
    return frame;
}

}  // namespace

TEST_F(FrameTableTest, PartsComeInFrameOrder) {
    const char* expected[] = {"body1", "body2", "head", "arm1", "arm2",  "weapon",
                              "arm1L", "arm2L", "leg1", "leg2", "leg1L", "leg2L"};
    for (int part = 0; part < kPartCount; part++) EXPECT_STREQ(partNames[part], expected[part]) << "part " << part;
    EXPECT_EQ(kFrameAngles, 36);
}

TEST_F(FrameTableTest, FixedNamesOfSlots1To60) {
    const struct {
        int slot;
        const char* name;
    } cases[] = {
        {0, ""},        {1, "attack1"},  {7, "attack7"},   {20, "attack20"}, {21, "walk1"},
        {30, "walk10"}, {31, "defend1"}, {40, "defend10"}, {41, "run1"},     {50, "run10"},
        {51, "stand1"}, {52, "stand2"},  {60, "stand10"},  {61, ""},         {70, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fixedFrameName(c.slot), c.name) << "slot " << c.slot;
}

TEST_F(FrameTableTest, SettingFixedNamesKeepsSlots61To70) {
    frameTable.name[5] = "mine";
    frameTable.name[61] = "spin";
    frameTable.name[70] = "last";

    setFixedFrameNames();

    EXPECT_EQ(frameTable.name[5], "attack5");
    EXPECT_EQ(frameTable.name[61], "spin");
    EXPECT_EQ(frameTable.name[70], "last");
    EXPECT_EQ(frameTable.name[0], "") << "slot 0 has no name";
}

TEST_F(FrameTableTest, FindFrameMatchesWholeNamesExactly) {
    setFixedFrameNames();
    frameTable.name[61] = "spin";
    frameTable.name[62] = "walk1";
    const struct {
        const char* name;
        int slot;
    } cases[] = {
        {"walk1", 21},  {"Walk1", 0},    {"walk1 ", 0}, {" walk1", 0},  {"walk", 0},
        {"attack1", 1}, {"stand10", 60}, {"spin", 61},  {"nothing", 0}, {"", 63},
    };
    for (const auto& c : cases) EXPECT_EQ(findFrame(c.name), c.slot) << "name \"" << c.name << "\"";
}

TEST_F(FrameTableTest, AddScaledFrameWorksInSinglePrecision) {
    PoseFrame destination = frameOf(16777216.0f, 0.0f);  // 2^24: adding 1 needs 25 bits
    PoseFrame source = frameOf(1.0f, 0.0f);
    addScaledFrame(destination, source, 1.0f);
    EXPECT_EQ(destination.angle[0], 16777216.0f) << "a double sum would give 16777217";

    PoseFrame sum = frameOf(1.0f, 1.0f);
    PoseFrame step = frameOf(-2.0f, 0.5f);
    addScaledFrame(sum, step, 0.25f);
    for (int i = 0; i < kFrameAngles; i++) {
        float expected = (1.0f + i) + (-2.0f + 0.5f * i) * 0.25f;
        EXPECT_EQ(sum.angle[i], expected) << "angle " << i;
    }
}

TEST_F(FrameTableTest, PasteMakesTheFrameEqualToTheBuffer) {
    frameTable.frame[3] = frameOf(10.0f, 5.0f);
    frameTable.frame[4] = frameOf(-7.25f, 0.1f);
    currentFrame = 3;
    zeroFrame(poseClipboard);
    addScaledFrame(poseClipboard, frameTable.frame[currentFrame], 1.0f);

    currentFrame = 4;
    zeroFrame(frameTable.frame[currentFrame]);
    addScaledFrame(frameTable.frame[currentFrame], poseClipboard, 1.0f);

    for (int i = 0; i < kFrameAngles; i++)
        EXPECT_EQ(frameTable.frame[4].angle[i], frameTable.frame[3].angle[i]) << "angle " << i;
}

TEST_F(FrameTableTest, ApplyPoseCopiesIntoTheDrawnPose) {
    PoseFrame pose = frameOf(-180.0f, 10.0f);
    applyPose(pose);
    for (int i = 0; i < kFrameAngles; i++) EXPECT_EQ(partAngles.angle[i], pose.angle[i]) << "angle " << i;
}

TEST_F(FrameTableTest, ResetEmptiesEverySlot) {
    setFixedFrameNames();
    frameTable.frame[70] = frameOf(1.0f, 1.0f);
    resetFrameTable();
    for (int slot = 0; slot <= kFrameCount; slot++) {
        EXPECT_EQ(frameTable.name[slot], "") << "slot " << slot;
        for (int i = 0; i < kFrameAngles; i++)
            ASSERT_EQ(frameTable.frame[slot].angle[i], 0.0f) << "slot " << slot << " angle " << i;
    }
}

TEST(EditorStateTest, StartsWithItsInitialValues) {
    EditorState state;
    EXPECT_EQ(state.animMode, 1);
    EXPECT_EQ(state.posX, 200.0f);
    EXPECT_EQ(state.posY, 0.0f);
    EXPECT_EQ(state.height, 0.0f);
    EXPECT_EQ(state.heading, 0.0f);
    EXPECT_EQ(state.tilt, 0.0f);
    EXPECT_EQ(state.speedFactor, 1.0);
    EXPECT_EQ(state.exitRequested, 0);
    EXPECT_EQ(state.rebuildRequested, 0);
    EXPECT_EQ(state.lightingChoice, 2);
    EXPECT_EQ(state.selectedObjectPath, "");
    EXPECT_EQ(state.startDirectory, "");
}
