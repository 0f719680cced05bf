// Animation channels: keys and their times, the blend over time with a stepped clock, channel
// reuse, the key limit, short segments, "anim", and the notice for an unknown frame name.
#include "animation/animation.h"
#include "core/clock.h"
#include "core/editorstate.h"
#include "core/frametable.h"

#include "boxwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

double testNow = 0.0;
double testClock() { return testNow; }

// Each read advances by one second, to see how often and in which order the clock is read.
double countingNow = 0.0;
double countingClock() {
    countingNow += 1.0;
    return countingNow;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testNow = 100.0;
        setClockSource(testClock);
        resetAnimation();
        resetFrameTable();
        setFixedFrameNames();
        zeroFrame(partAngles);
        currentFrame = 1;
        editorState = EditorState{};
        // Every frame k holds k + i / 8 at angle i, so each contribution can be told apart.
        for (int slot = 1; slot <= kFrameCount; slot++)
            for (int i = 0; i < kFrameAngles; i++)
                frameTable.frame[slot].angle[i] = static_cast<float>(slot) + static_cast<float>(i) / 8.0f;
    }

    void TearDown() override { setClockSource(nullptr); }

    // Blends at the given time and checks the drawn pose is fraction times frame slot.
    void expectBlendAt(double now, int slot, float fraction, const char* what) {
        testNow = now;
        blendPose();
        for (int i = 0; i < kFrameAngles; i++) {
            float expected = fraction * frameTable.frame[slot].angle[i];
            EXPECT_NEAR(partAngles.angle[i], expected, 1e-5f * (1.0f + std::fabs(expected)))
                << what << ", angle " << i << " (fraction " << fraction << " of frame " << slot << ")";
        }
    }
};

}  // namespace

TEST_F(AnimationTest, NewanimStartsFromTheRestPoseInTheNextChannel) {
    newanimIndex(21, 0.4);

    EXPECT_EQ(activeChannel, 1);
    const AnimChannel& channel = animChannels[1];
    EXPECT_EQ(channel.keyCount, 1);
    EXPECT_EQ(channel.keyFrame[0], 0);
    EXPECT_EQ(channel.keyFrame[1], 21);
    EXPECT_EQ(channel.keyTime[0], 100.0);
    EXPECT_EQ(channel.keyTime[1], 100.4);

    addanimIndex(22, 0.25);
    EXPECT_EQ(channel.keyCount, 2);
    EXPECT_EQ(channel.keyFrame[2], 22);
    EXPECT_EQ(channel.keyTime[2], 100.4 + 0.25);
}

TEST_F(AnimationTest, NewanimReadsTheClockOnceForEachKeyTime) {
    countingNow = 0.0;
    setClockSource(countingClock);
    newanimIndex(5, 0.5);
    EXPECT_EQ(animChannels[1].keyTime[0], 1.0) << "the start is the first read";
    EXPECT_EQ(animChannels[1].keyTime[1], 2.5) << "the first key is a second read plus 0.5";
}

TEST_F(AnimationTest, BlendFadesInHoldsAndFadesOut) {
    newanimIndex(21, 0.4);
    const struct {
        double offset;
        float fraction;
    } cases[] = {
        {0.0, 0.0f},   {0.1, 0.25f}, {0.2, 0.5f},   {0.4, 1.0f}, {0.4875, 0.75f},
        {0.575, 0.5f}, {0.75, 0.0f}, {0.751, 0.0f}, {5.0, 0.0f},
    };
    for (const auto& c : cases) {
        std::string what = "at t + " + std::to_string(c.offset);
        expectBlendAt(100.0 + c.offset, 21, c.fraction, what.c_str());
    }
    EXPECT_EQ(animChannels[1].keyCount, 1) << "a finished channel keeps its keys";
}

TEST_F(AnimationTest, FullKeyIsExact) {
    newanimIndex(21, 0.4);
    testNow = 100.4;
    blendPose();
    for (int i = 0; i < kFrameAngles; i++)
        EXPECT_EQ(partAngles.angle[i], frameTable.frame[21].angle[i]) << "angle " << i;
}

TEST_F(AnimationTest, KeysFollowOneAnother) {
    newanimIndex(21, 0.4);
    addanimIndex(22, 0.4);
    expectBlendAt(100.4, 21, 1.0f, "first key");
    expectBlendAt(100.8, 22, 1.0f, "second key");
    expectBlendAt(100.8 + 0.175, 22, 0.5f, "second key fading out");

    // Half way between the keys: half of each.
    testNow = 100.6;
    blendPose();
    for (int i = 0; i < kFrameAngles; i++) {
        float expected = 0.5f * frameTable.frame[21].angle[i] + 0.5f * frameTable.frame[22].angle[i];
        EXPECT_NEAR(partAngles.angle[i], expected, 1e-4f) << "angle " << i;
    }
}

TEST_F(AnimationTest, SevenChannelsAddUpAndAnEighthReplacesTheFirst) {
    // Frame k holds 2^(k-1) everywhere, so the sum tells exactly which channels contribute.
    for (int slot = 1; slot <= 8; slot++)
        for (float& angle : frameTable.frame[slot].angle) angle = static_cast<float>(1 << (slot - 1));
    // Started 10 ms apart: at 101 s channel k is 1 - 0.01 (k - 1) of the way to its key.
    float staggered = 0.0f;
    for (int slot = 1; slot <= 7; slot++) {
        testNow = 100.0 + 0.01 * (slot - 1);
        newanimIndex(slot, 1.0);
        staggered += static_cast<float>(1 << (slot - 1)) * (1.0f - 0.01f * static_cast<float>(slot - 1));
    }
    EXPECT_EQ(activeChannel, 7);
    testNow = 101.0;
    blendPose();
    EXPECT_NEAR(partAngles.angle[0], staggered, 1e-3f) << "all seven channels contribute";

    testNow = 100.0;
    for (int slot = 1; slot <= 7; slot++) newanimIndex(slot, 1.0);
    testNow = 101.0;
    blendPose();
    EXPECT_EQ(partAngles.angle[0], 127.0f) << "frames 1 to 7 at full weight";

    testNow = 100.0;
    newanimIndex(8, 1.0);
    EXPECT_EQ(activeChannel, 1);
    EXPECT_EQ(animChannels[1].keyFrame[1], 8);
    testNow = 101.0;
    blendPose();
    EXPECT_EQ(partAngles.angle[35], 254.0f) << "frames 2 to 8: channel 1 now plays frame 8";
}

TEST_F(AnimationTest, TwentyFirstKeyIsIgnored) {
    newanimIndex(1, 0.1);
    for (int slot = 2; slot <= 20; slot++) addanimIndex(slot, 0.1);
    ASSERT_EQ(animChannels[1].keyCount, 20);
    double lastTime = animChannels[1].keyTime[20];

    addanimIndex(21, 0.1);

    EXPECT_EQ(animChannels[1].keyCount, 20);
    EXPECT_EQ(animChannels[1].keyFrame[20], 20);
    EXPECT_EQ(animChannels[1].keyTime[20], lastTime);
    expectBlendAt(lastTime, 20, 1.0f, "the twentieth key is the last");
    expectBlendAt(lastTime + 0.175, 20, 0.5f, "fading out after the twentieth key");
}

TEST_F(AnimationTest, AddanimBeforeAnySequenceDoesNothing) {
    addanimIndex(5, 0.2);
    EXPECT_EQ(activeChannel, 0);
    for (int i = 1; i <= kChannelCount; i++) EXPECT_EQ(animChannels[i].keyCount, 0) << "channel " << i;
}

TEST_F(AnimationTest, SlotsOutsideTheTableAreIgnored) {
    newanimIndex(71, 0.2);
    newanimIndex(-1, 0.2);
    EXPECT_EQ(activeChannel, 0);
    newanimIndex(3, 0.2);
    addanimIndex(99, 0.2);
    EXPECT_EQ(animChannels[1].keyCount, 1);
}

TEST_F(AnimationTest, ZeroAndTinyDurationsBlendOverAHundredthOfASecond) {
    newanimIndex(21, 0.0);
    testNow = 100.0;
    blendPose();
    for (int i = 0; i < kFrameAngles; i++)
        ASSERT_TRUE(std::isfinite(partAngles.angle[i])) << "angle " << i << " of a zero-length key";
    expectBlendAt(100.0, 21, 0.0f, "a zero-length first key at its own time");
    expectBlendAt(100.175, 21, 0.5f, "fading out after a zero-length key");

    resetAnimation();
    testNow = 100.0;
    newanimIndex(21, 0.004);
    expectBlendAt(100.002, 21, 0.2f, "2 ms into a 4 ms key weighs 0.002 / 0.01");
}

TEST_F(AnimationTest, FirstKeyFarAheadEmptiesTheChannel) {
    testNow = 1000.0;
    newanimIndex(21, 0.4);
    testNow = 900.0;  // the clock went back by more than 99 seconds
    blendPose();
    EXPECT_EQ(animChannels[1].keyCount, 0);
    expectBlendAt(1000.4, 21, 0.0f, "an emptied channel adds nothing");
}

TEST_F(AnimationTest, AnimPlaysTheCurrentFrameThenTheNext) {
    editorState.animMode = 0;
    currentFrame = 5;
    onAnim();
    EXPECT_EQ(editorState.animMode, 1);
    EXPECT_EQ(animChannels[1].keyCount, 2);
    EXPECT_EQ(animChannels[1].keyFrame[1], 5);
    EXPECT_EQ(animChannels[1].keyFrame[2], 6);
    EXPECT_EQ(animChannels[1].keyTime[1], 100.0 + 0.22);
    EXPECT_EQ(animChannels[1].keyTime[2], 100.0 + 0.22 + 0.22);
}

TEST_F(AnimationTest, AnimOnFrame70PlaysFrame70Only) {
    currentFrame = 70;
    onAnim();
    EXPECT_EQ(animChannels[1].keyCount, 1);
    EXPECT_EQ(animChannels[1].keyFrame[1], 70);
    expectBlendAt(100.22, 70, 1.0f, "frame 70 reached");
    expectBlendAt(100.22 + 0.175, 70, 0.5f, "then fading out");
}

TEST_F(AnimationTest, FrameNamesAreLookedUp) {
    frameTable.name[61] = "spin";
    newanim("walk1", 0.4);
    addanim("spin", 0.2);
    EXPECT_EQ(animChannels[1].keyFrame[1], 21);
    EXPECT_EQ(animChannels[1].keyFrame[2], 61);
    EXPECT_EQ(animChannels[1].keyTime[2], 100.4 + 0.2);
}

TEST_F(AnimationTest, UnknownFrameNameShowsANoticeAndChangesNothing) {
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    const struct {
        bool add;
        const char* name;
        const char* caption;
    } cases[] = {{false, "Walk1", "newanim"}, {true, "walk 1", "addanim"}};
    newanim("walk1", 0.4);
    for (const auto& c : cases) {
        AnimChannel before = animChannels[1];
        showProgramWindow();
        clearBoxes();
        answerBoxesWith({VK_RETURN});

        auto start = std::chrono::steady_clock::now();
        if (c.add)
            addanim(c.name, 0.3);
        else
            newanim(c.name, 0.3);
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::vector<SeenBox> seen = takeBoxes();
        SCOPED_TRACE(std::string(c.caption) + " of \"" + c.name + "\"");
        ASSERT_EQ(seen.size(), 1u) << "no box was up while the call ran";
        EXPECT_EQ(seen[0].caption, c.caption);
        EXPECT_FALSE(seen[0].programEnabled) << "the notice is task-modal";
        EXPECT_GE(elapsed, 0.2) << "the notice pauses 200 ms after closing";
        EXPECT_EQ(boxAnswersLeft(), 0u) << "the box took the Enter";
        EXPECT_EQ(activeChannel, 1);
        EXPECT_EQ(animChannels[1].keyCount, before.keyCount);
        EXPECT_EQ(animChannels[1].keyFrame[1], 21);
        EXPECT_EQ(animChannels[1].keyTime[1], before.keyTime[1]);
    }
}
