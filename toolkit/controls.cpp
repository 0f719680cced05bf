// Control declaration and operations. Every operation finds its control by name and does nothing
// when the name is unknown or its window is not open.
#include "controls.h"

#include "files.h"
#include "images.h"
#include "lifecycle.h"
#include "textbuffer.h"

#include <cstdint>

// Kinds: window class and default style.
struct ControlKind {
    const char* kind;
    DWORD style;
};

static const ControlKind kButton = {"button", WS_BORDER | BS_PUSHBUTTON};
static const ControlKind kCheckBox = {"button", BS_CHECKBOX};
static const ControlKind kRadioButton = {"button", BS_RADIOBUTTON};
static const ControlKind kIconButton = {"button", BS_ICON};
static const ControlKind kBmpButton = {"button", BS_BITMAP};
static const ControlKind kStaticText = {"static", SS_LEFT};
static const ControlKind kStaticIcon = {"static", SS_ICON | SS_CENTERIMAGE};
static const ControlKind kStaticBmp = {"static", SS_BITMAP | SS_CENTERIMAGE};
static const ControlKind kEditBox = {"edit", ES_MULTILINE | ES_WANTRETURN};
static const ControlKind kComboBox = {"combobox", WS_VSCROLL | CBS_DROPDOWN};
static const ControlKind kListBox = {"listbox", WS_VSCROLL | LBS_NOTIFY};

static void declare(const ControlKind& kind, const std::string& name, const std::string& text, GuiHandler handler,
                    int x, int y, int w, int h, DWORD style) {
    guiclass = kind.kind;
    guistyle = kind.style;
    guiaddcontrol(name, text, handler, x, y, w, h, style);
}

// The first icon of the file into the row's icon slot; a missing file keeps what the slot held.
static void takeIcon(const std::string& path) {
    if (guilast == 0 || !guifileexists(path)) return;
    ControlRow& row = guicontrols[guilast];
    if (row.icon) DestroyIcon(row.icon);
    row.icon = guifirsticon(path);
}

// The image file through the image loader into the row's bitmap slot.
static void takeBitmap(const std::string& path) {
    if (guilast == 0 || !guifileexists(path)) return;
    ControlRow& row = guicontrols[guilast];
    if (row.bitmap) DeleteObject(row.bitmap);
    row.bitmap = guiloadimage(path);
}

void addbutton(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h,
               DWORD style) {
    declare(kButton, name, text, handler, x, y, w, h, style);
}

void addcheckbox(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h) {
    declare(kCheckBox, name, text, handler, x, y, w, h, 0);
}

void addradiobutton(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h) {
    declare(kRadioButton, name, text, handler, x, y, w, h, 0);
}

void addiconbutton(const std::string& name, const std::string& path, GuiHandler handler, int x, int y, int w, int h) {
    declare(kIconButton, name, "iconbutton", handler, x, y, w, h, 0);
    takeIcon(path);
}

void addbmpbutton(const std::string& name, const std::string& path, GuiHandler handler, int x, int y, int w, int h) {
    declare(kBmpButton, name, "bmpbutton", handler, x, y, w, h, 0);
    takeBitmap(path);
}

void addstatictext(const std::string& name, const std::string& text, int x, int y, int w, int h, DWORD style) {
    declare(kStaticText, name, text, nullptr, x, y, w, h, style);
}

void addstaticicon(const std::string& name, const std::string& path, int x, int y, int w, int h) {
    declare(kStaticIcon, name, "staticicon", nullptr, x, y, w, h, 0);
    takeIcon(path);
}

void addstaticbmp(const std::string& name, const std::string& path, int x, int y, int w, int h) {
    declare(kStaticBmp, name, "staticbmp", nullptr, x, y, w, h, 0);
    takeBitmap(path);
}

void addeditbox(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h,
                DWORD style) {
    declare(kEditBox, name, text, handler, x, y, w, h, style);
}

void addcombobox(const std::string& name, GuiHandler handler, int x, int y, int w, int h) {
    declare(kComboBox, name, "combo", handler, x, y, w, h, 0);
}

void addlistbox(const std::string& name, GuiHandler handler, int x, int y, int w, int h, DWORD style) {
    declare(kListBox, name, "listebox", handler, x, y, w, h, style);
}

static LRESULT sendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(hwnd, message, wParam, lParam);
}

static LPARAM textParam(const std::string& text) { return reinterpret_cast<LPARAM>(text.c_str()); }

static bool entryZeroEmpty(const GuiList& list) { return list.empty() || list[0].empty(); }

// Empties the control and adds the list's items: entry 0 is skipped when empty, and the first
// empty entry after it ends the items.
static void loadItems(HWND hwnd, const GuiList& list, UINT reset, UINT add) {
    sendTo(hwnd, reset, 0, 0);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].empty()) {
            if (i == 0) continue;
            break;
        }
        sendTo(hwnd, add, 0, textParam(list[i]));
    }
}

// Selects the control's item that shows the first list entry equal to text.
static void selectByText(const std::string& name, const std::string& text, const GuiList& list, UINT select) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != text) continue;
        WPARAM position = entryZeroEmpty(list) ? WPARAM(i) - 1 : WPARAM(i);
        if (HWND hwnd = guigethandle(name)) sendTo(hwnd, select, position, 0);
        return;
    }
}

// A native selection (-1 for none) as an item index (0 for none).
static int indexOfSelection(LRESULT selection) { return selection < 0 ? 0 : int(selection) + 1; }

void loadcombo(const std::string& name, const GuiList& list) {
    int row = guifind(name);
    guilast = row;
    if (row != 0 && guihwnd) loadItems(guihwnd, list, CB_RESETCONTENT, CB_ADDSTRING);
}

void addcomboitem(const std::string& name, const std::string& text) {
    HWND hwnd = guigethandle(name);
    if (hwnd && !text.empty()) sendTo(hwnd, CB_ADDSTRING, 0, textParam(text));
}

void selectcombotext(const std::string& name, const std::string& text, const GuiList& list) {
    selectByText(name, text, list, CB_SETCURSEL);
}

// The native position of item index (1-based), or -1 when the index names no item: -1 is the
// one position documented to clear the selection of a combo box or list box.
static WPARAM positionToSelect(HWND hwnd, int index, UINT count) {
    int64_t position = int64_t(index) - 1;
    return position >= 0 && position < sendTo(hwnd, count, 0, 0) ? WPARAM(position) : WPARAM(-1);
}

void setcomboindex(const std::string& name, int index) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, CB_SETCURSEL, positionToSelect(hwnd, index, CB_GETCOUNT), 0);
}

void getcomboindex(const std::string& name, int& index) {
    if (HWND hwnd = guigethandle(name)) index = indexOfSelection(sendTo(hwnd, CB_GETCURSEL, 0, 0));
}

void delcomboitem(const std::string& name, int index) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, CB_DELETESTRING, WPARAM(int64_t(index) - 1), 0);
}

void clearcombo(const std::string& name) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, CB_RESETCONTENT, 0, 0);
}

std::string getcombotext(const std::string& name, const GuiList& list) {
    HWND hwnd = guigethandle(name);
    if (!hwnd) return "";
    LRESULT selection = sendTo(hwnd, CB_GETCURSEL, 0, 0);
    if (selection < 0) return "";
    size_t entry = size_t(selection) + (entryZeroEmpty(list) ? 1 : 0);
    return entry < list.size() ? list[entry] : "";
}

void checkbutton(const std::string& name) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

void uncheckbutton(const std::string& name) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
}

void loadlist(const std::string& name, const GuiList& list) {
    if (HWND hwnd = guigethandle(name)) loadItems(hwnd, list, LB_RESETCONTENT, LB_ADDSTRING);
}

void addlistitem(const std::string& name, const std::string& text) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, LB_ADDSTRING, 0, textParam(text));
}

void selectlisttext(const std::string& name, const std::string& text, const GuiList& list) {
    selectByText(name, text, list, LB_SETCURSEL);
}

void setlistindex(const std::string& name, int index) {
    if (HWND hwnd = guigethandle(name)) sendTo(hwnd, LB_SETCURSEL, positionToSelect(hwnd, index, LB_GETCOUNT), 0);
}

void getlistindex(const std::string& name, int& index) {
    if (HWND hwnd = guigethandle(name)) index = indexOfSelection(sendTo(hwnd, LB_GETCURSEL, 0, 0));
}

// Text of list item position, cut to the shared buffer's 3999 characters. The item's length is
// asked first, so a longer item is read into a buffer of its own size and never past the shared one.
static std::string listItemText(HWND hwnd, LRESULT position) {
    if (position < 0) return "";
    LRESULT length = sendTo(hwnd, LB_GETTEXTLEN, WPARAM(position), 0);
    if (length < 0) return "";
    if (length < guitextsize) {
        char* buffer = guiclearedtextbuffer();
        if (sendTo(hwnd, LB_GETTEXT, WPARAM(position), reinterpret_cast<LPARAM>(buffer)) < 0) return "";
        return guitextbuffertext();
    }
    std::string whole(size_t(length) + 1, '\0');
    if (sendTo(hwnd, LB_GETTEXT, WPARAM(position), reinterpret_cast<LPARAM>(whole.data())) < 0) return "";
    return whole.substr(0, guitextsize - 1);
}

std::string getlistitem(const std::string& name, int index) {
    HWND hwnd = guigethandle(name);
    return hwnd ? listItemText(hwnd, LRESULT(index) - 1) : "";
}

std::string getlisttext(const std::string& name) {
    HWND hwnd = guigethandle(name);
    if (!hwnd) return "";
    return listItemText(hwnd, sendTo(hwnd, LB_GETCURSEL, 0, 0));
}

void getposition(const std::string& name, int& x, int& y, int& w, int& h) {
    HWND hwnd = guigethandle(name);
    if (!hwnd) return;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    RECT r = {};
    GetWindowRect(hwnd, &r);
    x = r.left;
    y = r.top;
    w = r.right - r.left;
    h = r.bottom - r.top;
}

void setposition(const std::string& name, int x, int y, int w, int h) {
    if (HWND hwnd = guigethandle(name)) MoveWindow(hwnd, x, y, w, h, TRUE);
}

void movecontrol(const std::string& name, int x, int y, int w, int h) {
    int row = guifind(name);
    if (!guihwnd || guitype != "control") return;
    ControlRow& c = guicontrols[row];
    int width = w != 0 ? w : c.w;
    int height = h != 0 ? h : c.h;
    MoveWindow(guihwnd, x, y, width, height, TRUE);
    bool resized = width != c.w || height != c.h;
    c.x = x, c.y = y, c.w = width, c.h = height;
    // A graphic box gets a new black image of its new size: the old picture is lost.
    if (resized && c.image) {
        guifreeimage(c.image);
        c.image = guinewimage(width, height);
    }
}

void showinactive(const std::string& name) {
    if (HWND hwnd = guigethandle(name)) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

void focuscontrol(const std::string& name) {
    if (HWND hwnd = guigethandle(name)) SetFocus(hwnd);
}

void focushandle(HWND hwnd) {
    guihwnd = hwnd;
    if (hwnd) SetFocus(hwnd);
}

int windowopened(const std::string& name) {
    int row = guifind(name);
    // A control's row number is no window row: a control name is never an open window.
    return row != 0 && guitype == "window" ? guiwindows[row].opened : 0;
}
