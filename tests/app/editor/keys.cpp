// The keyboard step with a stepped clock and keys injected as a person presses them: movement and
// turning per pass, the walk cycles, one sequence per press, the repeating keys, the jump and its
// arc, the turn step and idle layer only while animating, and the help notice on F1.
#include "editortest.h"

#include "animation/animation.h"
#include "core/clock.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "window/keys.h"
#include "toolkit.h"

#include "boxwatch.h"
#include "wine.h"

#include <cmath>

using namespace edt;

namespace {

// Passes 1/64 s apart: every pass time is exact, so "later than start + 0.8" is decided without
// rounding.
const double kPass = 1.0 / 64;

// What one pass of the keyboard step started.
struct PassRecord {
    int pass;
    std::vector<Sequence> started;
};

class KeysTest : public EditorTest {
protected:
    // Runs handleKeys for passes first .. last - 1 and records the passes that started sequences.
    std::vector<PassRecord> runPasses(int first, int last) {
        std::vector<PassRecord> records;
        for (int pass = first; pass < last; ++pass) {
            testNow = 100.0 + pass * kPass;
            handleKeys();
            std::vector<Sequence> started = sequencesStartedNow();
            if (!started.empty()) records.push_back({pass, started});
        }
        return records;
    }

    static std::string describe(const std::vector<PassRecord>& records) {
        std::string text;
        for (const PassRecord& r : records)
            text += "pass " + std::to_string(r.pass) + ": " + edt::describe(r.started) + "\n";
        return text.empty() ? "(nothing started)\n" : text;
    }

    // Keeps the idle layer quiet for five seconds from the first pass.
    void idleJustRan() { keyState.idleStart = 100.0; }
};

void expectDurations(const Sequence& s, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(s.durations.size(), expected.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(s.durations[k], expected[k], 1e-9) << what << ", key " << k + 1;
}

}  // namespace

TEST_F(KeysTest, MovementAndTurningAt60PassesASecond) {
    const struct {
        BYTE key;
        float heading;
        float dx, dy, dHeading, dTilt;  // per second at speed factor 0.5
    } cases[] = {
        {VK_LEFT, 0, 0, 0, 60, 0}, {VK_RIGHT, 0, 0, 0, -60, 0}, {VK_PRIOR, 0, 0, 0, 0, 45}, {VK_NEXT, 0, 0, 0, 0, -45},
        {'B', 0, -60, 0, 0, 0},    {'N', 0, 60, 0, 0, 0},       {'B', 90, 0, -60, 0, 0},    {'N', 180, -60, 0, 0, 0},
    };
    for (const auto& c : cases) {
        editorState = EditorState{};
        editorState.animMode = 0;
        editorState.speedFactor = 0.5;
        editorState.heading = c.heading;
        pressKey(c.key);
        for (int pass = 0; pass < 60; ++pass) {
            testNow += 1.0 / 60;
            handleKeys();
        }
        releaseKey(c.key);
        SCOPED_TRACE("key " + std::to_string(c.key) + " held for 60 passes at heading " + std::to_string(c.heading));
        EXPECT_NEAR(editorState.posX - 200, c.dx, 1e-3);
        EXPECT_NEAR(editorState.posY, c.dy, 1e-3);
        EXPECT_NEAR(editorState.heading - c.heading, c.dHeading, 1e-3);
        EXPECT_NEAR(editorState.tilt, c.dTilt, 1e-3);
    }
}

TEST_F(KeysTest, WalkingTakesTheHeadingFromBeforeThePassTurning) {
    editorState.speedFactor = 1;
    pressKey(VK_LEFT);
    pressKey('B');
    handleKeys();
    EXPECT_FLOAT_EQ(editorState.heading, 2);
    EXPECT_FLOAT_EQ(editorState.posX, 198) << "moved along heading 0";
    EXPECT_FLOAT_EQ(editorState.posY, 0) << "moved along heading 0";
    handleKeys();
    EXPECT_FLOAT_EQ(editorState.posX, float(198 - 2 * std::cos(2 * 0.017453292f)));
    EXPECT_FLOAT_EQ(editorState.posY, float(-2 * std::sin(2 * 0.017453292f)));
}

TEST_F(KeysTest, WalkCycleOverTwoSeconds) {
    const struct {
        BYTE key;
        const char* cycleStart;
        const char* halfCycle;
    } cases[] = {{'B', "walk1 walk2", "walk3 walk4"}, {'N', "walk4 walk3", "walk2 walk1"}};
    for (const auto& c : cases) {
        SetUp();
        idleJustRan();
        editorState.animMode = 0;
        pressKey(c.key);
        std::vector<PassRecord> records = runPasses(0, 128);
        SCOPED_TRACE(std::string("holding ") + char(c.key) + " for 2 s:\n" + describe(records));
        EXPECT_EQ(editorState.animMode, 1);
        // Pass 52 is the first later than 0.8 s, pass 103 the first later than 1.6 s.
        ASSERT_EQ(records.size(), 3u);
        const int passes[] = {0, 52, 103};
        const char* frames[] = {c.cycleStart, c.halfCycle, c.cycleStart};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(records[i].pass, passes[i]);
            ASSERT_EQ(records[i].started.size(), 1u);
            EXPECT_EQ(records[i].started[0].frames, frames[i]);
            expectDurations(records[i].started[0], {0.4, 0.4}, frames[i]);
        }

        // Let go and press again: a new cycle starts at once.
        releaseKey(c.key);
        EXPECT_EQ(runPasses(128, 130).size(), 0u);
        pressKey(c.key);
        records = runPasses(130, 131);
        ASSERT_EQ(records.size(), 1u) << "pressed again";
        EXPECT_EQ(records[0].started[0].frames, c.cycleStart);
        releaseKey(c.key);
        TearDown();
    }
}

TEST_F(KeysTest, OneSequencePerPress) {
    const struct {
        BYTE key;
        const char* frames;
        std::vector<double> durations;
    } cases[] = {
        {VK_SPACE, "attack1 attack2 attack2", {0.22, 0.22, 0.05}},
        {'1', "attack1 attack2 attack2", {0.22, 0.22, 0.05}},
        {'2', "attack3 attack4 attack4", {0.22, 0.22, 0.05}},
        {'3', "attack5 attack6 attack6", {0.22, 0.22, 0.05}},
        {VK_SHIFT, "attack5 attack6", {0.22, 0.22}},  // "anim" of the current frame, 5
    };
    for (const auto& c : cases) {
        SetUp();
        idleJustRan();
        currentFrame = 5;
        editorState.animMode = 0;
        pressKey(c.key);
        std::vector<PassRecord> held = runPasses(0, 40);
        releaseKey(c.key);
        std::vector<PassRecord> released = runPasses(40, 45);
        pressKey(c.key);
        std::vector<PassRecord> again = runPasses(45, 50);
        releaseKey(c.key);
        SCOPED_TRACE("key " + std::to_string(c.key) + ": held\n" + describe(held) + "released\n" + describe(released) +
                     "pressed again\n" + describe(again));
        EXPECT_EQ(editorState.animMode, 1);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0].pass, 0);
        ASSERT_EQ(held[0].started.size(), 1u);
        EXPECT_EQ(held[0].started[0].frames, c.frames);
        expectDurations(held[0].started[0], c.durations, c.frames);
        EXPECT_EQ(released.size(), 0u);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].pass, 45);
        TearDown();
    }
}

TEST_F(KeysTest, KeysHeldRepeatTheirSequences) {
    const struct {
        BYTE key;
        const char* frames;
        std::vector<double> durations;
        std::vector<int> passes;  // the first pass, then the first later than each period
    } cases[] = {
        {'4', "walk1 walk2 walk3 walk4", {0.4, 0.4, 0.4, 0.4}, {0, 103}},
        {'5', "run1 run2 run3 run4", {0.2, 0.2, 0.2, 0.2}, {0, 52, 104}},
        {'6', "defend1 defend1 stand1", {0.1, 0.4, 0.2}, {0, 33, 66, 99}},
    };
    for (const auto& c : cases) {
        SetUp();
        idleJustRan();
        editorState.animMode = 0;
        pressKey(c.key);
        std::vector<PassRecord> records = runPasses(0, 128);
        SCOPED_TRACE(std::string("holding ") + char(c.key) + " for 2 s:\n" + describe(records));
        EXPECT_EQ(editorState.animMode, 1);
        ASSERT_EQ(records.size(), c.passes.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].pass, c.passes[i]);
            ASSERT_EQ(records[i].started.size(), 1u);
            EXPECT_EQ(records[i].started[0].frames, c.frames);
            expectDurations(records[i].started[0], c.durations, c.frames);
        }
        // Released for a pass, the key starts again at once.
        releaseKey(c.key);
        runPasses(128, 129);
        pressKey(c.key);
        EXPECT_EQ(runPasses(129, 130).size(), 1u) << "pressed again right after release";
        releaseKey(c.key);
        TearDown();
    }
}

TEST_F(KeysTest, OneJumpASecondWithAHalfSineArc) {
    for (BYTE key : {BYTE('J'), BYTE('7')}) {
        SetUp();
        idleJustRan();
        SCOPED_TRACE(std::string("jump key ") + char(key));
        pressKey(key);
        std::vector<PassRecord> first = runPasses(0, 16);  // held for a quarter second
        releaseKey(key);
        std::vector<PassRecord> gap = runPasses(16, 32);
        pressKey(key);  // pressed again half a second after the jump
        std::vector<PassRecord> second = runPasses(32, 40);
        releaseKey(key);
        ASSERT_EQ(first.size(), 1u) << describe(first);
        EXPECT_EQ(first[0].pass, 0);
        EXPECT_EQ(first[0].started[0].frames, "run5 run6");
        expectDurations(first[0].started[0], {0.5, 0.5}, "jump");
        EXPECT_EQ(gap.size(), 0u) << describe(gap);
        EXPECT_EQ(second.size(), 0u) << "a second press within one second: " << describe(second);

        // The arc: a half sine of peak 20 over 0.7 s, 0 afterwards, also with the key up.
        for (int pass = 40; pass < 64; ++pass) {
            testNow = 100.0 + pass * kPass;
            handleKeys();
            double t = pass * kPass;
            float expected = t < 0.7 ? float(std::sin(t * 3.1416 / 0.7) * 20) : 0.0f;
            EXPECT_NEAR(editorState.height, expected, 1e-4) << "at " << t << " s";
        }
        testNow = 100.35;
        handleKeys();
        EXPECT_NEAR(editorState.height, 20, 1e-3) << "half-way through the arc";
        testNow = 100.0 + 0.7;
        handleKeys();
        EXPECT_EQ(editorState.height, 0.0f) << "at 0.7 s the arc is over";

        // Held later than one second after the jump: the next jump.
        pressKey(key);
        std::vector<PassRecord> third = runPasses(64, 66);
        releaseKey(key);
        ASSERT_EQ(third.size(), 1u) << describe(third);
        EXPECT_EQ(third[0].pass, 65) << "the first pass later than 1 s";
        EXPECT_EQ(third[0].started[0].frames, "run5 run6");
        TearDown();
    }
}

TEST_F(KeysTest, TurnStepAndIdleLayerOnlyWhileAnimating) {
    // In "draw" mode: turning starts nothing, the turn timer is reset, the mode stays.
    editorState.animMode = 0;
    editorState.speedFactor = 0.5;
    keyState.turnStart = 99.0;
    pressKey(VK_LEFT);
    std::vector<PassRecord> drawMode = runPasses(0, 64 * 6);
    releaseKey(VK_LEFT);
    EXPECT_EQ(drawMode.size(), 0u) << describe(drawMode);
    EXPECT_EQ(keyState.turnStart, 0.0);
    EXPECT_EQ(editorState.animMode, 0);
    EXPECT_NEAR(editorState.heading, 6 * 64 * 1.0, 1e-2) << "the character still turns";

    // Animating: a turn step every half second while the heading changes, and the idle layer.
    SetUp();
    pressKey(VK_LEFT);
    std::vector<PassRecord> animating = runPasses(0, 64);
    releaseKey(VK_LEFT);
    SCOPED_TRACE("turning for 1 s while animating:\n" + describe(animating));
    ASSERT_EQ(animating.size(), 2u);
    EXPECT_EQ(animating[0].pass, 0);
    ASSERT_EQ(animating[0].started.size(), 2u);
    EXPECT_EQ(animating[0].started[0].frames, "walk5 walk6");
    expectDurations(animating[0].started[0], {0.25, 0.25}, "turn step");
    EXPECT_EQ(animating[0].started[1].frames, "stand1 stand2");
    expectDurations(animating[0].started[1], {2.25, 2.75}, "idle layer with random numbers 0.25 and 0.75");
    EXPECT_EQ(animating[1].pass, 33) << "the first pass later than 0.5 s";
    ASSERT_EQ(animating[1].started.size(), 1u);
    EXPECT_EQ(animating[1].started[0].frames, "walk5 walk6");

    // The turn timer is reset on the first pass without turning; the idle layer comes back after
    // five seconds.
    std::vector<PassRecord> still = runPasses(64, 64 * 6);
    EXPECT_EQ(keyState.turnStart, 0.0);
    ASSERT_EQ(still.size(), 1u) << describe(still);
    EXPECT_EQ(still[0].pass, 321) << "the first pass later than 5 s";
    EXPECT_EQ(edt::describe(still[0].started), "[stand1 stand2 / 2.250000 2.750000]");
}

TEST_F(KeysTest, F1ShowsTheHelpAgainWhileHeld) {
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    if (runningUnderWine())
        GTEST_SKIP() << "Wine reports F1 up once the help notice has closed, though no key-up was sent; "
                        "GetAsyncKeyState: \"Determines whether a key is up or down at the time the function is "
                        "called\", and SendInput \"inserts the events in the INPUT structures serially into the "
                        "keyboard or mouse input stream\".";
    EXPECT_STREQ(helpText(), "f1 => help\r"
                             "shift => anim current frame/frame+1\r"
                             "space => hit\r"
                             "J => jump  / B => forward /  N => backward\r"
                             "left/right arrows => rotate\r"
                             "1,2,3,4,5,6,7 => attack,walk,run,defend,jump\r"
                             "\r"
                             "ctrl+Z / ctrl+Y => undo / redo\r"
                             "ctrl+M => paste mirrored\r"
                             "ctrl+I => in-between of frame-1/frame+1\r"
                             "O => onion skin\r"
                             "ctrl+E => export glTF\r"
                             "tab / shift+tab => select the next / previous part\r"
                             ", / . => the selected part's o2 -5 / +5 (shift: o1, ctrl: o3)\r"
                             "escape => clear the selection\r"
                             "middle drag, alt+left drag => orbit the view / with shift => pan\r"
                             "wheel => zoom to the pointer / home => the first view");
    pressKey(VK_F1);
    for (int round = 1; round <= 2; ++round) {
        showProgramWindow();
        clearBoxes();
        answerBoxesWith({VK_RETURN});
        handleKeys();
        std::vector<SeenBox> seen = takeBoxes();
        SCOPED_TRACE("pass " + std::to_string(round) + " with F1 down");
        ASSERT_EQ(seen.size(), 1u) << "no box was up";
        EXPECT_EQ(seen[0].caption, "gestura_ravik");
        EXPECT_FALSE(seen[0].programEnabled) << "the help notice is task-modal";
        EXPECT_EQ(boxAnswersLeft(), 0u) << "the box took the Enter";
        guiscan();
    }
    releaseKey(VK_F1);
    showProgramWindow();
    clearBoxes();
    answerBoxesWith({VK_RETURN});
    handleKeys();
    EXPECT_TRUE(seenBoxes().empty()) << "a box was shown with F1 up: " << boxesText();
    EXPECT_EQ(boxAnswersLeft(), 1u) << "the Enter meant for a box is still there";
    answerBoxesWith({});
    guiscan();
}

TEST_F(KeysTest, KeyNamingAMissingFrameReportsItEachTime) {
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    idleJustRan();
    pressKey('2');
    runPasses(0, 1);
    releaseKey('2');
    ASSERT_EQ(activeChannel, 1);
    frameTable.name[1] = "hit1";  // as after loading a pose set with names of its own
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press) + " of Space");
        pressKey(VK_SPACE);
        showProgramWindow();
        clearBoxes();
        answerBoxesWith({VK_RETURN});
        runPasses(2 * press - 1, 2 * press);
        releaseKey(VK_SPACE);
        runPasses(2 * press, 2 * press + 1);  // a pass with Space up ends the press
        std::vector<SeenBox> seen = takeBoxes();
        ASSERT_EQ(seen.size(), 1u) << "no notice was up";
        EXPECT_EQ(seen[0].caption, "newanim");
        EXPECT_EQ(boxAnswersLeft(), 0u) << "the notice took the Enter";
        guiscan();
    }
    // The keys after the failed start went to the sequence that was active.
    EXPECT_EQ(activeChannel, 1);
    const AnimChannel& c = animChannels[1];
    std::string frames;
    for (int k = 1; k <= c.keyCount; ++k) frames += frameTable.name[c.keyFrame[k]] + " ";
    EXPECT_EQ(frames, "attack3 attack4 attack4 attack2 attack2 attack2 attack2 ");
}
