#include "joints.h"

#include <algorithm>

namespace {

constexpr Vec3 kUp{0, 0, 1}, kLeft{-1, 0, 0}, kBack{0, 1, 0}, kFront{0, -1, 0};
constexpr float kFree = 1e30f;  // no clamp

// Scales are single-precision values in the editor, so they are here.
constexpr Vec3 uniform(float s) { return {s, s, s}; }
constexpr Vec3 mirrored(float s) { return {-s, s, s}; }

// clang-format off
const Joint kJoints[kDrawnPartCount] = {
    {"body1", -1, {0, 0, 307}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(1.0f), kModelBody1, true},
    {"body2", kBody1, {0, -5, 90}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(0.81f), kModelBody2, true},
    {"head", kBody2, {0, -4, 120}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(0.85f), kModelHead, true},
    {"arm1", kBody2, {-82, 20, 85}, {kFront, kLeft, kUp}, {0, 0, 0}, {-kFree, -100, -kFree},
     {kFree, 200, kFree}, uniform(0.98f), kModelArm1, true},
    {"arm2", kArm1, {-62, 0, -120}, {kFront, kLeft, kUp}, {0, 0, 0}, {-170, -30, -kFree},
     {170, 170, kFree}, uniform(1.29f), kModelArm2, true},
    {"weapon", kArm2, {-22, 0, -117}, {kUp, kLeft, kUp}, {10, -93, -94}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(1.87f), kModelWeapon, true},
    {"arm1L", kBody2, {82, 20, 85}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -100, -kFree},
     {kFree, 200, kFree}, mirrored(0.98f), kModelArm1, true},
    {"arm2L", kArm1L, {-62, 0, -120}, {kFront, kLeft, kUp}, {0, 0, 0}, {-170, -30, -kFree},
     {170, 170, kFree}, uniform(1.29f), kModelArm2, true},
    {"leg1", kBody1, {-32, 0, -10}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(1.12f), kModelLeg1, true},
    {"leg2", kLeg1, {-8, 10, -123}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(1.0f), kModelLeg2, true},
    {"leg1L", kBody1, {32, 0, -10}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, mirrored(1.12f), kModelLeg1, true},
    {"leg2L", kLeg1L, {-8, 10, -123}, {kUp, kLeft, kBack}, {0, 0, 0}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(1.0f), kModelLeg2, true},
    {"shield", kArm2L, {-34, 17, -69}, {kUp, kLeft, kUp}, {10, -93, -98}, {-kFree, -kFree, -kFree},
     {kFree, kFree, kFree}, uniform(0.7f), kModelShield, false},
};
// clang-format on

const char* const kModelStems[kModelCount] = {"body1", "body2", "head",   "leg1",  "leg2",
                                              "arm1",  "arm2",  "weapon", "shield"};

}  // namespace

const Joint& joint(int part) { return kJoints[part]; }

const char* modelStem(int model) { return kModelStems[model]; }

std::array<Mat4, kDrawnPartCount> partFrames(const Pose& pose) {
    std::array<Mat4, kDrawnPartCount> frames;
    // Parents come before their children in part order.
    for (int part = 0; part < kDrawnPartCount; ++part) {
        const Joint& j = kJoints[part];
        Mat4 m = j.parent < 0 ? identity() : frames[j.parent];
        m = m * translation(j.offset);
        for (int a = 0; a < 3; ++a) {
            float angle = j.posable ? pose.angle[3 * part + a] : 0.0f;
            angle = std::clamp(angle, j.low[a], j.high[a]);
            m = m * rotation(j.base[a] + angle, j.axis[a]);
        }
        frames[part] = m * scaling(j.scale);
    }
    return frames;
}
