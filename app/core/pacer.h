// The pass pacer of the main loop and its figures.
#pragma once

// State of the pass pacer, all in seconds of the editor's clock.
struct PassTimer {
    double tNow;          // clock time taken for this pass
    double tPrev;         // the same for the previous pass
    double passDuration;  // shortest length of a pass
    double avgPass;       // smoothed pass length
    double fps;           // passes per second shown in the view
};
extern PassTimer passTimer;

// Holds the loop at 60 passes a second at most and derives fps and the speed factor.
void pacePass();

// How the pacer sleeps; tests replace it to step time exactly. nullptr restores Sleep.
using PassSleep = void (*)(int milliseconds);
void setPassSleep(PassSleep sleep);
