// The character's skeleton: thirteen joints (the twelve posable parts and the shield), each drawn
// in its parent's frame with an offset, three rotations, a scale and a model. The scene draws it
// and the glTF export writes it; nothing here touches GL.
#pragma once

#include "core/frametable.h"

#include <string>

// The part models, in the order the scene compiles them.
enum ModelList { listBody1, listBody2, listHead, listLeg1, listLeg2, listArm1, listArm2, listWeapon, listShield };
constexpr int kModelCount = 9;
extern const char* const partFiles[kModelCount];  // "body1.3ds" ... "shield.3ds"

// One rotation of a joint: base + the part's angle (when it has one), about an axis, the angle
// clamped to [low, high] when limited.
struct Rotation {
    float base;
    bool usesAngle;
    bool clamped;
    float low, high;
    float axis[3];
};

struct Joint {
    const char* name;  // the part's name, "shield" for the shield
    int part;          // index of the part's angles, -1 for the shield
    ModelList list;
    float offset[3];
    Rotation rotation[3];  // applied first to third
    float scale[3];        // negative x mirrors the left limbs
    int children[3];       // joints drawn inside this one, -1 for none
};

enum JointIndex { jBody1, jBody2, jHead, jArm1, jArm2, jWeapon, jArm1L, jArm2L, jShield, jLeg1, jLeg2, jLeg1L, jLeg2L };
constexpr int kJointCount = 13;
extern const Joint joints[kJointCount];

// The angle rotation k of joint j turns by in pose; a clamp is written back into pose.
float jointAngle(const Joint& j, int k, PoseFrame& pose);

// The parent of a joint, -1 for body1.
int jointParent(int joint);

using FileExists = bool (*)(const std::string& path);
// The model drawn beside the character: the selected one, or the first body part when the
// selected file does not exist.
std::string shownObjectPath(const std::string& selected, FileExists exists);
// The image the character is textured with: the shown model's own .jpg or .bmp, else the
// warrior's image under startDirectory.
std::string characterTexturePath(const std::string& shownObject, const std::string& startDirectory, FileExists exists);
// The shield's image under startDirectory.
std::string shieldTexturePath(const std::string& startDirectory);
// The path of a part model under startDirectory.
std::string partModelPath(const std::string& startDirectory, int list);
// The whole character model, relative to the current directory; when it exists, every model of
// the scene is scaled to kModelSize.
extern const char* const wholeModelPath;
constexpr int kModelSize = 150;
// The scene draws the character at this scale of its joint units.
constexpr float kCharacterScale = 0.2f;
