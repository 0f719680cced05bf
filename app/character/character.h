// A character the editor poses: its joints, each hung on its parent with an offset, a rest
// orientation, three turns and a scale, and the models they draw. The built-in warrior is one
// (character/warrior.h); a glTF file gives others (character/gltfcharacter.h). Every character has
// the twelve posable parts of the pose frame, with the same axes and limits, so the frame table,
// the keys and the animations serve them all.
#pragma once

#include "character/pose.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One turn of a joint: base + the part's angle (when it uses one) about an axis, the angle clamped
// to [low, high] when limited.
struct Rotation {
    float base;
    bool usesAngle;
    bool clamped;
    float low, high;
    float axis[3];
};

struct Joint {
    std::string name;      // the part's name, "shield" for the warrior's shield
    int part;              // the posable part whose three angles it turns by (0 to 11), -1 for none
    int parent;            // the joint it hangs on; -1 for body1, which stands on the character's place
    float offset[3];       // where it hangs in its parent's frame
    float rest[4];         // its rest orientation, a unit quaternion (x, y, z, w), turned before the turns
    Rotation rotation[3];  // applied first to third
    float scale[3];        // after the turns; a negative x mirrors the joint and all it carries
    int model;             // what it draws (an index of Character::models), -1 for nothing
};

// Triangles in a joint's frame: each corner once, the triangles as indices of the corners.
struct Mesh {
    std::vector<float> positions;   // x, y, z per corner
    std::vector<float> normals;     // x, y, z per corner, of unit length
    std::vector<float> texcoords;   // u, v per corner, v = 0 at the image's top row
    std::vector<uint32_t> indices;  // three per triangle
};

// What a joint draws: a 3DS file, sized as the scene sizes the warrior's parts, or triangles of the
// character's own.
struct Model {
    std::string name;     // the mesh's name in an export ("body1", ...)
    std::string file3ds;  // the 3DS file (under the character's folder), "" for the mesh below
    Mesh mesh;
    int texture;  // an index of Character::textures, -1 for none
};

// A texture image: a file (under the character's folder) or the bytes of one held in the
// character's own file.
struct TextureImage {
    std::string name;  // "warrior", "shield", ...
    std::string file;  // "" when bytes hold the image
    std::string bytes;
};

// A model a joint carries rigidly (a hat on the head), at a fixed place in the joint's frame.
struct Attachment {
    int joint;
    float matrix[16];  // column-major, as GL keeps matrices
    int model;
};

struct Character {
    std::string name;           // "warrior": names the root node of its export
    std::string folder;         // where its files are, "" for the current folder
    std::vector<Joint> joints;  // body1 first, a parent before its children, the children of a
                                // joint in the order they are drawn
    std::vector<Model> models;
    std::vector<TextureImage> textures;
    std::vector<Attachment> attachments;
};

// The index of the joint named name, -1 when there is none.
int findJoint(const Character& character, std::string_view name);

// The angle rotation k of joint turns by in pose. A limited angle is clamped, and the clamp is
// written back into pose: the drawing keeps the clamped angle for the rest of its pass.
float jointAngle(const Joint& joint, int k, PoseFrame& pose);
// Clamps every limited angle of pose as drawing the character does.
void clampPose(const Character& character, PoseFrame& pose);

// A file of the character's (a model or an image) as a path: under its folder unless absolute.
std::string characterPath(const Character& character, const std::string& file);
