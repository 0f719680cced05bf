// The hooks a thread installs with SetWindowsHookExA, called where the system would call them.
#pragma once

#include <windows.h>

namespace plat {

// Calls the thread's CBT hooks, the newest first; non-zero means a hook refuses the operation.
LRESULT callCbtHook(int code, WPARAM wParam, LPARAM lParam);

}  // namespace plat
