// The mirror mapping, derived from the joint table of the scene. With M the mirror x -> -x, a turn
// about an axis drawn mirrored is M R(axis, t) M = R(M axis, -t): a turn about x keeps its angle, a
// turn about y or z changes its sign. The left limbs are the right ones' joints drawn under the
// mirror scale (-1, 1, 1) of arm1L and leg1L, so for each part:
//   body1, body2, head   (z, -x, y)              -> same part, (-o1, o2, -o3)
//   leg1 <-> leg1L       (z, -x, y) both          -> (-o1, o2, -o3), swapped
//   leg2 <-> leg2L, arm2 <-> arm2L                -> angles unchanged, swapped: they are drawn inside
//                                                    the already mirrored frame of their parent
//   arm1 (-y, -x, z) <-> arm1L (z, -x, y)        -> the same turn re-expressed in the other order
//                                                    of axes (upperArmToLeft / upperArmToRight)
//   weapon                                        -> unchanged (see mirroredPose)
#include "editing/mirror.h"

#include "core/editorstate.h"
#include "editing/history.h"
#include "editing/poseediting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

enum Part { body1, body2, head, arm1, arm2, weapon, arm1L, arm2L, leg1, leg2, leg1L, leg2L };

// The limit of o2 of the upper arms, as the character's joints clamp it when drawing.
struct Limit {
    double low, high;
};
// Below this cos(o2) the first and last turns of the upper arm are about one axis (gimbal lock).
constexpr double kLockedCosine = 1e-6;
constexpr double kTurnableAngle = 1e6;

constexpr double kRadians = std::numbers::pi / 180;

using Matrix = std::array<double, 9>;  // row major

// Three angles in degrees, in the order the joint applies them.
struct Turns {
    double first, middle, last;
};

Matrix product(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) m[3 * r + c] += a[3 * r + k] * b[3 * k + c];
    return m;
}

Matrix turnX(double degrees) {
    double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}

Matrix turnY(double degrees) {
    double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}

Matrix turnZ(double degrees) {
    double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

double degreesOf(double y, double x) { return std::atan2(y, x) / kRadians; }

// The same turn in (-180, 180].
double wrapped(double angle) {
    double w = std::remainder(angle, 360.0);
    return w <= -180 ? w + 360 : w;
}

// The angles (a, b, c) with Rz(a) Rx(b) Ry(c) = m on the side where cos(b) has the sign given.
// In gimbal lock only a combination of a and c is fixed: c is taken as lockedLast.
Turns zxyTurns(const Matrix& m, double side, double lockedLast) {
    double cosMiddle = std::hypot(m[1], m[4]);
    if (cosMiddle < kLockedCosine) {
        Matrix rest = product(m, turnY(-lockedLast));  // = Rz(a) Rx(+-90)
        return {degreesOf(rest[3], rest[0]), degreesOf(m[7], 0), lockedLast};
    }
    return {degreesOf(-side * m[1], side * m[4]), degreesOf(m[7], side * cosMiddle),
            degreesOf(-side * m[6], side * m[8])};
}

// The upper arm's o2 moved by a whole turn into its limit; false when no turn fits.
bool intoUpperArmLimit(double& middle, const Limit& limit) {
    middle = wrapped(middle);
    if (middle < limit.low) middle += 360;
    return middle <= limit.high;
}

// One of the two solutions of Rz(a) Rx(b) Ry(c) = m, a and c in (-180, 180], the target's
// o2 = middleSign * b moved into its limit; false when it does not fit there.
bool upperArmSolution(const Matrix& m, double lockedLast, double middleSign, double side, const Limit& limit,
                      Turns& t) {
    t = zxyTurns(m, side, lockedLast);
    double middle = middleSign * t.middle;
    bool fits = intoUpperArmLimit(middle, limit);
    t = {wrapped(t.first), middleSign * middle, wrapped(t.last)};
    return fits;
}

// The upper arm's turn m as Rz(a) Rx(b) Ry(c) for the target arm. The two solutions have o2 on
// either side of cos = 0; the one on the source's side is taken (so that mirroring twice gives the
// source's angles back) unless its o2 falls in the 60 degrees the limit leaves out. Then the other
// is taken: its o2 is 180 minus the first one's, which puts it inside the limit, and the mirror
// stays exact, but mirroring twice gives other angles that draw the same pose. So it does where
// o2 of the source is +-90 (gimbal lock): the turn fixes only o1 + o3 or o1 - o3 there.
Turns upperArmTurns(const Matrix& m, double lockedLast, double middleSign, double sourceMiddle, const Limit& limit) {
    double side = std::cos(sourceMiddle * kRadians) < 0 ? -1 : 1;
    Turns t;
    if (!upperArmSolution(m, lockedLast, middleSign, side, limit, t))
        upperArmSolution(m, lockedLast, middleSign, -side, limit, t);
    return t;
}

// arm1 draws Ry(-o1) Rx(-o2) Rz(o3); mirrored that is Ry(o1) Rx(-o2) Rz(-o3), which arm1L must
// draw as Rz(o1') Rx(-o2') Ry(o3'). In gimbal lock o3', the turn about y, is taken as o1.
Turns upperArmToLeft(const Turns& right, const Limit& limit) {
    Matrix m = product(product(turnY(right.first), turnX(-right.middle)), turnZ(-right.last));
    Turns t = upperArmTurns(m, right.first, -1, right.middle, limit);
    return {t.first, -t.middle, t.last};
}

// arm1L draws Rz(o1') Rx(-o2') Ry(o3'); mirrored, Rz(-o1') Rx(-o2') Ry(-o3'), which arm1 must draw
// as Ry(-o1) Rx(-o2) Rz(o3). Transposed, that asks for Rz(-o3) Rx(o2) Ry(o1) = Ry(o3') Rx(o2') Rz(o1');
// in gimbal lock o1 is taken as o3'.
Turns upperArmToRight(const Turns& left, const Limit& limit) {
    Matrix m = product(product(turnY(left.last), turnX(left.middle)), turnZ(left.first));
    Turns t = upperArmTurns(m, left.last, 1, left.middle, limit);
    return {t.last, t.middle, -t.first};
}

Turns turnsOf(const PoseFrame& pose, int part) {
    return {pose.angle[3 * part], pose.angle[3 * part + 1], pose.angle[3 * part + 2]};
}

// Adding 0 turns -0 into 0, so that the pose file shows no "-0".
void setTurns(PoseFrame& pose, int part, const Turns& t) {
    pose.angle[3 * part] = float(t.first) + 0.0f;
    pose.angle[3 * part + 1] = float(t.middle) + 0.0f;
    pose.angle[3 * part + 2] = float(t.last) + 0.0f;
}

Turns mirroredInPlane(const Turns& t) { return {-t.first, t.middle, -t.last}; }

// Angles that are no number or far beyond any turn the selectors give (a pose file may hold 1e30)
// are not turned.
bool turnable(const Turns& t) {
    return std::fabs(t.first) <= kTurnableAngle && std::fabs(t.middle) <= kTurnableAngle &&
           std::fabs(t.last) <= kTurnableAngle;
}

// The upper arm's angles as drawn (o2 clamped to its limit), re-expressed for the other side.
// Angles that cannot be turned are swapped as they are.
// The result is rounded to 1e-4 degree: a turn that comes out whole then shows no 1e-14 residue.
Turns upperArmMirrored(Turns t, Turns (*convert)(const Turns&, const Limit&), const Limit& limit) {
    if (!turnable(t)) return t;
    t.middle = std::clamp(t.middle, limit.low, limit.high);
    t = convert(t, limit);
    auto round = [](double angle) { return std::round(angle * 1e4) / 1e4; };
    return {round(t.first), round(t.middle), round(t.last)};
}

// The character's limit of arm1's o2 (the middle turn), which arm1L shares; none when unlimited.
Limit upperArmLimit(const Character& character) {
    int joint = findJoint(character, "arm1");
    if (joint < 0) return {-1e9, 1e9};
    const Rotation& middle = character.joints[size_t(joint)].rotation[1];
    return middle.clamped ? Limit{middle.low, middle.high} : Limit{-1e9, 1e9};
}

}  // namespace

// The weapon has no counterpart: the left hand holds the shield at fixed angles, so the mirror
// image (the weapon in the left hand) cannot be drawn. The closest is to keep the weapon as it is
// in the right hand, its angles unchanged; everything else mirrors exactly.
PoseFrame mirroredPose(const Character& character, const PoseFrame& pose) {
    const Limit limit = upperArmLimit(character);
    PoseFrame m = pose;
    for (int part : {body1, body2, head}) setTurns(m, part, mirroredInPlane(turnsOf(pose, part)));
    setTurns(m, leg1L, mirroredInPlane(turnsOf(pose, leg1)));
    setTurns(m, leg1, mirroredInPlane(turnsOf(pose, leg1L)));
    setTurns(m, leg2L, turnsOf(pose, leg2));
    setTurns(m, leg2, turnsOf(pose, leg2L));
    setTurns(m, arm2L, turnsOf(pose, arm2));
    setTurns(m, arm2, turnsOf(pose, arm2L));
    setTurns(m, arm1L, upperArmMirrored(turnsOf(pose, arm1), upperArmToLeft, limit));
    setTurns(m, arm1, upperArmMirrored(turnsOf(pose, arm1L), upperArmToRight, limit));
    return m;
}

void onMirroredPaste() {
    changeFrameTable([] { frameTable.frame[currentFrame] = mirroredPose(editedCharacter(), poseClipboard); });
    showFrameInSelectors(currentFrame);
    editorState.animMode = 0;
}
