// Painting is procedural: each material is a function of the place (s, t) on its patch (t = 0
// at the bottom) and of the pixel, so the patterns come out the same at every run.
#include "textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "atlas.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Fine random variation of a pixel, centred on 0.
double grain(int x, int y, int seed, double amount) { return (latticeNoise(x, y, seed) - 0.5) * amount; }

Color steel(double s, double t, int x, int y) {
    Color c = shade({166, 172, 186}, 28 * (t - 0.5) + grain(x, y, 1, 10) + 14 * (valueNoise(s * 3, t * 40, 2) - 0.5));
    // A darker band with rivets along the lower edge: helmet and cuirass rims.
    if (t < 0.12) {
        c = shade(c, -30);
        double rs = std::fmod(s * 12, 1.0) - 0.5, rt = (t - 0.06) * 12 / 1.0;
        if (rs * rs + rt * rt < 0.05) c = shade({200, 204, 214}, -60 * rs - 60 * rt);
    }
    return c;
}

Color darkSteel(double, double t, int x, int y) { return shade({80, 82, 92}, 20 * (t - 0.5) + grain(x, y, 3, 12)); }

// The face seen from the front: s across, t up; the helmet covers it above t = 0.62.
Color face(double s, double t, int x, int y) {
    Color skin{226, 174, 140};
    double dx = s - 0.5;
    Color c = shade(skin, grain(x, y, 4, 6) - 50 * dx * dx);
    // Cheeks.
    for (double side : {-1.0, 1.0}) {
        double cx = s - (0.5 + side * 0.2), cy = t - 0.42;
        c = mix(c, {214, 130, 110}, 0.35 * std::exp(-(cx * cx + cy * cy) / 0.004));
    }
    // Nose: a shadow down the middle and a darker tip.
    c = shade(c, -26 * std::exp(-dx * dx / 0.0012) * smoothStep(0.38, 0.02, t) * (1 - smoothStep(0.56, 0.02, t)));
    // Eyes: white, iris, brows.
    for (double side : {-1.0, 1.0}) {
        double ex = (s - (0.5 + side * 0.17)) / 0.075, ey = (t - 0.53) / 0.035;
        double e = ex * ex + ey * ey;
        if (e < 1) c = mix({240, 236, 228}, {60, 40, 28}, e < 0.3 ? 1.0 : 0.0);
        double bx = (s - (0.5 + side * 0.17)) / 0.1, by = (t - 0.6 + 0.02 * bx * side) / 0.018;
        if (bx * bx + by * by < 1) c = {74, 48, 30};
    }
    // Mouth.
    double mx = dx / 0.11, my = (t - 0.27 - 0.02 * mx * mx) / 0.014;
    if (mx * mx + my * my < 1) c = {150, 60, 52};
    // A short beard below the mouth and along the jaw.
    double beard = 1 - smoothStep(0.2 - 0.6 * dx * dx, 0.03, t);
    if (beard > 0) c = mix(c, shade({96, 62, 36}, grain(x, y, 5, 30)), beard);
    return c;
}

Color skin(double, double, int x, int y) { return shade({222, 170, 138}, grain(x, y, 6, 8)); }

Color tunic(double, double t, int x, int y) {
    Color c = shade({150, 24, 30}, ((x + y) % 2 ? 6 : -6) + grain(x, y, 7, 10));
    // Gold hem at both ends.
    if (t < 0.08 || t > 0.92) c = shade({206, 164, 62}, grain(x, y, 8, 16));
    return c;
}

Color mail(double, double, int x, int y) {
    // Rings 8 pixels apart, every other row shifted by half a ring.
    int row = y / 6;
    double cx = std::fmod(x + (row % 2 ? 4.0 : 0.0), 8.0) - 4, cy = std::fmod(double(y), 6.0) - 3;
    double d = std::sqrt(cx * cx * 0.8 + cy * cy);
    Color c{48, 50, 58};
    if (d > 1.4 && d < 3.4) c = shade({168, 172, 182}, -18 * cy - 10 * cx);
    return shade(c, grain(x, y, 9, 10));
}

Color leather(double s, double t, int x, int y) {
    Color c = shade({114, 72, 40}, 30 * (valueNoise(s * 10, t * 10, 10) - 0.5) + grain(x, y, 11, 10));
    // Stitching near both edges.
    if ((std::fabs(t - 0.12) < 0.02 || std::fabs(t - 0.88) < 0.02) && x % 6 < 3) c = {200, 176, 130};
    return c;
}

Color gold(double s, double t, int x, int y) {
    double light = std::exp(-std::pow((s + t - 0.9) / 0.2, 2));
    return shade({200, 158, 56}, 60 * light + 20 * (t - 0.5) + grain(x, y, 12, 8));
}

Color trousers(double, double, int x, int y) {
    return shade({60, 64, 86}, ((x / 2 + y) % 2 ? 5 : -5) + grain(x, y, 13, 8));
}

Color boot(double s, double t, int x, int y) {
    Color c = shade({64, 44, 30}, 24 * (valueNoise(s * 8, t * 8, 14) - 0.5) + grain(x, y, 15, 8));
    if (t > 0.82) c = shade({96, 66, 44}, grain(x, y, 16, 10));  // turned-down cuff
    if (t < 0.07) c = {28, 22, 18};                              // sole
    return c;
}

// The blade's sections have four corners: ridges at s = 0 and 0.5, edges at s = 0.25 and 0.75.
Color blade(double s, double t, int x, int y) {
    double toEdge = std::min(std::fabs(s - 0.25), std::fabs(s - 0.75)) / 0.25;  // 0 at an edge, 1 at a ridge
    Color c = shade({226, 232, 240}, -40 * toEdge + 10 * t + grain(x, y, 17, 6));
    if (toEdge > 0.8) c = shade(c, -35);  // the fuller along the ridge
    return c;
}

Color grip(double s, double t, int x, int y) {
    double wrap = std::fmod(s * 4 + t * 10, 1.0);
    return shade({62, 38, 26}, (wrap < 0.2 ? -22 : 8) + grain(x, y, 18, 8));
}

Color plume(double s, double t, int x, int y) {
    return shade({178, 22, 34}, 60 * (valueNoise(s * 3, t * 60, 19) - 0.5) + grain(x, y, 20, 10));
}

Color wood(double s, double t, int x, int y) {
    int plank = static_cast<int>(s * 5);
    double inPlank = s * 5 - plank;
    Color c = plank % 2 ? Color{140, 98, 58} : Color{126, 86, 50};
    c = shade(c, 30 * (valueNoise(s * 30, t * 3 + plank * 7, 21) - 0.5) + grain(x, y, 22, 6));
    if (inPlank < 0.05) c = {70, 46, 28};
    return c;
}

Color paintMaterial(Material m, double s, double t, int x, int y) {
    switch (m) {
    case kSteel: return steel(s, t, x, y);
    case kDarkSteel: return darkSteel(s, t, x, y);
    case kFace: return face(s, t, x, y);
    case kSkin: return skin(s, t, x, y);
    case kTunic: return tunic(s, t, x, y);
    case kMail: return mail(s, t, x, y);
    case kLeather: return leather(s, t, x, y);
    case kGold: return gold(s, t, x, y);
    case kTrousers: return trousers(s, t, x, y);
    case kBoot: return boot(s, t, x, y);
    case kBlade: return blade(s, t, x, y);
    case kGrip: return grip(s, t, x, y);
    case kPlume: return plume(s, t, x, y);
    case kShieldFront: return shieldFaceColor(2 * s - 1, 2 * t - 1);
    case kShieldWood: return wood(s, t, x, y);
    case kMaterialCount: break;
    }
    return {40, 40, 44};
}

// Light from the front, painted in: the shapes put s = 0.5 towards the viewer and 0 and 1 away
// from it, so the character has some relief in the editor's default unlit view.
double frontLight(Material m, double s) {
    return m == kShieldFront ? 1.0 : 0.72 + 0.28 * std::cos(2 * kPi * (s - 0.5));
}

// Paints the rectangle cell of image with the material, (s, t) taken over its patch.
void paintPatch(Image& image, PixelRect cell, PixelRect patch, Material m) {
    for (int y = cell.y; y < cell.y + cell.height; ++y) {
        for (int x = cell.x; x < cell.x + cell.width; ++x) {
            double s = std::clamp((x + 0.5 - patch.x) / patch.width, 0.0, 1.0);
            double t = std::clamp(1 - (y + 0.5 - patch.y) / patch.height, 0.0, 1.0);
            setPixel(image, x, y, paintMaterial(m, s, t, x, y) * frontLight(m, s));
        }
    }
}

}  // namespace

Color shieldFaceColor(double x, double y) {
    double r = std::sqrt(x * x + y * y);
    double a = std::atan2(y, x);
    const Color iron{84, 86, 96}, goldLeaf{214, 170, 60}, field{30, 50, 124};
    if (r > 1) return iron;
    if (r > 0.9) {
        // Iron rim with sixteen rivets.
        double step = 2 * kPi / 16;
        double rivet = std::round(a / step) * step;
        double dx = x - 0.95 * std::cos(rivet), dy = y - 0.95 * std::sin(rivet);
        double d = std::sqrt(dx * dx + dy * dy) / 0.028;
        if (d < 1) return shade({190, 192, 202}, 40 * dy / 0.028 - 30 * d);
        return shade(iron, 24 * (1 - std::fabs(r - 0.95) / 0.05));
    }
    if (r > 0.84) return goldLeaf;
    if (r < 0.16) {
        // The boss, lit from above; the face stays symmetric, as the left arm draws it mirrored.
        double z = std::sqrt(std::max(0.0, 1 - (r / 0.16) * (r / 0.16)));
        return shade(goldLeaf, -50 + 70 * z + 110 * y);
    }
    // An eight-pointed sun on the field.
    double c4 = std::cos(4 * a);
    double reach = 0.2 + 0.5 * std::pow(std::max(0.0, c4), 10) + 0.32 * std::pow(std::max(0.0, -c4), 10);
    if (r < reach) return r > reach - 0.03 ? Color{150, 108, 30} : shade(goldLeaf, 20 * (1 - r));
    return shade(field, 30 * (0.78 - r));
}

Image paintWarriorTexture() {
    Image image = blankImage(kTextureSide, kTextureSide);
    int cells = (kTextureSide / kAtlasCell) * (kTextureSide / kAtlasCell);
    for (int i = 0; i < cells; ++i) {
        Material m = static_cast<Material>(i);
        PixelRect cell = atlasCell(m);
        paintPatch(image, cell, i < kMaterialCount ? materialPatch(kWarriorLayout, m) : cell,
                   i < kMaterialCount ? m : kMaterialCount);
    }
    return image;
}

Image paintShieldTexture() {
    Image image = blankImage(kTextureSide, kTextureSide);
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            double fx = (x + 0.5) / kTextureSide * 2 - 1, fy = 1 - (y + 0.5) / kTextureSide * 2;
            setPixel(image, x, y, shieldFaceColor(fx, fy));
        }
    }
    // The corners, outside the disk, carry the patches of the shield's other materials.
    for (Material m : {kShieldWood, kDarkSteel, kLeather, kSteel}) {
        PixelRect patch = materialPatch(kShieldLayout, m);
        int far = kTextureSide - kShieldCorner;
        PixelRect corner{patch.x < kTextureSide / 2 ? 0 : far, patch.y < kTextureSide / 2 ? 0 : far, kShieldCorner,
                         kShieldCorner};
        paintPatch(image, corner, patch, m);
    }
    return image;
}
