// Update regions, WM_PAINT and the DCs of windows.
#pragma once

#include <windows.h>

namespace plat {

// Sends WM_PAINT now to a window with an update region (and to its children when asked).
void paintNow(HWND hwnd, bool children);
// Part of a window outside its client area was uncovered: its border (or menu bar) is drawn again.
void nonClientExposed(HWND hwnd);

}  // namespace plat
