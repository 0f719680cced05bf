// The camera: where the eye is and where it looks, and the three ways the pointer moves it.
#include "view/camera.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

Camera camera;

namespace {

const double kDegree = 3.14159265358979323846 / 180;
const double kZoomPerNotch = 0.8;
const double kShallowestDepth = 50;  // depth taken for a pivot at or behind the eye

// The camera's directions: forward, right and up, each of unit length.
struct Basis {
    double forward[3], right[3], up[3];
};

Basis basisOf(const Camera& c) {
    double cy = std::cos(c.yaw * kDegree), sy = std::sin(c.yaw * kDegree);
    double cp = std::cos(c.pitch * kDegree), sp = std::sin(c.pitch * kDegree);
    return {{cp * cy, cp * sy, sp}, {sy, -cy, 0}, {-cy * sp, -sy * sp, cp}};
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// How far ahead of the eye the pivot lies, never less than kShallowestDepth.
double pivotDepth(const Camera& c, const Basis& b, const double pivot[3]) {
    double toPivot[3] = {pivot[0] - c.eye[0], pivot[1] - c.eye[1], pivot[2] - c.eye[2]};
    return std::max(kShallowestDepth, dot(toPivot, b.forward));
}

double halfHeight() { return std::tan(kFieldOfView / 2 * kDegree); }

void moved(Camera& c) {
    c.moved = true;
    ++c.changes;
}

}  // namespace

void resetCamera() {
    unsigned changes = camera.changes;
    camera = Camera{};
    camera.changes = changes + 1;
}

void lookThroughCamera() {
    glLoadIdentity();
    if (!camera.moved) {
        gluLookAt(0, 0, 70, 1000, 0, 70, 0, 0, 1);
        return;
    }
    Basis b = basisOf(camera);
    const double* e = camera.eye;
    gluLookAt(e[0], e[1], e[2], e[0] + b.forward[0], e[1] + b.forward[1], e[2] + b.forward[2], 0, 0, 1);
}

Ray cameraRay(const Camera& c, double x, double y, int width, int height) {
    Basis b = basisOf(c);
    double h = halfHeight(), w = h * width / std::max(1, height);
    double across = (2 * (x + 0.5) / std::max(1, width) - 1) * w;
    double upward = (1 - 2 * (y + 0.5) / std::max(1, height)) * h;
    Ray ray{{c.eye[0], c.eye[1], c.eye[2]}, {}};
    for (int i = 0; i < 3; ++i) ray.direction[i] = b.forward[i] + b.right[i] * across + b.up[i] * upward;
    double length = std::sqrt(dot(ray.direction, ray.direction));
    for (double& d : ray.direction) d /= length;
    return ray;
}

// The eye keeps its place relative to the camera's own directions, which turn: the pivot stays
// where it was in the picture.
void orbitCamera(Camera& c, const double pivot[3], double yawDegrees, double pitchDegrees) {
    Basis before = basisOf(c);
    double fromPivot[3] = {c.eye[0] - pivot[0], c.eye[1] - pivot[1], c.eye[2] - pivot[2]};
    double along = dot(fromPivot, before.forward), across = dot(fromPivot, before.right),
           upward = dot(fromPivot, before.up);
    c.yaw = std::remainder(c.yaw + yawDegrees, 360.0);
    c.pitch = std::clamp(c.pitch + pitchDegrees, -kMaxPitch, kMaxPitch);
    Basis after = basisOf(c);
    for (int i = 0; i < 3; ++i)
        c.eye[i] = pivot[i] + after.forward[i] * along + after.right[i] * across + after.up[i] * upward;
    moved(c);
}

void panCamera(Camera& c, const double pivot[3], double dx, double dy, int height) {
    Basis b = basisOf(c);
    double perPixel = 2 * pivotDepth(c, b, pivot) * halfHeight() / std::max(1, height);
    for (int i = 0; i < 3; ++i) c.eye[i] += (-b.right[i] * dx + b.up[i] * dy) * perPixel;
    moved(c);
}

void zoomCamera(Camera& c, const double pivot[3], double notches, double x, double y, int width, int height) {
    Basis b = basisOf(c);
    double depth = pivotDepth(c, b, pivot);
    double factor = std::clamp(std::pow(kZoomPerNotch, notches), kNearestDepth / depth, kFarthestDepth / depth);
    Ray ray = cameraRay(c, x, y, width, height);
    // Along the ray, the pivot's depth is reached after depth / cos(angle to forward).
    double distance = depth / dot(ray.direction, b.forward) * (1 - factor);
    for (int i = 0; i < 3; ++i) c.eye[i] += ray.direction[i] * distance;
    moved(c);
}
