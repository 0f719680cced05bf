// Outline-font display lists: glyphs that draw, advance by their width and extrude by the depth.
#include "testwindow.h"
#include "wine.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace testwin;

namespace {

HFONT arial(LONG weight) {
    LOGFONTA lf{};
    lf.lfHeight = -20;
    lf.lfWeight = weight;
    strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirectA(&lf);
}

class FontOutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        hwnd = createTopLevel("outline font", 0, 0, 240, 200, WS_POPUP | WS_VISIBLE);
        pump();
        dc = GetDC(hwnd);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.cColorBits = 24;
        pfd.cDepthBits = 16;
        SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
        context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        font = arial(FW_NORMAL);
        SelectObject(dc, font);
    }
    void TearDown() override {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        ReleaseDC(hwnd, dc);
        DestroyWindow(hwnd);
        reset();
    }
    // Depths of the vertices a list emits, under an orthographic view where z = 0 maps to 0.5
    // and z = -1 to 1.0.
    std::vector<float> depthsOfList(GLuint list) {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glCallList(list);
        GLint n = glRenderMode(GL_RENDER);
        std::vector<float> depths;
        for (GLint i = 0; i < n;) {
            GLfloat token = buffer[size_t(i++)];
            if (token == GL_POLYGON_TOKEN) {
                int count = int(buffer[size_t(i++)]);
                for (int k = 0; k < count; ++k, i += 3) depths.push_back(buffer[size_t(i + 2)]);
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                ++i;
            } else {
                i += token == GL_POINT_TOKEN ? 3 : 6;
            }
        }
        return depths;
    }
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    HFONT font = nullptr;
};

TEST_F(FontOutlineTest, ListsAdvanceByTheGlyphWidthAndFillMetrics) {
    std::vector<GLYPHMETRICSFLOAT> m(256);
    ASSERT_TRUE(wglUseFontOutlinesA(dc, 0, 256, 1000, 0.0f, 0.1f, WGL_FONT_POLYGONS, m.data()));
    EXPECT_GT(m['W'].gmfCellIncX, m['i'].gmfCellIncX) << "a W is wider than an i";
    EXPECT_GT(m['W'].gmfCellIncX, 0.5f);
    EXPECT_LT(m['W'].gmfCellIncX, 1.2f) << "the em square is one unit";
    EXPECT_GT(m[' '].gmfCellIncX, 0.1f) << "the blank only advances";
    EXPECT_GE(m[' '].gmfBlackBoxX, 0.0f);
    EXPECT_LT(m[' '].gmfBlackBoxX, 0.01f) << "a blank has no black box to speak of";
    EXPECT_GT(m['H'].gmfBlackBoxY, 0.5f);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glCallList(1000 + 'W');
    glCallList(1000 + ' ');
    GLdouble matrix[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_NEAR(matrix[12], m['W'].gmfCellIncX + m[' '].gmfCellIncX, 1e-5) << "each list moves on by its advance";
    glDeleteLists(1000, 256);
}

TEST_F(FontOutlineTest, GlyphsAreExtrudedByTheDepthGiven) {
    if (runningUnderWine()) GTEST_SKIP() << kFeedbackGlyphsUnderWine;
    for (float depth : {0.1f, 0.5f}) {
        ASSERT_TRUE(wglUseFontOutlinesA(dc, 'A', 1, 2000, 0.0f, depth, WGL_FONT_POLYGONS, nullptr));
        std::vector<float> depths = depthsOfList(2000);
        ASSERT_FALSE(depths.empty()) << "expected polygons for A";
        auto [lo, hi] = std::minmax_element(depths.begin(), depths.end());
        EXPECT_NEAR(*lo, 0.5f, 1e-3) << "front face at z = 0";
        EXPECT_NEAR(*hi, 0.5f + depth / 2, 1e-3) << "back face at z = -" << depth;
        glDeleteLists(2000, 1);
    }
}

TEST_F(FontOutlineTest, GlyphsFollowTheFontSelectedAtEachCall) {
    GLYPHMETRICSFLOAT regular{}, bold{}, regularAgain{};
    ASSERT_TRUE(wglUseFontOutlinesA(dc, 'i', 1, 3000, 0.0f, 0.1f, WGL_FONT_POLYGONS, &regular));
    HFONT boldFont = arial(FW_BOLD);
    SelectObject(dc, boldFont);
    ASSERT_TRUE(wglUseFontOutlinesA(dc, 'i', 1, 3000, 0.0f, 0.1f, WGL_FONT_POLYGONS, &bold));
    SelectObject(dc, font);
    DeleteObject(boldFont);
    ASSERT_TRUE(wglUseFontOutlinesA(dc, 'i', 1, 3000, 0.0f, 0.1f, WGL_FONT_POLYGONS, &regularAgain));
    EXPECT_GT(bold.gmfCellIncX, regular.gmfCellIncX + 0.02f) << "a bold i is wider";
    EXPECT_FLOAT_EQ(regularAgain.gmfCellIncX, regular.gmfCellIncX);
    glDeleteLists(3000, 1);
}

TEST_F(FontOutlineTest, TextDrawsVisiblePixels) {
    std::vector<GLYPHMETRICSFLOAT> m(256);
    ASSERT_TRUE(wglUseFontOutlinesA(dc, 0, 256, 1000, 0.0f, 0.1f, WGL_FONT_POLYGONS, m.data()));
    int secondGlyphX = 10 + int(m['H'].gmfCellIncX * 60);
    glViewport(0, 0, 240, 200);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 240, 0, 200, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(10, 80, 0);
    glScalef(60, 60, 1);
    glColor3f(1, 1, 1);
    glListBase(1000);
    glCallLists(2, GL_UNSIGNED_BYTE, "HI");
    glFinish();
    std::vector<unsigned char> pixels(240 * 200 * 4);
    glReadPixels(0, 0, 240, 200, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0, litRight = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x)
            if (pixels[size_t(y * 240 + x) * 4] > 128) {
                ++lit;
                if (x >= secondGlyphX) ++litRight;
            }
    EXPECT_GT(lit, 500) << "expected the glyphs filled in white";
    EXPECT_GT(litRight, 50) << "the second glyph is drawn after the first one's advance";
    glDeleteLists(1000, 256);
}

}  // namespace
