// The character scene: a fixed camera over a green ground disk, the whole model and the chosen
// model beside the start point, the posable character drawn as a joint hierarchy, and the
// passes-per-second label.
#include "view/scene.h"

#include "core/editorstate.h"
#include "files.h"
#include "core/frametable.h"
#include "glview.h"
#include "meshload.h"
#include "view/camera.h"
#include "view/onionskin.h"
#include "view/selection.h"
#include "core/pacer.h"
#include "character/skeleton.h"
#include "core/viewsize.h"

#include <GL/glu.h>

#include <cmath>

SceneResources scene;

namespace {

// Moves the current matrix from the parent's frame into the joint's.
void transformJoint(const Joint& j) {
    glTranslatef(j.offset[0], j.offset[1], j.offset[2]);
    for (int k = 0; k < 3; ++k)
        glRotatef(jointAngle(j, k, partAngles), j.rotation[k].axis[0], j.rotation[k].axis[1], j.rotation[k].axis[2]);
    glScalef(j.scale[0], j.scale[1], j.scale[2]);
}

void drawJoint(int index) {
    const Joint& j = joints[index];
    glPushMatrix();
    transformJoint(j);
    if (j.list == listShield) {
        glBindTexture(GL_TEXTURE_2D, scene.shieldTexture);
        glCallList(scene.partList[listShield]);
        glBindTexture(GL_TEXTURE_2D, scene.warriorTexture);
    } else {
        glCallList(scene.partList[j.list]);
    }
    for (int child : j.children)
        if (child >= 0) drawJoint(child);
    glPopMatrix();
}

void collectPartFrames(int index, float frames[][16]) {
    const Joint& j = joints[index];
    glPushMatrix();
    transformJoint(j);
    if (j.part >= 0) glGetFloatv(GL_MODELVIEW_MATRIX, frames[j.part]);
    for (int child : j.children)
        if (child >= 0) collectPartFrames(child, frames);
    glPopMatrix();
}

// Flat translucent drawing over the scene: no texture, blended, depth tested but not written.
// The colour before it is given again after it: with colour material the translucent colour
// became the material's, and restoring the current colour with the attributes does not give it
// back to the material.
void beginTranslucent(GLfloat savedColour[4]) {
    glGetFloatv(GL_CURRENT_COLOR, savedColour);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

void endTranslucent(const GLfloat savedColour[4]) {
    glPopAttrib();
    glColor4fv(savedColour);
}

// The onion skin's ghosts in the character's frame, just before the character: without writing
// depth, so the current pose drawn next covers them wherever it is and they never hide it.
void drawOnionSkin() {
    OnionGhost ghosts[2];
    int count = onionGhosts(ghosts);
    if (count == 0) return;
    const PoseFrame drawn = partAngles;
    GLfloat colour[4];
    beginTranslucent(colour);
    for (int i = 0; i < count; ++i) {
        applyPose(frameTable.frame[ghosts[i].slot]);
        glColor4fv(ghosts[i].tint);
        drawJoint(jBody1);
    }
    endTranslucent(colour);
    partAngles = drawn;
}

const float kSelectionTint[4] = {1.0f, 0.75f, 0.1f, 0.5f};  // amber, half over the part's own colours

// Draws the list of one part under its joints' matrices, nothing else of the hierarchy.
void drawPartAlone(int index, int part) {
    const Joint& j = joints[index];
    glPushMatrix();
    transformJoint(j);
    if (j.part == part)
        glCallList(scene.partList[j.list]);
    else
        for (int child : j.children)
            if (child >= 0) drawPartAlone(child, part);
    glPopMatrix();
}

// The selected part drawn again over itself, unlit in a translucent warm tint, in the character's
// frame just after the character: the same list under the same matrices lands on the same
// depths, so it is tinted where it shows and nowhere else.
void drawSelectionTint() {
    int part = selectedPart();
    if (part == kNoPart) return;
    GLfloat colour[4];
    beginTranslucent(colour);
    glDisable(GL_LIGHTING);
    glColor4fv(kSelectionTint);
    drawPartAlone(jBody1, part);
    endTranslucent(colour);
}

// Turns a model with the character: its heading about z, then its tilt about -x.
void turnWithCharacter() {
    glRotatef(editorState.heading - 90, 0, 0, 1);
    glRotatef(editorState.tilt, -1, 0, 0);
}

void drawTextured(float x, float y, float z) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, scene.warriorTexture);
    glTranslatef(x, y, z);
    turnWithCharacter();
    glColor3f(1, 1, 1);
}

GLuint textureOf(const std::string& path) { return guiloadtexture(path, 255, 127); }

}  // namespace

void setupView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(48, double(graphWidth) / double(graphHeight), 3.3, 100000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.5f, 0.5f, 1.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    // Tracking is narrowed first: enabled while it still tracked ambient too, colour material
    // would make the material's ambient white, and light 0's full ambient would wash out all shading.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightfv(GL_LIGHT0, GL_AMBIENT, guivector4(1, 1, 1, 0));
}

void loadModels() {
    std::string& selected = editorState.selectedObjectPath;
    selected = shownObjectPath(selected, guifileexists);
    scene.warriorTexture = textureOf(characterTexturePath(selected, editorState.startDirectory, guifileexists));
    scene.shieldTexture = textureOf(shieldTexturePath(editorState.startDirectory));

    scene.wholeModelList = glGenLists(1);
    glNewList(scene.wholeModelList, GL_COMPILE);
    if (guifileexists(wholeModelPath)) load3DSsize(wholeModelPath, "", "", kModelSize);
    glEndList();
    scene.objectList = compileModel(selected);
    for (int i = 0; i < kModelCount; ++i)
        scene.partList[i] = compileModel(partModelPath(editorState.startDirectory, i));
}

GLuint compileModel(const std::string& path) {
    std::string limited = path.substr(0, 255);
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    if (guifileexists(limited)) load3DS(limited.c_str(), "", "");
    glEndList();
    return list;
}

void drawCharacter() { drawJoint(jBody1); }

void partFrames(const PoseFrame& pose, float frames[kPartCount][16]) {
    const PoseFrame drawn = partAngles;
    partAngles = pose;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    collectPartFrames(jBody1, frames);
    glPopMatrix();
    partAngles = drawn;
}

void drawScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lookThroughCamera();

    glPushMatrix();
    glColor3f(0, 0.7f, 0);
    glDisable(GL_TEXTURE_2D);
    guidisk(0, 5000, 20, 20);
    glPopMatrix();

    if (editorState.lightingChoice == 1) {
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_NORMALIZE);
    }

    glPushMatrix();
    drawTextured(280, 150, 0);
    glCallList(scene.wholeModelList);
    glPopMatrix();

    glPushMatrix();
    drawTextured(280, -150, 0);
    glScalef(0.3f, 0.3f, 0.3f);
    glCallList(scene.objectList);
    glPopMatrix();

    glPushMatrix();
    drawTextured(editorState.posX, editorState.posY, editorState.height);
    glScalef(kCharacterScale, kCharacterScale, kCharacterScale);
    drawOnionSkin();
    drawCharacter();
    drawSelectionTint();
    glPopMatrix();

    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(0, 1, 0);
    drawLabel("fps " + std::to_string(long(std::floor(passTimer.fps))), 15, 15, 1.5f);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

void labelAnchor(float x, float y, float* tx, float* ty) {
    float w = float(graphWidth), h = float(graphHeight);
    *tx = (2 * x / w - 1) * 23.7f * (w / h) * 26 / 35 - 0.31f;
    *ty = (1 - 2 * y / h) * 17.1f - 0.25f;
}

void drawLabel(const std::string& text, float x, float y, float s) {
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    float tx, ty;
    labelAnchor(x, y, &tx, &ty);
    glTranslatef(tx, ty, -40);
    glScalef(s, s, s);
    drawgltext(text);
    glEnable(GL_TEXTURE_2D);
}
