// Keyboard and mouse input: virtual keys from X, the key state tables, focus and activation,
// mouse capture and hit-testing, and SendInput.
#include "input.h"

#include "display.h"
#include "hook.h"
#include "keysyms.h"
#include "menu.h"
#include "message.h"
#include "window.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace plat {

namespace {

BYTE keyState[256];       // as of the last message taken from the queue
BYTE asyncKeyState[256];  // as input arrives
HWND focusWindow;
HWND activeWindow;
HWND captureWindow;
POINT cursor;

struct LastKey {
    MSG msg;
    std::string text;
} lastKey;

struct LastClick {
    HWND hwnd;
    UINT message;
    DWORD time;
    POINT screen;
} lastClick;

void setKey(BYTE* table, BYTE vk, bool down) {
    if (down) {
        if (!(table[vk] & 0x80)) table[vk] ^= 0x01;  // the toggle flips on each press
        table[vk] |= 0x80;
    } else {
        table[vk] &= BYTE(~0x80);
    }
}

void setKeyWithSides(BYTE* table, BYTE vk, bool down, bool extended) {
    setKey(table, vk, down);
    if (vk == VK_SHIFT) setKey(table, extended ? VK_RSHIFT : VK_LSHIFT, down);
    if (vk == VK_CONTROL) setKey(table, extended ? VK_RCONTROL : VK_LCONTROL, down);
    if (vk == VK_MENU) setKey(table, extended ? VK_RMENU : VK_LMENU, down);
}

// A button's press or release: its virtual key, its MK_ flag and its message, 0 for other actions.
struct ButtonAction {
    BYTE vk;
    WPARAM flag;
    UINT message;
    bool down;
};

ButtonAction buttonAction(MouseAction a) {
    switch (a) {
    case MouseAction::LeftDown: return {VK_LBUTTON, MK_LBUTTON, WM_LBUTTONDOWN, true};
    case MouseAction::LeftUp: return {VK_LBUTTON, MK_LBUTTON, WM_LBUTTONUP, false};
    case MouseAction::RightDown: return {VK_RBUTTON, MK_RBUTTON, WM_RBUTTONDOWN, true};
    case MouseAction::RightUp: return {VK_RBUTTON, MK_RBUTTON, WM_RBUTTONUP, false};
    case MouseAction::MiddleDown: return {VK_MBUTTON, MK_MBUTTON, WM_MBUTTONDOWN, true};
    case MouseAction::MiddleUp: return {VK_MBUTTON, MK_MBUTTON, WM_MBUTTONUP, false};
    default: return {0, 0, 0, false};
    }
}

void setMouseButton(BYTE* table, MouseAction a) {
    ButtonAction b = buttonAction(a);
    if (b.vk) setKey(table, b.vk, b.down);
}

WPARAM mouseKeyFlags() {
    WPARAM f = 0;
    if (keyState[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (keyState[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (keyState[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (keyState[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (keyState[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

bool windowUsable(WindowRec* w) { return w && !w->destroying && (w->style & WS_VISIBLE); }

bool containsScreenPoint(WindowRec* w, POINT p) {
    RECT r;
    GetWindowRect(w->handle, &r);
    if (!w->parent) {
        RECT in = nonClientInsets(w->style, true, 0);
        r = {r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    }
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND deepestChildAt(HWND hwnd, POINT p, bool forMouse) {
    WindowRec* w = findWindow(hwnd);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowRec* c = findWindow(*it);
        if (!windowUsable(c) || !containsScreenPoint(c, p)) continue;
        if (forMouse && (c->style & WS_DISABLED)) return hwnd;
        return deepestChildAt(*it, p, forMouse);
    }
    return hwnd;
}

UINT mouseMessage(MouseAction a) {
    if (a == MouseAction::Move) return WM_MOUSEMOVE;
    if (a == MouseAction::Wheel) return WM_MOUSEWHEEL;
    return buttonAction(a).message;
}

// The double click of a press message (WM_LBUTTONDOWN + 2 is WM_LBUTTONDBLCLK, and so on).
UINT doubleClickOf(UINT pressMessage) { return pressMessage + 2; }

bool isDoubleClick(HWND hwnd, UINT message, const InputEvent& e) {
    WindowRec* w = findWindow(hwnd);
    WindowClass* cls = w ? findClass(w->className.c_str()) : nullptr;
    return cls && (cls->style & CS_DBLCLKS) && lastClick.hwnd == hwnd && lastClick.message == message &&
           e.time - lastClick.time <= 500 && std::abs(e.screen.x - lastClick.screen.x) <= 4 &&
           std::abs(e.screen.y - lastClick.screen.y) <= 4;
}

bool resolveMouse(const InputEvent& e, MSG* msg) {
    HWND target = captureWindow ? captureWindow : windowAtScreenPoint(e.screen, true);
    if (!target) return false;
    HWND top = topLevelOf(target);
    if (!captureWindow && top && !IsWindowEnabled(top)) return false;
    msg->hwnd = target;
    // Over a top-level window's menu bar the mouse makes non-client messages for the menu code.
    if (UINT nc = captureWindow ? 0 : menuBarMouseMessage(target, e.screen, e.action)) {
        msg->message = nc;
        msg->wParam = HTMENU;
        msg->lParam = MAKELPARAM(e.screen.x, e.screen.y);
        return true;
    }
    msg->message = mouseMessage(e.action);
    ButtonAction button = buttonAction(e.action);
    if (button.down && isDoubleClick(target, button.message, e)) msg->message = doubleClickOf(button.message);
    WPARAM flags = mouseKeyFlags();
    if (button.down) flags |= button.flag;
    if (button.vk && !button.down) flags &= ~button.flag;
    if (e.action == MouseAction::Wheel) {
        // The wheel goes to the focus window, with screen coordinates.
        if (focusWindow) msg->hwnd = focusWindow;
        msg->wParam = MAKEWPARAM(flags, WORD(short(e.wheel)));
        msg->lParam = MAKELPARAM(e.screen.x, e.screen.y);
        return true;
    }
    POINT p = e.screen;
    ScreenToClient(target, &p);
    msg->wParam = flags;
    msg->lParam = MAKELPARAM(p.x, p.y);
    return true;
}

bool resolveKey(const InputEvent& e, MSG* msg) {
    HWND target = focusWindow ? focusWindow : activeWindow;
    bool alt = (keyState[VK_MENU] & 0x80) || (e.vk == VK_MENU && e.down);
    bool sys = (alt && !(keyState[VK_CONTROL] & 0x80)) || e.vk == VK_F10 || e.vk == VK_MENU;
    msg->hwnd = target;
    msg->message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    msg->wParam = e.vk;
    LPARAM lp = 1 | (LPARAM(e.scan & 0xFF) << 16);
    if (e.extended) lp |= LPARAM(1) << 24;
    if (alt && e.vk != VK_MENU) lp |= LPARAM(1) << 29;
    if (keyState[e.vk] & 0x80) lp |= LPARAM(1) << 30;
    if (!e.down) lp |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    msg->lParam = LPARAM(DWORD(lp));
    return true;
}

void sendActivate(HWND hwnd, WORD state, HWND other) {
    if (findWindow(hwnd)) SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(state, 0), reinterpret_cast<LPARAM>(other));
}

bool isWithin(HWND hwnd, HWND ancestor) { return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd)); }

}  // namespace

DWORD currentTime() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return DWORD(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
}

InputEvent keyEventFromX(XKeyEvent* xe) {
    InputEvent e{};
    e.isKey = true;
    e.down = xe->type == KeyPress;
    KeySym ks = XLookupKeysym(xe, 0);
    char buffer[16] = {};
    KeySym typed = 0;
    int n = XLookupString(xe, buffer, sizeof buffer - 1, &typed, nullptr);
    // Keypad keys follow Num Lock, so their meaning is the keysym XLookupString picked.
    if (ks >= XK_KP_Space && ks <= XK_KP_9) ks = typed;
    e.vk = vkOfKeysym(ks, &e.extended);
    e.scan = WORD(xe->keycode > 8 ? xe->keycode - 8 : 0);
    std::string text = typedText(typed, buffer, n);
    // A key of another layout (é, ß, the <> key) has no key code of its own; it still types.
    if (!e.vk && !text.empty()) e.vk = VK_PACKET;
    if (e.down) e.text = text;
    e.time = currentTime();
    return e;
}

bool mouseEventFromX(XEvent* xe, InputEvent* out) {
    InputEvent e{};
    e.time = currentTime();
    if (xe->type == MotionNotify) {
        e.action = MouseAction::Move;
        e.screen = {xe->xmotion.x_root, xe->xmotion.y_root};
    } else {
        XButtonEvent& b = xe->xbutton;
        e.screen = {b.x_root, b.y_root};
        bool down = xe->type == ButtonPress;
        switch (b.button) {
        case Button1: e.action = down ? MouseAction::LeftDown : MouseAction::LeftUp; break;
        case Button2: e.action = down ? MouseAction::MiddleDown : MouseAction::MiddleUp; break;
        case Button3: e.action = down ? MouseAction::RightDown : MouseAction::RightUp; break;
        case Button4:
        case Button5:
            if (!down) return false;
            e.action = MouseAction::Wheel;
            e.wheel = b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
            break;
        default: return false;
        }
    }
    *out = e;
    return true;
}

void noteInputArrived(const InputEvent& e) {
    if (e.isKey) {
        if (e.vk) setKeyWithSides(asyncKeyState, e.vk, e.down, e.extended);
    } else {
        cursor = e.screen;
        setMouseButton(asyncKeyState, e.action);
    }
}

bool resolveInput(const InputEvent& e, MSG* msg) {
    *msg = MSG{};
    msg->time = e.time;
    msg->pt = e.isKey ? cursor : e.screen;
    if (e.isKey) return e.vk != 0 && resolveKey(e, msg);
    return resolveMouse(e, msg);
}

void applyInputRemoved(const InputEvent& e, const MSG& msg) {
    if (e.isKey) {
        setKeyWithSides(keyState, e.vk, e.down, e.extended);
        if (e.down) {
            bool shift = keyState[VK_SHIFT] & 0x80, control = keyState[VK_CONTROL] & 0x80;
            lastKey = {msg, e.text.empty() && !(keyState[VK_MENU] & 0x80) ? charsOfVk(e.vk, shift, control) : e.text};
        }
        return;
    }
    setMouseButton(keyState, e.action);
    ButtonAction button = buttonAction(e.action);
    if (button.down) {
        bool dbl = msg.message == doubleClickOf(button.message);
        lastClick = dbl ? LastClick{} : LastClick{msg.hwnd, mouseMessage(e.action), e.time, e.screen};
        // A click that nobody takes may still land on a window disabled by a modal box.
        HWND top = topLevelOf(msg.hwnd ? msg.hwnd : windowAtScreenPoint(e.screen, false));
        bool activates = top && !(GetWindowLongPtrA(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
        // A disabled window cannot be activated: the box that disabled it is, in its place.
        if (activates && !IsWindowEnabled(top)) top = modalWindowInstead(top);
        if (activates && top && (top != activeWindow || modalWindowInstead(top))) SetActiveWindow(top);
    }
}

bool charsOfRemovedKey(const MSG& msg, std::string* chars) {
    if (msg.hwnd != lastKey.msg.hwnd || msg.message != lastKey.msg.message || msg.wParam != lastKey.msg.wParam ||
        msg.lParam != lastKey.msg.lParam)
        return false;
    *chars = lastKey.text;
    return true;
}

HWND windowAtScreenPoint(POINT p, bool forMouse) {
    const std::vector<HWND>& stack = topLevelStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        WindowRec* w = findWindow(*it);
        if (!windowUsable(w) || !containsScreenPoint(w, p)) continue;
        HWND hit = deepestChildAt(*it, p, forMouse);
        if (!forMouse) return hit;
        // Windows that answer HTTRANSPARENT (statics) pass the mouse to their parent.
        while (hit != *it) {
            POINT sp = p;
            if (SendMessageA(hit, WM_NCHITTEST, 0, MAKELPARAM(sp.x, sp.y)) != HTTRANSPARENT) break;
            hit = GetParent(hit);
        }
        return hit;
    }
    return nullptr;
}

void forgetInputOf(const std::vector<HWND>& windows) {
    auto inTree = [&](HWND h) { return h && std::find(windows.begin(), windows.end(), h) != windows.end(); };
    if (inTree(focusWindow)) {
        HWND old = focusWindow;
        focusWindow = nullptr;
        SendMessageA(old, WM_KILLFOCUS, 0, 0);
    }
    if (inTree(captureWindow)) captureWindow = nullptr;
    if (inTree(activeWindow)) activeWindow = nullptr;
    if (inTree(lastClick.hwnd)) lastClick = LastClick{};
}

void hideWindowInput(HWND hwnd) {
    if (captureWindow && isWithin(captureWindow, hwnd)) ReleaseCapture();
    WindowRec* w = findWindow(hwnd);
    if (!w) return;
    if (w->parent) {
        if (isWithin(focusWindow, hwnd)) SetFocus(topLevelOf(hwnd));
    } else if (activeWindow == hwnd) {
        activateNextTopLevel();
    }
}

void disableWindowInput(HWND hwnd) {
    if (captureWindow && isWithin(captureWindow, hwnd)) ReleaseCapture();
    if (isWithin(focusWindow, hwnd)) SetFocus(nullptr);
}

void activateNextTopLevel() {
    const std::vector<HWND>& stack = topLevelStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        WindowRec* w = findWindow(*it);
        if (*it != activeWindow && windowUsable(w) && !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE)) {
            SetActiveWindow(*it);
            return;
        }
    }
    HWND old = activeWindow;
    activeWindow = nullptr;
    if (old) sendActivate(old, WA_INACTIVE, nullptr);
}

namespace {

// The X focus the layer asked for last, and the request's serial: focus events older than it,
// or for that window, are echoes of the layer's own requests.
::Window requestedFocus;
unsigned long focusRequestSerial;

}  // namespace

void syncXFocus() {
    WindowRec* w = findWindow(activeWindow);
    if (!w || !w->mapped) return;
    XWindowAttributes attrs;
    if (XGetWindowAttributes(display(), w->xid, &attrs) && attrs.map_state == IsViewable) {
        requestedFocus = w->xid;
        focusRequestSerial = NextRequest(display());
        XSetInputFocus(display(), w->xid, RevertToParent, CurrentTime);
    }
}

bool focusChangedByOthers(const XFocusChangeEvent& e) {
    return e.serial >= focusRequestSerial && e.window != requestedFocus && e.mode == NotifyNormal;
}

LRESULT defaultSysKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    menuSysKey(hwnd, msg, wParam, lParam);
    if (msg == WM_SYSKEYDOWN && wParam == VK_F4 && (keyState[VK_MENU] & 0x80)) {
        HWND top = topLevelOf(hwnd);
        if (top) PostMessageA(top, WM_CLOSE, 0, 0);
    }
    return 0;
}

}  // namespace plat

using namespace plat;

extern "C" {

SHORT WINAPI GetKeyState(int vk) {
    BYTE s = keyState[vk & 0xFF];
    return SHORT(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vk) { return SHORT((asyncKeyState[vk & 0xFF] & 0x80) ? 0x8000 : 0); }

HWND WINAPI GetFocus(void) { return focusWindow; }

HWND WINAPI GetActiveWindow(void) { return activeWindow; }

HWND WINAPI SetActiveWindow(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->parent) return nullptr;
    // While a message box or file dialog is up, activating another window of the program brings
    // the box to the front with the keyboard: nothing else can answer it.
    if (HWND modal = modalWindowInstead(hwnd)) {
        hwnd = modal;
        raiseTopLevel(modal);
        if (activeWindow == modal && !isWithin(focusWindow, modal)) SetFocus(modal);
        syncXFocus();
    }
    HWND old = activeWindow;
    if (old == hwnd) return old;
    CBTACTIVATESTRUCT how{FALSE, old};
    if (plat::callCbtHook(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&how)))
        return nullptr;
    activeWindow = hwnd;
    raiseTopLevel(hwnd);
    if (old) sendActivate(old, WA_INACTIVE, hwnd);
    sendActivate(hwnd, WA_ACTIVE, old);
    if (activeWindow == hwnd && !isWithin(focusWindow, hwnd)) SetFocus(hwnd);
    syncXFocus();
    return old;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || activeWindow == hwnd; }

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (!w->parent) raiseTopLevel(hwnd);
    return TRUE;
}

HWND WINAPI SetFocus(HWND hwnd) {
    HWND old = focusWindow;
    if (hwnd) {
        WindowRec* w = findWindow(hwnd);
        if (!w || w->destroying) return nullptr;
        HWND top = topLevelOf(hwnd);
        if (top != activeWindow) SetActiveWindow(top);
        // A window whose top-level could not be activated does not get the keyboard.
        if (top != activeWindow) return nullptr;
        old = focusWindow;
    }
    if (old == hwnd) return old;
    focusWindow = hwnd;
    if (old && findWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && focusWindow == hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI SetCapture(HWND hwnd) {
    HWND old = captureWindow;
    captureWindow = findWindow(hwnd) ? hwnd : nullptr;
    if (old && old != captureWindow && findWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL WINAPI ReleaseCapture(void) {
    HWND old = captureWindow;
    captureWindow = nullptr;
    if (old && findWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture(void) { return captureWindow; }

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = cursor;
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR cursorHandle) { return cursorHandle; }

UINT WINAPI SendInput(UINT count, LPINPUT inputs, int size) {
    if (!inputs || size != int(sizeof(INPUT))) return 0;
    for (UINT i = 0; i < count; ++i) {
        const INPUT& in = inputs[i];
        if (in.type == INPUT_KEYBOARD) {
            InputEvent e{};
            e.isKey = true;
            e.down = !(in.ki.dwFlags & KEYEVENTF_KEYUP);
            e.time = currentTime();
            if (in.ki.dwFlags & KEYEVENTF_UNICODE) {
                e.vk = VK_PACKET;
                if (e.down && in.ki.wScan) e.text = utf8Of(in.ki.wScan);
            } else {
                e.vk = BYTE(in.ki.wVk);
                e.scan = in.ki.wScan;
                e.extended = (in.ki.dwFlags & KEYEVENTF_EXTENDEDKEY) || isExtendedVk(e.vk);
            }
            enqueueInput(e);
        } else if (in.type == INPUT_MOUSE) {
            const MOUSEINPUT& m = in.mi;
            POINT p = cursor;
            if (m.dwFlags & MOUSEEVENTF_MOVE) {
                if (m.dwFlags & MOUSEEVENTF_ABSOLUTE) {
                    p.x = LONG((int64_t(m.dx) * GetSystemMetrics(SM_CXSCREEN)) / 65536);
                    p.y = LONG((int64_t(m.dy) * GetSystemMetrics(SM_CYSCREEN)) / 65536);
                } else {
                    p.x += m.dx;
                    p.y += m.dy;
                }
            }
            auto post = [&](MouseAction a, int wheel) {
                InputEvent e{};
                e.action = a;
                e.screen = p;
                e.wheel = wheel;
                e.time = currentTime();
                enqueueInput(e);
            };
            if (m.dwFlags & MOUSEEVENTF_MOVE) post(MouseAction::Move, 0);
            if (m.dwFlags & MOUSEEVENTF_LEFTDOWN) post(MouseAction::LeftDown, 0);
            if (m.dwFlags & MOUSEEVENTF_LEFTUP) post(MouseAction::LeftUp, 0);
            if (m.dwFlags & MOUSEEVENTF_RIGHTDOWN) post(MouseAction::RightDown, 0);
            if (m.dwFlags & MOUSEEVENTF_RIGHTUP) post(MouseAction::RightUp, 0);
            if (m.dwFlags & MOUSEEVENTF_MIDDLEDOWN) post(MouseAction::MiddleDown, 0);
            if (m.dwFlags & MOUSEEVENTF_MIDDLEUP) post(MouseAction::MiddleUp, 0);
            if (m.dwFlags & MOUSEEVENTF_WHEEL) post(MouseAction::Wheel, int(int32_t(m.mouseData)));
        } else {
            return i;
        }
    }
    return count;
}

}  // extern "C"
