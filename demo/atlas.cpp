#include "atlas.h"

namespace {

// Kept off the cell borders so that filtering never mixes in a neighbour's colour.
constexpr int kInset = 4;

PixelRect inset(PixelRect r) { return {r.x + kInset, r.y + kInset, r.width - 2 * kInset, r.height - 2 * kInset}; }

PixelRect shieldPatch(Material material) {
    const int far = kTextureSide - kShieldCorner;
    switch (material) {
    case kShieldFront:
    case kGold: return {0, 0, kTextureSide, kTextureSide};  // the boss is painted in the middle
    case kShieldWood: return inset({0, 0, kShieldCorner, kShieldCorner});
    case kDarkSteel: return inset({far, 0, kShieldCorner, kShieldCorner});
    case kLeather: return inset({0, far, kShieldCorner, kShieldCorner});
    default: return inset({far, far, kShieldCorner, kShieldCorner});
    }
}

}  // namespace

PixelRect atlasCell(Material material) {
    int perRow = kTextureSide / kAtlasCell;
    return {material % perRow * kAtlasCell, material / perRow * kAtlasCell, kAtlasCell, kAtlasCell};
}

PixelRect materialPatch(TextureLayout layout, Material material) {
    return layout == kShieldLayout ? shieldPatch(material) : inset(atlasCell(material));
}

void textureCoordinate(TextureLayout layout, Material material, double s, double t, float* u, float* v) {
    PixelRect r = materialPatch(layout, material);
    double x = r.x + s * r.width;
    double yFromTop = r.y + (1 - t) * r.height;
    *u = static_cast<float>(x / kTextureSide);
    *v = static_cast<float>(1 - yFromTop / kTextureSide);
}
