// The main window's build and its polling loop. The loop never waits for
// messages: it poses, draws, swaps, dispatches what is waiting, reads the keys and paces itself.
#include "window/mainwindow.h"

#include "animation/animation.h"
#include "files/autosave.h"
#include "core/clock.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "glview.h"
#include "window/keys.h"
#include "window/layout.h"
#include "core/pacer.h"
#include "view/scene.h"
#include "view/viewstate.h"
#include "toolkit.h"
#include "core/viewsize.h"
#include "view/selection.h"
#include "window/viewmouse.h"

#include <cmath>
#include <cstdio>

namespace {

HWND mainWindow;             // the window of the current build
bool drawEveryPass = false;  // a test compares the pictures with those of a loop that always draws
unsigned passesDrawn = 0;    // passes that drew the view, since the program started

// The close box only asks the loop to end; the window stays open until then.
void onMainWindowClose() { editorState.exitRequested = 1; }

int randomComponent() { return int(std::lround(randomUnit() * 255)); }

void drawView() {
    drawScene();
    guiswapbuffers();
    viewDrawn(editedCharacter());
}

// While a modal box holds the loop the view still shows the pose the user is looking at.
void redrawView() { drawView(); }

// Escape ends the program only when the main window has it: an Escape that cancelled a dialog or
// closed a notice or a dropped list is still down when the loop looks, and is not counted.
bool escapeEnds() { return guiescapepressed() && GetActiveWindow() == mainWindow; }

// A window destroyed from outside ends the loop too, rather than leaving it to run unseen.
bool loopGoesOn() { return editorState.exitRequested == 0 && !escapeEnds() && IsWindow(mainWindow); }

}  // namespace

void buildMainWindow() {
    editorState.exitRequested = 0;
    graphWidth = desktopWidth - 250;
    graphHeight = desktopHeight - 115;
    registerMainControls();
    openwindow("win", "gestura_ravik", 2, 2, desktopWidth - 5, desktopHeight - 45, guiwinstyle, 0);
    mainWindow = guigethandle("win");
    trapclose("win", onMainWindowClose);
    fillMainLists();
    lockNameFields();
    markSelectionInPanel();
    trapViewMouse();
    trapkeydown(onKeyDown);
    guistartopenGL("win.graph");
    setupView();
    loadModels(editedCharacter());
    trapglpaint(redrawView);
    viewNeedsDrawing(2);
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
    // The view is drawn only when what it shows changed; a pass that does not draw leaves the drawn
    // pose as drawing would, its limited angles clamped.
    const Character& character = editedCharacter();
    if (drawEveryPass || viewOutOfDate(character)) {
        drawView();
        ++passesDrawn;
    } else {
        clampPose(character, partAngles);
    }
    guiscan();
    handleKeys();
    autosavePass();
    pacePass();
}

void setDrawEveryPass(bool every) { drawEveryPass = every; }

unsigned drawnPasses() { return passesDrawn; }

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
            std::fputs(
                "gestura: the main window was destroyed from outside; the pose file is saved and the program ends\n",
                stderr);
            return;
        }
        if (editorState.rebuildRequested != 1) return;
        editorState.rebuildRequested = 0;
        int red = randomComponent(), green = randomComponent(), blue = randomComponent();
        setwindowcolor(red, green, blue);
        guiinit();
    }
}
