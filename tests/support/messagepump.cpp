#include "messagepump.h"

#include <windows.h>


void pumpMessages() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        Sleep(20);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}
