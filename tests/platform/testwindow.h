// A window class for the platform tests that records the messages it receives, and the input and
// pump the tests drive it with.
#pragma once

#include "userinput.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testwin {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message any window of the test class received, in order.
std::vector<Received>& log();
// Messages of one kind, optionally for one window.
std::vector<Received> messages(UINT message, HWND hwnd = nullptr);
// Called for every message before the default processing; return true to answer it with *result.
extern std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)> hook;

const char* className();
HWND createTopLevel(const char* title, int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW);
HWND createChild(HWND parent, int id, int x, int y, int w, int h, DWORD style = 0);
// A visible child control of a class, at r in the parent's client area.
HWND createControl(HWND parent, const char* windowClass, const char* text, DWORD style, RECT r, int id);
// Takes and dispatches every waiting message, WM_PAINT included, until the queue is empty.
void pump();
// Drains the queue and the X connection without dispatching, and clears the log.
void reset();
// Notifications of one code that control `id` (window `control`) sent its parent in WM_COMMAND.
std::vector<Received> notifications(HWND parent, int id, HWND control, WORD code);
// Client point (x, y) of a window on the screen.
POINT screenPoint(HWND hwnd, int x, int y);

using userinput::clickAt;
using userinput::middleButton;
using userinput::mouseButton;
using userinput::moveMouse;
using userinput::sendKey;
using userinput::tapKey;
using userinput::turnWheel;

}  // namespace testwin
