// The library-wide variables, zero when the library is loaded.
#pragma once

extern int test;   // 1 = message mode (notices and confirmations), 0 = silent; set by every entry point
extern int test1;  // the current read's copy of test, cleared when the user declines a confirmation
extern int size;   // target size for drawobj, 0 or below = file units; set by load3DSsize only
