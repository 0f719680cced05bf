// The character scene: a fixed camera over a green ground disk, the whole model and the chosen
// model beside the start point, the posable character drawn as a joint hierarchy, and the
// passes-per-second label.
#include "scene.h"

#include "editorstate.h"
#include "files.h"
#include "frametable.h"
#include "glview.h"
#include "meshload.h"
#include "onionskin.h"
#include "pacer.h"
#include "viewsize.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

SceneResources scene;

namespace {

enum ModelList { listBody1, listBody2, listHead, listLeg1, listLeg2, listArm1, listArm2, listWeapon, listShield };

const char* const partFiles[9] = {"body1.3ds", "body2.3ds", "head.3ds", "leg1.3ds", "leg2.3ds",
                                  "arm1.3ds",  "arm2.3ds",  "weapon.3ds", "shield.3ds"};

// One rotation of a joint: base + the part's angle (when it has one), about an axis, the angle
// clamped to [low, high] when limited.
struct Rotation {
    float base;
    bool usesAngle;
    bool clamped;
    float low, high;
    float axis[3];
};

struct Joint {
    int part;        // index of the part's angles, -1 for the shield
    ModelList list;
    float offset[3];
    Rotation rotation[3];
    float scale[3];
    int children[3]; // joints drawn inside this one, -1 for none
};

constexpr Rotation turn(float x, float y, float z) { return {0, true, false, 0, 0, {x, y, z}}; }
constexpr Rotation limited(float low, float high, float x, float y, float z) { return {0, true, true, low, high, {x, y, z}}; }
constexpr Rotation offsetTurn(float base, float x, float y, float z) { return {base, true, false, 0, 0, {x, y, z}}; }
constexpr Rotation fixedTurn(float base, float x, float y, float z) { return {base, false, false, 0, 0, {x, y, z}}; }

enum JointIndex { jBody1, jBody2, jHead, jArm1, jArm2, jWeapon, jArm1L, jArm2L, jShield, jLeg1, jLeg2, jLeg1L, jLeg2L };

// The character's skeleton: each joint is drawn in its parent's frame, so children inherit the
// parent's offset, rotations and scale, the mirror of the left limbs included.
const Joint joints[] = {
    {0, listBody1, {0, 0, 307}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, {jLeg1, jLeg1L, jBody2}},
    {1, listBody2, {0, -5, 90}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {0.81f, 0.81f, 0.81f}, {jHead, jArm1, jArm1L}},
    {2, listHead, {0, -4, 120}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {0.85f, 0.85f, 0.85f}, {-1, -1, -1}},
    {3, listArm1, {-82, 20, 85}, {turn(0, -1, 0), limited(-100, 200, -1, 0, 0), turn(0, 0, 1)}, {0.98f, 0.98f, 0.98f}, {jArm2, -1, -1}},
    {4, listArm2, {-62, 0, -120}, {limited(-170, 170, 0, -1, 0), limited(-30, 170, -1, 0, 0), turn(0, 0, 1)}, {1.29f, 1.29f, 1.29f}, {jWeapon, -1, -1}},
    {5, listWeapon, {-22, 0, -117}, {offsetTurn(10, 0, 0, 1), offsetTurn(-93, -1, 0, 0), offsetTurn(-94, 0, 0, 1)}, {1.87f, 1.87f, 1.87f}, {-1, -1, -1}},
    {6, listArm1, {82, 20, 85}, {turn(0, 0, 1), limited(-100, 200, -1, 0, 0), turn(0, 1, 0)}, {-0.98f, 0.98f, 0.98f}, {jArm2L, -1, -1}},
    {7, listArm2, {-62, 0, -120}, {limited(-170, 170, 0, -1, 0), limited(-30, 170, -1, 0, 0), turn(0, 0, 1)}, {1.29f, 1.29f, 1.29f}, {jShield, -1, -1}},
    {-1, listShield, {-34, 17, -69}, {fixedTurn(10, 0, 0, 1), fixedTurn(-93, -1, 0, 0), fixedTurn(-98, 0, 0, 1)}, {0.7f, 0.7f, 0.7f}, {-1, -1, -1}},
    {8, listLeg1, {-32, 0, -10}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1.12f, 1.12f, 1.12f}, {jLeg2, -1, -1}},
    {9, listLeg2, {-8, 10, -123}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, {-1, -1, -1}},
    {10, listLeg1, {32, 0, -10}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {-1.12f, 1.12f, 1.12f}, {jLeg2L, -1, -1}},
    {11, listLeg2, {-8, 10, -123}, {turn(0, 0, 1), turn(-1, 0, 0), turn(0, 1, 0)}, {1, 1, 1}, {-1, -1, -1}},
};

// The angle a rotation turns by in this pass; a clamp is written back into the drawn pose.
float rotationAngle(const Joint& j, int k) {
    const Rotation& r = j.rotation[k];
    if (!r.usesAngle) return r.base;
    float& angle = partAngles.angle[3 * j.part + k];
    if (r.clamped) angle = std::clamp(angle, r.low, r.high);
    return r.base + angle;
}

// Moves the current matrix from the parent's frame into the joint's.
void transformJoint(const Joint& j) {
    glTranslatef(j.offset[0], j.offset[1], j.offset[2]);
    for (int k = 0; k < 3; ++k) glRotatef(rotationAngle(j, k), j.rotation[k].axis[0], j.rotation[k].axis[1], j.rotation[k].axis[2]);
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

GLuint textureOf(const std::string& path) {
    return guiloadtexture(path, 255, 127);
}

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
    const std::string wholeModel = "objects/warrior.3ds";
    std::string& selected = editorState.selectedObjectPath;
    if (!guifileexists(selected)) selected = "objects/warrior_body1.3ds";
    std::string stem = selected.substr(0, selected.size() >= 4 ? selected.size() - 4 : 0);
    if (guifileexists(stem + ".jpg"))
        scene.warriorTexture = textureOf(stem + ".jpg");
    else if (guifileexists(stem + ".bmp"))
        scene.warriorTexture = textureOf(stem + ".bmp");
    else
        scene.warriorTexture = textureOf(editorState.startDirectory + "/objects/warrior.jpg");
    scene.shieldTexture = textureOf(editorState.startDirectory + "/objects/shield.jpg");

    scene.wholeModelList = glGenLists(1);
    glNewList(scene.wholeModelList, GL_COMPILE);
    if (guifileexists(wholeModel)) load3DSsize(wholeModel.c_str(), "", "", 150);
    glEndList();
    scene.objectList = compileModel(selected);
    for (int i = 0; i < 9; ++i)
        scene.partList[i] = compileModel(editorState.startDirectory + "/objects/warrior_" + partFiles[i]);
}

GLuint compileModel(const std::string& path) {
    std::string limited = path.substr(0, 255);
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    if (guifileexists(limited)) load3DS(limited.c_str(), "", "");
    glEndList();
    return list;
}

void drawCharacter() {
    drawJoint(jBody1);
}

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
    glLoadIdentity();
    gluLookAt(0, 0, 70, 1000, 0, 70, 0, 0, 1);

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
    glScalef(0.2f, 0.2f, 0.2f);
    drawOnionSkin();
    drawCharacter();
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
