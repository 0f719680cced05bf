// Menus and menu items as rows of the control table. They are built at once on an open window,
// and built again after the window is reopened; closing the window destroys them (lifecycle.cpp).
#include "menus.h"

#include "notice.h"

static const int kMenuTextLength = 254;  // characters of a caption setmenutext keeps
static const int kMenuTextBuffer = 256;
static const UINT kCheckedState = MFS_CHECKED;
static const UINT kUncheckedState = MFS_UNCHECKED;
static const UINT kEnabledState = MFS_ENABLED;
static const UINT kDisabledState = MFS_DISABLED;

// The text before the second "." of an item name: its menu's name ("" without a second ".").
static std::string menuNameOf(const std::string& item) {
    size_t first = item.find('.');
    size_t second = first == std::string::npos ? std::string::npos : item.find('.', first + 1);
    return second == std::string::npos ? "" : item.substr(0, second);
}

// The open window row of window; otherwise the notice saying why, under caption, and 0.
static int openWindowRow(const std::string& window, const char* caption) {
    int row = guifind(window);
    if (row == 0 || guitype != "window") {
        guinotice("window not found : " + window, caption);
        return 0;
    }
    if (guiwindows[row].opened == 0) {
        guinotice("window not opened : " + window, caption);
        return 0;
    }
    return row;
}

// Declares a menu or item row; returns it, or shows " : yet exists !" and returns -1 when the row
// already holds a built menu or item. 0 is a refused name.
static int declareMenuRow(const char* kind, const std::string& name, const std::string& caption, GuiHandler handler,
                          DWORD flags, const char* noticeCaption) {
    guiclass = kind;
    guistyle = flags;
    guiaddcontrol(name, caption, handler, 0, 0, 0, 0, 0);
    int row = guilast;
    if (row != 0 && guicontrols[row].hwnd) {
        guinotice(name + " : yet exists !", noticeCaption);
        return -1;
    }
    return row;
}

void addmenu(const std::string& name, const std::string& caption, DWORD flags) {
    int row = declareMenuRow("menu", name, caption, nullptr, flags, "addmenu");
    if (row < 0) return;
    int window = openWindowRow(row ? guicontrols[row].window : "", "addmenu");
    if (window == 0) return;
    WindowRow& w = guiwindows[window];
    if (!w.menu) w.menu = CreateMenu();
    HMENU popup = CreatePopupMenu();
    guicontrols[row].hwnd = reinterpret_cast<HWND>(popup);
    AppendMenuA(w.menu, flags, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
    SetMenu(w.hwnd, w.menu);
}

void addmenuitem(const std::string& name, const std::string& caption, GuiHandler handler, DWORD flags) {
    int row = declareMenuRow("menuitem", name, caption, handler, flags, "addmenuitem");
    if (row < 0) return;
    std::string windowName = row ? guicontrols[row].window : "";
    int window = openWindowRow(windowName, "addmenuitem");
    if (window == 0) return;
    WindowRow& w = guiwindows[window];
    if (!w.menu) {
        guinotice("window has no menu opened : " + windowName, "addmenuitem");
        return;
    }
    std::string menu = menuNameOf(name);
    HMENU popup = reinterpret_cast<HMENU>(guigethandle(menu));
    if (!popup) {
        guinotice("menu not found : " + menu, "addmenuitem");
        return;
    }
    AppendMenuA(popup, flags, UINT_PTR(row), caption.c_str());
    guicontrols[row].hwnd = reinterpret_cast<HWND>(uintptr_t(1));
    SetMenu(w.hwnd, w.menu);
}

// The drop-down menu of a built menu on an open window with a menu bar; otherwise the notice
// saying why, under caption, and 0.
static HMENU builtMenu(const std::string& menu, const char* caption) {
    int row = guifind(menu);
    if (row == 0 || guitype != "control") {
        guinotice("menu not found : " + menu, caption);
        return nullptr;
    }
    std::string windowName = guicontrols[row].window;
    int window = openWindowRow(windowName, caption);
    if (window == 0) return nullptr;
    if (!guiwindows[window].menu) {
        guinotice("window has no menu opened : " + windowName, caption);
        return nullptr;
    }
    HMENU popup = reinterpret_cast<HMENU>(guigethandle(menu));
    if (!popup) guinotice("menu not found : " + menu, caption);
    return popup;
}

static void setItemState(const std::string& menu, int position, UINT state, const char* caption) {
    if (position == 0) return;
    HMENU popup = builtMenu(menu, caption);
    if (!popup) return;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = state;
    SetMenuItemInfoA(popup, UINT(position) - 1u, TRUE, &info);
}

void setmenuitemstate(const std::string& menu, int position, UINT state) {
    setItemState(menu, position, state, "setmenuitemstate");
}

void checkmenuitem(const std::string& menu, int position) { setmenuitemstate(menu, position, kCheckedState); }

void uncheckmenuitem(const std::string& menu, int position) { setmenuitemstate(menu, position, kUncheckedState); }

void enablemenuitem(const std::string& menu, int position) { setmenuitemstate(menu, position, kEnabledState); }

void disablemenuitem(const std::string& menu, int position) { setmenuitemstate(menu, position, kDisabledState); }

void setmenutext(const std::string& menu, int position, const std::string& caption) {
    if (position == 0) return;
    HMENU popup = builtMenu(menu, "setmenutext");
    if (!popup) return;
    char text[kMenuTextBuffer] = {};
    size_t length = caption.copy(text, kMenuTextLength);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = text;
    info.cch = UINT(length);
    SetMenuItemInfoA(popup, UINT(position) - 1u, TRUE, &info);
}
