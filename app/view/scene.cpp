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
#include "character/jointframes.h"
#include "character/modelfiles.h"
#include "files/filebytes.h"
#include "core/viewsize.h"

#include <GL/glu.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

SceneResources scene;

namespace {

// Moves the current matrix from the parent's frame into the joint's, in pose (whose limited angles
// are clamped as they are used).
void transformJoint(const Joint& j, PoseFrame& pose) {
    glTranslatef(j.offset[0], j.offset[1], j.offset[2]);
    if (!isIdentityTurn(j.rest)) glMultMatrixf(quaternionMatrix(j.rest).m);
    for (int k = 0; k < 3; ++k)
        glRotatef(jointAngle(j, k, pose), j.rotation[k].axis[0], j.rotation[k].axis[1], j.rotation[k].axis[2]);
    glScalef(j.scale[0], j.scale[1], j.scale[2]);
}

// Calls a model's list with its texture bound; the texture bound before is bound again after.
void drawModel(const Character& character, int model) {
    if (model < 0 || size_t(model) >= scene.modelLists.size()) return;
    int texture = character.models[size_t(model)].texture;
    GLuint bound = texture >= 0 && size_t(texture) < scene.textures.size() ? scene.textures[size_t(texture)] : 0;
    if (bound == scene.boundTexture) {
        glCallList(scene.modelLists[size_t(model)]);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, bound);
    glCallList(scene.modelLists[size_t(model)]);
    glBindTexture(GL_TEXTURE_2D, scene.boundTexture);
}

void drawJoint(const Character& character, int index, PoseFrame& pose) {
    const Joint& j = character.joints[size_t(index)];
    glPushMatrix();
    transformJoint(j, pose);
    drawModel(character, j.model);
    for (const Attachment& attachment : character.attachments) {
        if (attachment.joint != index) continue;
        glPushMatrix();
        glMultMatrixf(attachment.matrix);
        drawModel(character, attachment.model);
        glPopMatrix();
    }
    for (size_t child = size_t(index) + 1; child < character.joints.size(); ++child)
        if (character.joints[child].parent == index) drawJoint(character, int(child), pose);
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
void drawOnionSkin(const Character& character) {
    OnionGhost ghosts[2];
    int count = onionGhosts(ghosts);
    if (count == 0) return;
    GLfloat colour[4];
    beginTranslucent(colour);
    for (int i = 0; i < count; ++i) {
        PoseFrame ghost = frameTable.frame[ghosts[i].slot];
        glColor4fv(ghosts[i].tint);
        drawCharacter(character, ghost);
    }
    endTranslucent(colour);
}

const float kSelectionTint[4] = {1.0f, 0.75f, 0.1f, 0.5f};  // amber, half over the part's own colours

// Draws the model of one part under its joints' matrices in pose, nothing else of the hierarchy.
void drawPartAlone(const Character& character, int index, int part, PoseFrame& pose) {
    const Joint& j = character.joints[size_t(index)];
    glPushMatrix();
    transformJoint(j, pose);
    if (j.part == part) {
        if (j.model >= 0 && size_t(j.model) < scene.modelLists.size()) glCallList(scene.modelLists[size_t(j.model)]);
    } else {
        for (size_t child = size_t(index) + 1; child < character.joints.size(); ++child)
            if (character.joints[child].parent == index) drawPartAlone(character, int(child), part, pose);
    }
    glPopMatrix();
}

// The selected part drawn again over itself, unlit in a translucent warm tint, in the character's
// frame just after the character: the same list under the same matrices lands on the same
// depths, so it is tinted where it shows and nowhere else.
void drawSelectionTint(const Character& character) {
    int part = selectedPart();
    if (part == kNoPart || character.joints.empty()) return;
    GLfloat colour[4];
    beginTranslucent(colour);
    glDisable(GL_LIGHTING);
    glColor4fv(kSelectionTint);
    drawPartAlone(character, 0, part, partAngles);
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
    scene.boundTexture = scene.warriorTexture;
    glTranslatef(x, y, z);
    turnWithCharacter();
    glColor3f(1, 1, 1);
}

GLuint textureOf(const std::string& path) { return guiloadtexture(path, 255, 127); }

// An image held in memory goes through a temporary file: the image loader reads files.
GLuint textureOfBytes(const std::string& bytes) {
    std::error_code error;
    fs::path file = fs::temp_directory_path(error) / ("gestura-texture-" + std::to_string(scene.textures.size()));
    std::string reason;
    fs::remove(file, error);
    if (bytes.empty() || !writeNewFile(file, bytes, &reason)) return 0;
    GLuint texture = textureOf(pathText(file));
    fs::remove(file, error);
    return texture;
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

// A texture of the character: the scene's own two where the images are the same files.
GLuint characterTexture(const Character& character, int texture, const std::string& shown) {
    std::string path = textureFilePath(character, texture, shown, guifileexists);
    if (path == characterTexturePath(shown, editorState.startDirectory, guifileexists)) return scene.warriorTexture;
    if (path == shieldTexturePath(editorState.startDirectory)) return scene.shieldTexture;
    if (!path.empty()) return textureOf(path);
    return textureOfBytes(character.textures[size_t(texture)].bytes);
}

void loadModels(const Character& character) {
    std::string& selected = editorState.selectedObjectPath;
    selected = shownObjectPath(selected, editorState.contentDirectory, guifileexists);
    scene.warriorTexture = textureOf(characterTexturePath(selected, editorState.startDirectory, guifileexists));
    scene.shieldTexture = textureOf(shieldTexturePath(editorState.startDirectory));
    scene.textures.clear();
    for (size_t t = 0; t < character.textures.size(); ++t)
        scene.textures.push_back(characterTexture(character, int(t), selected));

    std::string whole = wholeModelPath(editorState.contentDirectory);
    scene.wholeModelList = glGenLists(1);
    glNewList(scene.wholeModelList, GL_COMPILE);
    if (guifileexists(whole)) load3DSsize(whole.c_str(), "", "", kModelSize);
    glEndList();
    scene.objectList = compileModel(selected);
    scene.modelLists.clear();
    for (const Model& model : character.models)
        scene.modelLists.push_back(model.file3ds.empty() ? compileMesh(model.mesh)
                                                         : compileModel(characterPath(character, model.file3ds)));
}

GLuint compileModel(const std::string& path) {
    std::string limited = path.substr(0, 255);
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    if (guifileexists(limited)) load3DS(limited.c_str(), "", "");
    glEndList();
    return list;
}

// The view's textures have their bottom row at v = 0; a mesh's texture coordinates put the top row there.
GLuint compileMesh(const Mesh& mesh) {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (uint32_t corner : mesh.indices) {
        glNormal3fv(&mesh.normals[3 * size_t(corner)]);
        glTexCoord2f(mesh.texcoords[2 * size_t(corner)], 1.0f - mesh.texcoords[2 * size_t(corner) + 1]);
        glVertex3fv(&mesh.positions[3 * size_t(corner)]);
    }
    glEnd();
    glEndList();
    return list;
}

void placeCharacter() {
    glTranslatef(editorState.posX, editorState.posY, editorState.height);
    turnWithCharacter();
    glScalef(kCharacterScale, kCharacterScale, kCharacterScale);
}

void drawJointsInColours(const Character& character, PoseFrame& pose, void (*colourOfJoint)(int joint)) {
    std::vector<int> stack;
    for (size_t j = 0; j < character.joints.size(); ++j) {
        const Joint& joint = character.joints[j];
        // A joint comes after its parent: the matrices of the joints it does not hang on are popped.
        while (!stack.empty() && stack.back() != joint.parent) {
            glPopMatrix();
            stack.pop_back();
        }
        glPushMatrix();
        stack.push_back(int(j));
        transformJoint(joint, pose);
        colourOfJoint(int(j));
        if (joint.model >= 0 && size_t(joint.model) < scene.modelLists.size())
            glCallList(scene.modelLists[size_t(joint.model)]);
        for (const Attachment& attachment : character.attachments) {
            if (attachment.joint != int(j) || size_t(attachment.model) >= scene.modelLists.size()) continue;
            glPushMatrix();
            glMultMatrixf(attachment.matrix);
            glCallList(scene.modelLists[size_t(attachment.model)]);
            glPopMatrix();
        }
    }
    for (; !stack.empty(); stack.pop_back()) glPopMatrix();
}

void drawCharacter(const Character& character, PoseFrame& pose) {
    if (!character.joints.empty()) drawJoint(character, 0, pose);
}

void drawScene() {
    const Character& character = editedCharacter();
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
    drawOnionSkin(character);
    drawCharacter(character, partAngles);
    drawSelectionTint(character);
    glPopMatrix();

    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(0, 1, 0);
    drawLabel("fps " + std::to_string(fpsLabelNumber()), 15, 15, 1.5f);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

long fpsLabelNumber() { return long(std::floor(passTimer.fps)); }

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
