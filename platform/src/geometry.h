// Window geometry the layer's files share: the frame around a client area and where it lies.
#pragma once

#include <windows.h>

namespace plat {

struct WindowRec;

// The desktop's handle, which is no X window of ours.
bool isDesktop(HWND hwnd);
// Client origin of a window in screen coordinates.
POINT clientOriginOnScreen(const WindowRec* w);
// Non-client insets the system adds around the client area of a window with this style.
RECT nonClientInsets(DWORD style, bool topLevel, int menuHeight);
// Client area inside the X window, from the window rectangle and style.
void updateClientInX(WindowRec* w);

}  // namespace plat
