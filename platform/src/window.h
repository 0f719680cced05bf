// Window records: what the layer keeps for every HWND, and the lookups the other files use.
#pragma once

#include <X11/Xlib.h>

#include <windows.h>

#include <string>
#include <vector>

#include "geometry.h"
#include "windowclass.h"

namespace plat {

struct WindowRec {
    HWND handle;
    ::Window xid;  // the X window: client area (and menu bar) of a top-level, whole window of a child
    std::string className;
    WNDPROC proc;
    HINSTANCE instance;
    HWND parent;                 // 0 for a top-level window
    HWND owner;                  // top-level window that a top-level one stays above, 0 for none
    std::vector<HWND> children;  // in stacking order, bottom first
    DWORD style, exStyle;
    LONG_PTR id;  // child id, or the menu handle of a top-level window
    LONG_PTR userData;
    std::vector<LONG_PTR> extra;  // cbWndExtra, as LONG_PTR slots
    std::string text;
    RECT rect;                 // window rectangle: parent client coordinates, screen for a top-level
    RECT clientInX;            // client area inside the X window
    HICON iconSmall, iconBig;  // given with WM_SETICON, 0 for none
    // Update region, kept as one rectangle in client coordinates.
    bool hasUpdate;
    bool erasePending;
    RECT update;
    bool mapped;  // X window mapped
    bool destroying;
    HMENU menu;      // menu bar of a top-level window
    int menuHeight;  // height of the menu bar inside the X window
};

WindowRec* findWindow(HWND hwnd);
// Without WS_CLIPCHILDREN a window's drawing covers its children, as on Windows.
inline bool drawsOverChildren(const WindowRec* w) { return !(w->style & WS_CLIPCHILDREN); }
// Windows in creation order (parents before their children); destroyed ones are gone.
const std::vector<HWND>& allWindows();
HWND windowOfXid(::Window xid);
HWND topLevelOf(HWND hwnd);
// Moves a top-level window to the top of the stacking order, with the windows it owns above it;
// the modal windows up stay above it, and the topmost windows above them.
void raiseTopLevel(HWND hwnd);
// A message box or file dialog comes up or goes: while up it stays above the program's other
// top-level windows, as an owned window does above its owner, and takes their activation.
void setModalWindowUp(HWND hwnd, bool up);
// Window manager hints of a message box or file dialog, set before it is shown: a dialog, modal
// when it disables a window of the program, above the whole program when it has no owner.
void setDialogHints(HWND hwnd, bool modal);
// The modal window that is activated in place of hwnd: the newest one up, unless hwnd is it or
// one of the windows it owns; 0 when hwnd may be activated itself.
HWND modalWindowInstead(HWND hwnd);
// Top-level windows, bottom first.
const std::vector<HWND>& topLevelStack();
// Window manager hints of a top-level window: its place, a fixed size unless it has a sizing
// border, the close protocol.
void setTopLevelHints(WindowRec* w, int clientW, int clientH);

}  // namespace plat
