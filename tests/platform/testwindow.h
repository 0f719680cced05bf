// A window class for the platform tests that records the messages it receives.
#pragma once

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
// Takes and dispatches every waiting message, WM_PAINT included, until the queue is empty.
void pump();
// Drains the queue and the X connection without dispatching, and clears the log.
void reset();
void sendKey(BYTE vk, bool down);
void tapKey(BYTE vk);
void clickAt(POINT screen, bool right = false);
void moveMouse(POINT screen);

}  // namespace testwin
