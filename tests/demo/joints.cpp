// The joint table: where the joints of the resting character lie, worked out by hand from the
// offsets and scales, the clamps, and the mirrored side.
#include "joints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(Vec3 expected, Vec3 got, const char* what) {
    EXPECT_NEAR(expected.x, got.x, 1e-3) << what;
    EXPECT_NEAR(expected.y, got.y, 1e-3) << what;
    EXPECT_NEAR(expected.z, got.z, 1e-3) << what;
}

Vec3 origin(const std::array<Mat4, kDrawnPartCount>& frames, int part) {
    return transformPoint(frames[part], {0, 0, 0});
}

}  // namespace

TEST(Joints, JointsOfTheRestingCharacter) {
    auto frames = partFrames(Pose{});
    struct Case {
        int part;
        Vec3 expected;
        const char* what;
    };
    const Case cases[] = {
        {kBody1, {0, 0, 307}, "body1 307 above the feet"},
        {kBody2, {0, -5, 397}, "body2 on body1"},
        {kHead, {0, -8.24, 494.2}, "the neck: body2 + 0.81 * (0, -4, 120)"},
        {kArm1, {-66.42, 11.2, 465.85}, "the right shoulder: body2 + 0.81 * (-82, 20, 85)"},
        {kArm2, {-115.6356, 11.2, 370.594}, "the right elbow: shoulder + 0.81 * 0.98 * (-62, 0, -120)"},
        {kWeapon, {-138.1636, 11.2, 250.786}, "the right hand: elbow + 0.81 * 0.98 * 1.29 * (-22, 0, -117)"},
        {kArm1L, {66.42, 11.2, 465.85}, "the left shoulder"},
        {kArm2L, {115.6356, 11.2, 370.594}, "the left elbow, mirrored"},
        {kShield, {150.4516, 28.608, 299.938}, "the shield: left elbow + 1.024 * (34, 17, -69)"},
        {kLeg1, {-32, 0, 297}, "the right hip"},
        {kLeg2, {-40.96, 11.2, 159.24}, "the right knee: hip + 1.12 * (-8, 10, -123)"},
        {kLeg1L, {32, 0, 297}, "the left hip"},
        {kLeg2L, {40.96, 11.2, 159.24}, "the left knee, mirrored"},
    };
    for (const Case& c : cases) expectNear(c.expected, origin(frames, c.part), c.what);
}

TEST(Joints, LeftLimbsAreMirroredFrames) {
    auto frames = partFrames(Pose{});
    for (int part : {kArm1, kArm2, kLeg1, kLeg2, kWeapon}) EXPECT_GT(handedness(frames[part]), 0) << joint(part).name;
    for (int part : {kArm1L, kArm2L, kLeg1L, kLeg2L, kShield})
        EXPECT_LT(handedness(frames[part]), 0) << joint(part).name;
    // A point of the model lands at the mirror image of the same point on the other side.
    for (auto [right, left] : {std::pair{kArm2, kArm2L}, std::pair{kLeg2, kLeg2L}}) {
        Vec3 r = transformPoint(frames[right], {-10, 20, -30}), l = transformPoint(frames[left], {-10, 20, -30});
        expectNear({-r.x, r.y, r.z}, l, joint(left).name);
    }
}

TEST(Joints, SecondAngleLiftsTheArmForward) {
    Pose lifted{};
    lifted.angle[3 * kArm1 + 1] = 90;
    expectNear({-115.6356, -84.056, 465.85}, origin(partFrames(lifted), kArm2), "elbow in front of the shoulder");
}

TEST(Joints, ClampedAnglesDrawAsTheirLimit) {
    struct Case {
        int angle;
        float value, limit;
        int probe;  // a part the angle moves
    };
    const Case cases[] = {{3 * kArm1 + 1, 250, 200, kWeapon},  {3 * kArm1 + 1, -120, -100, kWeapon},
                          {3 * kArm2, 180, 170, kWeapon},      {3 * kArm2 + 1, -45, -30, kWeapon},
                          {3 * kArm2L + 1, 175, 170, kShield}, {3 * kArm1L + 1, 201, 200, kShield}};
    for (const Case& c : cases) {
        Pose over{}, at{};
        over.angle[c.angle] = c.value;
        at.angle[c.angle] = c.limit;
        Vec3 a = transformPoint(partFrames(over)[c.probe], {0, 0, 100});
        Vec3 b = transformPoint(partFrames(at)[c.probe], {0, 0, 100});
        expectNear(b, a, "angle beyond the clamp");
        Pose inside{};
        inside.angle[c.angle] = c.limit * 0.5f;
        EXPECT_GT(length(transformPoint(partFrames(inside)[c.probe], {0, 0, 100}) - b), 1.0) << "angle " << c.angle;
    }
}
