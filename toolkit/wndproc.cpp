// The toolkit window procedure and the trap and user-sub setters.
//
// Messages: WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP, WM_MOUSEMOVE,
// WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL (mouse traps of the controls under the pointer, or
// of the control that captured it), WM_CAPTURECHANGED (the capture ends), WM_PAINT (graphic boxes), WM_CREATE (small icon, child
// controls), WM_COMMAND (handlers and user subs; a list's CBN_CLOSEUP notes an Escape that closed
// it), WM_SIZE and WM_CLOSE (window traps), WM_CHAR
// (lastchar), WM_KEYDOWN and WM_KEYUP (keyboard trap), WM_DESTROY (no quit message), and the
// WM_CTLCOLOR messages (colours and fonts).
#include "wndproc.h"

#include "colors.h"
#include "images.h"
#include "lifecycle.h"
#include "notice.h"
#include "escapekey.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

int eventcode = 0;
HWND eventhwnd = nullptr;
WPARAM eventwparam = 0;
LPARAM eventlparam = 0;
int eventkey = 0;
int eventmsg = 0;
int mousex = 0;
int mousey = 0;
int mousewheel = 0;
// Initialised ahead of the start-up, which may run before this file's dynamic initialisation.
[[gnu::init_priority(101)]] std::string lastchar;

static const DWORD kFirstUserSub = 1000;
static const WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// The mouse trap running now and its window, and the row that captured the pointer (guicapturemouse).
static int trappedrow = 0;
static HWND trappedwindow = nullptr;
static int capturerow = 0;
static const DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// First window row whose handle is hwnd, 0 when none (as while the window is being created).
static int windowRowOf(HWND hwnd) {
    for (int i = 1; i <= nwindow; ++i)
        if (guiwindows[i].hwnd == hwnd) return i;
    return 0;
}

static void noteEvent(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    eventhwnd = hwnd;
    eventwparam = wParam;
    eventlparam = lParam;
}

static void callMouseTrap(HWND hwnd, int row, int x, int y, GuiHandler ControlRow::*trap) {
    const ControlRow& c = guicontrols[row];
    mousex = x - c.x;
    mousey = y - c.y;
    trappedrow = row;
    trappedwindow = hwnd;
    (c.*trap)();
    trappedrow = 0;
    trappedwindow = nullptr;
}

// The row that captured the pointer of the window, 0 when none.
static int capturingRow(HWND hwnd) { return capturerow != 0 && GetCapture() == hwnd ? capturerow : 0; }

// Calls the trap of the first control of the window whose rectangle, edges included, holds the
// client point (x, y); only controls with that trap count. While a control of the window holds the
// capture, its trap alone is called, wherever the point is.
static void dispatchMouseAt(HWND hwnd, int x, int y, GuiHandler ControlRow::*trap) {
    int row = windowRowOf(hwnd);
    if (row == 0) return;
    if (int captured = capturingRow(hwnd)) {
        if (guicontrols[captured].*trap) callMouseTrap(hwnd, captured, x, y, trap);
        return;
    }
    const std::string& window = guiwindows[row].name;
    for (int i = 1; i <= ngui; ++i) {
        const ControlRow& c = guicontrols[i];
        if (!(c.*trap) || c.window != window) continue;
        // In 64 bits: a box near the end of the int range must not wrap around.
        if (x >= c.x && x <= int64_t(c.x) + c.w && y >= c.y && y <= int64_t(c.y) + c.h) {
            callMouseTrap(hwnd, i, x, y, trap);
            return;
        }
    }
}

// A button or move message: its point as unsigned client coordinates, or signed ones while a
// control holds the capture (a drag may leave the window). The capture ends with the last button.
static void dispatchMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, GuiHandler ControlRow::*trap) {
    bool captured = capturingRow(hwnd) != 0;
    int x = captured ? GET_X_LPARAM(lParam) : LOWORD(lParam), y = captured ? GET_Y_LPARAM(lParam) : HIWORD(lParam);
    dispatchMouseAt(hwnd, x, y, trap);
    bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    if (release && !(wParam & kAnyButton) && capturingRow(hwnd)) {
        capturerow = 0;
        ReleaseCapture();
    }
}

// The wheel message carries the pointer in screen coordinates.
static void dispatchWheel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &p);
    mousewheel = GET_WHEEL_DELTA_WPARAM(wParam);
    if (capturingRow(hwnd) || (p.x >= 0 && p.y >= 0)) dispatchMouseAt(hwnd, p.x, p.y, &ControlRow::trapmousewheel);
}

void guicapturemouse() {
    if (trappedrow == 0) return;
    capturerow = trappedrow;
    SetCapture(trappedwindow);
}

// Creates the child controls registered for the window being opened, in row order, each with the
// font of its class.
static void createControls(HWND hwnd) {
    if (guiicon) SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(guiicon));
    if (guiopening == 0) return;
    const std::string window = guiwindows[guiopening].name;
    for (int i = 1; i <= ngui; ++i) {
        ControlRow& c = guicontrols[i];
        if (c.window != window || c.kind == "menuitem" || c.kind == "menu") continue;
        c.typed = false;
        c.hwnd = CreateWindowExA(0, c.kind.c_str(), c.text.c_str(), kChildStyle | c.style, c.x, c.y, c.w, c.h, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(i)), guiinstance, nullptr);
        if (HFONT font = guiclassfont(c.kind)) SendMessageA(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

static void dispatchCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);

// Text typed into a combo box's field counts once the user presses Enter or leaves the box: a
// text that is one of the items chooses that item, as choosing it from the list would; any
// other text gives way to the selected item's text again.
static void commitTypedText(int row) {
    ControlRow& c = guicontrols[row];
    if (!c.typed || !IsWindow(c.hwnd)) return;
    c.typed = false;
    HWND box = c.hwnd;
    std::string text(size_t(std::max(0, GetWindowTextLengthA(box))) + 1, '\0');
    text.resize(size_t(std::max(0, GetWindowTextA(box, text.data(), int(text.size())))));
    LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageA(box, CB_GETLBTEXTLEN, WPARAM(i), 0) != LRESULT(text.size())) continue;
        std::string item(text.size() + 1, '\0');
        SendMessageA(box, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item.data()));
        if (std::strcmp(item.c_str(), text.c_str()) != 0) continue;
        SendMessageA(box, CB_SETCURSEL, WPARAM(i), 0);
        c.chosen = i;
        dispatchCommand(GetParent(box), MAKEWPARAM(row, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        return;
    }
    SendMessageA(box, CB_SETCURSEL, WPARAM(c.chosen), 0);
}

void guicommitfield(HWND field) {
    HWND box = GetParent(field);
    for (int i = 1; box && i <= ngui; ++i)
        if (guicontrols[i].hwnd == box && guicontrols[i].kind == "combobox") {
            commitTypedText(i);
            return;
        }
}

// What a combo box tells of its field: entering it or choosing an item notes the selection,
// typing marks the field, leaving it commits the typed text.
static void noteComboField(int id, int code, LPARAM lParam) {
    ControlRow& c = guicontrols[id];
    if (c.kind != "combobox" || lParam != reinterpret_cast<LPARAM>(c.hwnd)) return;
    if (code == CBN_SETFOCUS && !c.typed) c.chosen = SendMessageA(c.hwnd, CB_GETCURSEL, 0, 0);
    if (code == CBN_EDITCHANGE)
        c.typed = true;
    else if (code == CBN_SELCHANGE) {
        c.typed = false;
        c.chosen = SendMessageA(c.hwnd, CB_GETCURSEL, 0, 0);
    } else if (code == CBN_KILLFOCUS)
        commitTypedText(id);
}

// Button clicks, menu choices and list selections (codes 0 and 1) call the row's handler; other
// identifiers from 1000 to 10000 call the user sub of that slot.
static void dispatchCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    int code = HIWORD(wParam), id = LOWORD(wParam);
    if (id >= 1 && id <= ngui) noteComboField(id, code, lParam);
    if (code != 0 && code != 1) return;
    if (id >= 1 && id <= ngui) {
        const ControlRow& c = guicontrols[id];
        if (lParam != reinterpret_cast<LPARAM>(c.hwnd) && c.kind != "menuitem") return;
        guilast = id;
        guihwnd = c.hwnd;
        eventcode = code;
        noteEvent(hwnd, wParam, lParam);
        if (c.handler) c.handler();
    } else if (DWORD(id) >= kFirstUserSub && DWORD(id) <= maxusersub && usersub[id]) {
        usersub[id]();
    }
}

// A window trap with the message's parameters in the event variables; false when there is none.
static bool callWindowTrap(HWND hwnd, WPARAM wParam, LPARAM lParam, GuiHandler WindowRow::*trap) {
    int row = windowRowOf(hwnd);
    if (row == 0 || !(guiwindows[row].*trap)) return false;
    noteEvent(hwnd, wParam, lParam);
    (guiwindows[row].*trap)();
    return true;
}

static void dispatchKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int row = windowRowOf(hwnd);
    if (row == 0 || !guiwindows[row].trapkeyboard) return;
    noteEvent(hwnd, wParam, lParam);
    eventkey = int(wParam);
    eventmsg = int(message);
    guiwindows[row].trapkeyboard();
}

LRESULT CALLBACK guiwindowproc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::trapleftmouse); break;
    case WM_RBUTTONDOWN: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::traprightmouse); break;
    case WM_RBUTTONUP: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::traprightmouseup); break;
    case WM_LBUTTONUP: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::trapleftmouseup); break;
    case WM_MOUSEMOVE: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::trapmovemouse); break;
    case WM_MBUTTONDOWN: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::trapmiddlemouse); break;
    case WM_MBUTTONUP: dispatchMouse(hwnd, message, wParam, lParam, &ControlRow::trapmiddlemouseup); break;
    case WM_MOUSEWHEEL: dispatchWheel(hwnd, wParam, lParam); break;
    // Another window took the capture, or it was released.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) capturerow = 0;
        break;
    case WM_PAINT: {
        int row = windowRowOf(hwnd);
        if (row != 0) return paintgraphicboxes(row);
        break;
    }
    case WM_CREATE: createControls(hwnd); break;
    case WM_COMMAND:
        // A dropped-down list closed by Escape: that press is the list's, not the program's.
        if (HIWORD(wParam) == CBN_CLOSEUP) guiboxclosed();
        dispatchCommand(hwnd, wParam, lParam);
        break;
    case WM_SIZE: callWindowTrap(hwnd, wParam, lParam, &WindowRow::trapresize); return 0;
    // The close box only calls the trap: the window stays until the program closes it.
    case WM_CLOSE: callWindowTrap(hwnd, wParam, lParam, &WindowRow::trapclose); return 0;
    case WM_CHAR: lastchar = std::string(1, char(wParam)); break;
    case WM_KEYDOWN:
    case WM_KEYUP: dispatchKey(hwnd, message, wParam, lParam); break;
    case WM_DESTROY: return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: return ctlcolor(hwnd, message, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Window row named name; otherwise the notice "<prefix><name> not fount !" and 0.
static int windowRowNamed(const std::string& name, const char* prefix) {
    int row = guiwindowrow(name);
    if (row == 0) guinotice(prefix + name + " not fount !", "warning");
    return row;
}

static void setWindowTrap(const std::string& window, GuiHandler handler, GuiHandler WindowRow::*trap,
                          const char* prefix) {
    int row = windowRowNamed(window, prefix);
    if (row != 0) guiwindows[row].*trap = handler;
}

static void setMouseTrap(const std::string& name, GuiHandler handler, GuiHandler ControlRow::*trap,
                         const char* prefix) {
    for (int i = 1; i <= ngui; ++i) {
        if (guicontrols[i].name == name) {
            guicontrols[i].*trap = handler;
            guilast = i;
            return;
        }
    }
    guinotice(prefix + name + " not fount !", "warning");
    guilast = 0;
}

void trapclose(const std::string& window, GuiHandler handler) {
    setWindowTrap(window, handler, &WindowRow::trapclose, "trapclose :");
}

void trapresize(const std::string& window, GuiHandler handler) {
    setWindowTrap(window, handler, &WindowRow::trapresize, "trapresize :");
}

void trapkeyboard(const std::string& window, GuiHandler handler) {
    setWindowTrap(window, handler, &WindowRow::trapkeyboard, "trapkeyboard :");
}

void trapleftmouse(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::trapleftmouse, "trapleftmouse :");
}

void traprightmouse(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::traprightmouse, "traprightmouse :");
}

void trapleftmouseup(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::trapleftmouseup, "trapleftmouseup :");
}

void traprightmouseup(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::traprightmouseup, "traprightmouseup :");
}

void trapmovemouse(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::trapmovemouse, "trapmovemouse :");
}

void trapmiddlemouse(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::trapmiddlemouse, "trapmiddlemouse :");
}

void trapmiddlemouseup(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::trapmiddlemouseup, "trapmiddlemouseup :");
}

void trapmousewheel(const std::string& name, GuiHandler handler) {
    setMouseTrap(name, handler, &ControlRow::trapmousewheel, "trapmousewheel :");
}

static std::string tooLargeIndex(DWORD index) {
    return "usersub index max = " + std::to_string(maxusersub) + " , asked= " + std::to_string(index);
}

void addusersub(DWORD index, GuiHandler handler) {
    if (index < kFirstUserSub) {
        guinotice("usersub index must be >= 1000\rindex asked : " + std::to_string(index), "addusersub");
    } else if (index > maxusersub) {
        guinotice(tooLargeIndex(index), "addusersub");
    } else if (usersub[index]) {
        guinotice("usersub index : " + std::to_string(index) + "  yet used !", "addusersub");
    } else {
        usersub[index] = handler;
    }
}

void changeusersub(DWORD index, GuiHandler handler) {
    if (index > maxusersub)
        guinotice(tooLargeIndex(index), "changeusersub");
    else
        usersub[index] = handler;
}
