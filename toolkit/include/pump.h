// The message pump the program calls once per frame, and keyboard polling. Every handler runs
// inside one of these calls, or inside a message a toolkit call sends.
#pragma once

#include "tables.h"

#include <string>

constexpr int guiscanlimit = 1000;  // messages dispatched by one guiscan at most

// Dispatches the waiting messages (at most guiscanlimit) without blocking, then calls the handler
// of the focused control once per press of Enter. Does nothing once the quit message was taken.
void guiscan();
// Sets the handler called for every key press the pump takes, whichever window has the focus,
// before the press is dispatched: eventkey, eventmsg (WM_KEYDOWN), eventhwnd, eventwparam and
// eventlparam hold it (bit 30 of eventlparam set for a repeat of a held key). A press and its
// release taken in one guiscan, which guikeydown never sees down, still reach it. 0 removes it;
// guiinit does too.
void trapkeydown(GuiHandler handler);
// guiscan, then waits for the next message and dispatches it.
void guiwait();
// -1 while the key is down as of the last message taken, 0 when up.
int guikeydown(int virtualkey);
// guiscan, then the last typed character ("" when none), which is consumed.
std::string guiinkey();
// Sleeps without pumping, for the time guipauselength gives.
void guipause(int milliseconds);
// The milliseconds guipause sleeps for a request: clamped to 1..30000.
int guipauselength(int milliseconds);
