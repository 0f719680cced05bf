// The warrior's joint table: where each part hangs on its parent, the axes its three angles turn
// about, their limits, its scale and the model it draws. The left limbs draw the right ones'
// models mirrored by their negative x scale; the shield hangs on arm2L at fixed angles.
#include "character/warrior.h"

namespace {

// The nine part models, in the order the scene compiles them.
enum WarriorModel { body1, body2, head, leg1, leg2, arm1, arm2, weapon, shield, modelCount };
const char* const kModelNames[modelCount] = {"body1", "body2", "head",   "leg1",  "leg2",
                                             "arm1",  "arm2",  "weapon", "shield"};
enum WarriorTexture { warriorImage, shieldImage };

constexpr Rotation turn(float x, float y, float z) { return {0, true, false, 0, 0, {x, y, z}}; }
constexpr Rotation limited(float low, float high, float x, float y, float z) {
    return {0, true, true, low, high, {x, y, z}};
}
constexpr Rotation offsetTurn(float base, float x, float y, float z) { return {base, true, false, 0, 0, {x, y, z}}; }
constexpr Rotation fixedTurn(float base, float x, float y, float z) { return {base, false, false, 0, 0, {x, y, z}}; }

struct JointRow {
    const char* name;
    int part;
    const char* parent;  // "" for body1
    float offset[3];
    Rotation rotation[3];
    float scale[3];
    WarriorModel model;
};

// Each joint is drawn in its parent's frame, so children inherit the parent's offset, rotations
// and scale, the mirror of the left limbs included. A parent comes before its children, and the
// children of a joint in the order they are drawn: body1 carries leg1, leg1L and body2; body2 the
// head and the arms.
// clang-format off
const JointRow kJoints[] = {
    {"body1", 0, "", {0, 0, 307}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, body1},
    {"leg1", 8, "body1", {-32, 0, -10}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1.12f, 1.12f, 1.12f}, leg1},
    {"leg2", 9, "leg1", {-8, 10, -123}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, leg2},
    {"leg1L", 10, "body1", {32, 0, -10}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {-1.12f, 1.12f, 1.12f}, leg1},
    {"leg2L", 11, "leg1L", {-8, 10, -123}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, leg2},
    {"body2", 1, "body1", {0, -5, 90}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {0.81f, 0.81f, 0.81f}, body2},
    {"head", 2, "body2", {0, -4, 120}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {0.85f, 0.85f, 0.85f}, head},
    {"arm1", 3, "body2", {-82, 20, 85}, {turn(0, -1, 0), limited(-100, 200, -1, 0, 0), turn(0, 0, 1)}, {0.98f, 0.98f, 0.98f}, arm1},
    {"arm2", 4, "arm1", {-62, 0, -120}, {limited(-170, 170, 0, -1, 0), limited(-30, 170, -1, 0, 0), turn(0, 0, 1)}, {1.29f, 1.29f, 1.29f}, arm2},
    {"weapon", 5, "arm2", {-22, 0, -117}, {offsetTurn(10, 0, 0, 1), offsetTurn(-93, -1, 0, 0), offsetTurn(-94, 0, 0, 1)}, {1.87f, 1.87f, 1.87f}, weapon},
    {"arm1L", 6, "body2", {82, 20, 85}, {turn(0, 0, 1), limited(-100, 200, -1, 0, 0), turn(0, 1, 0)}, {-0.98f, 0.98f, 0.98f}, arm1},
    {"arm2L", 7, "arm1L", {-62, 0, -120}, {limited(-170, 170, 0, -1, 0), limited(-30, 170, -1, 0, 0), turn(0, 0, 1)}, {1.29f, 1.29f, 1.29f}, arm2},
    {"shield", -1, "arm2L", {-34, 17, -69}, {fixedTurn(10, 0, 0, 1), fixedTurn(-93, -1, 0, 0), fixedTurn(-98, 0, 0, 1)}, {0.7f, 0.7f, 0.7f}, shield},
};
// clang-format on

}  // namespace

Character warriorCharacter(const std::string& folder) {
    Character warrior;
    warrior.name = "warrior";
    warrior.folder = folder;
    warrior.textures = {{"warrior", "objects/warrior.jpg", ""}, {"shield", "objects/shield.jpg", ""}};
    for (int m = 0; m < modelCount; ++m)
        warrior.models.push_back({kModelNames[m],
                                  std::string("objects/warrior_") + kModelNames[m] + ".3ds",
                                  {},
                                  m == shield ? shieldImage : warriorImage});
    for (const JointRow& row : kJoints) {
        Joint joint{row.name, row.part, findJoint(warrior, row.parent), {}, {0, 0, 0, 1}, {}, {}, row.model};
        for (int k = 0; k < 3; ++k) {
            joint.offset[k] = row.offset[k];
            joint.rotation[k] = row.rotation[k];
            joint.scale[k] = row.scale[k];
        }
        warrior.joints.push_back(joint);
    }
    return warrior;
}
