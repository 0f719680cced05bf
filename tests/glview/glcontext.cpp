// The context on a graphic box, the not-found notice, outline-font text, and making and
// releasing the view again and again.
#include "glviewtest.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

using namespace glt;

namespace {

const Rgb red{255, 0, 0}, teal{0, 128, 128}, white{255, 255, 255}, black{0, 0, 0};

// The x translation of the modelview matrix: where the next glyph would start.
float penX() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[12];
}

// Every font list replaced by one that only reports its glyph code. The glyphs are drawn once
// first: a glyph's list is filled the first time a text holds it, which would undo its marker.
void replaceFontWithMarkers() {
    std::string everyCode;
    for (int c = 1; c < 256; ++c) everyCode += char(c);
    drawgltext(everyCode);
    for (int c = 0; c < 256; ++c) {
        glNewList(99000 + c, GL_COMPILE);
        glPassThrough(GLfloat(c));
        glEndList();
    }
}

std::string codesText(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += std::to_string(c) + " ";
    return out.empty() ? "(none)" : out;
}

const CaptureBox textBox{{-1, -1, -1}, {4, 2, 1}, 2};

// Runs a check inside the loop of the next modal box, once the windows have painted what they
// must: a message posted to a hidden window of its own before the box opens.
const UINT kViewCheck = WM_USER + 61;
std::function<void()> viewCheck;

LRESULT CALLBACK viewCheckProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kViewCheck) return DefWindowProcA(hwnd, msg, wParam, lParam);
    MSG paint;
    for (int i = 0; i < 100 && PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        DispatchMessageA(&paint);
    if (viewCheck) viewCheck();
    return 0;
}

void checkWhileTheNextBoxIsUp(std::function<void()> check) {
    static HWND window = nullptr;
    if (!window) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = viewCheckProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "gestura_view_check";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "view check", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    }
    viewCheck = std::move(check);
    PostMessageA(window, kViewCheck, 0, 0);
}

int viewRepaints;

}  // namespace

// A task-modal notice disables the view's window, which then paints itself in the window colour
// over the graph box while the box holds the program's loop; the procedure set with trapglpaint
// draws the picture again, so the view keeps showing it. A view on the window itself (under Wine)
// is uncovered instead while the notice is up.
TEST_F(ViewTest, ViewKeepsItsPictureWhileANoticeIsUp) {
    openView();
    HWND box = guigethandle(viewName());
    LONG_PTR ownProc = GetWindowLongPtrA(box, GWLP_WNDPROC);
    guistartopenGL(viewName());
    viewRepaints = 0;
    trapglpaint([] {
        ++viewRepaints;
        clearView(red);
        guiswapbuffers();
    });
    clearView(red);
    guiswapbuffers();
    pumpMessages();
    ASSERT_TRUE(sameColour(shownPixel(viewWidth / 2, viewHeight / 2), red))
        << shownPixel(viewWidth / 2, viewHeight / 2);

    const POINT spots[] = {{4, 4}, {viewWidth / 2, viewHeight / 2}, {viewWidth - 5, viewHeight - 5}};
    std::vector<Rgb> during;
    checkWhileTheNextBoxIsUp([&] {
        for (POINT p : spots) during.push_back(shownPixel(p.x, p.y));
    });
    if (box == guigethandle("win")) InvalidateRect(box, nullptr, TRUE);
    guinotice("saving", "notice");
    ASSERT_EQ(during.size(), std::size(spots)) << "the check did not run while the notice was up";
    EXPECT_GT(viewRepaints, 0) << "the view was not painted while the notice was up";
    for (size_t i = 0; i < during.size(); ++i)
        EXPECT_TRUE(sameColour(during[i], red)) << "at (" << spots[i].x << ", " << spots[i].y << ") the view showed "
                                                << during[i] << " instead of its picture";

    guistopopenGL();
    EXPECT_EQ(GetWindowLongPtrA(box, GWLP_WNDPROC), ownProc) << "the graph box paints as before once released";
    int repaintsBefore = viewRepaints;
    InvalidateRect(box, nullptr, TRUE);
    pumpMessages();
    EXPECT_EQ(viewRepaints, repaintsBefore) << "no repaint procedure after guistopopenGL";
}

TEST_F(ViewTest, ContextOnTheGraphBoxClearedSwappedAndReleased) {
    startView();
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
    ASSERT_NE(guiglcontext(), nullptr);
    EXPECT_EQ(guiglwindow(), guigethandle(viewName())) << "the graph box (or the window) carries the view";
    EXPECT_EQ(wglGetCurrentContext(), guiglcontext());
    EXPECT_EQ(wglGetCurrentDC(), guigldc());
    EXPECT_EQ(fontlistbase, 99000u);

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], viewWidth) << "the first viewport covers the graph box";
    EXPECT_EQ(viewport[3], viewHeight);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_TRUE(doubleBuffered);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    clearView(red);
    EXPECT_TRUE(sameColour(backPixel(80, 60), red)) << "back buffer, got " << backPixel(80, 60);
    guiswapbuffers();
    EXPECT_TRUE(sameColour(shownPixel(80, 60), red)) << "shown after the swap, got " << shownPixel(80, 60);
    clearView(teal);
    EXPECT_TRUE(sameColour(shownPixel(5, 5), red))
        << "before the swap the box shows the last frame, got " << shownPixel(5, 5);
    guiswapbuffers();
    EXPECT_TRUE(sameColour(shownPixel(5, 5), teal)) << "shown after the swap, got " << shownPixel(5, 5);

    HDC held = guigldc();
    guistopopenGL();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(guiglcontext(), nullptr);
    EXPECT_EQ(guigldc(), nullptr);
    EXPECT_EQ(ReleaseDC(guigethandle(viewName()), held), 0) << "the device context was still held";
    clearView(red);
    guiswapbuffers();
    EXPECT_TRUE(sameColour(shownPixel(80, 60), teal))
        << "drawing and swapping without a context, got " << shownPixel(80, 60);
}

TEST_F(ViewTest, FontListsBuiltWithTheContext) {
    startView();
    for (int c : {0, 32, 65, 102, 255}) EXPECT_TRUE(glIsList(99000 + c)) << "list of glyph " << c;
    EXPECT_FALSE(glIsList(99000 + 256)) << "one list past the font";
    EXPECT_FALSE(glIsList(99000 - 1)) << "one list before the font";
}

// The notice is a real box, up while guistartopenGL runs. The box watcher's window is a second
// top-level window, so no toolkit window is open here: with two top-level windows besides the box,
// the platform layer's focus handling loops once the box closes.
TEST_F(ViewTest, NotFoundNoticeShownWhileNoWindowIsOpen) {
    const char* const names[] = {"win.graph", "win", "win.nothing", "elsewhere", ""};
    addgraphicbox("win.graph", viewX, viewY, viewWidth, viewHeight, "opengl", 0);
    for (const char* name : names) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        clearNotices();
        showProgramWindow();
        answerBoxesWith({VK_RETURN});
        guistartopenGL(name);
        ASSERT_EQ(noticesShown().size(), 1u) << "the notice was not up while guistartopenGL ran: " << noticesText();
        EXPECT_FALSE(noticesShown()[0].programEnabled) << "the notice is task-modal";
        EXPECT_EQ(boxAnswersLeft(), 0u) << "the notice took the answer";
        EXPECT_EQ(noticesShown()[0].text, std::string(name) + " : not found !");
        EXPECT_EQ(noticesShown()[0].caption, "guistartopenGL");
        EXPECT_EQ(guiglcontext(), nullptr);
        EXPECT_EQ(guigldc(), nullptr);
        EXPECT_EQ(guiglwindow(), nullptr);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
    // Hidden, the watcher's window takes no part in the focus of later tests in this process.
    hideProgramWindow();
    pumpMessages();
}

TEST_F(ViewTest, NotFoundNoticeBesideAnOpenWindow) {
    openView();
    for (const char* name : {"win.nothing", "elsewhere", "win.graph.more"}) {
        clearNotices();
        guistartopenGL(name);
        ASSERT_EQ(noticesShown().size(), 1u) << noticesText();
        EXPECT_EQ(noticesShown()[0].text, std::string(name) + " : not found !");
        EXPECT_EQ(noticesShown()[0].caption, "guistartopenGL");
        EXPECT_EQ(guiglcontext(), nullptr) << name;
        EXPECT_EQ(wglGetCurrentContext(), nullptr) << name;
    }
}

// A start on a name without a handle while a view is held releases the held view (the held
// context would otherwise be lost), shows the notice and leaves nothing current.
TEST_F(ViewTest, FailedSecondStartReleasesTheHeldView) {
    startView();
    ASSERT_NE(guiglcontext(), nullptr);
    guistartopenGL("win.nothing");
    ASSERT_EQ(noticesShown().size(), 1u) << noticesText();
    EXPECT_EQ(noticesShown()[0].text, "win.nothing : not found !");
    EXPECT_EQ(guiglcontext(), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    guistartopenGL(viewName());
    ASSERT_NE(guiglcontext(), nullptr);
    clearView(teal);
    guiswapbuffers();
    EXPECT_TRUE(sameColour(shownPixel(40, 40), teal)) << "after starting again, got " << shownPixel(40, 40);
}

// A second start while a view is held replaces it: the earlier context and device context are
// released first, so that nothing is lost when it is done again and again.
TEST_F(ViewTest, SecondStartReplacesTheHeldView) {
    openView();
    guistartopenGL(viewName());
    HGLRC first = guiglcontext();
    HDC firstDC = guigldc();
    guistartopenGL(viewName());
    ASSERT_NE(guiglcontext(), nullptr);
    EXPECT_NE(guiglcontext(), first) << "a new context";
    EXPECT_EQ(wglGetCurrentContext(), guiglcontext());
    EXPECT_FALSE(wglDeleteContext(first)) << "the first context was still there";
    if (firstDC != guigldc()) {
        EXPECT_EQ(ReleaseDC(guigethandle(viewName()), firstDC), 0) << "the first DC was still held";
    }
    clearView(teal);
    guiswapbuffers();
    EXPECT_TRUE(sameColour(shownPixel(30, 30), teal)) << "drawn with the second context, got " << shownPixel(30, 30);

    for (int i = 0; i < 3; ++i) guistartopenGL(viewName());
    ProcessResources before = processResources();
    for (int i = 0; i < 20; ++i) guistartopenGL(viewName());
    ProcessResources after = processResources();
    EXPECT_EQ(after.files, before.files) << "open file descriptors before and after 20 starts";
    EXPECT_EQ(after.threads, before.threads) << "threads before and after 20 starts";
    EXPECT_LT(after.heap, before.heap + (1u << 20)) << "heap bytes in use before and after 20 starts";
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
}

TEST_F(ViewTest, StopWithoutAContextDoesNothing) {
    openView();
    guistopopenGL();
    guistopopenGL();
    guiswapbuffers();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    guistartopenGL(viewName());
    EXPECT_NE(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
}

TEST_F(ViewTest, TextCallsOneFontListPerCharacter) {
    startView();
    replaceFontWithMarkers();
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> codes;
    };
    std::string a300(300, 'a'), zeroInside("a\0b", 3);
    const Case cases[] = {
        {"empty text", "", {}},
        {"fps and a blank", "fps ", {102, 112, 115, 32}},
        {"bytes above 127", "\xe9t\xff", {233, 116, 255}},
        {"300 characters cut to 255", a300, std::vector<int>(255, 'a')},
        {"a zero byte ends the text", zeroInside, {'a'}},
    };
    for (const Case& c : cases) {
        glListBase(5);
        GLenum error = GL_NO_ERROR;
        std::vector<FedItem> items = capture([&] { drawgltext(c.text); }, textBox, &error);
        std::vector<int> codes = markersOf(items);
        EXPECT_EQ(codes, c.codes) << c.what << ": lists called " << codesText(codes);
        EXPECT_EQ(items.size(), codes.size()) << c.what << ": something else drawn";
        EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << c.what;
        GLint base = 0;
        glGetIntegerv(GL_LIST_BASE, &base);
        EXPECT_EQ(base, 99000) << c.what << ": the list base stays at the font";
    }
}

namespace {

// The whole font made at once, as the context once did, at list base 50000 of the current context.
void makeWholeFontAt50000() {
    LOGFONTA lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(guigldc(), font);
    ASSERT_TRUE(wglUseFontOutlinesA(guigldc(), 0, 256, 50000, 0.0f, 0.1f, WGL_FONT_POLYGONS, nullptr));
    SelectObject(guigldc(), previous);
    DeleteObject(font);
}

bool sameItems(const std::vector<FedItem>& a, const std::vector<FedItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].vertices.size() != b[i].vertices.size()) return false;
        for (size_t k = 0; k < a[i].vertices.size(); ++k) {
            const FedVertex &u = a[i].vertices[k], &v = b[i].vertices[k];
            if (u.x != v.x || u.y != v.y || u.z != v.z) return false;
        }
    }
    return true;
}

}  // namespace

// The glyphs are made when a text first needs them, a few at a time and in runs of codes; each
// text draws exactly what the whole font made at once draws, the same vertices in the same
// order, also for codes above 127, for glyphs made by an earlier text, and in a context made
// again after a release.
TEST_F(ViewTest, TextDrawnAsTheWholeFontMadeAtOnce) {
    if (runningUnderWine())
        GTEST_SKIP() << "wglUseFontOutlines makes a display list of each glyph's outline that draws it and "
                        "moves the pen by its advance (under Wine the list of \"p\" never returns when "
                        "called in feedback mode, and the one of \"f\" moves no pen there)";
    const char* const texts[] = {"fps 0", "fps 60", "\xc4g\xe9\xff 9", "Wo\xdf", "fps 0"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "context made again" : "first context");
        if (round) {
            guistopopenGL();
            guistartopenGL(viewName());
        } else {
            startView();
        }
        ASSERT_NE(guiglcontext(), nullptr);
        makeWholeFontAt50000();
        for (const char* text : texts) {
            GLenum error = GL_NO_ERROR;
            std::vector<FedItem> drawn = capture([&] { drawgltext(text); }, textBox, &error);
            EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << text;
            std::vector<FedItem> whole = capture(
                [&] {
                    glListBase(50000);
                    glCallLists(GLsizei(strlen(text)), GL_UNSIGNED_BYTE, text);
                    glListBase(99000);
                },
                textBox);
            EXPECT_GT(polygonsOf(whole).size(), 10u) << text << ": the reference drew next to nothing";
            EXPECT_TRUE(sameItems(drawn, whole))
                << text << ": " << drawn.size() << " items drawn, " << whole.size() << " by the whole font";
            GLint base = 0;
            glGetIntegerv(GL_LIST_BASE, &base);
            EXPECT_EQ(base, 99000) << text;
        }
        for (int c : {0, 1, int('A'), 200, 255})
            EXPECT_TRUE(glIsList(99000 + c)) << "list of glyph " << c << " taken with the context";
    }
}

TEST_F(ViewTest, GlyphsAdvanceAndTheBlankOnlyMoves) {
    if (runningUnderWine())
        GTEST_SKIP() << "wglUseFontOutlines makes a display list of each glyph's outline that draws it and "
                        "moves the pen by its advance (under Wine the list of \"p\" never returns when "
                        "called in feedback mode, and the one of \"f\" moves no pen there)";
    startView();
    std::vector<float> advances;
    auto penAfter = [&](const std::string& text, std::vector<FedItem>* drawn) {
        float pen = 0;
        *drawn = capture(
            [&] {
                drawgltext(text);
                pen = penX();
            },
            textBox);
        return pen;
    };
    std::vector<FedItem> drawn;
    EXPECT_EQ(penAfter("", &drawn), 0.0f) << "the empty text moves the pen";
    EXPECT_TRUE(drawn.empty()) << "the empty text drew " << drawn.size() << " items";

    float blank = penAfter(" ", &drawn);
    EXPECT_GT(blank, 0.1f) << "advance of the blank";
    EXPECT_TRUE(polygonsOf(drawn).empty()) << "the blank drew " << drawn.size() << " items";

    float sum = 0;
    for (const char* glyph : {"f", "p", "s"}) {
        float advance = penAfter(glyph, &drawn);
        EXPECT_GT(advance, 0.1f) << glyph;
        EXPECT_LT(advance, 1.0f) << glyph << ": the em square is one unit";
        EXPECT_FALSE(polygonsOf(drawn).empty()) << glyph << " drew nothing";
        sum += advance;
    }
    float whole = penAfter("fps ", &drawn);
    EXPECT_NEAR(whole, sum + blank, 1e-4) << "\"fps \" moves by the four advances";

    // The faces lie between z = 0 and the extrusion at z = -0.1, and run along the line of text.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const FedItem& p : polygonsOf(drawn))
        for (const FedVertex& v : p.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
        }
    EXPECT_NEAR(minZ, -0.1f, 1e-3);
    EXPECT_NEAR(maxZ, 0.0f, 1e-3);
    EXPECT_LT(minX, 0.1f) << "\"f\" starts near the pen";
    EXPECT_GT(maxX, sum - 0.3f) << "\"s\" ends near the last advance";
    EXPECT_LT(maxX, sum) << "the blank draws nothing";
}

// White text on black, looked at face on: the glyphs cover part of the view and reach the screen
// at the swap.
TEST_F(ViewTest, TextVisiblyDrawn) {
    startView();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.1, 1.5, -0.3, 1.0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clearView(black);
    glColor3f(1, 1, 1);
    drawgltext("fps");
    std::vector<GLubyte> pixels(size_t(viewWidth) * viewHeight * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0, firstColumn = viewWidth, lastColumn = -1, litX = -1, litY = -1;
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
            if (pixels[(size_t(y) * viewWidth + x) * 4] > 200) {
                ++lit;
                firstColumn = std::min(firstColumn, x), lastColumn = std::max(lastColumn, x);
                litX = x, litY = y;
            }
    int area = viewWidth * viewHeight;
    EXPECT_GT(lit, area / 20) << "lit pixels of " << area;
    EXPECT_LT(lit, area / 2) << "lit pixels of " << area;
    EXPECT_LT(firstColumn, viewWidth / 8) << "first lit column";
    EXPECT_GT(lastColumn, viewWidth / 2) << "last lit column";

    guiswapbuffers();
    ASSERT_GE(litX, 0);
    EXPECT_TRUE(sameColour(shownPixel(litX, viewHeight - 1 - litY), white, 60))
        << "a lit pixel on the screen, got " << shownPixel(litX, viewHeight - 1 - litY);
    EXPECT_TRUE(sameColour(shownPixel(viewWidth - 2, 1), black)) << "the corner, got " << shownPixel(viewWidth - 2, 1);
}

// The editor's view through a rebuild: made, drawn with text, a texture and primitives, swapped
// and released, over and over, with nothing left behind.
TEST_F(ViewTest, ViewMadeAndReleasedAgainAndAgain) {
    openView();
    std::string folder = scratchFolder();
    std::string picture = folder + "/wall.bmp";
    ASSERT_TRUE(
        writeBmp(picture, makePicture(4, 4, [](int x, int y) { return (x + y) % 2 ? 0xFF2040C0 : 0xFFC04020; })));
    auto cycle = [&](int i) {
        guistartopenGL(viewName());
        if (!guiglcontext()) return false;
        Rgb background{i % 2 ? 200 : 0, 0, 90};
        clearView(background);
        uint32_t texture = guiloadtexture(picture, 255, 127);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor3f(1, 1, 1);
        guitexsquarexy(0.2f, 2);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glPushMatrix();
        glTranslatef(-0.9f, -0.9f, 0);
        glScalef(0.2f, 0.2f, 0.2f);
        drawgltext("fps 60");
        glPopMatrix();
        guidisk(0, 0.1, 20, 2);
        guiswapbuffers();
        bool shown = sameColour(shownPixel(viewWidth - 4, 4), background);
        guistopopenGL();
        return texture != 0 && shown && wglGetCurrentContext() == nullptr;
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cycle(i)) << "warm-up cycle " << i;
    ProcessResources before = processResources();
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(cycle(i)) << "cycle " << i;
    ProcessResources after = processResources();
    EXPECT_EQ(after.files, before.files) << "open file descriptors before and after 25 views";
    EXPECT_EQ(after.threads, before.threads) << "threads before and after 25 views";
    EXPECT_LT(after.heap, before.heap + (1u << 20)) << "heap bytes in use before and after 25 views";
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
}
