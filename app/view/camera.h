// The camera of the view. Until the user moves it, it is the fixed view the scene has always had:
// the eye at (0, 0, 70) looking at (1000, 0, 70), z up. A middle drag orbits it about the
// character, a Shift + middle drag pans it, the wheel zooms toward the pointer, Home puts it back.
#pragma once

constexpr double kFieldOfView = 48;  // vertical, degrees: the projection of setupView

struct Camera {
    bool moved = false;          // false: the fixed view, drawn with its own look-at
    double eye[3] = {0, 0, 70};  // where the eye is
    double yaw = 0;              // degrees: the direction of view about z, from +x
    double pitch = 0;            // degrees above the horizontal, within +-kMaxPitch
    unsigned changes = 0;        // every move, counted, so whoever draws can tell
};
extern Camera camera;

constexpr double kMaxPitch = 89;

// A line from the eye through a point of the view.
struct Ray {
    double origin[3];
    double direction[3];  // unit length
};

// Home: the fixed view again.
void resetCamera();
// Loads the camera's view onto the model-view matrix (identity before it).
void lookThroughCamera();
// The ray through pixel (x, y) of a view width x height (x right, y down, from its corner).
Ray cameraRay(const Camera& c, double x, double y, int width, int height);

// Turns the camera about pivot: the pivot keeps its place in the picture. Positive yaw turns the
// eye to the left about z, positive pitch raises the direction of view.
void orbitCamera(Camera& c, const double pivot[3], double yawDegrees, double pitchDegrees);
// Moves the camera across a view height pixels high so that what lies at the pivot's depth moves
// by (dx, dy) pixels (right and down).
void panCamera(Camera& c, const double pivot[3], double dx, double dy, int height);
// Moves the eye along the ray through pixel (x, y): what lies there at the pivot's depth stays
// under it and comes closer, the depth of the pivot shrinking by 0.8 a notch (notches < 0 move
// away). The eye never comes nearer the pivot's depth than kNearestDepth nor farther than
// kFarthestDepth.
void zoomCamera(Camera& c, const double pivot[3], double notches, double x, double y, int width, int height);

constexpr double kNearestDepth = 15;
constexpr double kFarthestDepth = 20000;
