// A joint's three turns as one unit quaternion, as the glTF export writes rotations, and the few
// operations on quaternions the export needs to place keys.
#pragma once

#include "character/character.h"

struct Quaternion {
    double x, y, z, w;
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);

// The joint's rest orientation, then its turns in pose, first to third, each angle clamped as the
// drawing clamps it. An
// angle that is not a finite number turns as the nearest finite float (0 for NaN), so the result
// is always a finite unit quaternion.
Quaternion jointRotation(const Joint& joint, PoseFrame pose);

// The angle in degrees of the turn that takes a to b (either sign of each).
double degreesBetween(const Quaternion& a, const Quaternion& b);

// The rotation half way from a to b the short way, as a glTF client interpolates two keys.
Quaternion halfWay(const Quaternion& a, const Quaternion& b);

// Where point lands under rotation q.
void rotatePoint(const Quaternion& q, const double point[3], double out[3]);
