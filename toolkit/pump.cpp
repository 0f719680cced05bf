// guiscan, guiwait, and polling of keys and typed characters.
#include "pump.h"

#include "escapekey.h"
#include "tables.h"
#include "wndproc.h"

#include <windows.h>

// Module state; no flag is ever cleared by guiinit or guiclose.
static bool guiquitseen = false;  // the pump took the quit message: guiscan stays inert
static bool enterlatch = false;   // Enter was handled and has not been released since
static GuiHandler keydowntrap = nullptr;

static const int kShortestPause = 1;
static const int kLongestPause = 30000;

// Calls the handler of the control that has the keyboard focus, once per press of Enter.
static void handleEnter() {
    if (!(GetKeyState(VK_RETURN) & 0x8000)) {
        enterlatch = false;
        return;
    }
    if (enterlatch) return;
    enterlatch = true;
    HWND focus = GetFocus();
    for (int i = 1; i <= ngui; ++i) {
        if (guicontrols[i].hwnd && guicontrols[i].hwnd == focus) {
            if (guicontrols[i].handler) guicontrols[i].handler();
            return;
        }
    }
}

// Dispatches one message; Enter in the field of a combo box also settles what was typed there,
// and the release of an Escape that closed a box makes the next press count.
static void dispatch(const MSG& msg) {
    if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE) guiescapereleased();
    if (msg.message == WM_KEYDOWN && keydowntrap) {
        eventhwnd = msg.hwnd;
        eventwparam = msg.wParam;
        eventlparam = msg.lParam;
        eventkey = int(msg.wParam);
        eventmsg = WM_KEYDOWN;
        keydowntrap();
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) guicommitfield(msg.hwnd);
}

void guiscan() {
    if (guiquitseen) return;
    MSG msg;
    for (int n = 0; n < guiscanlimit && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++n) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            guiquitseen = true;
            break;
        }
        if (got == -1) continue;
        dispatch(msg);
    }
    handleEnter();
}

void trapkeydown(GuiHandler handler) { keydowntrap = handler; }

void guiwait() {
    guiscan();
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) return;
    dispatch(msg);
}

int guikeydown(int virtualkey) { return (GetKeyState(virtualkey) & 0x8000) ? -1 : 0; }

std::string guiinkey() {
    guiscan();
    std::string c = lastchar;
    lastchar = "";
    return c;
}

int guipauselength(int milliseconds) {
    return milliseconds < kShortestPause ? kShortestPause : milliseconds > kLongestPause ? kLongestPause : milliseconds;
}

void guipause(int milliseconds) { Sleep(DWORD(guipauselength(milliseconds))); }
