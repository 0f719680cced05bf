// Keyboard and mouse input: key state, virtual keys, focus, activation, capture, hit-testing.
#pragma once

#include <X11/Xlib.h>

#include <windows.h>

#include <string>
#include <vector>

namespace plat {

enum class MouseAction { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp, Wheel };

// One input event waiting in the queue. Its target window is found only when it is taken, so
// keys typed ahead reach a window that gets the focus meanwhile.
struct InputEvent {
    bool isKey;
    // Keys.
    BYTE vk;
    bool down;
    WORD scan;
    bool extended;
    std::string text;  // characters the key types, when known from the X server
    // Mouse.
    MouseAction action;
    POINT screen;
    int wheel;
    DWORD time;
};

// Turns an input event into the message it becomes now; false when nobody takes it.
bool resolveInput(const InputEvent& e, MSG* msg);
// What taking the message does to the key state, activation and double-click tracking.
void applyInputRemoved(const InputEvent& e, const MSG& msg);
// Characters of the last key message taken, for TranslateMessage.
bool charsOfRemovedKey(const MSG& msg, std::string* chars);
// The physical key state, updated as input arrives.
void noteInputArrived(const InputEvent& e);

InputEvent keyEventFromX(XKeyEvent* xe);
bool mouseEventFromX(XEvent* xe, InputEvent* out);

// Deepest visible window at a screen point; for mouse input disabled windows and
// HTTRANSPARENT answers pass the point to the parent.
HWND windowAtScreenPoint(POINT p, bool forMouse);

void forgetInputOf(const std::vector<HWND>& windows);
void hideWindowInput(HWND hwnd);
void disableWindowInput(HWND hwnd);
void activateNextTopLevel();
// Gives the X keyboard focus to the active window once it is viewable.
void syncXFocus();
// Whether a focus event comes from someone else (a window manager), not from the layer's own
// focus requests still in flight; only those change which window is active.
bool focusChangedByOthers(const XFocusChangeEvent& e);
LRESULT defaultSysKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD currentTime();

}  // namespace plat
