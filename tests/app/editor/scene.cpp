// The character scene on real GL (Mesa) in a graph box of the toolkit. Test display lists stand
// in for the models: each marks its part's local frame with two triangles after a pass-through
// token, so that feedback mode tells where every part was drawn. Also: the picture of the rest
// pose is its own mirror image, the clamps, where drawScene puts the character, the label anchor.
#include "editortest.h"

#include "editorstate.h"
#include "frametable.h"
#include "glview.h"
#include "mainwindow.h"
#include "scene.h"
#include "toolkit.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <functional>

using namespace edt;

namespace {

const int kBox = 200;          // the graph box is kBox x kBox pixels
const float kUnit = 10;        // length of the marked axes
using Vec = std::array<double, 3>;

// Where one call of a part list was drawn: its origin and the images of its local x, y and z
// axes (each of length kUnit in the list), in the coordinates the feedback was taken in.
struct Drawn {
    int list;
    Vec origin;
    Vec axis[3];
};

enum { body1, body2, head, leg1, leg2, arm1, arm2, weapon, shield };

std::string vecText(const Vec& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v[0], v[1], v[2]);
    return text;
}

void expectNear(const Vec& got, const Vec& expected, double tolerance, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], tolerance) << what << ": expected " << vecText(expected) << ", got " << vecText(got);
}

class SceneTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        guiinit();
        addgraphicbox("glt.graph", 0, 0, kBox, kBox, "opengl", 0);
        openwindow("glt", "scene test", 0, 0, kBox + 20, kBox + 40, guiwinstyle, 0);
        guistartopenGL("glt.graph");
        scan(1);
        graphWidth = kBox;
        graphHeight = kBox;
        scene = SceneResources{};
        for (int list = 0; list < 9; ++list) {
            scene.partList[list] = glGenLists(1);
            glNewList(scene.partList[list], GL_COMPILE);
            glPassThrough(GLfloat(list));
            glBegin(GL_TRIANGLES);
            glVertex3f(0, 0, 0);
            glVertex3f(kUnit, 0, 0);
            glVertex3f(0, kUnit, 0);
            glVertex3f(0, 0, 0);
            glVertex3f(0, 0, kUnit);
            glVertex3f(kUnit, 0, 0);
            glEnd();
            glEndList();
        }
    }
    void TearDown() override
    {
        guistopopenGL();
        guiclose("nomsg");
        EditorTest::TearDown();
    }

    // Feedback of draw under an orthographic view in which window coordinates are the drawing
    // coordinates moved by 1000 (x and y) and depth runs over -1000 .. 1000.
    std::vector<Drawn> drawnInModelSpace(const std::function<void()>& draw)
    {
        glViewport(0, 0, 2000, 2000);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<Drawn> drawn = feedbackOf(draw);
        for (Drawn& d : drawn) {
            d.origin = modelPoint(d.origin);
            for (Vec& a : d.axis)
                a = modelPoint(a);
        }
        glViewport(0, 0, kBox, kBox);
        return drawn;
    }

    static Vec modelPoint(const Vec& window) { return {window[0] - 1000, window[1] - 1000, -(2 * window[2] - 1) * 1000}; }

    // The marked frames in window coordinates, in the order they were drawn.
    static std::vector<Drawn> feedbackOf(const std::function<void()>& draw)
    {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        GLint used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "the feedback buffer overflowed";
        std::vector<std::vector<Vec>> polygons;
        std::vector<Drawn> drawn;
        std::vector<int> polygonsBefore;  // polygons seen before each pass-through token
        for (GLint i = 0; i < used;) {
            GLfloat token = buffer[size_t(i++)];
            if (token == GL_PASS_THROUGH_TOKEN) {
                drawn.push_back(Drawn{int(buffer[size_t(i++)]), {}, {}});
                polygonsBefore.push_back(int(polygons.size()));
            } else if (token == GL_POLYGON_TOKEN) {
                int n = int(buffer[size_t(i++)]);
                std::vector<Vec> vertices;
                for (int v = 0; v < n; ++v, i += 3)
                    vertices.push_back({buffer[size_t(i)], buffer[size_t(i) + 1], buffer[size_t(i) + 2]});
                polygons.push_back(vertices);
            } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                       token == GL_COPY_PIXEL_TOKEN) {
                i += 3;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                i += 6;
            } else {
                ADD_FAILURE() << "unknown feedback token " << token;
                break;
            }
        }
        // The two triangles after a token: (o, o + x, o + y) and (o, o + z, o + x).
        for (size_t k = 0; k < drawn.size(); ++k) {
            size_t first = size_t(polygonsBefore[k]);
            if (first + 1 >= polygons.size() || polygons[first].size() != 3 || polygons[first + 1].size() != 3) {
                ADD_FAILURE() << "the marker of list " << drawn[k].list << " came out clipped or missing";
                continue;
            }
            drawn[k].origin = polygons[first][0];
            drawn[k].axis[0] = polygons[first][1];
            drawn[k].axis[1] = polygons[first][2];
            drawn[k].axis[2] = polygons[first + 1][1];
        }
        return drawn;
    }
};

// The joints in the order drawCharacter draws them, with the list each one calls.
const struct {
    const char* joint;
    int list;
} kDrawOrder[] = {{"body1", body1}, {"leg1", leg1},     {"leg2", leg2},     {"leg1L", leg1}, {"leg2L", leg2},
                  {"body2", body2}, {"head", head},     {"arm1", arm1},     {"arm2", arm2},  {"weapon", weapon},
                  {"arm1L", arm1},  {"arm2L", arm2},    {"shield", shield}};

}  // namespace

TEST_F(SceneTest, RestPoseFollowsTheJointTable)
{
    std::vector<Drawn> drawn = drawnInModelSpace(drawCharacter);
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
        if (e.scale == 0)
            continue;
        for (int a = 0; a < 3; ++a) {
            Vec axis = {0, 0, 0};
            axis[size_t(a)] = (a == 0 && e.mirrored ? -1 : 1) * e.scale * kUnit;
            Vec got = {d.axis[a][0] - d.origin[0], d.axis[a][1] - d.origin[1], d.axis[a][2] - d.origin[2]};
            expectNear(got, axis, 2e-3, joint + " axis " + std::to_string(a));
        }
    }
}

TEST_F(SceneTest, RestPoseLeftLimbsMirrorTheRightOnes)
{
    std::vector<Drawn> drawn = drawnInModelSpace(drawCharacter);
    ASSERT_EQ(drawn.size(), std::size(kDrawOrder));
    const struct {
        size_t right, left;
    } pairs[] = {{1, 3}, {2, 4}, {7, 10}, {8, 11}};
    for (const auto& p : pairs) {
        std::string what = std::string(kDrawOrder[p.left].joint) + " against " + kDrawOrder[p.right].joint;
        auto mirrored = [](Vec v) { return Vec{-v[0], v[1], v[2]}; };
        expectNear(drawn[p.left].origin, mirrored(drawn[p.right].origin), 1e-3, what + ", origin");
        for (int a = 0; a < 3; ++a)
            expectNear(drawn[p.left].axis[a], mirrored(drawn[p.right].axis[a]), 1e-3, what + ", axis " + std::to_string(a));
    }
}

namespace {

// The picture of the character seen from the front, x = 0 in the middle between two columns:
// each limb list draws a flat, lopsided triangle of its own colour; the other lists nothing.
std::vector<uint32_t> frontPicture()
{
    const float colours[9][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int list : {leg1, leg2, arm1, arm2}) {
        glNewList(scene.partList[list], GL_COMPILE);
        glColor3fv(colours[list]);
        glBegin(GL_TRIANGLES);
        glVertex3f(0, 0, 0);
        glVertex3f(40, 0, -20);
        glVertex3f(10, 0, -90);
        glEnd();
        glEndList();
    }
    for (int list : {body1, body2, head, weapon, shield}) {
        glNewList(scene.partList[list], GL_COMPILE);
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
    drawCharacter();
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

Symmetry symmetryOf(const std::vector<uint32_t>& pixels)
{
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

TEST_F(SceneTest, RestPosePictureIsItsOwnMirrorImage)
{
    Symmetry rest = symmetryOf(frontPicture());
    EXPECT_GT(rest.drawn, 400) << "the limbs left too few pixels to compare";
    EXPECT_EQ(rest.mismatched, 0) << "of " << rest.drawn << " drawn pixels";

    // The comparison sees a turned limb.
    partAngles.angle[3 * 3 + 0] = 30;  // arm1 o1
    Symmetry turned = symmetryOf(frontPicture());
    EXPECT_GT(turned.mismatched, 50) << "arm1 turned by 30 degrees, the picture still looked mirrored";
}

TEST_F(SceneTest, ClampsLimitTheDrawnPoseNotTheFrame)
{
    const struct {
        int angle;  // index in the frame
        float value;
        float drawnAs;
    } cases[] = {
        {10, 250, 200},  {10, -150, -100}, {10, 199, 199},    // arm1 o2
        {12, 180, 170},  {12, -171, -170},                    // arm2 o1
        {13, 171, 170},  {13, -45, -30},   {13, -30, -30},    // arm2 o2
        {19, 250, 200},  {19, -101, -100},                    // arm1L o2
        {21, 200, 170},  {22, -90, -30},                      // arm2L o1, o2
        {9, 250, 250},   {11, -250, -250}, {15, 300, 300},    // not limited: arm1 o1, o3, weapon o1
        {25, 250, 250},  {1, -200, -200},                     // leg1 o2, body1 o2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + " = " + std::to_string(c.value));
        zeroFrame(frameTable.frame[5]);
        frameTable.frame[5].angle[c.angle] = c.value;
        currentFrame = 5;
        applyPose(frameTable.frame[5]);
        std::vector<Drawn> drawn = drawnInModelSpace(drawCharacter);
        EXPECT_EQ(partAngles.angle[c.angle], c.drawnAs) << "the drawn pose after drawing";
        EXPECT_EQ(frameTable.frame[5].angle[c.angle], c.value) << "the frame";

        zeroFrame(partAngles);
        partAngles.angle[c.angle] = c.drawnAs;
        std::vector<Drawn> reference = drawnInModelSpace(drawCharacter);
        ASSERT_EQ(drawn.size(), reference.size());
        for (size_t k = 0; k < drawn.size(); ++k) {
            expectNear(drawn[k].origin, reference[k].origin, 1e-3, std::string(kDrawOrder[k].joint) + " origin");
            for (int a = 0; a < 3; ++a)
                expectNear(drawn[k].axis[a], reference[k].axis[a], 1e-3, std::string(kDrawOrder[k].joint) + " axis");
        }
    }
}

TEST_F(SceneTest, DrawSceneStandsTheCharacterAtItsPlace)
{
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
                     std::to_string(c.height) + "), heading " + std::to_string(c.heading) + ", tilt " + std::to_string(c.tilt));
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

TEST(LabelAnchor, PlacesTheLabelInEyeSpace)
{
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
        EXPECT_NEAR(tx, expectedX, 1e-4) << "x of (" << c.x << ", " << c.y << ") in a " << c.width << " x " << c.height << " view";
        EXPECT_NEAR(ty, expectedY, 1e-4) << "y of (" << c.x << ", " << c.y << ") in a " << c.width << " x " << c.height << " view";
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
