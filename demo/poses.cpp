// The starter frames. Angles are whole multiples of 5, as the editor's selectors offer them.
// Axes, at rest: o2 about -x lifts a limb forward and leans a body part back; the knees bend
// with negative o2 and the elbows with positive o2. arm1's o1 (about -y) swings the right arm
// out with negative values; arm1L's o3 (about y) swings the left arm out with negative values.
// A walking or running frame is added to whatever else is playing (the idle layer, a turn step),
// so frames hold their own movement only; the stand frames are small for the same reason.
#include "poses.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

struct PartAngles {
    int part;
    float o1, o2, o3;
};

Pose pose(std::initializer_list<PartAngles> parts) {
    Pose p{};
    for (const PartAngles& a : parts) {
        p.angle[3 * a.part] = a.o1;
        p.angle[3 * a.part + 1] = a.o2;
        p.angle[3 * a.part + 2] = a.o3;
    }
    return p;
}

// The same pose with the sides exchanged: the legs and their angles swap, twists and sideways
// leans turn the other way. The arms keep their sides: the sword stays in the right hand.
Pose swapLegs(const Pose& p) {
    Pose q = p;
    for (auto [right, left] : {std::pair{kLeg1, kLeg1L}, std::pair{kLeg2, kLeg2L}}) {
        for (int a = 0; a < 3; ++a) {
            float sign = a == 1 ? 1.0f : -1.0f;
            q.angle[3 * right + a] = sign * p.angle[3 * left + a];
            q.angle[3 * left + a] = sign * p.angle[3 * right + a];
        }
    }
    for (int part : {kBody1, kBody2, kHead}) {
        q.angle[3 * part] = -p.angle[3 * part];
        q.angle[3 * part + 2] = -p.angle[3 * part + 2];
    }
    // The arms swing against the legs: exchange their forward swings.
    std::swap(q.angle[3 * kArm1 + 1], q.angle[3 * kArm1L + 1]);
    std::swap(q.angle[3 * kArm2 + 1], q.angle[3 * kArm2L + 1]);
    return q;
}

// The shield arm's guards: in front of the belly, in front of the chest, above the head.
constexpr PartAngles kShieldLow[2] = {{kArm1L, -35, 25, 10}, {kArm2L, 5, -10, 40}};
constexpr PartAngles kShieldMiddle[2] = {{kArm1L, -5, 55, 15}, {kArm2L, 50, -30, 20}};
constexpr PartAngles kShieldFront[2] = {{kArm1L, 25, 70, 35}, {kArm2L, 80, -15, 5}};
constexpr PartAngles kShieldHigh[2] = {{kArm1L, -25, 150, 0}, {kArm2L, 75, 5, 0}};

// attack1 to attack20: Space and "1" play 1 then 2, "2" plays 3 then 4, "3" plays 5 then 6.
std::vector<Pose> attackFrames() {
    auto [lowUpper, lowFore] = kShieldLow;
    auto [midUpper, midFore] = kShieldMiddle;
    auto [frontUpper, frontFore] = kShieldFront;
    // clang-format off
    return {
        // 1, 2: an overhead chop, the sword raised behind the head, then brought down in front.
        pose({{kBody1, 0, 5, 0}, {kBody2, -20, 10, 0}, {kHead, 10, 5, 0}, {kArm1, -10, 160, 0},
              {kArm2, 0, 60, 0}, {kWeapon, 0, -90, 0}, midUpper, midFore, {kLeg1, 0, -15, 0},
              {kLeg2, 0, -10, 0}, {kLeg1L, 0, 20, 0}, {kLeg2L, 0, -15, 0}}),
        pose({{kBody1, 0, -10, 0}, {kBody2, 25, -20, 0}, {kHead, -10, 10, 0}, {kArm1, 0, 60, 0},
              {kArm2, 0, 10, 0}, {kWeapon, 0, -90, 0}, lowUpper, lowFore, {kLeg1, 0, -20, 0},
              {kLeg2, 0, -5, 0}, {kLeg1L, 0, 30, 0}, {kLeg2L, 0, -30, 0}}),
        // 3, 4: a flat slash from the right across the front.
        pose({{kBody2, -35, 0, 0}, {kArm1, -80, 30, 0}, {kArm2, 0, 60, 0}, {kWeapon, 0, -90, 0},
              midUpper, midFore, {kLeg1L, 0, 15, 0}, {kLeg2L, 0, -15, 0}}),
        pose({{kBody2, 40, -10, 0}, {kArm1, 0, 90, 0}, {kArm2, 0, 10, 0}, {kWeapon, 0, -90, 0},
              {kArm1L, 0, 10, 0}, {kArm2L, 0, 30, 0}, {kLeg1L, 0, 25, 0}, {kLeg2L, 0, -25, 0}}),
        // 5, 6: a thrust, the sword drawn back at the hip, then driven forward in a lunge.
        pose({{kBody2, -15, 0, 0}, {kArm1, 0, -30, 0}, {kArm2, 0, 110, 0}, {kWeapon, 0, -80, 0},
              midUpper, midFore, {kLeg1, 0, -10, 0}, {kLeg1L, 0, 10, 0}}),
        pose({{kBody2, 20, -20, 0}, {kArm1, 0, 100, 0}, {kArm2, 0, 5, 0}, {kWeapon, 0, -80, 0},
              {kArm1L, 0, -20, 0}, {kArm2L, 0, 30, 0}, {kLeg1, 0, -20, 0}, {kLeg1L, 0, 30, 0},
              {kLeg2L, 0, -30, 0}}),
        // 7: on guard, the sword forward and up behind the shield.
        pose({{kBody2, -10, -5, 0}, {kArm1, 10, 45, 0}, {kArm2, 0, 60, 0}, {kWeapon, 0, -50, 0},
              midUpper, midFore, {kLeg1, 0, -10, 0}, {kLeg2, 0, -10, 0}, {kLeg1L, 0, 15, 0},
              {kLeg2L, 0, -15, 0}}),
        // 8, 9: a backhand, the sword taken over the left shoulder, then swept out to the right.
        pose({{kBody2, 30, 0, 0}, {kHead, -15, 0, 0}, {kArm1, 40, 100, 0}, {kArm2, 0, 90, 0},
              {kWeapon, 0, -90, 0}, lowUpper, lowFore, {kLeg1, 0, 10, 0}, {kLeg1L, 0, -10, 0}}),
        pose({{kBody2, -35, -5, 0}, {kHead, 15, 0, 0}, {kArm1, -70, 70, 0}, {kArm2, 0, 10, 0},
              {kWeapon, 0, -90, 0}, lowUpper, lowFore, {kLeg1, 0, 15, 0}, {kLeg2, 0, -15, 0}}),
        // 10: a low sweep at the legs.
        pose({{kBody1, 0, -15, 0}, {kBody2, 20, -20, 0}, {kHead, 0, 20, 0}, {kArm1, -40, 40, 0},
              {kArm2, 0, 10, 0}, {kWeapon, 0, -25, 0}, lowUpper, lowFore, {kLeg1, 0, 20, 0},
              {kLeg2, 0, -35, 0}, {kLeg1L, 0, 30, 0}, {kLeg2L, 0, -45, 0}}),
        // 11, 12: an upward cut from behind the right leg.
        pose({{kBody2, -20, -10, 0}, {kArm1, -10, -40, 0}, {kArm2, 0, 20, 0}, {kWeapon, 0, -90, 0},
              midUpper, midFore, {kLeg1, 0, -15, 0}, {kLeg1L, 0, 15, 0}, {kLeg2L, 0, -20, 0}}),
        pose({{kBody2, 15, 10, 0}, {kHead, 0, 10, 0}, {kArm1, 0, 150, 0}, {kArm2, 0, 0, 0},
              {kWeapon, 0, -90, 0}, lowUpper, lowFore, {kLeg1, 0, -10, 0}, {kLeg1L, 0, 10, 0}}),
        // 13: a shield bash, the left shoulder driven forward.
        pose({{kBody2, -25, -10, 0}, {kArm1, 0, -20, 0}, {kArm2, 0, 40, 0}, {kArm1L, 25, 90, 35},
              {kArm2L, 80, -30, 5}, {kLeg1, 0, -20, 0}, {kLeg1L, 0, 25, 0}, {kLeg2L, 0, -25, 0}}),
        // 14: a front kick.
        pose({{kBody1, 0, 10, 0}, {kBody2, 0, -5, 0}, {kArm1, -20, 30, 0}, {kArm2, 0, 40, 0},
              midUpper, midFore, {kLeg1, 0, 70, 0}, {kLeg2, 0, -15, 0}}),
        // 15: the sword raised high in salute.
        pose({{kHead, 0, 15, 0}, {kArm1, -10, 170, 0}, {kArm2, 0, 0, 0}, {kWeapon, 0, -90, 0}}),
        // 16: a downward stab, point first.
        pose({{kBody2, 0, -20, 0}, {kArm1, 0, 130, 0}, {kArm2, 0, 30, 0}, {kWeapon, 0, 155, 0},
              lowUpper, lowFore, {kLeg1L, 0, 20, 0}, {kLeg2L, 0, -30, 0}}),
        // 17: a spinning cut, the whole body turned.
        pose({{kBody1, -45, 0, 0}, {kBody2, -30, 0, 0}, {kHead, 40, 0, 0}, {kArm1, -80, 40, 0},
              {kArm2, 0, 10, 0}, {kWeapon, 0, -90, 0}, {kArm1L, 0, 0, -40}, {kLeg1, 0, -10, 0},
              {kLeg1L, 0, 10, 0}}),
        // 18: the sword held across above the head to catch a blow.
        pose({{kArm1, -20, 140, 0}, {kArm2, 0, 60, 0}, {kWeapon, 60, -20, 0}, frontUpper, frontFore}),
        // 19: a deep lunge.
        pose({{kBody2, 20, -30, 0}, {kHead, 0, 20, 0}, {kArm1, 0, 110, 0}, {kArm2, 0, 0, 0},
              {kWeapon, 0, -80, 0}, {kArm1L, 0, -40, 0}, {kArm2L, 0, 20, 0}, {kLeg1, 0, -30, 0},
              {kLeg1L, 0, 40, 0}, {kLeg2L, 0, -50, 0}}),
        // 20: resting on the sword, its point on the ground.
        pose({{kArm1, 30, 25, 0}, {kArm2, 0, 30, 0}, {kWeapon, 15, -145, 0}}),
    };
    // clang-format on
}

// walk1 to walk10: "B", "N" and "4" play 1 to 4; turning plays 5 then 6.
std::vector<Pose> walkFrames() {
    Pose stride = pose({{kBody1, 5, 0, 0},
                        {kBody2, -10, 0, 0},
                        {kArm1, 0, -15, 0},
                        {kArm2, 0, 15, 0},
                        {kArm1L, 0, 20, 0},
                        {kArm2L, 0, 20, 0},
                        {kLeg1, 0, 25, 0},
                        {kLeg2, 0, -5, 0},
                        {kLeg1L, 0, -20, 0},
                        {kLeg2L, 0, -15, 0}});
    Pose passing = pose({{kArm2, 0, 10, 0}, {kArm2L, 0, 10, 0}, {kLeg1L, 0, 20, 0}, {kLeg2L, 0, -50, 0}});
    Pose stepRight = pose({{kBody1, -10, 0, 0}, {kLeg1, 0, 40, 5}, {kLeg2, 0, -45, 0}});
    Pose stepLeft = pose({{kBody1, 10, 0, 0}, {kLeg1L, 0, 40, -5}, {kLeg2L, 0, -45, 0}});
    // 7 to 10: a crouching stalk and a high-kneed march.
    Pose stalk = pose({{kBody1, 0, -15, 0},
                       {kBody2, -10, -10, 0},
                       {kHead, 0, 20, 0},
                       {kArm1, 0, 30, 0},
                       {kArm2, 0, 50, 0},
                       {kWeapon, 0, -50, 0},
                       kShieldMiddle[0],
                       kShieldMiddle[1],
                       {kLeg1, 0, 40, 0},
                       {kLeg2, 0, -40, 0},
                       {kLeg1L, 0, -5, 0},
                       {kLeg2L, 0, -45, 0}});
    Pose march = pose({{kBody2, 0, 5, 0},
                       {kArm1, 0, -20, 0},
                       {kArm1L, 0, 25, 0},
                       {kArm2L, 0, 30, 0},
                       {kLeg1, 0, 60, 0},
                       {kLeg2, 0, -70, 0}});
    return {stride,          passing, swapLegs(stride), swapLegs(passing), stepRight, stepLeft, stalk,
            swapLegs(stalk), march,   swapLegs(march)};
}

// defend1 to defend10: "6" plays defend1.
std::vector<Pose> defendFrames() {
    auto [lowUpper, lowFore] = kShieldLow;
    auto [frontUpper, frontFore] = kShieldFront;
    auto [highUpper, highFore] = kShieldHigh;
    // clang-format off
    return {
        // 1: the shield raised in front of the chest, the sword ready beside it.
        pose({{kBody2, 10, -5, 0}, {kArm1, 0, 40, 0}, {kArm2, 0, 60, 0}, {kWeapon, 0, -60, 0},
              frontUpper, frontFore, {kLeg1, 0, -15, 0}, {kLeg2, 0, -10, 0}, {kLeg1L, 0, 15, 0},
              {kLeg2L, 0, -15, 0}}),
        // 2: the shield held over the head.
        pose({{kHead, 0, -10, 0}, {kArm1, 0, 30, 0}, {kArm2, 0, 60, 0}, {kWeapon, 0, -60, 0},
              highUpper, highFore, {kLeg1, 0, -10, 0}, {kLeg2, 0, -20, 0}, {kLeg1L, 0, 10, 0},
              {kLeg2L, 0, -20, 0}}),
        // 3: crouched behind the shield.
        pose({{kBody1, 0, -20, 0}, {kBody2, 5, -10, 0}, {kHead, 0, 20, 0}, {kArm1, 0, 30, 0},
              {kArm2, 0, 70, 0}, {kWeapon, 0, -60, 0}, frontUpper, frontFore, {kLeg1, 0, 25, 0},
              {kLeg2, 0, -60, 0}, {kLeg1L, 0, 45, 0}, {kLeg2L, 0, -60, 0}}),
        // 4: a parry with the sword upright in front.
        pose({{kBody2, -10, 0, 0}, {kArm1, 30, 50, 0}, {kArm2, 0, 70, 0}, {kWeapon, 15, -25, 0},
              lowUpper, lowFore, {kLeg1, 0, -10, 0}, {kLeg1L, 0, 15, 0}, {kLeg2L, 0, -10, 0}}),
        // 5: the shield swung out to the left.
        pose({{kBody2, 20, 0, 0}, {kHead, 30, 0, 0}, {kArm1L, 0, 0, -45}, {kArm2L, 0, 90, 0},
              {kLeg1L, 0, 0, -10}}),
        // 6: the shield low, covering the legs.
        pose({{kBody2, 0, -15, 0}, {kArm1, 0, 30, 0}, {kArm2, 0, 70, 0}, {kWeapon, 0, -60, 0},
              lowUpper, lowFore, {kLeg1, 0, -5, 0}, {kLeg2, 0, -20, 0}, {kLeg1L, 0, 20, 0},
              {kLeg2L, 0, -30, 0}}),
        // 7: braced behind the shield against a charge.
        pose({{kBody1, 0, -10, 0}, {kBody2, -15, -10, 0}, {kArm1, 0, 20, 0}, {kArm2, 0, 90, 0},
              {kWeapon, 0, -70, 0}, frontUpper, frontFore, {kLeg1, 0, -30, 0}, {kLeg1L, 0, 30, 0},
              {kLeg2L, 0, -35, 0}}),
        // 8: leaning away to the left.
        pose({{kBody1, 0, 0, 10}, {kBody2, 0, 0, 15}, {kHead, 0, 0, -10}, {kArm1, -30, 20, 0},
              {kArm2, 0, 30, 0}, frontUpper, frontFore, {kLeg1, 0, 0, 10}, {kLeg1L, 0, 0, 10}}),
        // 9: leaning back out of reach.
        pose({{kBody1, 0, 10, 0}, {kBody2, 0, 15, 0}, {kHead, 0, -15, 0}, {kArm1, 0, 60, 0},
              {kArm2, 0, 40, 0}, {kWeapon, 0, -60, 0}, frontUpper, frontFore, {kLeg1, 0, -20, 0},
              {kLeg1L, 0, 10, 0}, {kLeg2L, 0, -20, 0}}),
        // 10: sword and shield crossed in front.
        pose({{kArm1, 20, 80, 0}, {kArm2, 0, 70, 0}, {kWeapon, 0, -20, 0}, frontUpper, frontFore,
              {kLeg1, 0, -10, 0}, {kLeg1L, 0, 10, 0}}),
    };
    // clang-format on
}

// run1 to run10: "5" plays 1 to 4; the jump ("7", "J") plays 5 then 6.
std::vector<Pose> runFrames() {
    Pose stride = pose({{kBody1, 5, -10, 0},
                        {kBody2, -10, -5, 0},
                        {kArm1, 0, -35, 0},
                        {kArm2, 0, 80, 0},
                        {kArm1L, 0, 40, 0},
                        {kArm2L, 0, 80, 0},
                        {kLeg1, 0, 45, 0},
                        {kLeg2, 0, -20, 0},
                        {kLeg1L, 0, -30, 0},
                        {kLeg2L, 0, -60, 0}});
    Pose flight = pose({{kBody1, 0, -10, 0},
                        {kArm2, 0, 80, 0},
                        {kArm2L, 0, 80, 0},
                        {kLeg1, 0, 10, 0},
                        {kLeg2, 0, -20, 0},
                        {kLeg1L, 0, 15, 0},
                        {kLeg2L, 0, -90, 0}});
    Pose crouch = pose({{kBody1, 0, -20, 0},
                        {kBody2, 0, -10, 0},
                        {kArm1, 0, -30, 0},
                        {kArm1L, 0, -30, 0},
                        {kLeg1, 0, 50, 0},
                        {kLeg2, 0, -80, 0},
                        {kLeg1L, 0, 50, 0},
                        {kLeg2L, 0, -80, 0}});
    Pose tuck = pose({{kBody1, 0, -10, 0},
                      {kArm1, 0, 60, 0},
                      {kArm2, 0, 40, 0},
                      {kArm1L, 0, 60, 0},
                      {kArm2L, 0, 40, 0},
                      {kLeg1, 0, 80, 0},
                      {kLeg2, 0, -110, 0},
                      {kLeg1L, 0, 80, 0},
                      {kLeg2L, 0, -110, 0}});
    // 7, 8: a sprint, leaning further in; 9: landing from the jump; 10: a leap over an obstacle.
    Pose sprint = pose({{kBody1, 5, -20, 0},
                        {kBody2, -10, -5, 0},
                        {kHead, 0, 20, 0},
                        {kArm1, 0, -50, 0},
                        {kArm2, 0, 90, 0},
                        {kArm1L, 0, 60, 0},
                        {kArm2L, 0, 70, 0},
                        {kLeg1, 0, 70, 0},
                        {kLeg2, 0, -40, 0},
                        {kLeg1L, 0, -25, 0},
                        {kLeg2L, 0, -80, 0}});
    Pose landing = pose({{kBody1, 0, -15, 0},
                         {kArm1, -30, 30, 0},
                         {kArm2, 0, 30, 0},
                         {kArm1L, 0, 30, -30},
                         {kArm2L, 0, 30, 0},
                         {kLeg1, 0, 35, 0},
                         {kLeg2, 0, -60, 0},
                         {kLeg1L, 0, 35, 0},
                         {kLeg2L, 0, -60, 0}});
    Pose leap = pose({{kBody1, 0, -15, 0},
                      {kArm1, 0, 80, 0},
                      {kArm2, 0, 20, 0},
                      {kArm1L, 0, -30, 0},
                      {kLeg1, 0, 80, 0},
                      {kLeg2, 0, -10, 0},
                      {kLeg1L, 0, -40, 0},
                      {kLeg2L, 0, -40, 0}});
    return {stride, flight, swapLegs(stride), swapLegs(flight), crouch, tuck, sprint, swapLegs(sprint), landing, leap};
}

// stand1 to stand10: the idle layer plays 1 then 2 every five seconds, added to the rest.
std::vector<Pose> standFrames() {
    // clang-format off
    return {
        // 1, 2: breathing in and out.
        pose({{kBody2, 0, 5, 0}, {kHead, 0, -5, 0}, {kArm1, -5, 0, 0}, {kArm1L, 0, 0, -5}}),
        pose({{kBody2, 0, -5, 0}, {kHead, 0, 5, 0}, {kArm2, 0, 10, 0}, {kArm2L, 0, 10, 0}}),
        // 3, 4: looking left and right.
        pose({{kBody2, 10, 0, 0}, {kHead, 40, 5, 0}}),
        pose({{kBody2, -10, 0, 0}, {kHead, -40, 5, 0}}),
        // 5: stretching, both arms up.
        pose({{kBody2, 0, 10, 0}, {kHead, 0, 15, 0}, {kArm1, -20, 160, 0}, {kArm2, 0, 20, 0},
              {kArm1L, 0, 160, -20}, {kArm2L, 0, 20, 0}}),
        // 6: the sword shouldered.
        pose({{kArm1, -10, 40, 0}, {kArm2, 0, 140, 0}, {kWeapon, 0, -15, 0}}),
        // 7: a bow.
        pose({{kBody1, 0, -25, 0}, {kBody2, 0, -15, 0}, {kHead, 0, -20, 0}, {kArm1, 0, 20, 0},
              {kArm1L, 0, 20, 0}}),
        // 8: the weight shifted onto the left leg.
        pose({{kBody1, 0, 0, 5}, {kBody2, 0, 0, -10}, {kHead, 0, 0, 5}, {kLeg1, 0, 5, 10},
              {kLeg2, 0, -15, 0}, {kLeg1L, 0, 0, 5}}),
        // 9: tired, shoulders and head sunk.
        pose({{kBody2, 0, -15, 0}, {kHead, 0, -25, 0}, {kArm1, 10, 10, 0}, {kArm1L, 0, 10, 10},
              {kWeapon, 0, -60, 0}}),
        // 10: the sword held up before the face.
        pose({{kHead, 0, -5, 0}, {kArm1, 20, 60, 0}, {kArm2, 0, 100, 0}, {kWeapon, 0, -65, 0}}),
    };
    // clang-format on
}

void addGroup(std::vector<NamedPose>& frames, const char* stem, int count, std::vector<Pose> poses) {
    for (int i = 0; i < count; ++i) {
        Pose p = i < static_cast<int>(poses.size()) ? poses[i] : Pose{};
        frames.push_back({stem + std::to_string(i + 1), p});
    }
}

}  // namespace

std::vector<NamedPose> starterFrames() {
    std::vector<NamedPose> frames;
    addGroup(frames, "attack", 20, attackFrames());
    addGroup(frames, "walk", 10, walkFrames());
    addGroup(frames, "defend", 10, defendFrames());
    addGroup(frames, "run", 10, runFrames());
    addGroup(frames, "stand", 10, standFrames());
    for (int slot = kNamedSlots; slot < kFrameSlots; ++slot) frames.push_back({"", Pose{}});
    return frames;
}

std::string poseAngleText(float angle) {
    if (angle == 0) angle = 0;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(angle));
    return text[0] == '-' ? std::string(text) : " " + std::string(text);
}

std::string poseText(const std::vector<NamedPose>& frames, int currentFrame) {
    std::string out = (currentFrame < 0 ? "" : " ") + std::to_string(currentFrame) + "\r\n";
    for (int slot = 0; slot < kFrameSlots; ++slot) {
        const NamedPose* f = slot < static_cast<int>(frames.size()) ? &frames[slot] : nullptr;
        out += (f ? f->name : std::string()) + "\r\n";
        for (int i = 0; i < kPoseAngleCount; ++i) out += poseAngleText(f ? f->pose.angle[i] : 0.0f) + "\r\n";
    }
    return out + "finlist\r\n";
}
