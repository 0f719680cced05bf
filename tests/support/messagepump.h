// The message loop of a test: everything waiting is taken and dispatched until the queue stays
// empty once the display has done all it was asked (exposures, configure notices).
#pragma once

// Takes and dispatches every waiting message, WM_PAINT included, until the queue stays empty.
void pumpMessages();
