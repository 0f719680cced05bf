#include "joints.h"

#include "character/warrior.h"

#include <algorithm>

namespace {

constexpr float kFree = 1e30f;  // no clamp

Vec3 vec(const float v[3]) { return {v[0], v[1], v[2]}; }

// The editor's warrior in the generator's part order: the twelve posable parts, then the shield.
std::array<PartJoint, kDrawnPartCount> readWarrior() {
    const Character warrior = warriorCharacter("");
    std::array<int, 16> partOfJoint{};  // the generator's part of each of the warrior's joints
    for (size_t j = 0; j < warrior.joints.size(); ++j)
        partOfJoint[j] = warrior.joints[j].part >= 0 ? warrior.joints[j].part : kShield;
    std::array<PartJoint, kDrawnPartCount> joints{};
    for (size_t j = 0; j < warrior.joints.size(); ++j) {
        const Joint& from = warrior.joints[j];
        PartJoint& to = joints[size_t(partOfJoint[j])];
        to.name = from.name == "shield" ? "shield" : partNames[from.part];
        to.parent = from.parent < 0 ? -1 : partOfJoint[size_t(from.parent)];
        to.offset = vec(from.offset);
        to.scale = vec(from.scale);
        to.model = ModelId(from.model);
        to.posable = from.part >= 0;
        for (int k = 0; k < 3; ++k) {
            const Rotation& r = from.rotation[k];
            to.axis[k] = vec(r.axis);
            to.base[k] = r.base;
            to.low[k] = r.clamped ? r.low : -kFree;
            to.high[k] = r.clamped ? r.high : kFree;
        }
    }
    return joints;
}

const std::array<PartJoint, kDrawnPartCount> kJoints = readWarrior();

const char* const kModelStems[kModelCount] = {"body1", "body2", "head",   "leg1",  "leg2",
                                              "arm1",  "arm2",  "weapon", "shield"};

}  // namespace

const PartJoint& joint(int part) { return kJoints[size_t(part)]; }

const char* modelStem(int model) { return kModelStems[model]; }

std::array<Mat4, kDrawnPartCount> partFrames(const Pose& pose) {
    std::array<Mat4, kDrawnPartCount> frames;
    // Parents come before their children in part order.
    for (int part = 0; part < kDrawnPartCount; ++part) {
        const PartJoint& j = kJoints[size_t(part)];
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
