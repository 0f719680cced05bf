// The matrices of a character's joints in a pose, as the scene draws them: column-major 4x4, as
// GL keeps matrices, in the character's frame (its feet at the origin, z up, facing -y, in the
// joint table's units). No GL: the export, the pick and the demo generator use them too.
#pragma once

#include "character/character.h"

#include <vector>

struct Matrix4 {
    float m[16];  // m[4 * column + row]
};

Matrix4 identityMatrix();
Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// The turn of a unit quaternion (x, y, z, w).
Matrix4 quaternionMatrix(const float quaternion[4]);
bool isIdentityTurn(const float quaternion[4]);
// Where a point lands under m.
void transformPoint(const Matrix4& m, const float point[3], float out[3]);

// The matrix that takes a point of joint's frame into its parent's: its offset, rest orientation,
// three turns (limited angles clamped) and scale, in the order the scene applies them.
Matrix4 jointMatrix(const Joint& joint, const PoseFrame& pose);
// Every joint's frame in the character's frame, in the order of character.joints.
std::vector<Matrix4> jointFrames(const Character& character, const PoseFrame& pose);
