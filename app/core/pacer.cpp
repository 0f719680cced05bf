// The pass pacer: at most 60 passes a second, the smoothed pass length and the speed factor that
// keeps movement per second the same at any frame rate.
#include "core/pacer.h"

#include "core/clock.h"
#include "core/editorstate.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

PassTimer passTimer;

namespace {

PassSleep passSleep;

}  // namespace

void setPassSleep(PassSleep sleep) { passSleep = sleep; }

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
