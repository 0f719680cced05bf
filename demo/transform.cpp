#include "transform.h"

#include <cmath>
#include <numbers>

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double length(Vec3 a) { return std::sqrt(dot(a, a)); }

Vec3 normalized(Vec3 a) {
    double n = length(a);
    return n > 0 ? a * (1.0 / n) : a;
}

Vec3 lerp(Vec3 a, Vec3 b, double k) { return a + (b - a) * k; }

Mat4 identity() {
    Mat4 r{};
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k][row] * b.m[col][k];
            r.m[col][row] = s;
        }
    }
    return r;
}

Mat4 translation(Vec3 offset) {
    Mat4 r = identity();
    r.m[3][0] = offset.x;
    r.m[3][1] = offset.y;
    r.m[3][2] = offset.z;
    return r;
}

Mat4 rotation(double degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    double a = degrees * std::numbers::pi / 180.0;
    double c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 r = identity();
    r.m[0][0] = c + n.x * n.x * t;
    r.m[0][1] = n.y * n.x * t + n.z * s;
    r.m[0][2] = n.z * n.x * t - n.y * s;
    r.m[1][0] = n.x * n.y * t - n.z * s;
    r.m[1][1] = c + n.y * n.y * t;
    r.m[1][2] = n.z * n.y * t + n.x * s;
    r.m[2][0] = n.x * n.z * t + n.y * s;
    r.m[2][1] = n.y * n.z * t - n.x * s;
    r.m[2][2] = c + n.z * n.z * t;
    return r;
}

Mat4 scaling(Vec3 factors) {
    Mat4 r = identity();
    r.m[0][0] = factors.x;
    r.m[1][1] = factors.y;
    r.m[2][2] = factors.z;
    return r;
}

Vec3 transformPoint(const Mat4& m, Vec3 p) { return transformDirection(m, p) + Vec3{m.m[3][0], m.m[3][1], m.m[3][2]}; }

Vec3 transformDirection(const Mat4& m, Vec3 d) {
    return {m.m[0][0] * d.x + m.m[1][0] * d.y + m.m[2][0] * d.z, m.m[0][1] * d.x + m.m[1][1] * d.y + m.m[2][1] * d.z,
            m.m[0][2] * d.x + m.m[1][2] * d.y + m.m[2][2] * d.z};
}

double handedness(const Mat4& m) {
    Vec3 x{m.m[0][0], m.m[0][1], m.m[0][2]};
    Vec3 y{m.m[1][0], m.m[1][1], m.m[1][2]};
    Vec3 z{m.m[2][0], m.m[2][1], m.m[2][2]};
    return dot(cross(x, y), z);
}
