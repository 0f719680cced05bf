// The parts every character has, and what its joints turn by.
#include "character/character.h"

#include <algorithm>

const char* const partNames[kPartCount] = {"body1", "body2", "head", "arm1", "arm2",  "weapon",
                                           "arm1L", "arm2L", "leg1", "leg2", "leg1L", "leg2L"};

int findJoint(const Character& character, std::string_view name) {
    for (size_t j = 0; j < character.joints.size(); ++j)
        if (character.joints[j].name == name) return int(j);
    return -1;
}

float jointAngle(const Joint& joint, int k, PoseFrame& pose) {
    const Rotation& r = joint.rotation[k];
    if (!r.usesAngle || joint.part < 0) return r.base;
    float& angle = pose.angle[3 * joint.part + k];
    if (r.clamped) angle = std::clamp(angle, r.low, r.high);
    return r.base + angle;
}

void clampPose(const Character& character, PoseFrame& pose) {
    for (const Joint& joint : character.joints)
        for (int k = 0; k < 3; ++k) jointAngle(joint, k, pose);
}

// Both separators count: a Windows path may use either.
std::string characterPath(const Character& character, const std::string& file) {
    bool absolute = !file.empty() && (file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'));
    if (absolute || character.folder.empty()) return file;
    return character.folder + "/" + file;
}
