// Points, directions and the 4x4 matrices the scene multiplies its joints with, in the column
// convention of OpenGL: a point is transformed as M * p, and rotate() turns counterclockwise
// about its axis as glRotatef does.
#pragma once

struct Vec3 {
    double x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
double length(Vec3 a);
// a scaled to length 1; the zero vector stays zero.
Vec3 normalized(Vec3 a);
// a + (b - a) * k.
Vec3 lerp(Vec3 a, Vec3 b, double k);

// m[column][row], as glLoadMatrixd takes it.
struct Mat4 {
    double m[4][4];
};

Mat4 identity();
Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 translation(Vec3 offset);
// Rotation by degrees about axis (any length), as glRotatef.
Mat4 rotation(double degrees, Vec3 axis);
Mat4 scaling(Vec3 factors);
Vec3 transformPoint(const Mat4& m, Vec3 p);
// The linear part only: where a direction goes.
Vec3 transformDirection(const Mat4& m, Vec3 d);
// Determinant of the linear part: negative for a mirrored frame.
double handedness(const Mat4& m);
