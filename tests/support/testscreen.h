// The screen of the test X server, whose size the tests read instead of assuming one.
#pragma once

// The size the server was started with (GESTURA_XVFB_SCREEN, "WIDTHxHEIGHT", exported by
// tools/xvfb.sh); false when the tests run on a display of unknown size.
bool testScreenSize(int* width, int* height);
