// The warrior's joint table as the generator reads it: where each drawn part hangs on its parent,
// the axes its three angles turn about, its scale, and which of the nine part models it draws.
// It is the editor's own warrior (app/character/warrior.cpp), read into the generator's vectors;
// here it assembles the whole model at rest and lets the tests place the parts of any pose.
#pragma once

#include <array>

#include "transform.h"

// Drawn parts; the first twelve are posable and own angles 3 * part to 3 * part + 2 of a pose.
// clang-format off
enum PartId {
    kBody1, kBody2, kHead, kArm1, kArm2, kWeapon, kArm1L, kArm2L, kLeg1, kLeg2, kLeg1L, kLeg2L,
    kShield,
    kDrawnPartCount
};
// clang-format on
constexpr int kPosablePartCount = 12;
constexpr int kPoseAngleCount = 3 * kPosablePartCount;

// The nine part models, in the order the editor compiles them.
enum ModelId {
    kModelBody1,
    kModelBody2,
    kModelHead,
    kModelLeg1,
    kModelLeg2,
    kModelArm1,
    kModelArm2,
    kModelWeapon,
    kModelShield,
    kModelCount
};

// Angles in degrees, "o1", "o2", "o3" of each posable part in part order.
struct Pose {
    float angle[kPoseAngleCount];
};

struct PartJoint {
    const char* name;       // the part's name in the editor
    int parent;             // drawn part it hangs on; -1 for the character root
    Vec3 offset;            // in the parent's frame, after the parent's scale
    Vec3 axis[3];           // axes of the three rotations, applied in this order
    float base[3];          // fixed angle added to each pose angle (the weapon and the shield)
    float low[3], high[3];  // a pose angle is clamped to [low, high] before it is drawn
    Vec3 scale;             // after the rotations; a negative x mirrors the part and its children
    ModelId model;          // the model the part draws
    bool posable;           // false for the shield, which has no angles of its own
};

const PartJoint& joint(int part);
// File name stem of a model: "body1" for objects/warrior_body1.3ds.
const char* modelStem(int model);
// The frame of each drawn part in the character's frame (feet at the origin, up +z, facing -y):
// its offset, rotations and scale composed with those of its parents. A model's vertices, once the
// loader has sized them, are drawn through this matrix.
std::array<Mat4, kDrawnPartCount> partFrames(const Pose& pose);
