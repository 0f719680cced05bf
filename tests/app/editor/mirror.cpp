// Mirrored paste checked on the character's own transforms (jointFrames, the matrices drawCharacter
// draws each part with): the mirrored pose puts body, head, elbows, hands, knees and feet at the
// mirror images of the original's places, and mirroring twice gives the original angles back.
// Also Ctrl+M's handler: the current frame, the selectors, the history.
#include "editortest.h"

#include "character/jointframes.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "glview.h"
#include "editing/history.h"
#include "editing/mirror.h"
#include "view/scene.h"
#include "toolkit.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

using namespace edt;

namespace {

enum Part { body1, body2, head, arm1, arm2, weapon, arm1L, arm2L, leg1, leg2, leg1L, leg2L };
using Vec = std::array<double, 3>;

// A small graph box of its own, for the mirrored paste through the window's controls.
class MirrorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        openTestView("mirror", "mirror test", 64);
    }
    void TearDown() override {
        closeTestView();
        EditorTest::TearDown();
    }
};

// Where a point given in a part's own frame is drawn for pose, in the character's frame.
Vec drawnPoint(const PoseFrame& pose, int part, const Vec& local) {
    const Character& character = editedCharacter();
    std::vector<Matrix4> frames = jointFrames(character, pose);
    const float* f = frames[size_t(findJoint(character, partNames[part]))].m;
    Vec p;
    for (int i = 0; i < 3; ++i) p[size_t(i)] = f[i] * local[0] + f[4 + i] * local[1] + f[8 + i] * local[2] + f[12 + i];
    return p;
}

std::string vecText(const Vec& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v[0], v[1], v[2]);
    return text;
}

// Points of the body that the mirror must carry over: in a right part's frame, found at the same
// place of the left part's (mirrored) frame; in a middle part's frame, at (-x, y, z) of its own.
const struct {
    const char* what;
    int part;
    Vec local;
    int mirrorPart;
    Vec mirrorLocal;
} kBodyPoints[] = {
    {"chest", body1, {20, 10, 60}, body1, {-20, 10, 60}},
    {"shoulders", body2, {-30, 15, 70}, body2, {30, 15, 70}},
    {"head", head, {12, -20, 90}, head, {-12, -20, 90}},
    {"right elbow", arm2, {0, 0, 0}, arm2L, {0, 0, 0}},
    {"left elbow", arm2L, {0, 0, 0}, arm2, {0, 0, 0}},
    {"right hand", arm2, {-22, 10, -117}, arm2L, {-22, 10, -117}},
    {"left hand", arm2L, {-22, 10, -117}, arm2, {-22, 10, -117}},
    {"right knee", leg2, {0, 0, 0}, leg2L, {0, 0, 0}},
    {"left knee", leg2L, {0, 0, 0}, leg2, {0, 0, 0}},
    {"right foot", leg2, {5, 20, -130}, leg2L, {5, 20, -130}},
    {"left foot", leg2L, {5, 20, -130}, leg2, {5, 20, -130}},
};

struct PartTurns {
    int part;
    float o1, o2, o3;
};

// Poses and whether mirroring twice gives their angles back. It cannot where arm1's or arm1L's
// o2 is +-90 (only o1 + o3 or o1 - o3 counts there), or lies beyond 90 where the other arm's
// limit leaves only the other solution, or beyond the limit itself (drawn clamped); an upper arm's
// turn of -180 comes back as 180.
const struct {
    const char* name;
    std::vector<PartTurns> turns;
    bool twiceGivesAngles;
    // clang-format off
} kPoses[] = {
    {"rest", {}, true},
    {"body and head turned", {{body1, 20, -15, 10}, {body2, -25, 10, 5}, {head, 35, 10, -25}}, true},
    {"right arm", {{arm1, 30, 60, -20}, {arm2, 40, 90, 15}}, true},
    {"left arm", {{arm1L, -45, 30, 50}, {arm2L, -30, 120, 0}}, true},
    {"arms off the grid", {{arm1, 12.5f, -33.3f, 71.1f}, {arm1L, 3.7f, 77.7f, -101.9f}}, true},
    {"arm raised above the head", {{arm1, 10, 150, 30}, {arm2, 0, 45, 0}}, true},
    {"arm at its lower limit", {{arm1, 20, -100, 10}}, false},
    {"upper arm turned half round", {{arm1, -180, 20, 0}}, false},
    {"legs", {{leg1, -20, 45, 10}, {leg2, 0, -60, 5}, {leg1L, 15, -30, -5}, {leg2L, 10, -90, 0}}, true},
    {"upper arm in gimbal lock", {{arm1, 30, 90, 20}, {arm1L, -10, -90, 40}}, false},
    {"other side of the arm's limit", {{arm1, -180, 130, -60}}, false},
    {"beyond the limits", {{arm1, 0, 250, 0}, {arm2, 180, -45, 0}, {arm2L, -20, 171, 0}}, false},
    {"weapon turned", {{weapon, 30, -40, 50}, {arm1, -60, 20, 0}}, true},
    {"everything",
     {{body1, 20, -15, 10}, {body2, -25, 10, 5}, {head, 35, 10, -25}, {arm1, 30, 60, -20}, {arm2, 40, 90, 15},
      {arm1L, -45, 30, 50}, {arm2L, -30, 120, 0}, {leg1, -20, 45, 10}, {leg2, 0, -60, 5}, {leg1L, 15, -30, -5},
      {leg2L, 10, -90, 0}},
     true},
};
// clang-format on

PoseFrame poseOf(const std::vector<PartTurns>& turns) {
    PoseFrame pose;
    zeroFrame(pose);
    for (const PartTurns& t : turns) {
        pose.angle[3 * t.part] = t.o1;
        pose.angle[3 * t.part + 1] = t.o2;
        pose.angle[3 * t.part + 2] = t.o3;
    }
    return pose;
}

void expectSamePlaces(const PoseFrame& a, const PoseFrame& b, const std::string& what) {
    for (const auto& p : kBodyPoints) {
        Vec got = drawnPoint(a, p.part, p.local), expected = drawnPoint(b, p.part, p.local);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], expected[i], 0.5)
                << what << ", " << p.what << ": expected " << vecText(expected) << ", got " << vecText(got);
    }
}

}  // namespace

TEST_F(MirrorTest, MirroredPoseDrawsTheMirrorImage) {
    const PoseFrame rest = poseOf({});
    for (const auto& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        PoseFrame original = poseOf(pose.turns), mirrored = mirroredPose(editedCharacter(), original);
        double moved = 0;  // farthest any point went from its place at rest
        for (const auto& p : kBodyPoints) {
            Vec place = drawnPoint(original, p.part, p.local), atRest = drawnPoint(rest, p.part, p.local);
            moved = std::max(moved, std::hypot(place[0] - atRest[0], place[1] - atRest[1], place[2] - atRest[2]));
        }
        if (!pose.turns.empty() && pose.turns[0].part != weapon) {
            EXPECT_GT(moved, 10) << "the pose barely moves the points looked at";
        }
        for (const auto& p : kBodyPoints) {
            Vec place = drawnPoint(original, p.part, p.local);
            Vec expected = {-place[0], place[1], place[2]};
            Vec got = drawnPoint(mirrored, p.mirrorPart, p.mirrorLocal);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], expected[i], 0.5)
                    << p.what << ": expected " << vecText(expected) << ", got " << vecText(got);
        }
        EXPECT_EQ(mirrored.angle[3 * weapon + 0], original.angle[3 * weapon + 0]) << "the weapon keeps its angles";
        EXPECT_EQ(mirrored.angle[3 * weapon + 1], original.angle[3 * weapon + 1]);
        EXPECT_EQ(mirrored.angle[3 * weapon + 2], original.angle[3 * weapon + 2]);
    }
}

TEST_F(MirrorTest, MirroringTwiceGivesTheOriginalBack) {
    for (const auto& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        PoseFrame original = poseOf(pose.turns),
                  twice = mirroredPose(editedCharacter(), mirroredPose(editedCharacter(), original));
        expectSamePlaces(twice, original, "mirrored twice");
        if (!pose.twiceGivesAngles) continue;
        for (int j = 0; j < kFrameAngles; ++j)
            EXPECT_NEAR(twice.angle[j], original.angle[j], 0.01) << partNames[j / 3] << " o" << j % 3 + 1;
    }
}

TEST(MirroredPose, KeepsAnglesThatAreNoTurnAndSwapsThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    PoseFrame pose;
    zeroFrame(pose);
    pose.angle[3 * arm1] = nan;
    pose.angle[3 * arm1 + 1] = 1e30f;
    pose.angle[3 * arm1L + 2] = inf;
    pose.angle[3 * body1] = 1e30f;
    PoseFrame m = mirroredPose(editedCharacter(), pose);
    EXPECT_TRUE(std::isnan(m.angle[3 * arm1L])) << "got " << m.angle[3 * arm1L];
    EXPECT_EQ(m.angle[3 * arm1L + 1], 1e30f);
    EXPECT_EQ(m.angle[3 * arm1 + 2], inf);
    EXPECT_EQ(m.angle[3 * body1], -1e30f);
}

namespace {

class MirroredPasteTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetHistory();
    }
};

}  // namespace

TEST_F(MirroredPasteTest, PastesTheCopyMirroredIntoTheCurrentFrameAndShowsIt) {
    poseClipboard = poseOf({{arm1, 0, 0, -15}, {leg1, 10, 20, 30}, {body1, 5, 0, 0}});
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[8].angle[j] = 7;
    currentFrame = 8;
    editorState.animMode = 1;
    onMirroredPaste();
    PoseFrame expected = mirroredPose(editedCharacter(), poseClipboard);
    for (int j = 0; j < kFrameAngles; ++j) EXPECT_EQ(frameTable.frame[8].angle[j], expected.angle[j]) << "angle " << j;
    // arm1's turn about z alone is arm1L's turn about z with the sign changed.
    EXPECT_NEAR(frameTable.frame[8].angle[3 * arm1L], 15, 1e-4);
    EXPECT_EQ(frameTable.frame[8].angle[3 * leg1L], -10);
    EXPECT_EQ(frameTable.frame[8].angle[3 * leg1L + 2], -30);
    EXPECT_EQ(selectedItemText("win.o1arm1L"), "15");
    EXPECT_EQ(selectedItemText("win.o1body1"), "-5");
    EXPECT_EQ(selectedItemText("win.o1arm1"), "0");
    EXPECT_EQ(editorState.animMode, 0) << "the view shows the pasted frame";
    EXPECT_TRUE(undoFrameChange());
    for (int j = 0; j < kFrameAngles; ++j) EXPECT_EQ(frameTable.frame[8].angle[j], 7) << "after undo, angle " << j;
}
