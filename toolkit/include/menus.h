// Menu bars, drop-down menus and their items on open toolkit windows. A menu is named
// "window.menu" and an item "window.menu.item"; both are rows of the control table, and a chosen
// item calls its row's handler. Item positions count from 1 in the order items were appended.
#pragma once

#include "tables.h"

#include <string>

// Adds a drop-down menu to the open window's menu bar (made on first use); flags are
// AppendMenuA's (MF_POPUP for a bar entry that opens the menu).
void addmenu(const std::string& name, const std::string& caption, DWORD flags);
// Appends an item to its menu (MF_STRING, MF_SEPARATOR, MF_CHECKED, MF_GRAYED).
void addmenuitem(const std::string& name, const std::string& caption, GuiHandler handler, DWORD flags);
// Replaces the whole state of the item at position (MFS_ flags); position 0 does nothing.
void setmenuitemstate(const std::string& menu, int position, UINT state);
void checkmenuitem(const std::string& menu, int position);
void uncheckmenuitem(const std::string& menu, int position);
void enablemenuitem(const std::string& menu, int position);
void disablemenuitem(const std::string& menu, int position);
// Makes the item at position a text item with the caption (first 254 characters).
void setmenutext(const std::string& menu, int position, const std::string& caption);
