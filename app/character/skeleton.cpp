// The joint table of the character and the rules that pick its models and images.
#include "character/skeleton.h"

#include <algorithm>

const char* const partFiles[kModelCount] = {"body1.3ds", "body2.3ds", "head.3ds",   "leg1.3ds",  "leg2.3ds",
                                            "arm1.3ds",  "arm2.3ds",  "weapon.3ds", "shield.3ds"};

const char* const wholeModelPath = "objects/warrior.3ds";

namespace {

constexpr Rotation turn(float x, float y, float z) { return {0, true, false, 0, 0, {x, y, z}}; }
constexpr Rotation limited(float low, float high, float x, float y, float z) {
    return {0, true, true, low, high, {x, y, z}};
}
constexpr Rotation offsetTurn(float base, float x, float y, float z) { return {base, true, false, 0, 0, {x, y, z}}; }
constexpr Rotation fixedTurn(float base, float x, float y, float z) { return {base, false, false, 0, 0, {x, y, z}}; }

}  // namespace

// Each joint is drawn in its parent's frame, so children inherit the parent's offset, rotations
// and scale, the mirror of the left limbs included.
// clang-format off
const Joint joints[kJointCount] = {
    {"body1", 0, listBody1, {0, 0, 307}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, {jLeg1, jLeg1L, jBody2}},
    {"body2", 1, listBody2, {0, -5, 90}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {0.81f, 0.81f, 0.81f}, {jHead, jArm1, jArm1L}},
    {"head", 2, listHead, {0, -4, 120}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {0.85f, 0.85f, 0.85f}, {-1, -1, -1}},
    {"arm1", 3, listArm1, {-82, 20, 85}, {turn(0, -1, 0), limited(-100, 200, -1, 0, 0), turn(0, 0, 1)}, {0.98f, 0.98f, 0.98f}, {jArm2, -1, -1}},
    {"arm2", 4, listArm2, {-62, 0, -120}, {limited(-170, 170, 0, -1, 0), limited(-30, 170, -1, 0, 0), turn(0, 0, 1)}, {1.29f, 1.29f, 1.29f}, {jWeapon, -1, -1}},
    {"weapon", 5, listWeapon, {-22, 0, -117}, {offsetTurn(10, 0, 0, 1), offsetTurn(-93, -1, 0, 0), offsetTurn(-94, 0, 0, 1)}, {1.87f, 1.87f, 1.87f}, {-1, -1, -1}},
    {"arm1L", 6, listArm1, {82, 20, 85}, {turn(0, 0, 1), limited(-100, 200, -1, 0, 0), turn(0, 1, 0)}, {-0.98f, 0.98f, 0.98f}, {jArm2L, -1, -1}},
    {"arm2L", 7, listArm2, {-62, 0, -120}, {limited(-170, 170, 0, -1, 0), limited(-30, 170, -1, 0, 0), turn(0, 0, 1)}, {1.29f, 1.29f, 1.29f}, {jShield, -1, -1}},
    {"shield", -1, listShield, {-34, 17, -69}, {fixedTurn(10, 0, 0, 1), fixedTurn(-93, -1, 0, 0), fixedTurn(-98, 0, 0, 1)}, {0.7f, 0.7f, 0.7f}, {-1, -1, -1}},
    {"leg1", 8, listLeg1, {-32, 0, -10}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1.12f, 1.12f, 1.12f}, {jLeg2, -1, -1}},
    {"leg2", 9, listLeg2, {-8, 10, -123}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, {-1, -1, -1}},
    {"leg1L", 10, listLeg1, {32, 0, -10}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {-1.12f, 1.12f, 1.12f}, {jLeg2L, -1, -1}},
    {"leg2L", 11, listLeg2, {-8, 10, -123}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, {-1, -1, -1}},
};
// clang-format on

float jointAngle(const Joint& j, int k, PoseFrame& pose) {
    const Rotation& r = j.rotation[k];
    if (!r.usesAngle) return r.base;
    float& angle = pose.angle[3 * j.part + k];
    if (r.clamped) angle = std::clamp(angle, r.low, r.high);
    return r.base + angle;
}

int jointParent(int joint) {
    for (int parent = 0; parent < kJointCount; ++parent)
        for (int child : joints[parent].children)
            if (child == joint) return parent;
    return -1;
}

std::string shownObjectPath(const std::string& selected, FileExists exists) {
    return exists(selected) ? selected : "objects/warrior_body1.3ds";
}

std::string characterTexturePath(const std::string& shownObject, const std::string& startDirectory, FileExists exists) {
    std::string stem = shownObject.substr(0, shownObject.size() >= 4 ? shownObject.size() - 4 : 0);
    if (exists(stem + ".jpg")) return stem + ".jpg";
    if (exists(stem + ".bmp")) return stem + ".bmp";
    return startDirectory + "/objects/warrior.jpg";
}

std::string shieldTexturePath(const std::string& startDirectory) { return startDirectory + "/objects/shield.jpg"; }

std::string partModelPath(const std::string& startDirectory, int list) {
    return startDirectory + "/objects/warrior_" + partFiles[list];
}
