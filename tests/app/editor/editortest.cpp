// The shared fixtures and input helpers of the editor tests.
#include "editortest.h"

#include "character/warrior.h"

#include "boxwatch.h"

#include "animation/animation.h"
#include "core/clock.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "glview.h"
#include "window/keys.h"
#include "window/mainwindow.h"
#include "core/pacer.h"
#include "editing/poseediting.h"
#include "toolkit.h"
#include "core/viewsize.h"
#include "view/scene.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace edt {

double testNow = 100.0;

namespace {

std::set<BYTE> keysDown;
int randomDraws = 0;

double steppedClock() { return testNow; }

// 0.25, 0.75, 0.25, ...: the idle layer's durations become 2.25 and 2.75 seconds.
double alternatingRandom() { return (randomDraws++ % 2) ? 0.75 : 0.25; }

std::string scratch;

void removeScratch() {
    std::error_code failed;
    if (!scratch.empty() && std::filesystem::remove_all(scratch, failed) == static_cast<std::uintmax_t>(-1))
        std::fprintf(stderr, "could not remove %s\n", scratch.c_str());
}

WindowSighting sighting;

}  // namespace

void queueCheck(std::function<void()> check) { inNextWindow(std::move(check)); }

void queueWindowCheck(const std::string& title, const std::string& windowClass) {
    sighting = WindowSighting{};
    queueCheck([title, windowClass] {
        sighting.checked = true;
        char directory[4 * MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof directory, directory);
        sighting.directory = directory;
        sighting.found = FindWindowA(windowClass.empty() ? nullptr : windowClass.c_str(),
                                     title.empty() ? nullptr : title.c_str()) != nullptr;
    });
}

WindowSighting lastWindowSighting() { return sighting; }

void queueKeyDown(BYTE vk) {
    keysDown.insert(vk);
    userinput::sendKey(vk, true);
}

void queueKeyUp(BYTE vk) {
    keysDown.erase(vk);
    userinput::sendKey(vk, false);
}

void pressKey(BYTE vk) {
    queueKeyDown(vk);
    guiscan();
}

void releaseKey(BYTE vk) {
    queueKeyUp(vk);
    guiscan();
}

void clickControl(const std::string& name) {
    int x = 0, y = 0, w = 0, h = 0;
    getposition(name, x, y, w, h);
    userinput::clickAt(POINT{x + w / 2, y + h / 2});
    scan();
}

std::string selectedItemText(const std::string& name) {
    HWND combo = guigethandle(name);
    LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return "";
    char text[64] = {};
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

std::string shownText(const std::string& name) {
    char text[64] = {};
    GetWindowTextA(guigethandle(name), text, sizeof text);
    return text;
}

int itemCount(const std::string& name) { return int(SendMessageA(guigethandle(name), CB_GETCOUNT, 0, 0)); }

void openTestView(const std::string& window, const std::string& title, int size) {
    guiinit();
    addgraphicbox(window + ".graph", 0, 0, size, size, "opengl", 0);
    openwindow(window, title, 0, 0, size + 20, size + 40, guiwinstyle, 0);
    guistartopenGL(window + ".graph");
    scan(1);
    graphWidth = graphHeight = size;
}

void closeTestView() {
    guistopopenGL();
    guiclose("nomsg");
}

void makeFlatLimbLists() {
    enum { leg1 = 3, leg2, arm1, arm2 };  // places in scene.modelLists
    scene.modelLists.assign(9, 0);
    for (int list = 0; list < 9; ++list) {
        scene.modelLists[size_t(list)] = glGenLists(1);
        glNewList(scene.modelLists[size_t(list)], GL_COMPILE);
        if (list >= leg1 && list <= arm2) {
            glNormal3f(0, -1, 0);
            glBegin(GL_QUADS);
            glVertex3f(-15, 0, 5);
            glVertex3f(15, 0, 5);
            glVertex3f(15, 0, -110);
            glVertex3f(-15, 0, -110);
            glEnd();
        }
        glEndList();
    }
}

Picture scenePicture(int width, int height) {
    drawScene();
    drawScene();
    glFinish();
    Picture pixels(size_t(width) * size_t(height));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

int differingPixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

std::string scratchFolder() {
    if (scratch.empty()) {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("gestura-editor-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        scratch = folder.string();
        std::atexit(removeScratch);
    }
    return scratch;
}

bool fileExists(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void answerNextDialog(const std::string& text) {
    inNextWindow([text] {
        if (text.empty()) {
            userinput::tapKey(VK_ESCAPE);
            return;
        }
        // Typed with the system's own separators, as a person would type a path there.
        userinput::typeText(std::filesystem::path(text).make_preferred().string());
        userinput::tapKey(VK_RETURN);
    });
}

std::vector<Sequence> sequencesStartedNow() {
    std::vector<Sequence> started;
    for (int n = 1; n <= kChannelCount; ++n) {
        int i = (activeChannel + n - 1) % kChannelCount + 1;  // oldest first, the active one last
        const AnimChannel& c = animChannels[i];
        if (c.keyCount < 1 || c.keyTime[0] != editorClock()) continue;
        Sequence s;
        for (int k = 1; k <= c.keyCount; ++k) {
            s.frames += (k > 1 ? " " : "") + frameTable.name[c.keyFrame[k]];
            s.durations.push_back(c.keyTime[k] - c.keyTime[k - 1]);
        }
        started.push_back(s);
    }
    return started;
}

std::string describe(const std::vector<Sequence>& sequences) {
    std::string text;
    for (const Sequence& s : sequences) {
        text += "[" + s.frames + " /";
        for (double d : s.durations) text += " " + std::to_string(d);
        text += "]";
    }
    return text.empty() ? "(none)" : text;
}

void EditorTest::SetUp() {
    testNow = 100.0;
    randomDraws = 0;
    setClockSource(steppedClock);
    setRandomSource(alternatingRandom);
    resetAnimation();
    resetFrameTable();
    setFixedFrameNames();
    currentFrame = 1;
    zeroFrame(partAngles);
    zeroFrame(poseClipboard);
    editorState = EditorState{};
    setEditedCharacter(warriorCharacter(""));
    keyState = KeyState{};
    passTimer = PassTimer{};
    // Boxes are answered only where a test asks for it.
    answerBoxes(false);
    clearBoxes();
}

void EditorTest::TearDown() {
    for (BYTE vk : std::set<BYTE>(keysDown)) queueKeyUp(vk);
    scan(2);
    setClockSource(nullptr);
    setRandomSource(nullptr);
    setPassSleep(nullptr);
    dropWindowActions();
}

void MainWindowTest::SetUp() {
    EditorTest::SetUp();
    startFolder = guicurrentdirectory();
    folder = scratchFolder();
    SetCurrentDirectoryA(folder.c_str());
    editorState.startDirectory = folder;
    guiinit();
    desktopWidth = 1280;
    desktopHeight = 800;
    buildMainWindow();
    scan();
}

void MainWindowTest::TearDown() {
    EditorTest::TearDown();
    guistopopenGL();
    guiclose("nomsg");
    scan(1);
    SetCurrentDirectoryA(startFolder.c_str());
}

}  // namespace edt
