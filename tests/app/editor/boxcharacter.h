// Characters of boxes for the tests, written as glTF (.glb bytes) the way another tool would: the
// thirteen joints, each a node with a box of its own.
#pragma once

#include "character/gltfcharacter.h"

#include <string>
#include <vector>

// One joint of a box character: where it hangs on its parent (joint units), and its box.
struct BoxJoint {
    const char* name;
    const char* parent;  // "" for body1
    float offset[3];
    float centre[3];  // of the box, in the joint's frame
    float half[3];    // half its sides
    bool mirrored;    // a negative x scale, as the left limbs have
};

// Boxes centred on their joints: arms held out sideways, legs straight down.
extern const std::vector<BoxJoint> kBoxJoints;
// A figure whose limbs hang from their joints: each box lies between its joint and the next.
extern const std::vector<BoxJoint> kHangingBoxJoints;

// The .glb of a box character: its joints under the export's root (editor axes and units below
// it) or, without the root, with body1 placed a metre up in glTF's y up and metres.
std::string boxCharacter(const std::vector<BoxJoint>& joints, bool exportRoot);

// The files a box character names: none (its meshes are in the .glb).
extern const CharacterFiles kNoCharacterFiles;
