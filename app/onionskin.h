// Onion skin: while the view shows a frame in edit mode, the frames before and after it in the
// table are drawn as faint translucent ghosts of the character.
#pragma once

extern bool onionSkinOn;  // off at program start; O toggles it

void toggleOnionSkin();
// Draws the ghosts in the character's frame, just before the character: blended and without
// writing depth, so the current pose drawn next covers them wherever it is and they never hide
// it. Nothing when off or while animating.
void drawOnionSkin();
