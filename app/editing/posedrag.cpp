// The drags' geometry: rotations as 3x3 matrices (row-major, double), the joints' frames from
// jointFrames, each joint's new turn found by a few least-squares steps over its three angles.
#include "editing/posedrag.h"

#include "character/jointframes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 5;  // the selectors' step, degrees

using Mat3 = std::array<double, 9>;
using Vec3 = std::array<double, 3>;

Mat3 multiply(const Mat3& a, const Mat3& b) {
    Mat3 m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) m[size_t(3 * r + c)] += a[size_t(3 * r + k)] * b[size_t(3 * k + c)];
    return m;
}

Mat3 transposed(const Mat3& a) { return {a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]}; }

Vec3 apply(const Mat3& m, const Vec3& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
Vec3 unit(const Vec3& a) {
    double l = length(a);
    return l > 0 ? Vec3{a[0] / l, a[1] / l, a[2] / l} : Vec3{0, 0, 0};
}

// A turn by degrees about an axis (any length), counter-clockwise looking down it, as glRotatef.
Mat3 axisTurn(const Vec3& axis, double degrees) {
    Vec3 u = unit(axis);
    double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {u[0] * u[0] * t + c,        u[0] * u[1] * t - u[2] * s, u[0] * u[2] * t + u[1] * s,
            u[1] * u[0] * t + u[2] * s, u[1] * u[1] * t + c,        u[1] * u[2] * t - u[0] * s,
            u[2] * u[0] * t - u[1] * s, u[2] * u[1] * t + u[0] * s, u[2] * u[2] * t + c};
}

// The shortest turn that takes direction a to direction b.
Mat3 turnBetween(const Vec3& a, const Vec3& b) {
    Vec3 ua = unit(a), ub = unit(b);
    Vec3 axis = cross(ua, ub);
    double sine = length(axis), cosine = dot(ua, ub);
    if (sine < 1e-12) {
        if (cosine > 0) return axisTurn({0, 0, 1}, 0);
        // Opposite: half a turn about any axis across a.
        Vec3 across = std::fabs(ua[0]) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        return axisTurn(cross(ua, across), 180);
    }
    return axisTurn(axis, std::atan2(sine, cosine) * 180 / kPi);
}

Vec3 vec(const float v[3]) { return {v[0], v[1], v[2]}; }
Vec3 vec(const double v[3]) { return {v[0], v[1], v[2]}; }

Vec3 originOf(const Matrix4& m) { return {m.m[12], m.m[13], m.m[14]}; }

// The turn part of a joint frame: its columns without their lengths (a mirror stays a mirror).
Mat3 turnPart(const Matrix4& m) {
    Mat3 r{};
    for (int c = 0; c < 3; ++c) {
        Vec3 column = {m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2]};
        double l = length(column);
        for (int k = 0; k < 3; ++k) r[size_t(3 * k + c)] = l > 0 ? column[size_t(k)] / l : 0;
    }
    return r;
}

Mat3 restTurn(const Joint& joint) {
    const double x = joint.rest[0], y = joint.rest[1], z = joint.rest[2], w = joint.rest[3];
    return {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
            2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
            2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y)};
}

// The joint's three turns at angles, first to third.
Mat3 turnsOf(const Joint& joint, const double angles[3]) {
    Mat3 m = axisTurn({0, 0, 1}, 0);
    for (int k = 0; k < 3; ++k) {
        const Rotation& r = joint.rotation[k];
        m = multiply(m, axisTurn(vec(r.axis), r.base + (r.usesAngle ? angles[k] : 0)));
    }
    return m;
}

bool varies(const Joint& joint, int k) { return joint.part >= 0 && joint.rotation[k].usesAngle; }

double withinLimit(const Rotation& r, double angle) {
    return r.clamped ? std::clamp(angle, double(r.low), double(r.high)) : angle;
}

double misfit(const Joint& joint, const double angles[3], const double target[9]) {
    Mat3 m = turnsOf(joint, angles);
    double sum = 0;
    for (int i = 0; i < 9; ++i) sum += (m[size_t(i)] - target[i]) * (m[size_t(i)] - target[i]);
    return sum;
}

// The frame of the character whose part the angles belong to, with a part's three angles set.
PoseFrame withAngles(PoseFrame frame, const Joint& joint, const float angles[3]) {
    if (joint.part < 0) return frame;
    for (int k = 0; k < 3; ++k)
        if (joint.rotation[k].usesAngle) frame.angle[3 * joint.part + k] = angles[k];
    return frame;
}

// An angle on the selectors' steps, within its limit, and within a whole turn when unlimited.
float snapped(const Rotation& r, double angle) {
    double a = std::round(angle / kStep) * kStep;
    if (r.clamped) return float(withinLimit(r, a));
    a = std::remainder(a, 360.0);
    return float(a <= -180 ? a + 360 : a);
}

// The part's new turn frame in the character's frame, taken back into snapped angles for joint:
// its parent's frame and rest orientation come off first.
void takeTurn(const Character& character, const PoseFrame& frame, int index, const Mat3& turnFrame, float out[3]) {
    const Joint& joint = character.joints[size_t(index)];
    std::vector<Matrix4> frames = jointFrames(character, frame);
    Mat3 parent = joint.parent < 0 ? axisTurn({0, 0, 1}, 0) : turnPart(frames[size_t(joint.parent)]);
    Mat3 before = multiply(parent, restTurn(joint));
    Mat3 target = multiply(transposed(before), turnFrame);
    float start[3];
    for (int k = 0; k < 3; ++k) start[k] = joint.part >= 0 ? frame.angle[3 * joint.part + k] : 0;
    float solved[3];
    solveTurns(joint, target.data(), start, solved);
    for (int k = 0; k < 3; ++k) out[k] = varies(joint, k) ? snapped(joint.rotation[k], solved[k]) : start[k];
}

// The turn frame of a joint as drawn in frame: its parent's turn, its rest orientation and turns.
Mat3 drawnTurnFrame(const Character& character, const PoseFrame& frame, int index) {
    const Joint& joint = character.joints[size_t(index)];
    std::vector<Matrix4> frames = jointFrames(character, frame);
    Mat3 parent = joint.parent < 0 ? axisTurn({0, 0, 1}, 0) : turnPart(frames[size_t(joint.parent)]);
    double angles[3];
    PoseFrame clamped = frame;
    for (int k = 0; k < 3; ++k) angles[k] = jointAngle(joint, k, clamped) - joint.rotation[k].base;
    return multiply(multiply(parent, restTurn(joint)), turnsOf(joint, angles));
}

// The nearest joint at or above index that has angles of its own.
int posableJoint(const Character& character, int index) {
    while (index >= 0 && character.joints[size_t(index)].part < 0) index = character.joints[size_t(index)].parent;
    return index;
}

// The limb whose lower joint is at or above index: a forearm or a shin (whatever they carry).
bool limbOf(const Character& character, int index, int* upper, int* lower) {
    for (int j = index; j >= 0; j = character.joints[size_t(j)].parent) {
        const std::string& name = character.joints[size_t(j)].name;
        if (name == "arm2" || name == "arm2L" || name == "leg2" || name == "leg2L") {
            *lower = j;
            *upper = character.joints[size_t(j)].parent;
            return *upper >= 0;
        }
    }
    return false;
}

// The point on the line (origin, unit direction) at distance radius from centre, the nearer of
// two; without one, the point at that distance toward the line's nearest point.
Vec3 pointAtDistance(const Vec3& centre, double radius, const Vec3& origin, const Vec3& direction) {
    Vec3 toCentre = minus(centre, origin);
    double along = dot(toCentre, direction);
    Vec3 nearest = {origin[0] + along * direction[0], origin[1] + along * direction[1],
                    origin[2] + along * direction[2]};
    double off = length(minus(nearest, centre));
    if (off > radius) {
        Vec3 toward = unit(minus(nearest, centre));
        return {centre[0] + radius * toward[0], centre[1] + radius * toward[1], centre[2] + radius * toward[2]};
    }
    double back = std::sqrt(radius * radius - off * off);
    double t = along - back;
    if (t < 0) t = along + back;
    return {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
}

}  // namespace

void solveTurns(const Joint& joint, const double target[9], const float start[3], float angles[3]) {
    double a[3] = {start[0], start[1], start[2]};
    for (int k = 0; k < 3; ++k)
        if (varies(joint, k)) a[k] = withinLimit(joint.rotation[k], a[k]);
    double lambda = 1e-3;
    double current = misfit(joint, a, target);
    for (int iteration = 0; iteration < 60 && current > 1e-14; ++iteration) {
        // Residuals and their slopes by each varying angle, by small differences.
        Mat3 m = turnsOf(joint, a);
        double J[9][3] = {}, r[9];
        for (int i = 0; i < 9; ++i) r[i] = m[size_t(i)] - target[i];
        for (int k = 0; k < 3; ++k) {
            if (!varies(joint, k)) continue;
            double moved[3] = {a[0], a[1], a[2]};
            moved[k] += 1e-4;
            Mat3 n = turnsOf(joint, moved);
            for (int i = 0; i < 9; ++i) J[i][k] = (n[size_t(i)] - m[size_t(i)]) / 1e-4;
        }
        // (JtJ + lambda diag) step = -Jt r, solved by Cramer's rule (3 x 3).
        double A[3][3] = {}, g[3] = {};
        for (int p = 0; p < 3; ++p) {
            for (int q = 0; q < 3; ++q)
                for (int i = 0; i < 9; ++i) A[p][q] += J[i][p] * J[i][q];
            for (int i = 0; i < 9; ++i) g[p] -= J[i][p] * r[i];
            A[p][p] += lambda * (A[p][p] + 1e-9) + (varies(joint, p) ? 0 : 1);
        }
        double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                     A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                     A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
        if (std::fabs(det) < 1e-30) break;
        double step[3];
        for (int c = 0; c < 3; ++c) {
            double B[3][3];
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) B[p][q] = q == c ? g[p] : A[p][q];
            step[c] =
                (B[0][0] * (B[1][1] * B[2][2] - B[1][2] * B[2][1]) - B[0][1] * (B[1][0] * B[2][2] - B[1][2] * B[2][0]) +
                 B[0][2] * (B[1][0] * B[2][1] - B[1][1] * B[2][0])) /
                det;
        }
        double next[3] = {a[0], a[1], a[2]};
        for (int k = 0; k < 3; ++k)
            if (varies(joint, k)) next[k] = withinLimit(joint.rotation[k], a[k] + std::clamp(step[k], -45.0, 45.0));
        double better = misfit(joint, next, target);
        if (better < current) {
            std::copy(next, next + 3, a);
            current = better;
            lambda = std::max(lambda / 3, 1e-9);
        } else {
            lambda *= 10;
            if (lambda > 1e6) break;
        }
    }
    for (int k = 0; k < 3; ++k) angles[k] = float(a[k]);
}

PoseDrag beginPoseDrag(const Character& character, const PoseFrame& frame, int joint, const double grabbed[3],
                       const double viewDirection[3], PoseDrag::Kind kind) {
    PoseDrag drag{kind, posableJoint(character, joint), -1, frame, {}, {}};
    std::copy(grabbed, grabbed + 3, drag.grabbed);
    std::copy(viewDirection, viewDirection + 3, drag.viewDirection);
    int upper = -1, lower = -1;
    if (kind == PoseDrag::reach && limbOf(character, joint, &upper, &lower)) {
        drag.upper = upper;
        drag.lower = lower;
    } else if (kind == PoseDrag::reach) {
        drag.kind = PoseDrag::turn;
    }
    return drag;
}

PoseFrame dragTurn(const Character& character, const PoseDrag& drag, const double origin[3],
                   const double direction[3]) {
    if (drag.upper < 0) return drag.start;
    std::vector<Matrix4> frames = jointFrames(character, drag.start);
    const Vec3 centre = originOf(frames[size_t(drag.upper)]), grabbed = vec(drag.grabbed);
    const double radius = length(minus(grabbed, centre));
    if (radius < 1e-6) return drag.start;
    Vec3 wanted = pointAtDistance(centre, radius, vec(origin), unit(vec(direction)));
    Mat3 turn = turnBetween(minus(grabbed, centre), minus(wanted, centre));
    Mat3 turnFrame = multiply(turn, drawnTurnFrame(character, drag.start, drag.upper));
    float angles[3];
    takeTurn(character, drag.start, drag.upper, turnFrame, angles);
    return withAngles(drag.start, character.joints[size_t(drag.upper)], angles);
}

PoseFrame dragRoll(const Character& character, const PoseDrag& drag, double degrees) {
    if (drag.upper < 0) return drag.start;
    std::vector<Matrix4> frames = jointFrames(character, drag.start);
    const Vec3 centre = originOf(frames[size_t(drag.upper)]);
    // The long axis: toward the first joint the part carries, else toward the point grabbed.
    Vec3 end = vec(drag.grabbed);
    for (size_t j = size_t(drag.upper) + 1; j < character.joints.size(); ++j)
        if (character.joints[j].parent == drag.upper) {
            end = originOf(frames[j]);
            break;
        }
    Vec3 axis = minus(end, centre);
    if (length(axis) < 1e-6) return drag.start;
    Mat3 turnFrame = multiply(axisTurn(axis, degrees), drawnTurnFrame(character, drag.start, drag.upper));
    float angles[3];
    takeTurn(character, drag.start, drag.upper, turnFrame, angles);
    return withAngles(drag.start, character.joints[size_t(drag.upper)], angles);
}

PoseFrame dragReach(const Character& character, const PoseDrag& drag, const double origin[3],
                    const double direction[3]) {
    if (drag.lower < 0) return dragTurn(character, drag, origin, direction);
    std::vector<Matrix4> frames = jointFrames(character, drag.start);
    const Vec3 A = originOf(frames[size_t(drag.upper)]), B = originOf(frames[size_t(drag.lower)]);
    const Vec3 E = vec(drag.grabbed);
    // The target: where the pointer's line crosses the plane of the grabbed point across the view.
    Vec3 o = vec(origin), d = unit(vec(direction)), v = unit(vec(drag.viewDirection));
    double across = dot(d, v);
    if (std::fabs(across) < 1e-9) return drag.start;
    double t = dot(minus(E, o), v) / across;
    Vec3 T = {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]};
    const double l1 = length(minus(B, A)), l2 = length(minus(E, B));
    if (l1 < 1e-6 || l2 < 1e-6) return drag.start;
    const double reach = std::clamp(length(minus(T, A)), std::fabs(l1 - l2) + 1e-6, l1 + l2 - 1e-6);

    // The bend: about the axis across the plane of the limb, or, held straight, the lower joint's
    // second axis (an elbow's, a knee's).
    Vec3 bendAxis = cross(minus(B, A), minus(E, B));
    if (length(bendAxis) < 1e-6 * l1 * l2) {
        const Joint& lower = character.joints[size_t(drag.lower)];
        bendAxis = apply(turnPart(frames[size_t(drag.upper)]), vec(lower.rotation[1].axis));
    }
    auto angleAt = [](const Vec3& corner, const Vec3& p, const Vec3& q) {
        return std::acos(std::clamp(dot(unit(minus(p, corner)), unit(minus(q, corner))), -1.0, 1.0)) * 180 / kPi;
    };
    const double wantedAngle =
        std::acos(std::clamp((l1 * l1 + l2 * l2 - reach * reach) / (2 * l1 * l2), -1.0, 1.0)) * 180 / kPi;
    const double change = angleAt(B, A, E) - wantedAngle;
    Mat3 bend = axisTurn(bendAxis, change);
    Vec3 bent = apply(bend, minus(E, B));
    Mat3 other = axisTurn(bendAxis, -change);
    Vec3 otherBent = apply(other, minus(E, B));
    auto reachOf = [&](const Vec3& lowerPart) {
        return std::fabs(length(minus({B[0] + lowerPart[0], B[1] + lowerPart[1], B[2] + lowerPart[2]}, A)) - reach);
    };
    if (reachOf(otherBent) < reachOf(bent)) {
        bend = other;
        bent = otherBent;
    }
    const Vec3 endBent = {B[0] + bent[0], B[1] + bent[1], B[2] + bent[2]};
    const Mat3 swing = turnBetween(minus(endBent, A), minus(T, A));

    float upperAngles[3], lowerAngles[3];
    takeTurn(character, drag.start, drag.upper, multiply(swing, drawnTurnFrame(character, drag.start, drag.upper)),
             upperAngles);
    PoseFrame frame = withAngles(drag.start, character.joints[size_t(drag.upper)], upperAngles);
    Mat3 lowerFrame = multiply(multiply(swing, bend), drawnTurnFrame(character, drag.start, drag.lower));
    takeTurn(character, frame, drag.lower, lowerFrame, lowerAngles);
    return withAngles(frame, character.joints[size_t(drag.lower)], lowerAngles);
}
