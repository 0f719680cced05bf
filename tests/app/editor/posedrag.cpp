// Posing by hand on a figure of boxes drawn in a real view: a pick finds each part under its pixel
// (the shield its arm), a turn brings the grabbed point under the pointer and changes only that
// part's angles, by steps of 5, the left limbs as they look; a roll keeps the joint the part
// carries in place; a limb's reach brings its end to a reachable point and stops at the limits
// for one out of reach.
#include "editortest.h"

#include "boxcharacter.h"

#include "character/gltfcharacter.h"
#include "character/jointframes.h"
#include "character/warrior.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/posedrag.h"
#include "view/pick.h"
#include "view/scene.h"
#include "view/selection.h"

#include <GL/glu.h>

#include <cmath>

using namespace edt;

namespace {

const int kView = 300;  // the graph box is kView x kView pixels

class PoseDragTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        openTestView("posing", "posing test", kView);
        std::string error;
        ASSERT_TRUE(readCharacterBytes(boxCharacter(kHangingBoxJoints, true), "figure.glb", "", kNoCharacterFiles,
                                       &figure, &error))
            << error;
        setEditedCharacter(figure);
        setupView();
        loadModels(figure);
        // The figure seen from its front and a little from its right, standing in the view's middle.
        editorState.heading = 20;
        editorState.posX = 320;
        editorState.posY = 0;
    }
    void TearDown() override {
        clearSelection();
        setEditedCharacter(warriorCharacter(""));
        closeTestView();
        EditorTest::TearDown();
    }

    // The pixel of the view that shows point p of the character's frame, as a pick draws it.
    static void pixelOf(const Pick& pick, const double p[3], double* x, double* y) {
        double wx, wy, wz;
        gluProject(p[0], p[1], p[2], pick.characterToEye, pick.projection, pick.viewport, &wx, &wy, &wz);
        *x = wx - 0.5;
        *y = pick.viewport[3] - wy - 0.5;
    }

    // The point of a joint's frame in the character's frame, in pose.
    static void pointIn(const Character& character, const PoseFrame& pose, const std::string& joint,
                        const float local[3], double out[3]) {
        std::vector<Matrix4> frames = jointFrames(character, pose);
        float p[3];
        transformPoint(frames[size_t(findJoint(character, joint))], local, p);
        for (int k = 0; k < 3; ++k) out[k] = p[k];
    }

    const BoxJoint& box(const std::string& name) {
        for (const BoxJoint& joint : kHangingBoxJoints)
            if (name == joint.name) return joint;
        return kHangingBoxJoints[0];
    }

    Character figure;
};

// The angles of pose that differ from those of start, by part.
std::vector<int> changedParts(const PoseFrame& start, const PoseFrame& pose) {
    std::vector<int> parts;
    for (int part = 0; part < kPartCount; ++part)
        for (int k = 0; k < 3; ++k)
            if (start.angle[3 * part + k] != pose.angle[3 * part + k]) {
                parts.push_back(part);
                break;
            }
    return parts;
}

bool onSteps(const PoseFrame& pose) {
    for (float angle : pose.angle)
        if (std::fmod(double(angle), 5.0) != 0) return false;
    return true;
}

}  // namespace

// Every part (and the shield) is found under the pixel where the middle of its box is drawn.
TEST_F(PoseDragTest, APickFindsThePartUnderThePointer) {
    PoseFrame rest{};
    Pick probe = pickAt(figure, rest, 0, 0);
    EXPECT_EQ(probe.joint, -1) << "the corner of the view shows no part";
    for (const BoxJoint& joint : kHangingBoxJoints) {
        double centre[3], x, y;
        pointIn(figure, rest, joint.name, joint.centre, centre);
        pixelOf(probe, centre, &x, &y);
        Pick pick = pickAt(figure, rest, int(std::lround(x)), int(std::lround(y)));
        ASSERT_GE(pick.joint, 0) << joint.name << " at (" << x << ", " << y << ")";
        EXPECT_EQ(figure.joints[size_t(pick.joint)].name, joint.name) << "at the middle of " << joint.name << "'s box";
        selectPartOfJoint(pick.joint);
        const std::string expected = std::string(joint.name) == "shield" ? "arm2L" : joint.name;
        EXPECT_EQ(selectedPart(),
                  findJoint(figure, expected) >= 0 ? figure.joints[size_t(findJoint(figure, expected))].part : kNoPart)
            << joint.name;
    }
}

// A shin dragged sideways turns alone, by steps of 5, and the grabbed foot ends under the
// release point within a few pixels; the left shin turns as it looks, not as its mirror.
TEST_F(PoseDragTest, ATurnBringsTheGrabbedPointUnderThePointer) {
    PoseFrame rest{};
    for (const char* shin : {"leg2", "leg2L"}) {
        SCOPED_TRACE(shin);
        const BoxJoint& b = box(shin);
        const float foot[3] = {b.centre[0], b.centre[1], b.centre[2] - b.half[2] * 0.8f};
        double grabbed[3], x, y;
        Pick probe = pickAt(figure, rest, 0, 0);
        pointIn(figure, rest, shin, foot, grabbed);
        pixelOf(probe, grabbed, &x, &y);
        Pick pick = pickAt(figure, rest, int(std::lround(x)), int(std::lround(y)));
        ASSERT_EQ(pick.joint, findJoint(figure, shin));
        // Outward, as far as the foot reaches (a pixel is some 5 joint units here): the right shin
        // to the view's left, the left one to its right.
        const double toX = x + (std::string(shin) == "leg2" ? -12 : 12), toY = y - 3;
        double origin[3], direction[3];
        pointerRay(pick, x, y, origin, direction);
        PoseDrag drag = beginPoseDrag(figure, rest, pick.joint, pick.grabbed, direction, PoseDrag::turn);
        pointerRay(pick, toX, toY, origin, direction);
        PoseFrame posed = dragTurn(figure, drag, origin, direction);
        EXPECT_EQ(changedParts(rest, posed), std::vector<int>{figure.joints[size_t(pick.joint)].part});
        EXPECT_TRUE(onSteps(posed));
        float grabbedLocal[3];
        {
            std::vector<Matrix4> frames = jointFrames(figure, rest);
            // The grabbed point in the shin's own frame, to follow it into the new pose.
            const Matrix4& m = frames[size_t(pick.joint)];
            double d[3] = {pick.grabbed[0] - m.m[12], pick.grabbed[1] - m.m[13], pick.grabbed[2] - m.m[14]};
            for (int c = 0; c < 3; ++c) {
                double column = 0, along = 0;
                for (int r = 0; r < 3; ++r) {
                    column += double(m.m[4 * c + r]) * m.m[4 * c + r];
                    along += double(m.m[4 * c + r]) * d[r];
                }
                grabbedLocal[c] = float(along / column);
            }
        }
        double now[3], nx, ny;
        pointIn(figure, posed, shin, grabbedLocal, now);
        pixelOf(probe, now, &nx, &ny);
        EXPECT_NEAR(nx, toX, 2.5) << "the foot across the view";
        EXPECT_NEAR(ny, toY, 2.5) << "the foot up the view";
    }
}

// A roll turns the part about its long axis: the joint it carries stays where it was.
TEST_F(PoseDragTest, ARollKeepsTheJointItCarriesInPlace) {
    PoseFrame rest{};
    rest.angle[3 * 3 + 1] = 45;  // arm1 raised forward a little, so its long axis is not an angle's axis
    const BoxJoint& b = box("arm1");
    double grabbed[3], direction[3] = {0, 1, 0};
    pointIn(figure, rest, "arm1", b.centre, grabbed);
    PoseDrag drag = beginPoseDrag(figure, rest, findJoint(figure, "arm1"), grabbed, direction, PoseDrag::roll);
    PoseFrame rolled = dragRoll(figure, drag, 60);
    EXPECT_NE(changedParts(rest, rolled), std::vector<int>{});
    EXPECT_TRUE(onSteps(rolled));
    const float origin[3] = {0, 0, 0};
    double before[3], after[3];
    pointIn(figure, rest, "arm2", origin, before);
    pointIn(figure, rolled, "arm2", origin, after);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 6) << "the elbow moved along " << k;
    double hand[3], rolledHand[3];
    const float forward[3] = {0, -60, -50};
    pointIn(figure, rest, "arm2", forward, hand);
    pointIn(figure, rolled, "arm2", forward, rolledHand);
    double moved = 0;
    for (int k = 0; k < 3; ++k) moved += (rolledHand[k] - hand[k]) * (rolledHand[k] - hand[k]);
    EXPECT_GT(std::sqrt(moved), 30) << "what the forearm holds turned with the roll";
}

// A forearm's end brought to a reachable point lands there; asked beyond reach, the arm reaches
// toward it as far as it goes and every angle stays within its limits.
TEST_F(PoseDragTest, AReachSolvesBothJointsOfTheLimb) {
    PoseFrame rest{};
    rest.angle[3 * 4 + 1] = 30;  // the elbow a little bent, so the limb has a plane to bend in
    const int arm2 = findJoint(figure, "arm2");
    const BoxJoint& b = box("arm2");
    const float hand[3] = {b.centre[0], b.centre[1], b.centre[2] - b.half[2]};
    double grabbed[3], shoulder[3];
    pointIn(figure, rest, "arm2", hand, grabbed);
    const float zero[3] = {0, 0, 0};
    pointIn(figure, rest, "arm1", zero, shoulder);
    const double view[3] = {0, 1, 0};
    PoseDrag drag = beginPoseDrag(figure, rest, arm2, grabbed, view, PoseDrag::reach);
    ASSERT_EQ(drag.kind, PoseDrag::reach);

    // Reachable: in front of the shoulder at two thirds of the arm's length, on the line of view.
    const double target[3] = {shoulder[0] - 60, grabbed[1], shoulder[2] - 120};
    const double origin[3] = {target[0], target[1] - 500, target[2]}, along[3] = {0, 1, 0};
    PoseFrame reached = dragReach(figure, drag, origin, along);
    EXPECT_EQ(changedParts(rest, reached), (std::vector<int>{3, 4})) << "arm1 and arm2 only";
    EXPECT_TRUE(onSteps(reached));
    float handLocal[3] = {hand[0], hand[1], hand[2]};
    double now[3];
    pointIn(figure, reached, "arm2", handLocal, now);
    double miss = std::hypot(now[0] - target[0], now[2] - target[2]);
    EXPECT_LT(miss, 15) << "the hand ended at (" << now[0] << ", " << now[2] << ")";

    // Out of reach: far above the head.
    const double farTarget[3] = {shoulder[0], grabbed[1] - 500, shoulder[2] + 2000};
    PoseFrame stretched = dragReach(figure, drag, farTarget, along);
    EXPECT_TRUE(onSteps(stretched));
    for (const Joint& joint : figure.joints) {
        if (joint.part < 0) continue;
        for (int k = 0; k < 3; ++k) {
            const Rotation& r = joint.rotation[k];
            float angle = stretched.angle[3 * joint.part + k];
            if (r.clamped) {
                EXPECT_TRUE(angle >= r.low && angle <= r.high) << joint.name << " angle " << k << ": " << angle;
            }
        }
    }
    pointIn(figure, stretched, "arm2", handLocal, now);
    EXPECT_GT(now[2], shoulder[2] + 100) << "the hand reached up";
}
