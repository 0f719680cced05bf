// Picking a part of the character in the view: a pass of flat colours, one per joint, drawn into
// the back buffer with the scene's own camera, transforms and display lists, read back at the
// pointer. It is exact against what the view draws (3DS parts and glTF meshes alike, mirrored
// limbs included) and leaves out the ground, the whole model and the chosen model, which are not
// drawn in it; the next picture of the scene replaces it.
#pragma once

#include "character/character.h"

// What lies under a point of the view, and how the character was drawn there.
struct Pick {
    int joint = -1;                  // the joint whose model is under the point, -1 for none
    double grabbed[3] = {};          // the point hit, in the character's frame (joint units)
    double characterToEye[16] = {};  // the model-view matrix of the character's frame
    double projection[16] = {};
    int viewport[4] = {};
};

// Picks at (x, y), pixels of the view from its top-left corner, the character drawn in pose.
Pick pickAt(const Character& character, const PoseFrame& pose, int x, int y);

// The line through (x, y) of the view in the character's frame, as the pick drew it: origin on the
// near plane, direction of unit length.
void pointerRay(const Pick& pick, double x, double y, double origin[3], double direction[3]);
