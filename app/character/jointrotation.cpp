// Quaternions of the joints' turns, in double precision.
#include "character/jointrotation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// A turn by degrees about an axis, counter-clockwise looking down the axis as glRotatef turns.
Quaternion axisTurn(const float axis[3], double degrees) {
    double half = degrees * kPi / 360.0;
    double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    double s = std::sin(half) / length;
    return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(half)};
}

double dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quaternion normalised(const Quaternion& q) {
    double length = std::sqrt(dot(q, q));
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The pose's angles as finite floats: infinities become the largest float of their sign, NaN 0.
PoseFrame finiteAngles(PoseFrame pose) {
    for (float& angle : pose.angle)
        if (std::isnan(angle))
            angle = 0;
        else if (std::isinf(angle))
            angle = angle > 0 ? FLT_MAX : -FLT_MAX;
    return pose;
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion jointRotation(const Joint& joint, PoseFrame pose) {
    pose = finiteAngles(pose);
    Quaternion q{joint.rest[0], joint.rest[1], joint.rest[2], joint.rest[3]};
    for (int k = 0; k < 3; ++k) q = q * axisTurn(joint.rotation[k].axis, jointAngle(joint, k, pose));
    return normalised(q);
}

double degreesBetween(const Quaternion& a, const Quaternion& b) {
    double cosine = std::min(1.0, std::fabs(dot(a, b)));
    return 2 * std::acos(cosine) * 180 / kPi;
}

Quaternion halfWay(const Quaternion& a, const Quaternion& b) {
    double sign = dot(a, b) < 0 ? -1 : 1;
    return normalised({a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w});
}

void rotatePoint(const Quaternion& q, const double point[3], double out[3]) {
    Quaternion p{point[0], point[1], point[2], 0};
    Quaternion r = q * p * Quaternion{-q.x, -q.y, -q.z, q.w};
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.z;
}
