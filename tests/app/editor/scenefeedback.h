// The scene tests' view of where the character's parts are drawn: test display lists stand in
// for the models, each marking its part's local frame with two triangles after a pass-through
// token, so that feedback mode tells where every part was drawn. Shared by the scene tests and the
// glTF export tests, which compare the exported joints with the drawn ones.
#pragma once

#include "editortest.h"

#include "glview.h"
#include "core/editorstate.h"
#include "view/scene.h"
#include "toolkit.h"

#include <GL/gl.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace edt;

const int kBox = 200;    // the graph box is kBox x kBox pixels
const float kUnit = 10;  // length of the marked axes
using Vec = std::array<double, 3>;

// Where one call of a part list was drawn: its origin and the images of its local x, y and z
// axes (each of length kUnit in the list), in the coordinates the feedback was taken in.
struct Drawn {
    int list;
    Vec origin;
    Vec axis[3];
    std::array<double, 4> colour;  // of the origin, when the feedback carries colours
};

enum { body1, body2, head, leg1, leg2, arm1, arm2, weapon, shield };

// The character being edited, drawn from the drawn pose.
inline void drawEdited() { drawCharacter(editedCharacter(), partAngles); }

inline std::string vecText(const Vec& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v[0], v[1], v[2]);
    return text;
}

inline void expectNear(const Vec& got, const Vec& expected, double tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], tolerance)
            << what << ": expected " << vecText(expected) << ", got " << vecText(got);
}

class SceneTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        openTestView("glt", "scene test", kBox);
        scene = SceneResources{};
        scene.modelLists.assign(9, 0);
        for (int list = 0; list < 9; ++list) {
            scene.modelLists[size_t(list)] = glGenLists(1);
            compileMarkedPart(list);
        }
    }
    // Part list's display list: its number as a pass-through marker, then two triangles a unit
    // long, in colour when one is given.
    void compileMarkedPart(int list, const GLfloat* colour = nullptr) {
        glNewList(scene.modelLists[size_t(list)], GL_COMPILE);
        glPassThrough(GLfloat(list));
        if (colour) glColor3fv(colour);
        glNormal3f(0, 0, 1);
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
    void TearDown() override {
        closeTestView();
        EditorTest::TearDown();
    }

    // Feedback of draw under an orthographic view in which window coordinates are the drawing
    // coordinates moved by 1000 (x and y) and depth runs over -1000 .. 1000.
    std::vector<Drawn> drawnInModelSpace(const std::function<void()>& draw) {
        glViewport(0, 0, 2000, 2000);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<Drawn> drawn = feedbackOf(draw);
        for (Drawn& d : drawn) {
            d.origin = modelPoint(d.origin);
            for (Vec& a : d.axis) a = modelPoint(a);
        }
        glViewport(0, 0, kBox, kBox);
        return drawn;
    }

    static Vec modelPoint(const Vec& window) {
        return {window[0] - 1000, window[1] - 1000, -(2 * window[2] - 1) * 1000};
    }

    // The marked frames in window coordinates, in the order they were drawn.
    static std::vector<Drawn> feedbackOf(const std::function<void()>& draw, bool withColour = false) {
        const int vertexSize = withColour ? 7 : 3;
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(GLsizei(buffer.size()), withColour ? GL_3D_COLOR : GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        GLint used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "the feedback buffer overflowed";
        std::vector<std::vector<Vec>> polygons;
        std::vector<std::array<double, 4>> firstColours;  // of each polygon's first vertex
        std::vector<Drawn> drawn;
        std::vector<int> polygonsBefore;  // polygons seen before each pass-through token
        for (GLint i = 0; i < used;) {
            GLfloat token = buffer[size_t(i++)];
            if (token == GL_PASS_THROUGH_TOKEN) {
                drawn.push_back(Drawn{int(buffer[size_t(i++)]), {}, {}, {}});
                polygonsBefore.push_back(int(polygons.size()));
            } else if (token == GL_POLYGON_TOKEN) {
                int n = int(buffer[size_t(i++)]);
                std::vector<Vec> vertices;
                std::array<double, 4> colour = {};
                for (int v = 0; v < n; ++v, i += vertexSize) {
                    vertices.push_back({buffer[size_t(i)], buffer[size_t(i) + 1], buffer[size_t(i) + 2]});
                    if (withColour && v == 0)
                        for (size_t k = 0; k < 4; ++k) colour[k] = buffer[size_t(i) + 3 + k];
                }
                polygons.push_back(vertices);
                firstColours.push_back(colour);
            } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                       token == GL_COPY_PIXEL_TOKEN) {
                i += vertexSize;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                i += 2 * vertexSize;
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
            drawn[k].colour = firstColours[first];
        }
        return drawn;
    }
};

// The joints in the order drawCharacter draws them, with the list each one calls.
const struct {
    const char* joint;
    int list;
} kDrawOrder[] = {{"body1", body1}, {"leg1", leg1},  {"leg2", leg2},    {"leg1L", leg1}, {"leg2L", leg2},
                  {"body2", body2}, {"head", head},  {"arm1", arm1},    {"arm2", arm2},  {"weapon", weapon},
                  {"arm1L", arm1},  {"arm2L", arm2}, {"shield", shield}};

}  // namespace
