// The toolkit's tables: every window and every control of the program in two fixed-capacity
// tables, addressed by name ("win" is a window, "win.graph" is control "graph" of window "win"),
// the user-sub table and the lookups.
#pragma once

#include "guiimage.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A procedure called for an event; what it needs to know is left in the event variables.
using GuiHandler = void (*)();

constexpr int maxngui = 900;         // rows 1..900 of each table; row 0 is never used
constexpr DWORD maxusersub = 10000;  // user-sub slots 0..10000

struct WindowRow {
    std::string name;
    HWND hwnd = nullptr;   // the top-level window while open
    std::string title;     // caption given to openwindow
    DWORD style = 0;       // style bits given to openwindow
    DWORD exstyle = 0;     // extended style bits given to openwindow
    HMENU menu = nullptr;  // the menu bar, 0 when none
    int opened = 0;        // 1 after a successful open
    GuiHandler trapclose = nullptr;
    GuiHandler trapresize = nullptr;
    GuiHandler trapkeyboard = nullptr;
};

struct ControlRow {
    std::string name;    // full dotted name
    std::string window;  // the text before the first "."
    std::string kind;    // window class, or "menu" / "menuitem"
    std::string text;    // initial window text
    DWORD style = 0;
    int x = 0, y = 0, w = 0, h = 0;  // place in the window's client area
    GuiHandler handler = nullptr;    // command handler
    HWND hwnd = nullptr;             // the child window; a drop-down menu handle for a menu row,
                                     // 1 for an appended menu item
    HICON icon = nullptr;            // picture of an icon kind
    HBITMAP bitmap = nullptr;        // picture of a bitmap kind
    GuiImage* image = nullptr;       // pixel image of a graphic box
    GuiHandler trapleftmouse = nullptr;
    GuiHandler traprightmouse = nullptr;
    GuiHandler trapleftmouseup = nullptr;
    GuiHandler traprightmouseup = nullptr;
    GuiHandler trapmovemouse = nullptr;
    GuiHandler trapmiddlemouse = nullptr;
    GuiHandler trapmiddlemouseup = nullptr;
    GuiHandler trapmousewheel = nullptr;
    bool owncolors = false;  // answer its WM_CTLCOLOR messages with the two colours below
    COLORREF owntext = 0, ownback = 0;
    HBRUSH ownbrush = nullptr;  // solid brush of ownback while owncolors
    bool typed = false;         // the field of a combo box was typed into since its last selection
    LRESULT chosen = CB_ERR;    // a combo box's selection when its field was entered or an item chosen:
                                // typing may clear the native selection before the text is settled
};

// The tables, allocated at start-up with slots 0..maxngui (user subs 0..maxusersub).
extern std::vector<WindowRow> guiwindows;
extern std::vector<ControlRow> guicontrols;
extern std::vector<GuiHandler> usersub;
extern int nwindow;  // window rows in use
extern int ngui;     // control rows in use

// Registration and lookup state shared by the whole toolkit.
extern std::string guiclass;  // kind for the next guiaddcontrol
extern DWORD guistyle;        // default style for the next guiaddcontrol
extern int guilast;           // control row last registered or fired, 0 on failure
extern HWND guihwnd;          // handle found by the last lookup
extern std::string guitype;   // "window", "control" or "" after the last guifind
extern bool guistarted;       // the window class is registered
extern int guiopening;        // window row being opened, read by its creation message

// The window part of a name: the text before its first ".", "" when there is none.
std::string guiwindowpart(const std::string& name);

// Registers a control under name (kind and default style from guiclass and guistyle); the row,
// or 0 when refused, goes to guilast.
void guiaddcontrol(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h,
                   DWORD style);

// First window row 1..nwindow named name, 0 when none.
int guiwindowrow(const std::string& name);
// Row of the window (searched first) or control with that name, 0 when none; sets guihwnd and guitype.
int guifind(const std::string& name);
// Handle of the window or control with that name, 0 when none or not created; sets guihwnd.
HWND guigethandle(const std::string& name);
// Name of the first window row, then control row, holding the handle; "" when none.
std::string guigetname(HWND hwnd);
// Name of the control in row guilast, "" when guilast is 0.
std::string guilastname();

int32_t imax(int32_t a, int32_t b);
int32_t imin(int32_t a, int32_t b);
