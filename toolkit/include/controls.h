// Child controls: buttons, check boxes, radio buttons, picture buttons and statics, labels, edit
// fields, combo boxes and list boxes, declared by name before their window opens, and the
// operations that fill, select, read, move and focus them.
//
// Lists are texts indexed from 0 whose entry 0 may be empty: the items are then entries 1, 2, ...
// and otherwise 0, 1, ...; they end at the first empty entry after entry 0. Item indexes count
// from 1, 0 meaning none.
#pragma once

#include "tables.h"

#include <string>
#include <vector>

using GuiList = std::vector<std::string>;

// Declaration; a style of 0 keeps the kind's default.
void addbutton(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h,
               DWORD style);
void addcheckbox(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h);
void addradiobutton(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h);
void addiconbutton(const std::string& name, const std::string& path, GuiHandler handler, int x, int y, int w, int h);
void addbmpbutton(const std::string& name, const std::string& path, GuiHandler handler, int x, int y, int w, int h);
void addstatictext(const std::string& name, const std::string& text, int x, int y, int w, int h, DWORD style);
void addstaticicon(const std::string& name, const std::string& path, int x, int y, int w, int h);
void addstaticbmp(const std::string& name, const std::string& path, int x, int y, int w, int h);
void addeditbox(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h,
                DWORD style);
// h includes the drop-down list.
void addcombobox(const std::string& name, GuiHandler handler, int x, int y, int w, int h);
void addlistbox(const std::string& name, GuiHandler handler, int x, int y, int w, int h, DWORD style);

// Combo boxes.
void loadcombo(const std::string& name, const GuiList& list);
void addcomboitem(const std::string& name, const std::string& text);
void selectcombotext(const std::string& name, const std::string& text, const GuiList& list);
void setcomboindex(const std::string& name, int index);
void getcomboindex(const std::string& name, int& index);
void delcomboitem(const std::string& name, int index);
void clearcombo(const std::string& name);
std::string getcombotext(const std::string& name, const GuiList& list);

// Check boxes and radio buttons.
void checkbutton(const std::string& name);
void uncheckbutton(const std::string& name);

// List boxes.
void loadlist(const std::string& name, const GuiList& list);
void addlistitem(const std::string& name, const std::string& text);
void selectlisttext(const std::string& name, const std::string& text, const GuiList& list);
void setlistindex(const std::string& name, int index);
void getlistindex(const std::string& name, int& index);
std::string getlistitem(const std::string& name, int index);
std::string getlisttext(const std::string& name);

// Places and focus. getposition answers in screen coordinates; setposition and movecontrol take
// client coordinates, and movecontrol also moves the row (0 keeps the width or height).
void getposition(const std::string& name, int& x, int& y, int& w, int& h);
void setposition(const std::string& name, int x, int y, int w, int h);
void movecontrol(const std::string& name, int x, int y, int w, int h);
void showinactive(const std::string& name);
void focuscontrol(const std::string& name);
void focushandle(HWND hwnd);
// 1 when the named window is open, 0 otherwise (also for control names).
int windowopened(const std::string& name);
