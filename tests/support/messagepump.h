// The message loop of a test: everything waiting is taken and dispatched, with time given to the
// X server to answer requests (exposures, configure notices) before the queue counts as empty.
#pragma once

// Takes and dispatches every waiting message, WM_PAINT included, until the queue stays empty.
void pumpMessages();
