// What the windows tell the OpenGL rendering contexts.
#pragma once

#include <windows.h>

#include <vector>

namespace plat {

// The windows are about to go. A context current on one of them stays current, as on Windows,
// but draws nowhere from now on: GLX must not draw on a window that is gone.
void detachContextFrom(const std::vector<HWND>& windows);

}  // namespace plat
