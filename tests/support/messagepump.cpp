#include "messagepump.h"

#include <windows.h>

#include <unistd.h>

void pumpMessages() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        usleep(20000);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}
