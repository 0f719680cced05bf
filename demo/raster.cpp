#include "raster.h"

#include <algorithm>
#include <cmath>

Color mix(Color a, Color b, double k) { return a + Color{b.r - a.r, b.g - a.g, b.b - a.b} * k; }

Color shade(Color c, double d) { return {c.r + d, c.g + d, c.b + d}; }

Image blankImage(int width, int height) {
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
}

void setPixel(Image& image, int x, int y, Color c, double alpha) {
    auto channel = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    p[0] = channel(c.r);
    p[1] = channel(c.g);
    p[2] = channel(c.b);
    p[3] = channel(alpha * 255);
}

double latticeNoise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

double valueNoise(double x, double y, int seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double kx = x - fx, ky = y - fy;
    kx = kx * kx * (3 - 2 * kx);
    ky = ky * ky * (3 - 2 * ky);
    double top = latticeNoise(ix, iy, seed) + (latticeNoise(ix + 1, iy, seed) - latticeNoise(ix, iy, seed)) * kx;
    double bottom =
        latticeNoise(ix, iy + 1, seed) + (latticeNoise(ix + 1, iy + 1, seed) - latticeNoise(ix, iy + 1, seed)) * kx;
    return top + (bottom - top) * ky;
}

double smoothStep(double edge, double width, double x) {
    double k = std::clamp((x - edge + width) / (2 * width), 0.0, 1.0);
    return k * k * (3 - 2 * k);
}
