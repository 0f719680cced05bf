// Pixel formats and GL contexts on windows: a child window carrying GL inside a top-level one,
// as the editor's view does.

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <string>
#include <thread>

#include "display.h"
#include "processresources.h"
#include "testwindow.h"

namespace {

PIXELFORMATDESCRIPTOR viewFormat() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(const Rgb& a, const Rgb& b) { return abs(a.r - b.r) <= 1 && abs(a.g - b.g) <= 1 && abs(a.b - b.b) <= 1; }

Rgb backPixel(int x, int y) {
    glReadBuffer(GL_BACK);
    GLubyte p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// What the window shows, read through GDI rather than GL.
Rgb screenPixel(HDC hdc, int x, int y) {
    COLORREF c = GetPixel(hdc, x, y);
    if (c == CLR_INVALID) return {-1, -1, -1};
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

void clearTo(const Rgb& c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
}

class Wgl : public ::testing::Test {
protected:
    HWND top = nullptr, view = nullptr;
    HDC dc = nullptr;
    static constexpr int viewWidth = 160, viewHeight = 120;

    void SetUp() override {
        testwin::reset();
        top = testwin::createTopLevel("wgl test", 40, 40, 320, 240);
        ASSERT_NE(top, nullptr);
        view = childWindow(WS_VISIBLE);
        ASSERT_NE(view, nullptr);
        testwin::pump();
        dc = GetDC(view);
        ASSERT_NE(dc, nullptr);
    }

    void TearDown() override {
        wglMakeCurrent(nullptr, nullptr);
        if (dc) ReleaseDC(view, dc);
        if (top) DestroyWindow(top);
        testwin::reset();
    }

    HWND childWindow(DWORD visible) {
        return CreateWindowExA(0, testwin::className(), "", WS_CHILD | visible, 20, 30, viewWidth, viewHeight, top,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
    }

    void setFormat(HDC hdc) {
        PIXELFORMATDESCRIPTOR pfd = viewFormat();
        int format = ChoosePixelFormat(hdc, &pfd);
        ASSERT_EQ(format, 1);
        ASSERT_TRUE(SetPixelFormat(hdc, format, &pfd));
    }
};

TEST_F(Wgl, OneFormatBelongingToTheWindow) {
    PIXELFORMATDESCRIPTOR request = viewFormat();
    EXPECT_EQ(GetPixelFormat(dc), 0) << "format before SetPixelFormat";
    SetLastError(0);
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "a context on a window without pixel format";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_FALSE(SetPixelFormat(dc, 2, &request)) << "format 2 does not exist";

    setFormat(dc);
    EXPECT_EQ(GetPixelFormat(dc), 1);
    HDC second = GetDC(view);
    EXPECT_EQ(GetPixelFormat(second), 1) << "another DC of the same window";
    ReleaseDC(view, second);
    HDC topDC = GetDC(top);
    EXPECT_EQ(GetPixelFormat(topDC), 0) << "the parent has a format of its own";
    ReleaseDC(top, topDC);
    EXPECT_TRUE(SetPixelFormat(dc, 1, &request)) << "setting the same format again";

    PIXELFORMATDESCRIPTOR colourIndex = request;
    colourIndex.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(ChoosePixelFormat(dc, &colourIndex), 0);
}

TEST_F(Wgl, DescriptionMatchesTheSharedVisual) {
    PIXELFORMATDESCRIPTOR pfd{};
    EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof pfd, &pfd), 1);
    EXPECT_EQ(DescribePixelFormat(dc, 1, 0, nullptr), 1) << "the number of formats";
    EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof pfd, &pfd), 0);

    auto config = [](int attribute) {
        int value = -1;
        glXGetConfig(plat::display(), plat::visualInfo(), attribute, &value);
        return value;
    };
    EXPECT_EQ(pfd.nSize, sizeof pfd);
    DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(pfd.dwFlags & wanted, wanted) << "flags " << std::hex << pfd.dwFlags;
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(pfd.cDepthBits, config(GLX_DEPTH_SIZE));
    EXPECT_GE(pfd.cDepthBits, 16);
    EXPECT_EQ(pfd.cRedBits, config(GLX_RED_SIZE));
    EXPECT_EQ(pfd.cColorBits, config(GLX_RED_SIZE) + config(GLX_GREEN_SIZE) + config(GLX_BLUE_SIZE));
    EXPECT_EQ(1u << pfd.cRedShift, plat::visualInfo()->red_mask & -plat::visualInfo()->red_mask);

    // Only the bytes the caller allows are written.
    PIXELFORMATDESCRIPTOR part;
    memset(&part, 0xAB, sizeof part);
    EXPECT_EQ(DescribePixelFormat(dc, 1, 4, &part), 1);
    EXPECT_EQ(part.nSize, sizeof part);
    EXPECT_EQ(part.dwFlags, 0xABABABABu);
}

// A frame is drawn into the back buffer and shows in the window only after SwapBuffers.
TEST_F(Wgl, ChildWindowClearedAndSwapped) {
    setFormat(dc);
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglGetCurrentDC(), dc);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], viewWidth) << "the first viewport covers the child window";
    EXPECT_EQ(viewport[3], viewHeight);

    const Rgb red{255, 0, 0}, teal{0, 128, 128};
    clearTo(red);
    EXPECT_TRUE(near(backPixel(80, 60), red)) << "back buffer, got " << backPixel(80, 60);
    // The front buffer is read as the window shows it: Mesa's software rasteriser does not copy
    // a swapped frame into the GL front buffer, so glReadPixels of GL_FRONT cannot tell.
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(near(screenPixel(dc, 80, 60), red)) << "window, got " << screenPixel(dc, 80, 60);

    clearTo(teal);
    EXPECT_TRUE(near(backPixel(5, 5), teal)) << "back buffer, got " << backPixel(5, 5);
    EXPECT_TRUE(near(screenPixel(dc, 5, 5), red))
        << "before the swap the window still shows the last frame, got " << screenPixel(dc, 5, 5);
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(near(screenPixel(dc, 5, 5), teal)) << "window, got " << screenPixel(dc, 5, 5);

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_FALSE(SwapBuffers(dc)) << "no context draws on the window";
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(Wgl, DeletingTheCurrentContextReleasesIt) {
    setFormat(dc);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_FALSE(wglDeleteContext(context)) << "deleted twice";
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_FALSE(wglMakeCurrent(dc, context)) << "a deleted context made current";
}

TEST_F(Wgl, ContextsRecreatedWithoutLeaking) {
    setFormat(dc);
    auto cycle = [&](int i) {
        HGLRC context = wglCreateContext(dc);
        if (!context || !wglMakeCurrent(dc, context)) return false;
        Rgb colour{i % 2 ? 255 : 0, 0, 255};
        clearTo(colour);
        bool drawn = near(backPixel(1, 1), colour) && SwapBuffers(dc);
        return wglDeleteContext(context) && drawn;
    };
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(cycle(i)) << "warm-up cycle " << i;
    auto before = processResources();
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(cycle(i)) << "cycle " << i;
    auto after = processResources();
    EXPECT_EQ(after.files, before.files) << "open file descriptors before and after 50 contexts";
    EXPECT_EQ(after.threads, before.threads) << "threads before and after 50 contexts";
    EXPECT_LT(after.heap, before.heap + (1u << 20)) << "heap bytes in use before and after 50 contexts";
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(Wgl, HiddenWindowCarriesAContext) {
    HWND hidden = childWindow(0);
    HDC hiddenDC = GetDC(hidden);
    setFormat(hiddenDC);
    HGLRC context = wglCreateContext(hiddenDC);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(hiddenDC, context));
    const Rgb blue{0, 0, 255};
    clearTo(blue);
    EXPECT_TRUE(near(backPixel(10, 10), blue)) << "got " << backPixel(10, 10);
    SwapBuffers(hiddenDC);
    EXPECT_TRUE(wglDeleteContext(context));
    ReleaseDC(hidden, hiddenDC);
}

// The window under a current context goes away: nothing may crash, and the DC no longer works.
TEST_F(Wgl, DestroyedWindowUnderAContext) {
    HWND doomed = childWindow(WS_VISIBLE);
    HDC doomedDC = GetDC(doomed);
    setFormat(doomedDC);
    HGLRC context = wglCreateContext(doomedDC);
    ASSERT_TRUE(wglMakeCurrent(doomedDC, context));
    clearTo({0, 255, 0});
    SwapBuffers(doomedDC);
    DestroyWindow(doomed);

    clearTo({255, 0, 0});
    EXPECT_FALSE(SwapBuffers(doomedDC));
    EXPECT_EQ(GetPixelFormat(doomedDC), 0);
    EXPECT_FALSE(wglMakeCurrent(doomedDC, context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "a failed wglMakeCurrent leaves nothing current";
    EXPECT_EQ(wglCreateContext(doomedDC), nullptr);
    EXPECT_TRUE(wglDeleteContext(context));

    // The layer goes on working on the windows that are left.
    setFormat(dc);
    HGLRC next = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, next));
    clearTo({0, 0, 255});
    EXPECT_TRUE(near(backPixel(3, 3), Rgb{0, 0, 255}));
    EXPECT_TRUE(wglDeleteContext(next));
}

TEST_F(Wgl, BadHandlesFailQuietly) {
    setFormat(dc);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));

    HWND plain = childWindow(WS_VISIBLE);
    HDC plainDC = GetDC(plain);
    SetLastError(0);
    EXPECT_FALSE(wglMakeCurrent(plainDC, context)) << "a window without pixel format";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(plainDC));

    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(SetPixelFormat(memory, 1, nullptr)) << "no format draws to a bitmap here";
    EXPECT_EQ(wglCreateContext(memory), nullptr);
    EXPECT_FALSE(wglMakeCurrent(memory, context));
    DeleteDC(memory);

    EXPECT_FALSE(wglMakeCurrent(dc, reinterpret_cast<HGLRC>(plainDC))) << "a DC handle as a context";
    EXPECT_EQ(ChoosePixelFormat(reinterpret_cast<HDC>(context), nullptr), 0);
    EXPECT_TRUE(wglDeleteContext(context));
    ReleaseDC(plain, plainDC);
}

TEST_F(Wgl, ContextBelongsToOneThread) {
    setFormat(dc);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    HGLRC seen = reinterpret_cast<HGLRC>(1);
    BOOL madeCurrent = TRUE, deleted = TRUE;
    std::thread other([&] {
        seen = wglGetCurrentContext();
        madeCurrent = wglMakeCurrent(dc, context);
        deleted = wglDeleteContext(context);
    });
    other.join();
    EXPECT_EQ(seen, nullptr) << "another thread sees the context current";
    EXPECT_FALSE(madeCurrent) << "made current on a second thread";
    EXPECT_FALSE(deleted) << "deleted while current on another thread";
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_TRUE(wglDeleteContext(context));
}

}  // namespace
