// The character scene: the view's fixed set-up, the models compiled into display lists, and the
// picture drawn every pass from the drawn pose.
#pragma once

#include "core/frametable.h"

#include <windows.h>

#include <GL/gl.h>

#include <string>

// The textures and display lists of one build, in the OpenGL context of the graph box.
struct SceneResources {
    GLuint warriorTexture;
    GLuint shieldTexture;
    GLuint wholeModelList;
    GLuint objectList;
    GLuint partList[9];  // body1, body2, head, leg1, leg2, arm1, arm2, weapon, shield
};
extern SceneResources scene;

// Projection, lighting and the fixed GL state; once per build, right after the context exists.
void setupView();
// The two textures and the eleven display lists, once per build after setupView.
void loadModels();
// A new display list holding the model at path (empty when the file does not exist).
GLuint compileModel(const std::string& path);
// Draws one picture of the scene.
void drawScene();
// Draws text in front of the scene at (x, y) pixels of the view, scaled by s.
void drawLabel(const std::string& text, float x, float y, float s);
// Where drawLabel anchors its text, in eye space.
void labelAnchor(float x, float y, float* tx, float* ty);
// Draws body1 and the joint hierarchy below it from the drawn pose, clamping the angles that
// have limits (the clamped values stay in the drawn pose for the rest of the pass).
void drawCharacter();
// The matrix each part of pose is drawn with by drawCharacter (column-major, as GL keeps it),
// relative to the character's own frame; the same clamps apply. Needs the view's GL context.
void partFrames(const PoseFrame& pose, float frames[kPartCount][16]);
