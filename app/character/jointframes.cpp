// Joint matrices in double precision, stored as floats.
#include "character/jointframes.h"

#include <cmath>

namespace {

using Matrix = double[16];

void setIdentity(Matrix out) {
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1 : 0;
}

// out = out * b
void multiplyInto(Matrix out, const Matrix b) {
    double result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += out[4 * k + row] * b[4 * column + k];
            result[4 * column + row] = sum;
        }
    for (int i = 0; i < 16; ++i) out[i] = result[i];
}

// A turn by degrees about an axis, counter-clockwise looking down the axis, as glRotatef.
void turnMatrix(double degrees, const float axis[3], Matrix out) {
    setIdentity(out);
    double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    if (length == 0) return;
    double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
    double radians = degrees * 3.14159265358979323846 / 180, c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    out[0] = x * x * t + c, out[1] = y * x * t + z * s, out[2] = x * z * t - y * s;
    out[4] = x * y * t - z * s, out[5] = y * y * t + c, out[6] = y * z * t + x * s;
    out[8] = x * z * t + y * s, out[9] = y * z * t - x * s, out[10] = z * z * t + c;
}

void turnOfQuaternion(const float q[4], Matrix out) {
    setIdentity(out);
    double x = q[0], y = q[1], z = q[2], w = q[3];
    out[0] = 1 - 2 * (y * y + z * z), out[1] = 2 * (x * y + z * w), out[2] = 2 * (x * z - y * w);
    out[4] = 2 * (x * y - z * w), out[5] = 1 - 2 * (x * x + z * z), out[6] = 2 * (y * z + x * w);
    out[8] = 2 * (x * z + y * w), out[9] = 2 * (y * z - x * w), out[10] = 1 - 2 * (x * x + y * y);
}

}  // namespace

Matrix4 identityMatrix() {
    Matrix4 m{};
    for (int i = 0; i < 16; i += 5) m.m[i] = 1;
    return m;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 product{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(a.m[4 * k + row]) * b.m[4 * column + k];
            product.m[4 * column + row] = float(sum);
        }
    return product;
}

Matrix4 quaternionMatrix(const float quaternion[4]) {
    Matrix m;
    turnOfQuaternion(quaternion, m);
    Matrix4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = float(m[i]);
    return result;
}

bool isIdentityTurn(const float quaternion[4]) {
    return quaternion[0] == 0 && quaternion[1] == 0 && quaternion[2] == 0;
}

void transformPoint(const Matrix4& m, const float point[3], float out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = float(double(m.m[row]) * point[0] + double(m.m[4 + row]) * point[1] +
                         double(m.m[8 + row]) * point[2] + m.m[12 + row]);
}

Matrix4 jointMatrix(const Joint& joint, const PoseFrame& pose) {
    PoseFrame clamped = pose;
    Matrix m, step;
    setIdentity(m);
    m[12] = joint.offset[0], m[13] = joint.offset[1], m[14] = joint.offset[2];
    turnOfQuaternion(joint.rest, step);
    multiplyInto(m, step);
    for (int k = 0; k < 3; ++k) {
        turnMatrix(jointAngle(joint, k, clamped), joint.rotation[k].axis, step);
        multiplyInto(m, step);
    }
    setIdentity(step);
    step[0] = joint.scale[0], step[5] = joint.scale[1], step[10] = joint.scale[2];
    multiplyInto(m, step);
    Matrix4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = float(m[i]);
    return result;
}

std::vector<Matrix4> jointFrames(const Character& character, const PoseFrame& pose) {
    std::vector<Matrix4> frames;
    frames.reserve(character.joints.size());
    for (const Joint& joint : character.joints) {
        Matrix4 local = jointMatrix(joint, pose);
        frames.push_back(joint.parent < 0 ? local : frames[size_t(joint.parent)] * local);
    }
    return frames;
}
