// The message queue of the one GUI thread: posted messages and input in one FIFO, X events
// turned into them, WM_PAINT and WM_QUIT produced when nothing else waits.
#pragma once

#include "input.h"

#include <windows.h>

namespace plat {

void enqueueInput(const InputEvent& e);
void discardMessagesFor(HWND hwnd);
// Reads every pending X event into the queue.
void pumpXEvents();

}  // namespace plat
