// The pick pass and the pointer's line in the character's frame.
#include "view/pick.h"

#include "view/camera.h"
#include "view/scene.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// Joint j is drawn in red (j + 1) * 16: distinct even in a 5-bit red channel.
constexpr int kColourStep = 16;

void colourOfJoint(int joint) { glColor3ub(GLubyte((joint + 1) * kColourStep), 0, 0); }

}  // namespace

Pick pickAt(const Character& character, const PoseFrame& pose, int x, int y) {
    Pick pick;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    lookThroughCamera();
    placeCharacter();
    glGetDoublev(GL_MODELVIEW_MATRIX, pick.characterToEye);
    glGetDoublev(GL_PROJECTION_MATRIX, pick.projection);
    glGetIntegerv(GL_VIEWPORT, pick.viewport);
    PoseFrame drawn = pose;
    drawJointsInColours(character, drawn, colourOfJoint);
    glPopMatrix();
    glFinish();
    const int row = pick.viewport[3] - 1 - y;
    GLubyte pixel[3] = {};
    GLfloat depth = 1;
    glReadBuffer(GL_BACK);
    glReadPixels(x, row, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glPopAttrib();
    int joint = int(std::lround(double(pixel[0]) / kColourStep)) - 1;
    if (joint < 0 || size_t(joint) >= character.joints.size() || depth >= 1) return pick;
    pick.joint = joint;
    gluUnProject(x + 0.5, row + 0.5, depth, pick.characterToEye, pick.projection, pick.viewport, &pick.grabbed[0],
                 &pick.grabbed[1], &pick.grabbed[2]);
    return pick;
}

void pointerRay(const Pick& pick, double x, double y, double origin[3], double direction[3]) {
    const double row = pick.viewport[3] - y - 0.5, column = x + 0.5;
    double farPoint[3];
    gluUnProject(column, row, 0, pick.characterToEye, pick.projection, pick.viewport, &origin[0], &origin[1],
                 &origin[2]);
    gluUnProject(column, row, 1, pick.characterToEye, pick.projection, pick.viewport, &farPoint[0], &farPoint[1],
                 &farPoint[2]);
    double length = 0;
    for (int k = 0; k < 3; ++k) {
        direction[k] = farPoint[k] - origin[k];
        length += direction[k] * direction[k];
    }
    length = std::sqrt(length);
    for (int k = 0; k < 3; ++k) direction[k] = length > 0 ? direction[k] / length : 0;
}
