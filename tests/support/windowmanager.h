// A real window manager (openbox) on the tests' X display, and what it makes of the program's
// windows: the hints it reads from them, the stacking it keeps, a click on a title bar it drew.
// Windows are named by their titles, which the tests keep distinct. Linux only.
#pragma once

#include <functional>
#include <string>

namespace windowmanager {

// Starts openbox on the display and waits until it manages windows; false, with the reason in
// *why, when it is not installed or another window manager runs there.
bool start(std::string* why);
// Ends it and waits until it is gone; the windows it managed are back on the root window.
void stop();

// What a top-level window tells the window manager.
struct Hints {
    bool found = false;
    std::string transientFor;  // title of the window it stays above, "(root)" for its whole group, "" for none
    bool modal = false;        // _NET_WM_STATE holds _NET_WM_STATE_MODAL
    bool dialog = false;       // _NET_WM_WINDOW_TYPE is _NET_WM_WINDOW_TYPE_DIALOG
    unsigned long group = 0;   // the window group of its WM_HINTS, 0 for none
};
Hints hintsOf(const std::string& title);

// A window of another program (an X client of the tests' own) at a place of the screen, once the
// window manager has taken it; false when it did not. One at a time.
bool openForeignWindow(const std::string& title, int x, int y, int width, int height);
void closeForeignWindow();

// Whether the window manager lists the window among those it manages.
bool manages(const std::string& title);
// Whether the window titled `above` is higher than the one titled `below` in the window
// manager's stacking order (_NET_CLIENT_LIST_STACKING); false when either is not listed.
bool stacksAbove(const std::string& above, const std::string& below);
// Presses and releases the left mouse button on the middle of the window's title bar, through
// the X server's input (xdotool), as a person does; false when the window or its frame is missing.
bool clickTitleBar(const std::string& title);
// Clicks the title bar of the window titled `title` and waits until the window manager has
// brought it above the one titled `below`; false when it did not.
bool raiseByTitleBar(const std::string& title, const std::string& below);
// Takes the program's messages and looks again until the condition holds; false when it still
// does not after a few seconds.
bool waitUntil(const std::function<bool()>& condition);

}  // namespace windowmanager
