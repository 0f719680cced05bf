// Mirrored paste: a pose turned into the one that draws its mirror image in the character's
// x = 0 plane, the right and left limbs swapped.
#pragma once

#include "character/character.h"
#include "core/frametable.h"

// The pose that draws the mirror image of pose (see mirror.cpp for the mapping per part), within
// the character's limit of the upper arms.
PoseFrame mirroredPose(const Character& character, const PoseFrame& pose);

// Ctrl+M: like "paste", with the copy buffer mirrored; the selectors and the view then show the
// current frame as in edit mode.
void onMirroredPaste();
