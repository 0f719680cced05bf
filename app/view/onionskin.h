// Onion skin: while the view shows a frame in edit mode, the frames before and after it in the
// table are drawn as faint translucent ghosts of the character.
#pragma once

extern bool onionSkinOn;  // off at program start; O toggles it

void toggleOnionSkin();

// A neighbour of the current frame drawn as a ghost: its slot and its flat tint (alpha makes it faint).
struct OnionGhost {
    int slot;
    const float* tint;
};
// The ghosts to draw now, up to two: none when off, while animating or past the table's ends.
int onionGhosts(OnionGhost ghosts[2]);
