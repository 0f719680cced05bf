#include "appicon.h"

#include <algorithm>
#include <cmath>

#include "textures.h"

namespace {

constexpr int kSamples = 4;  // per pixel side, for smooth edges

// Colour and coverage of the icon at (x, y) in [-1, 1], y up.
bool iconSample(double x, double y, Color* c) {
    double r = std::sqrt(x * x + y * y);
    if (r <= 0.72) {
        *c = shieldFaceColor(x / 0.72, y / 0.72);
        return true;
    }
    // The sword runs from the lower left to the upper right behind the shield.
    double along = (x + y) / std::sqrt(2.0), across = (y - x) / std::sqrt(2.0);
    if (along > 0.55 && along < 1.3 && std::fabs(across) < 0.085 * std::min(1.0, (1.32 - along) / 0.12)) {
        *c = {220, 226, 236};
        return true;
    }
    if (along < -0.7 && along > -0.86 && std::fabs(across) < 0.36) {  // crossguard
        *c = {214, 170, 60};
        return true;
    }
    if (along <= -0.86 && along > -1.3 && std::fabs(across) < 0.07) {  // grip and pommel
        *c = along < -1.18 ? Color{214, 170, 60} : Color{92, 56, 34};
        return true;
    }
    return false;
}

}  // namespace

Image paintIcon(int side) {
    Image image = blankImage(side, side);
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            Color sum{0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double x = (px + (sx + 0.5) / kSamples) / side * 2 - 1;
                    double y = 1 - (py + (sy + 0.5) / kSamples) / side * 2;
                    Color c;
                    if (iconSample(x, y, &c)) {
                        sum = sum + c;
                        ++covered;
                    }
                }
            }
            if (covered) setPixel(image, px, py, sum * (1.0 / covered), double(covered) / (kSamples * kSamples));
        }
    }
    return image;
}

std::vector<Image> iconImages() { return {paintIcon(32), paintIcon(16)}; }
