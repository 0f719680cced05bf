// The main window's build, its polling loop and the pass pacer. The loop never waits for
// messages: it poses, draws, swaps, dispatches what is waiting, reads the keys and paces itself.
#include "mainwindow.h"

#include "animation.h"
#include "autosave.h"
#include "clock.h"
#include "editorstate.h"
#include "frametable.h"
#include "glview.h"
#include "keys.h"
#include "layout.h"
#include "scene.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int desktopWidth, desktopHeight;
int graphWidth, graphHeight;
PassTimer passTimer;

namespace {

PassSleep passSleep;
HWND mainWindow;  // the window of the current build

// The close box only asks the loop to end; the window stays open until then.
void onMainWindowClose() {
    editorState.exitRequested = 1;
}

int randomComponent() {
    return int(std::lround(randomUnit() * 255));
}

// While a modal box holds the loop the view still shows the pose the user is looking at.
void redrawView() {
    drawScene();
    guiswapbuffers();
}

// Escape ends the program only when the main window has it: an Escape that cancelled a dialog or
// closed a notice or a dropped list is still down when the loop looks, and is not counted.
bool escapeEnds() {
    return guiescapepressed() && GetActiveWindow() == mainWindow;
}

// A window destroyed from outside ends the loop too, rather than leaving it to run unseen.
bool loopGoesOn() {
    return editorState.exitRequested == 0 && !escapeEnds() && IsWindow(mainWindow);
}

}  // namespace

void setPassSleep(PassSleep sleep) {
    passSleep = sleep;
}

void buildMainWindow() {
    editorState.exitRequested = 0;
    graphWidth = desktopWidth - 250;
    graphHeight = desktopHeight - 115;
    registerMainControls();
    openwindow("win", "gestura_ravik", 2, 2, desktopWidth - 5, desktopHeight - 45, guiwinstyle, 0);
    mainWindow = guigethandle("win");
    trapclose("win", onMainWindowClose);
    fillMainLists();
    guistartopenGL("win.graph");
    setupView();
    loadModels();
    trapglpaint(redrawView);
    editorState.posX = 200;
    editorState.posY = 0;
    editorState.height = 0;
    editorState.animMode = 1;
}

void mainLoopPass() {
    if (editorState.animMode == 0)
        applyPose(frameTable.frame[currentFrame]);
    else
        blendPose();
    drawScene();
    guiswapbuffers();
    guiscan();
    handleKeys();
    autosavePass();
    pacePass();
}

void pacePass() {
    PassTimer& t = passTimer;
    t.tPrev = t.tNow;
    t.tNow = editorClock();
    t.passDuration = 1.0 / 60 - 0.0015;
    if (t.tNow < t.tPrev + t.passDuration) {
        if (t.tNow < t.tPrev) t.tNow = t.tPrev;
        int ms = int(std::floor((t.tPrev + t.passDuration + 0.001 - t.tNow) * 1000));
        if (passSleep)
            passSleep(ms);
        else
            Sleep(DWORD(std::max(ms, 0)));
        t.tNow = t.tPrev + t.passDuration + 0.001;
    }
    t.avgPass = t.avgPass * 0.85 + std::min(1.0, t.tNow - t.tPrev) * 0.15;
    t.fps = 1 / std::max(t.avgPass, 0.001);
    editorState.speedFactor = std::min(10.0, 30 / t.fps);
}

void runMainWindow() {
    setwindowcolor(0, 240, 240);
    desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    desktopHeight = GetSystemMetrics(SM_CYSCREEN);
    for (;;) {
        buildMainWindow();
        while (loopGoesOn()) mainLoopPass();
        bool windowLost = !IsWindow(mainWindow);
        guistopopenGL();
        guiclose("nomsg");
        if (windowLost) {
            std::fputs("gestura: the main window was destroyed from outside; the pose file is saved and the program ends\n", stderr);
            return;
        }
        if (editorState.rebuildRequested != 1) return;
        editorState.rebuildRequested = 0;
        int red = randomComponent(), green = randomComponent(), blue = randomComponent();
        setwindowcolor(red, green, blue);
        guiinit();
    }
}
