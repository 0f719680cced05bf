// The character scene on real GL (Mesa) in a graph box of the toolkit. Test display lists stand
// in for the models: each marks its part's local frame with two triangles after a pass-through
// token, so that feedback mode tells where every part was drawn. Also: the picture of the rest
// pose is its own mirror image, the clamps, where drawScene puts the character, the label anchor.
#include "editortest.h"
#include "scenefeedback.h"

#include "core/editorstate.h"
#include "core/frametable.h"
#include "glview.h"
#include "core/pacer.h"
#include "view/scene.h"
#include "toolkit.h"
#include "core/viewsize.h"
#include "wine.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

using namespace edt;

TEST_F(SceneTest, RestPoseFollowsTheJointTable) {
    std::vector<Drawn> drawn = drawnInModelSpace(drawEdited);
    ASSERT_EQ(drawn.size(), std::size(kDrawOrder));
    for (size_t k = 0; k < drawn.size(); ++k)
        EXPECT_EQ(drawn[k].list, kDrawOrder[k].list) << "call " << k << ", the list of " << kDrawOrder[k].joint;

    // Origins composed by hand from the offsets and scales: body2 = body1 + (0, -5, 90);
    // arm1 = body2 + 0.81 (-82, 20, 85); arm2 = arm1 + 0.81 * 0.98 (-62, 0, -120); ...
    const double s1 = 0.81 * 0.98, s2 = s1 * 1.29;
    const struct {
        size_t call;
        Vec origin;
        double scale;  // of the axes, 0 when the part is turned at rest
        bool mirrored;
    } expected[] = {
        {0, {0, 0, 307}, 1, false},
        {1, {-32, 0, 297}, 1.12, false},
        {2, {-32 - 8.96, 11.2, 297 - 137.76}, 1.12, false},
        {5, {0, -5, 397}, 0.81, false},
        {6, {0, -5 - 3.24, 397 + 97.2}, 0.81 * 0.85, false},
        {7, {-66.42, 11.2, 465.85}, s1, false},
        {8, {-66.42 - 62 * s1, 11.2, 465.85 - 120 * s1}, s2, false},
        {9, {-66.42 - 62 * s1 - 22 * s2, 11.2, 465.85 - 120 * s1 - 117 * s2}, 0, false},
        {10, {66.42, 11.2, 465.85}, s1, true},
        {12, {66.42 + 62 * s1 + 34 * s2, 11.2 + 17 * s2, 465.85 - 120 * s1 - 69 * s2}, 0, false},
    };
    for (const auto& e : expected) {
        const Drawn& d = drawn[e.call];
        std::string joint = kDrawOrder[e.call].joint;
        expectNear(d.origin, e.origin, 2e-3, joint + " origin");
        if (e.scale == 0) continue;
        for (int a = 0; a < 3; ++a) {
            Vec axis = {0, 0, 0};
            axis[size_t(a)] = (a == 0 && e.mirrored ? -1 : 1) * e.scale * kUnit;
            Vec got = {d.axis[a][0] - d.origin[0], d.axis[a][1] - d.origin[1], d.axis[a][2] - d.origin[2]};
            expectNear(got, axis, 2e-3, joint + " axis " + std::to_string(a));
        }
    }
}

TEST_F(SceneTest, RestPoseLeftLimbsMirrorTheRightOnes) {
    std::vector<Drawn> drawn = drawnInModelSpace(drawEdited);
    ASSERT_EQ(drawn.size(), std::size(kDrawOrder));
    const struct { size_t right, left; } pairs[] = {{1, 3}, {2, 4}, {7, 10}, {8, 11}};
    for (const auto& p : pairs) {
        std::string what = std::string(kDrawOrder[p.left].joint) + " against " + kDrawOrder[p.right].joint;
        auto mirrored = [](Vec v) { return Vec{-v[0], v[1], v[2]}; };
        expectNear(drawn[p.left].origin, mirrored(drawn[p.right].origin), 1e-3, what + ", origin");
        for (int a = 0; a < 3; ++a)
            expectNear(drawn[p.left].axis[a], mirrored(drawn[p.right].axis[a]), 1e-3,
                       what + ", axis " + std::to_string(a));
    }
}

namespace {

// The picture of the character seen from the front, x = 0 in the middle between two columns:
// each limb list draws a flat, lopsided triangle of its own colour; the other lists nothing.
std::vector<uint32_t> frontPicture() {
    const float colours[9][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int list : {leg1, leg2, arm1, arm2}) {
        glNewList(scene.modelLists[size_t(list)], GL_COMPILE);
        glColor3fv(colours[list]);
        glBegin(GL_TRIANGLES);
        glVertex3f(0, 0, 0);
        glVertex3f(40, 0, -20);
        glVertex3f(10, 0, -90);
        glEnd();
        glEndList();
    }
    for (int list : {body1, body2, head, weapon, shield}) {
        glNewList(scene.modelLists[size_t(list)], GL_COMPILE);
        glEndList();
    }
    glViewport(0, 0, kBox, kBox);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-300, 300, -50, 650, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-90, 1, 0, 0);  // x to the right, z up, looking along +y at the character's front
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCharacter(editedCharacter(), partAngles);
    glFinish();
    std::vector<uint32_t> pixels(size_t(kBox * kBox));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kBox, kBox, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct Symmetry {
    int drawn = 0;       // pixels that are not background
    int mismatched = 0;  // pixels whose mirror pixel differs
};

Symmetry symmetryOf(const std::vector<uint32_t>& pixels) {
    Symmetry s;
    for (int y = 0; y < kBox; ++y)
        for (int x = 0; x < kBox; ++x) {
            uint32_t p = pixels[size_t(y * kBox + x)] & 0xFFFFFFu;
            s.drawn += p != 0;
            s.mismatched += p != (pixels[size_t(y * kBox + kBox - 1 - x)] & 0xFFFFFFu);
        }
    return s;
}

}  // namespace

TEST_F(SceneTest, RestPosePictureIsItsOwnMirrorImage) {
    Symmetry rest = symmetryOf(frontPicture());
    EXPECT_GT(rest.drawn, 400) << "the limbs left too few pixels to compare";
    EXPECT_EQ(rest.mismatched, 0) << "of " << rest.drawn << " drawn pixels";

    // The comparison sees a turned limb.
    partAngles.angle[3 * 3 + 0] = 30;  // arm1 o1
    Symmetry turned = symmetryOf(frontPicture());
    EXPECT_GT(turned.mismatched, 50) << "arm1 turned by 30 degrees, the picture still looked mirrored";
}

TEST_F(SceneTest, ClampsLimitTheDrawnPoseNotTheFrame) {
    const struct {
        int angle;  // index in the frame
        float value;
        float drawnAs;
    } cases[] = {
        {10, 250, 200}, {10, -150, -100}, {10, 199, 199},  // arm1 o2
        {12, 180, 170}, {12, -171, -170},                  // arm2 o1
        {13, 171, 170}, {13, -45, -30},   {13, -30, -30},  // arm2 o2
        {19, 250, 200}, {19, -101, -100},                  // arm1L o2
        {21, 200, 170}, {22, -90, -30},                    // arm2L o1, o2
        {9, 250, 250},  {11, -250, -250}, {15, 300, 300},  // not limited: arm1 o1, o3, weapon o1
        {25, 250, 250}, {1, -200, -200},                   // leg1 o2, body1 o2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + " = " + std::to_string(c.value));
        zeroFrame(frameTable.frame[5]);
        frameTable.frame[5].angle[c.angle] = c.value;
        currentFrame = 5;
        applyPose(frameTable.frame[5]);
        std::vector<Drawn> drawn = drawnInModelSpace(drawEdited);
        EXPECT_EQ(partAngles.angle[c.angle], c.drawnAs) << "the drawn pose after drawing";
        EXPECT_EQ(frameTable.frame[5].angle[c.angle], c.value) << "the frame";

        zeroFrame(partAngles);
        partAngles.angle[c.angle] = c.drawnAs;
        std::vector<Drawn> reference = drawnInModelSpace(drawEdited);
        ASSERT_EQ(drawn.size(), reference.size());
        for (size_t k = 0; k < drawn.size(); ++k) {
            expectNear(drawn[k].origin, reference[k].origin, 1e-3, std::string(kDrawOrder[k].joint) + " origin");
            for (int a = 0; a < 3; ++a)
                expectNear(drawn[k].axis[a], reference[k].axis[a], 1e-3, std::string(kDrawOrder[k].joint) + " axis");
        }
    }
}

TEST_F(SceneTest, DrawSceneStandsTheCharacterAtItsPlace) {
    if (runningUnderWine()) GTEST_SKIP() << kFeedbackGlyphsUnderWine;
    setupView();
    const struct {
        float posX, posY, height, heading, tilt;
        Vec body1, arm1;  // world positions of the two origins
    } cases[] = {
        // heading 90: the character's own axes are the world's.
        {400, 0, 0, 90, 0, {400, 0, 61.4}, {400 - 0.2 * 66.42, 0.2 * 11.2, 0.2 * 465.85}},
        // heading 0 turns it by -90 degrees about z: (x, y) becomes (y, -x).
        {400, 30, 5, 0, 0, {400, 30, 66.4}, {400 + 0.2 * 11.2, 30 + 0.2 * 66.42, 5 + 0.2 * 465.85}},
        // tilt 90 about -x: (y, z) becomes (z, -y).
        {500, 0, 0, 90, 90, {500, 61.4, 0}, {500 - 0.2 * 66.42, 0.2 * 465.85, -0.2 * 11.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("character at (" + std::to_string(c.posX) + ", " + std::to_string(c.posY) + ", " +
                     std::to_string(c.height) + "), heading " + std::to_string(c.heading) + ", tilt " +
                     std::to_string(c.tilt));
        editorState.posX = c.posX;
        editorState.posY = c.posY;
        editorState.height = c.height;
        editorState.heading = c.heading;
        editorState.tilt = c.tilt;
        zeroFrame(partAngles);
        std::vector<Drawn> drawn = feedbackOf(drawScene);
        ASSERT_EQ(drawn.size(), std::size(kDrawOrder));

        // Where the fixed camera and the projection of the view put the two world points.
        GLdouble projection[16], camera[16];
        GLint viewport[4];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(0, 0, 70, 1000, 0, 70, 0, 0, 1);
        glGetDoublev(GL_MODELVIEW_MATRIX, camera);
        glPopMatrix();
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (const auto& [call, world] : {std::pair<size_t, Vec>{0, c.body1}, std::pair<size_t, Vec>{7, c.arm1}}) {
            Vec window;
            gluProject(world[0], world[1], world[2], camera, projection, viewport, &window[0], &window[1], &window[2]);
            Vec got = drawn[call].origin;
            EXPECT_NEAR(got[0], window[0], 0.01) << kDrawOrder[call].joint << " x on the view";
            EXPECT_NEAR(got[1], window[1], 0.01) << kDrawOrder[call].joint << " y on the view";
            EXPECT_NEAR(got[2], window[2], 1e-5) << kDrawOrder[call].joint << " depth";
        }
    }
}

TEST(LabelAnchor, PlacesTheLabelInEyeSpace) {
    const struct {
        int width, height;
        float x, y;
    } cases[] = {{1030, 685, 15, 15}, {1030, 685, 515, 342.5f}, {200, 100, 0, 100}, {774, 485, 15, 15}};
    for (const auto& c : cases) {
        graphWidth = c.width;
        graphHeight = c.height;
        float tx = 0, ty = 0;
        labelAnchor(c.x, c.y, &tx, &ty);
        double w = c.width, h = c.height;
        double expectedX = (2 * c.x / w - 1) * 23.7 * (w / h) * 26 / 35 - 0.31;
        double expectedY = (1 - 2 * c.y / h) * 17.1 - 0.25;
        EXPECT_NEAR(tx, expectedX, 1e-4) << "x of (" << c.x << ", " << c.y << ") in a " << c.width << " x " << c.height
                                         << " view";
        EXPECT_NEAR(ty, expectedY, 1e-4) << "y of (" << c.x << ", " << c.y << ") in a " << c.width << " x " << c.height
                                         << " view";
    }
    graphWidth = 1030;
    graphHeight = 685;
    float tx = 0, ty = 0;
    labelAnchor(15, 15, &tx, &ty);
    EXPECT_NEAR(tx, (30.0 / 1030 - 1) * 23.7 * 1030 / 685 * 26 / 35 - 0.31, 1e-4);
    EXPECT_NEAR(ty, (1 - 30.0 / 685) * 17.1 - 0.25, 1e-4);
    EXPECT_NEAR(tx, -26.01, 0.01) << "the fps label sits near the view's left edge";
    EXPECT_NEAR(ty, 16.10, 0.01) << "the fps label sits near the view's top edge";
}

TEST_F(SceneTest, ViewSetUpForTheScene) {
    graphWidth = 300;
    graphHeight = 200;
    setupView();
    GLdouble projection[16], expected[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(48, 1.5, 3.3, 100000);
    glGetDoublev(GL_PROJECTION_MATRIX, expected);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected[i], 1e-6 * (1 + std::fabs(expected[i]))) << "projection element " << i;
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL})
        EXPECT_TRUE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(value, GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(value, GL_DIFFUSE);
    GLfloat colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.5f, 0.5f, 1.0f, 0.0f})) << "clear colour";
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 0})) << "ambient of light 0";
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}))
        << "diffuse of light 0 as by default";
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        glGetMaterialfv(face, GL_AMBIENT, colour);
        EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.2f, 0.2f, 0.2f, 1}))
            << "the material's ambient is not taken from the colour, face 0x" << std::hex << face;
    }
}

TEST_F(SceneTest, LightingShadesTheModelsAndNoLightingShowsTheirPlainColour) {
    graphWidth = graphHeight = kBox;
    setupView();
    editorState.heading = 90;  // the whole model's axes are the world's
    editorState.tilt = 0;
    editorState.posX = 400;  // the character behind the whole model, out of the way
    // The whole model: two squares in the plane x = 280 in front of the camera, one facing the
    // camera (and light 0, which shines along the view) on the right, one facing away on the left.
    glNewList(scene.wholeModelList = glGenLists(1), GL_COMPILE);
    glBegin(GL_QUADS);
    for (float facing : {-1.0f, 1.0f}) {
        float y = facing < 0 ? -190.0f : -145.0f;  // world y -40 .. -5 and 5 .. 40
        glNormal3f(facing, 0, 0);
        glVertex3f(0, y, 50);
        glVertex3f(0, y + 35, 50);
        glVertex3f(0, y + 35, 90);
        glVertex3f(0, y, 90);
    }
    glEnd();
    glEndList();
    // The model's place on the view: at distance 280 the view's half height of 100 pixels covers
    // 280 tan 24 degrees of the world; world y grows to the left.
    const double pixelsPerUnit = 100 / (280 * std::tan(24 * std::numbers::pi / 180));
    auto column = [&](double y) { return int(std::lround(kBox / 2 - y * pixelsPerUnit)); };
    const int top = int(std::lround(kBox / 2 - 20 * pixelsPerUnit)) + 2, bottom = kBox - top;

    auto picture = [&](int choice) {
        editorState.lightingChoice = choice;
        drawScene();
        drawScene();
        glFinish();
        std::vector<uint32_t> pixels(size_t(kBox * kBox));
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kBox, kBox, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto at = [](const std::vector<uint32_t>& pixels, int x, int yFromTop) {
        return pixels[size_t((kBox - 1 - yFromTop) * kBox + x)] & 0xFFFFFFu;
    };
    // Mean grey level (0 .. 255) of a square's inner part.
    auto brightness = [&](const std::vector<uint32_t>& pixels, double fromY, double toY) {
        double sum = 0;
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = column(toY) + 2; x < column(fromY) - 2; ++x, ++n) {
                uint32_t p = at(pixels, x, y);
                sum += ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3.0;
            }
        return n ? sum / n : -1;
    };
    const std::vector<uint32_t> lit = picture(1), unlit = picture(2), none = picture(0);

    int differing = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = column(40) + 2; x < column(-40) - 2; ++x) differing += at(lit, x, y) != at(unlit, x, y);
    EXPECT_GT(differing, 200) << "pixels of the whole model that differ between lighting and no lighting";

    const double litToward = brightness(lit, -40, -5), litAway = brightness(lit, 5, 40);
    EXPECT_GT(litToward, 240) << "the face toward the light, lit";
    EXPECT_LT(litAway, litToward - 100) << "the face away from the light is darker, lit";
    EXPECT_GT(litAway, 20) << "ambient light keeps the face away from the light visible";
    for (const auto* plain : {&unlit, &none}) {
        EXPECT_GT(brightness(*plain, -40, -5), 250) << "plain white without lighting";
        EXPECT_GT(brightness(*plain, 5, 40), 250) << "plain white without lighting, whichever way it faces";
    }
}

namespace {

// A 2 x 2 BMP of one colour; the image loader goes by the bytes, so it may be named .jpg.
void writeBmp(const std::string& path, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t bytes[70] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24};
    bytes[34] = 16;  // size of the pixel rows: two rows of 6 bytes padded to 8
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = bytes + 54 + row * 8 + x * 3;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
}

void touchFile(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

// The colour of a texture's first texel as 0xRRGGBB, or -1 for no texture.
long texelOf(GLuint texture) {
    if (!texture) return -1;
    uint8_t texels[2 * 2 * 4] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return long(texels[0]) << 16 | long(texels[1]) << 8 | texels[2];
}

}  // namespace

TEST_F(SceneTest, ModelsAndTexturesOfABuild) {
    const long red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, yellow = 0xFFFF00;
    const struct {
        const char* name;
        std::vector<std::pair<const char*, long>> images;  // file under objects/, colour
        const char* selected;
        const char* selectedAfter;
        long warrior, shield;  // texel colours, -1 for texture 0
        // clang-format off
    } cases[] = {
        {"model with a bmp", {{"knight.bmp", red}, {"warrior.jpg", green}, {"shield.jpg", blue}}, "objects/knight.3ds",
         "objects/knight.3ds", red, blue},
        {"jpg before bmp", {{"knight.bmp", red}, {"knight.jpg", white}, {"warrior.jpg", green}}, "objects/knight.3ds",
         "objects/knight.3ds", white, -1},
        {"model without images", {{"warrior.jpg", green}, {"shield.jpg", blue}}, "objects/knight.3ds", "objects/knight.3ds",
         green, blue},
        {"missing model", {{"warrior_body1.bmp", yellow}, {"warrior.jpg", green}}, "objects/gone.3ds",
         "objects/warrior_body1.3ds", yellow, -1},
        {"no model chosen", {{"warrior.jpg", green}}, "", "objects/warrior_body1.3ds", green, -1},
        {"no images", {}, "objects/knight.3ds", "objects/knight.3ds", -1, -1},
    };
    // clang-format on
    char startFolder[4 * MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof startFolder, startFolder);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string run = scratchFolder() + "/build" + std::to_string(++n);
        std::filesystem::create_directory(run);
        std::filesystem::create_directory(run + "/objects");
        touchFile(run + "/objects/knight.3ds");
        for (const auto& [file, colour] : c.images)
            writeBmp(run + "/objects/" + file, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
        SetCurrentDirectoryA(run.c_str());
        editorState.startDirectory = run;
        editorState.selectedObjectPath = c.selected;
        loadModels(editedCharacter());
        SetCurrentDirectoryA(startFolder);
        EXPECT_EQ(editorState.selectedObjectPath, c.selectedAfter);
        EXPECT_EQ(texelOf(scene.warriorTexture), c.warrior) << "texture of the character";
        EXPECT_EQ(texelOf(scene.shieldTexture), c.shield) << "texture of the shield";
        std::vector<GLuint> lists = {scene.wholeModelList, scene.objectList};
        lists.insert(lists.end(), scene.modelLists.begin(), scene.modelLists.end());
        for (size_t i = 0; i < lists.size(); ++i) {
            EXPECT_TRUE(glIsList(lists[i])) << "list " << i;
            for (size_t k = 0; k < i; ++k) EXPECT_NE(lists[i], lists[k]) << "lists " << k << " and " << i;
        }
    }
}

TEST_F(SceneTest, PictureHasSkyGroundAndTheFpsLabelAtTheTopLeft) {
    graphWidth = graphHeight = kBox;
    setupView();
    editorState.lightingChoice = 2;
    passTimer.fps = 42.7;
    drawScene();  // a first pass leaves lighting off for the ground of the next
    drawScene();
    glFinish();
    std::vector<uint32_t> pixels(size_t(kBox * kBox));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kBox, kBox, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto at = [&](int x, int yFromTop) { return pixels[size_t((kBox - 1 - yFromTop) * kBox + x)] & 0xFFFFFFu; };
    auto rgb = [](uint32_t p) {
        char text[16];
        std::snprintf(text, sizeof text, "%06X", unsigned((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF)));
        return std::string(text);
    };
    const uint32_t green = 0x00FF00;  // (0, 1, 0) as read back: red in the low byte
    EXPECT_EQ(at(kBox / 2, 40) & 0xFF0000, 0xFF0000u) << "sky above the horizon, got " << rgb(at(kBox / 2, 40));
    uint32_t ground = at(kBox / 2, kBox - 10);
    EXPECT_TRUE(ground == 0x00B200u || ground == 0x00B300u) << "ground below it: (0, 0.7, 0), got " << rgb(ground);

    // The label's baseline lies near (14, 20) pixels from the top-left of this 200 x 200 view.
    int labelPixels = 0, strayPixels = 0;
    for (int y = 0; y < kBox / 2; ++y)
        for (int x = 0; x < kBox; ++x) {
            if (at(x, y) != green) continue;
            if (x >= 8 && x < 100 && y >= 5 && y < 26)
                ++labelPixels;
            else
                ++strayPixels;
        }
    EXPECT_GT(labelPixels, 30) << "green text of \"fps 42\" at the top left";
    EXPECT_EQ(strayPixels, 0) << "green text pixels outside the label's place";
}
