// Menus inside the layer: the menu records shared by the menu calls and the menu bar, and what
// the window, input and paint code ask of the menu bar.
#pragma once

#include "input.h"

#include <windows.h>

#include <string>
#include <vector>

namespace plat {

struct MenuItem {
    UINT type;         // MFT_ bits: MFT_SEPARATOR, the break bits
    UINT state;        // MFS_ bits: grayed (1), disabled (2), checked (8)
    UINT id;           // command id; for an item opening a drop-down menu, that menu's handle
    HMENU submenu;     // the drop-down menu the item opens, or 0
    std::string text;  // caption with its "&" prefixes; a tab leads the accelerator text
};

struct MenuRec {
    std::vector<MenuItem> items;
    HWND window;  // the window this menu is the menu bar of, or 0
};

// The live menu of a handle, or null.
MenuRec* findMenu(HMENU menu);
// An item that can be chosen or opened: not greyed, not disabled, not a separator.
bool itemEnabled(const MenuItem& item);

// The menu bar of a top-level window (menubar.cpp).
int menuBarHeight();
// Draws the bar of a window that has one (over the top of its X window).
void paintMenuBar(HWND hwnd);
// The non-client message a mouse event over a top-level window's menu bar becomes, or 0 when
// the point is not over a menu bar.
UINT menuBarMouseMessage(HWND target, POINT screen, MouseAction action);
// WM_NCLBUTTONDOWN over the bar: opens the menu under the pointer and tracks it.
LRESULT menuBarClicked(HWND hwnd, WPARAM hitTest, LPARAM screenPoint);
// System keys seen by the default window procedure: F10 or a lone Alt press enters menu mode,
// Alt with a letter opens the bar menu it underlines.
void menuSysKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace plat
