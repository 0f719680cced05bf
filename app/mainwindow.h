// The main window: its build, the paced polling loop, and rebuilds on request.
#pragma once

extern int desktopWidth, desktopHeight;  // queried once before the first build
extern int graphWidth, graphHeight;      // size of the OpenGL view, set at each build

// State of the pass pacer, all in seconds of the editor's clock.
struct PassTimer {
    double tNow;          // clock time taken for this pass
    double tPrev;         // the same for the previous pass
    double passDuration;  // shortest length of a pass
    double avgPass;       // smoothed pass length
    double fps;           // passes per second shown in the view
};
extern PassTimer passTimer;

// Builds the main window and runs the loop, rebuilding as often as asked; returns when the user
// ends the program.
void runMainWindow();
// Registers the window's controls, opens it, fills its lists, starts the OpenGL view.
void buildMainWindow();
// One pass of the main loop: pose, draw, swap, messages, keys, pacing.
void mainLoopPass();
// Holds the loop at 60 passes a second at most and derives fps and the speed factor.
void pacePass();

// How the pacer sleeps; tests replace it to step time exactly. nullptr restores Sleep.
using PassSleep = void (*)(int milliseconds);
void setPassSleep(PassSleep sleep);
