// Pictures as the generator paints them: RGBA pixels, top row first, and the few painting aids
// the textures and the icon share (colours, value noise, blending).
#pragma once

#include <cstdint>
#include <vector>

struct Color {
    double r, g, b;  // 0 to 255
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator*(Color a, double k) { return {a.r * k, a.g * k, a.b * k}; }
// a + (b - a) * k.
Color mix(Color a, Color b, double k);
// Each channel moved by d.
Color shade(Color c, double d);

struct Image {
    int width, height;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

Image blankImage(int width, int height);
// Sets a pixel; channels are rounded and clamped to 0..255.
void setPixel(Image& image, int x, int y, Color c, double alpha = 1);

// Smooth noise in [0, 1): a hash on the integer lattice, interpolated between lattice points.
double valueNoise(double x, double y, int seed);
// Noise in [0, 1) at lattice points only.
double latticeNoise(int x, int y, int seed);
// 0 below edge - width, 1 above edge + width, smooth between.
double smoothStep(double edge, double width, double x);
