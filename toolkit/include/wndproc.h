// The one window procedure of every toolkit window: it creates a window's controls, turns
// clicks, selections and menu choices into handler calls, calls the window and mouse traps, keeps
// the last typed character, paints graphic boxes and colours controls. Also the trap setters and
// the user-sub table's setters.
#pragma once

#include "tables.h"

#include <windows.h>

#include <string>

// Event variables, left for the handler of the event being dispatched.
extern int eventcode;   // notification code of the last command
extern HWND eventhwnd;  // window that received the message
extern WPARAM eventwparam;
extern LPARAM eventlparam;    // for a size: new client width in the low word, height in the high
extern int eventkey;          // virtual-key code of the last key trap
extern int eventmsg;          // WM_KEYDOWN or WM_KEYUP
extern int mousex, mousey;    // pointer position relative to the control hit
extern int mousewheel;        // turn of the last wheel trap: WHEEL_DELTA (120) a notch, away from the user > 0
extern std::string lastchar;  // last typed character, "" once read

LRESULT CALLBACK guiwindowproc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Enter went down in field, the edit field of a combo box: text typed there is taken or undone.
void guicommitfield(HWND field);

// Window traps, set after the window's first openwindow.
void trapclose(const std::string& window, GuiHandler handler);
void trapresize(const std::string& window, GuiHandler handler);
void trapkeyboard(const std::string& window, GuiHandler handler);

// Mouse traps of a registered control; they set guilast to its row.
void trapleftmouse(const std::string& name, GuiHandler handler);
void traprightmouse(const std::string& name, GuiHandler handler);
void trapleftmouseup(const std::string& name, GuiHandler handler);
void traprightmouseup(const std::string& name, GuiHandler handler);
void trapmovemouse(const std::string& name, GuiHandler handler);
void trapmiddlemouse(const std::string& name, GuiHandler handler);
void trapmiddlemouseup(const std::string& name, GuiHandler handler);
// The wheel turned with the pointer over the control (mousewheel holds the turn).
void trapmousewheel(const std::string& name, GuiHandler handler);
// Called from a press trap: the control keeps the pointer until every button is up. Meanwhile
// every mouse message of its window goes to its traps wherever the pointer is, mousex and mousey
// counted from its corner (negative left of it or above it), as a drag needs.
void guicapturemouse();

// Handlers for command identifiers 1000..10000 that belong to no control.
void addusersub(DWORD index, GuiHandler handler);
void changeusersub(DWORD index, GuiHandler handler);
