// The camera on real GL: what the pointer's orbit, pan and zoom keep in place in the picture,
// measured with the projection the view draws with; then the pointer itself on the real window
// (middle drag, Shift, Alt + left drag, the wheel) and Home giving back the fixed view's picture.
#include "editortest.h"

#include "core/editorstate.h"
#include "core/pacer.h"
#include "core/viewsize.h"
#include "toolkit.h"
#include "view/camera.h"
#include "view/scene.h"
#include "window/mainwindow.h"
#include "window/viewmouse.h"
#include "wine.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace edt;

namespace {

using Point = std::array<double, 3>;

class CameraTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetCamera();
        setPassSleep([](int) {});
        characterPivot(pivot.data());
    }
    void TearDown() override {
        resetCamera();
        MainWindowTest::TearDown();
    }
    Point pivot;
};

// Where the view draws a point: window x from the left, y from the top, and depth 0..1.
Point shownAt(const Camera& c, const Point& p) {
    Camera kept = camera;
    camera = c;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    lookThroughCamera();
    double model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    camera = kept;
    Point w{};
    gluProject(p[0], p[1], p[2], model, projection, viewport, &w[0], &w[1], &w[2]);
    return {w[0] - 0.5, viewport[3] - w[1] - 0.5, w[2]};
}

std::string text(const Point& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

void expectNear(const Point& got, double x, double y, const std::string& what) {
    EXPECT_NEAR(got[0], x, 1e-3) << what << ": at " << text(got);
    EXPECT_NEAR(got[1], y, 1e-3) << what << ": at " << text(got);
}

// The whole view as drawn now, its passes-per-second label fixed.
Picture viewPicture() {
    passTimer.fps = 60;
    return scenePicture(graphWidth, graphHeight);
}

// How far ahead of the eye a point lies, along the ray through the middle of the view.
double depthOf(const Camera& c, const Point& p) {
    Ray middle = cameraRay(c, (graphWidth - 1) / 2.0, (graphHeight - 1) / 2.0, graphWidth, graphHeight);
    double depth = 0;
    for (int i = 0; i < 3; ++i) depth += (p[i] - c.eye[i]) * middle.direction[i];
    return depth;
}

// The point at the pivot's depth under pixel (x, y).
Point underPointer(const Camera& c, const Point& pivot, double x, double y) {
    Ray ray = cameraRay(c, x, y, graphWidth, graphHeight);
    Point alongRay{ray.origin[0] + ray.direction[0], ray.origin[1] + ray.direction[1],
                   ray.origin[2] + ray.direction[2]};
    double distance = depthOf(c, pivot) / depthOf(c, alongRay);  // the depth grows along the ray at that rate
    Point p;
    for (int i = 0; i < 3; ++i) p[i] = ray.origin[i] + ray.direction[i] * distance;
    return p;
}

}  // namespace

TEST_F(CameraTest, OrbitKeepsTheCharacterInPlaceAndHomeGivesTheFixedViewBack) {
    const Point before = shownAt(camera, pivot);
    const struct {
        double yaw, pitch;
        double expectedPitch;
    } turns[] = {{30, 0, 0}, {-75, 20, 20}, {200, -50, -30}, {10, 150, kMaxPitch}, {0, -400, -kMaxPitch}};
    Camera c = camera;
    for (const auto& t : turns) {
        std::string turn = "orbit by " + std::to_string(t.yaw) + ", " + std::to_string(t.pitch);
        orbitCamera(c, pivot.data(), t.yaw, t.pitch);
        expectNear(shownAt(c, pivot), before[0], before[1], turn + ": the character moved in the picture");
        EXPECT_NEAR(c.pitch, t.expectedPitch, 1e-9) << turn;
        EXPECT_TRUE(c.moved) << turn;
    }
    // A point beside the character does move.
    Point beside{pivot[0], pivot[1] + 40, pivot[2]};
    Point was = shownAt(camera, beside), now = shownAt(c, beside);
    EXPECT_GT(std::hypot(now[0] - was[0], now[1] - was[1]), 10) << "the orbit changed nothing";

    camera = c;
    resetCamera();
    EXPECT_FALSE(camera.moved);
    lookThroughCamera();
    double model[16], fixed[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glLoadIdentity();
    gluLookAt(0, 0, 70, 1000, 0, 70, 0, 0, 1);
    glGetDoublev(GL_MODELVIEW_MATRIX, fixed);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(model[i], fixed[i]) << "element " << i << " of the view after Home";
}

TEST_F(CameraTest, WheelZoomKeepsThePointUnderThePointerAndPanMovesWithIt) {
    const struct { double x, y, notches; } zooms[] = {{515, 342, 1}, {100, 600, 2}, {900, 80, -1}, {300, 300, 0.5}};
    for (const auto& z : zooms) {
        std::string zoom = "zoom by " + std::to_string(z.notches) + " at " + std::to_string(int(z.x)) + ", " +
                           std::to_string(int(z.y));
        Camera c = camera;
        orbitCamera(c, pivot.data(), 20, 10);  // from somewhere off the fixed view
        Point target = underPointer(c, pivot, z.x, z.y);
        expectNear(shownAt(c, target), z.x, z.y, zoom + ": the point picked under the pointer");
        double depthBefore = depthOf(c, pivot);
        Point eyeBefore{c.eye[0], c.eye[1], c.eye[2]};
        zoomCamera(c, pivot.data(), z.notches, z.x, z.y, graphWidth, graphHeight);
        expectNear(shownAt(c, target), z.x, z.y, zoom + ": the point under the pointer moved");
        Point eyeAfter{c.eye[0], c.eye[1], c.eye[2]};
        double toTargetBefore =
            std::hypot(target[0] - eyeBefore[0], target[1] - eyeBefore[1], target[2] - eyeBefore[2]);
        double toTargetAfter = std::hypot(target[0] - eyeAfter[0], target[1] - eyeAfter[1], target[2] - eyeAfter[2]);
        EXPECT_NEAR(toTargetAfter / toTargetBefore, std::pow(0.8, z.notches), 1e-9) << zoom;
        EXPECT_NEAR(depthOf(c, pivot) / depthBefore, std::pow(0.8, z.notches), 1e-9)
            << zoom << ": the character's depth";
    }
    // However far the wheel turns, the eye stops short of the character's depth.
    Camera c = camera;
    zoomCamera(c, pivot.data(), 100, 515, 342, graphWidth, graphHeight);
    EXPECT_NEAR(depthOf(c, pivot), kNearestDepth, 0.01) << "the depth left after a hundred notches";

    Camera p = camera;
    orbitCamera(p, pivot.data(), -30, -15);
    Point from = shownAt(p, pivot);
    panCamera(p, pivot.data(), 37, -21, graphHeight);
    expectNear(shownAt(p, pivot), from[0] + 37, from[1] - 21, "the pan");
    EXPECT_EQ(p.yaw, -30) << "a pan turns nothing";
}

namespace {

// A drag on the view as a person makes one, with modifier keys held around it, each step taken
// by a pass of the main loop.
void drag(std::vector<BYTE> modifiers, bool middle, POINT from, POINT to) {
    for (BYTE m : modifiers) queueKeyDown(m);
    userinput::moveMouse(from);
    mainLoopPass();
    middle ? userinput::middleButton(true) : userinput::mouseButton(true);
    mainLoopPass();
    userinput::moveMouse(to);
    mainLoopPass();
    middle ? userinput::middleButton(false) : userinput::mouseButton(false);
    for (BYTE m : modifiers) queueKeyUp(m);
    mainLoopPass();
}

// The screen point of a point of the view.
POINT inView(int vx, int vy) {
    int x = 0, y = 0, w = 0, h = 0;
    getposition("win.graph", x, y, w, h);
    return POINT{x + vx, y + vy};
}

}  // namespace

// The pointer on the real window: a middle drag orbits, also once it has left the view, the wheel
// zooms, Home gives back the fixed view's very picture.
TEST_F(CameraTest, PointerDragsAndWheelMoveTheCameraHomePutsItBack) {
    const Picture fixedView = viewPicture();
    focuscontrol("win.o1head");
    scan();
    drag({}, true, inView(500, 300), inView(540, 320));
    EXPECT_EQ(camera.yaw, -16) << "40 pixels to the right";
    EXPECT_EQ(camera.pitch, -8) << "20 pixels down";
    EXPECT_EQ(GetFocus(), guigethandle("win")) << "the press in the view gave the keyboard to the window";
    EXPECT_GT(differingPixels(viewPicture(), fixedView), 10000) << "the horizon did not move";

    drag({}, true, inView(1000, 300), inView(1060, 300));  // out of the view, over the selectors
    EXPECT_EQ(camera.yaw, -40) << "the drag went on outside the view";

    Point shown = shownAt(camera, pivot);
    double depth = depthOf(camera, pivot);
    userinput::moveMouse(inView(int(std::lround(shown[0])), int(std::lround(shown[1]))));
    userinput::turnWheel(1);
    mainLoopPass();
    EXPECT_NEAR(depthOf(camera, pivot) / depth, 0.8, 1e-6) << "one notch of the wheel over the character";

    tapKey(VK_HOME);
    mainLoopPass();
    EXPECT_FALSE(camera.moved) << "Home";
    EXPECT_EQ(differingPixels(viewPicture(), fixedView), 0) << "the view after Home";
}

// Alt makes a left drag orbit (for a touchpad), Shift makes a middle drag pan.
TEST_F(CameraTest, AltAndShiftChangeWhatADragDoes) {
    if (runningUnderWine())
        GTEST_SKIP() << "Wine reports Shift and Alt, pressed with SendInput, up again at the mouse press that "
                        "follows once the pointer has moved; GetKeyState: \"The key status returned from this "
                        "function changes as a thread reads key messages from its message queue\", and SendInput "
                        "\"inserts the events in the INPUT structures serially into the keyboard or mouse input "
                        "stream\".";
    drag({VK_MENU}, false, inView(500, 300), inView(500, 320));
    EXPECT_EQ(camera.pitch, -8) << "Alt + left drag 20 pixels down";
    EXPECT_EQ(camera.yaw, 0);

    Point eye{camera.eye[0], camera.eye[1], camera.eye[2]};
    Point from = shownAt(camera, pivot);
    drag({VK_SHIFT}, true, inView(500, 300), inView(450, 330));
    EXPECT_EQ(camera.yaw, 0) << "Shift + middle drag pans";
    EXPECT_EQ(camera.pitch, -8);
    expectNear(shownAt(camera, pivot), from[0] - 50, from[1] + 30, "the character after the pan");
    EXPECT_GT(std::hypot(camera.eye[0] - eye[0], camera.eye[1] - eye[1], camera.eye[2] - eye[2]), 1) << "no pan";

    drag({}, false, inView(500, 300), inView(560, 300));
    EXPECT_EQ(camera.yaw, 0) << "a left drag without Alt does not orbit";
}
