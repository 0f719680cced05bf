// The character scene: the view's fixed set-up, the models compiled into display lists, and the
// picture drawn every pass from the drawn pose.
#pragma once

#include "character/character.h"
#include "core/frametable.h"

#include <windows.h>

#include <GL/gl.h>

#include <string>
#include <vector>

// The textures and display lists of one build, in the OpenGL context of the graph box.
struct SceneResources {
    GLuint warriorTexture;
    GLuint shieldTexture;
    GLuint wholeModelList;
    GLuint objectList;
    std::vector<GLuint> modelLists;  // one per model of the character, in its order
    std::vector<GLuint> textures;    // one per texture of the character (the two above where
                                     // they are the same images)
    GLuint boundTexture;             // the texture the character's models are drawn with
};
extern SceneResources scene;

// Projection, lighting and the fixed GL state; once per build, right after the context exists.
void setupView();
// The two textures, the whole model's and the chosen model's display lists, and the character's
// models and textures, once per build after setupView.
void loadModels(const Character& character);
// A new display list holding the model at path (empty when the file does not exist).
GLuint compileModel(const std::string& path);
// A new display list holding the triangles of a mesh.
GLuint compileMesh(const Mesh& mesh);
// Draws one picture of the scene, with the character being edited.
void drawScene();
// Draws text in front of the scene at (x, y) pixels of the view, scaled by s.
void drawLabel(const std::string& text, float x, float y, float s);
// The number the frame-rate label shows: the passes a second, rounded down.
long fpsLabelNumber();
// Where drawLabel anchors its text, in eye space.
void labelAnchor(float x, float y, float* tx, float* ty);
// Moves the current matrix into the character's frame where it stands: its place, heading and
// tilt, and the scale the scene draws it at.
void placeCharacter();
// Draws every joint's models in pose, colourOfJoint called before each joint's (for a pick).
void drawJointsInColours(const Character& character, PoseFrame& pose, void (*colourOfJoint)(int joint));
// Draws body1 and the joint hierarchy below it in pose, clamping the angles that have limits (the
// clamped values stay in pose: drawn from partAngles, for the rest of the pass).
void drawCharacter(const Character& character, PoseFrame& pose);
