#include "messagepump.h"

#include <windows.h>

// Dispatching can ask the display for more (a repaint, a move), so the loop goes on until a round
// after a flush finds nothing; the bound keeps a window that repaints itself for ever from
// holding the test.
static const int kMaxRounds = 50;

void pumpMessages() {
    MSG msg;
    for (int round = 0; round < kMaxRounds; ++round) {
        GdiFlush();
        bool took = false;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            took = true;
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!took) return;
    }
}
