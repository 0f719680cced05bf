// The window and control tables, the name rule, registration and lookups. Lookups are linear
// scans, windows first, as the tables are small.
#include "tables.h"

#include "notice.h"

// Module state. The tables are constant-initialised; the strings, which libstdc++ cannot
// constant-initialise under clang, are initialised ahead of every default-priority initialiser.
// Either way the start-up may run before or after the dynamic initialisation of any other file.
constinit std::vector<WindowRow> guiwindows;
constinit std::vector<ControlRow> guicontrols;
constinit std::vector<GuiHandler> usersub;
int nwindow = 0;
int ngui = 0;
[[gnu::init_priority(101)]] std::string guiclass;
DWORD guistyle = 0;
int guilast = 0;
HWND guihwnd = nullptr;
[[gnu::init_priority(101)]] std::string guitype;
bool guistarted = false;
int guiopening = 0;

std::string guiwindowpart(const std::string& name) {
    size_t dot = name.find('.');
    return dot == std::string::npos ? "" : name.substr(0, dot);
}

int guiwindowrow(const std::string& name) {
    for (int i = 1; i <= nwindow; ++i)
        if (guiwindows[i].name == name) return i;
    return 0;
}

// First control row 1..ngui whose name equals name, 0 when none.
static int controlRowOf(const std::string& name) {
    for (int i = 1; i <= ngui; ++i)
        if (guicontrols[i].name == name) return i;
    return 0;
}

void guiaddcontrol(const std::string& name, const std::string& text, GuiHandler handler, int x, int y, int w, int h,
                   DWORD style) {
    int row = controlRowOf(name);
    if (row == 0) {
        if (ngui >= maxngui) {
            guinotice(std::to_string(maxngui) + " max ngui reached !", "guinotice");
            guilast = 0;
            return;
        }
        row = ++ngui;
    }
    // A reused row keeps its handle, pictures and traps.
    ControlRow& r = guicontrols[row];
    r.kind = guiclass;
    r.style = style != 0 ? style : guistyle;
    r.name = name;
    r.window = guiwindowpart(name);
    r.text = text;
    r.handler = handler;
    r.x = x, r.y = y, r.w = w, r.h = h;
    if (r.window.empty()) {
        guinotice("invalid window control name : " + name + " !", "guiaddcontrol");
        guilast = 0;
        return;
    }
    guilast = row;
}

int guifind(const std::string& name) {
    guihwnd = nullptr;
    guitype = "";
    if (int w = guiwindowrow(name)) {
        guihwnd = guiwindows[w].hwnd;
        guitype = "window";
        return w;
    }
    int row = controlRowOf(name);
    if (row != 0) {
        guihwnd = guicontrols[row].hwnd;
        guitype = "control";
    }
    return row;
}

HWND guigethandle(const std::string& name) {
    guihwnd = nullptr;
    if (int w = guiwindowrow(name)) {
        guihwnd = guiwindows[w].hwnd;
        return guihwnd;
    }
    int row = controlRowOf(name);
    if (row != 0) guihwnd = guicontrols[row].hwnd;
    return guihwnd;
}

std::string guigetname(HWND hwnd) {
    for (int i = 1; i <= nwindow; ++i)
        if (guiwindows[i].hwnd == hwnd) return guiwindows[i].name;
    for (int i = 1; i <= ngui; ++i)
        if (guicontrols[i].hwnd == hwnd) return guicontrols[i].name;
    return "";
}

std::string guilastname() { return guilast > 0 && guilast <= ngui ? guicontrols[guilast].name : ""; }

int32_t imax(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t imin(int32_t a, int32_t b) { return a < b ? a : b; }
