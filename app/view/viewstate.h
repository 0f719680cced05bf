// Whether the view must be drawn again: everything the picture shows that can change between
// passes (the drawn pose, the character's place, heading, tilt and height, the camera, the
// lighting, the onion skin and the frames it shows, the selection, the frame-rate label), kept as
// it was when the view was last drawn. The main loop draws and swaps only when it differs, so an
// editor at rest draws nothing; what only a build changes (models, textures, the view's size) and
// a picture that a window drew over ask for drawing themselves.
#pragma once

#include "character/character.h"

// True when the picture on the screen is not the one the view would draw now.
bool viewOutOfDate(const Character& character);
// The view was just drawn from the state as it is now.
void viewDrawn(const Character& character);
// The next passes draw whatever the state: after a build (the first two pictures after the view's
// set-up differ, as the ground takes the lighting the picture before left), or when the picture
// was drawn over.
void viewNeedsDrawing(int passes = 1);
