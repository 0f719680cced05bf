// Where each material lies in the two textures. warrior.jpg is an atlas of 4 x 4 cells, one per
// material; shield.jpg holds the painted disk of the shield with small patches in its corners.
// The character is drawn with warrior.jpg bound and the shield with shield.jpg, so the shield
// model maps onto shield.jpg and everything else, the whole model's shield included, onto the atlas.
#pragma once

#include "material.h"

constexpr int kTextureSide = 256;  // both textures are square
constexpr int kAtlasCell = 64;     // side of an atlas cell
constexpr int kShieldCorner = 30;  // side of a corner patch of shield.jpg, clear of the disk

enum TextureLayout { kWarriorLayout, kShieldLayout };

// A rectangle of pixels, y counted from the image's top row.
struct PixelRect {
    int x, y, width, height;
};

// The cell of warrior.jpg painted with the material.
PixelRect atlasCell(Material material);
// The rectangle of the layout's image that a material's (s, t) spans.
PixelRect materialPatch(TextureLayout layout, Material material);
// Texture coordinates of the place (s, t) on the material's patch; t = 0 is the patch's bottom and
// v = 0 the image's bottom row, as the image is handed to GL bottom row first.
void textureCoordinate(TextureLayout layout, Material material, double s, double t, float* u, float* v);
