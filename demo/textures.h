// The two textures of the character: warrior.jpg, an atlas with one painted cell per material,
// and shield.jpg, the painted face of the round shield.
#pragma once

#include "material.h"
#include "raster.h"

Image paintWarriorTexture();
Image paintShieldTexture();
// Colour of the shield's painted face at (x, y), both in [-1, 1] with y up; the disk is the unit
// circle and the middle holds the boss. Shared with the atlas and the icon.
Color shieldFaceColor(double x, double y);
