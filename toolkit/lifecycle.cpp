// Start-up, guiinit, the window class, and opening and closing windows.
#include "lifecycle.h"

#include "colors.h"
#include "files.h"
#include "images.h"
#include "notice.h"
#include "pump.h"
#include "tables.h"
#include "wndproc.h"

const char* const guiclassname = "RAZIDERU";
HINSTANCE guiinstance = nullptr;
// Set by the start-up, which may run before this file's dynamic initialisation: initialised first.
[[gnu::init_priority(101)]] std::string guiiconpath;
HICON guiicon = nullptr;

// The module that holds this code, or the program's main module.
static HINSTANCE toolkitModule() {
    HMODULE module = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&guiinit), &module))
        return module;
    return GetModuleHandleA(nullptr);
}

void guistartup() {
    guiopenpage();
    guiinstance = toolkitModule();
    guibindimageloader();
    guiwindows.assign(maxngui + 1, WindowRow{});
    guicontrols.assign(maxngui + 1, ControlRow{});
    usersub.assign(maxusersub + 1, nullptr);
    guiiconpath = guicurrentdirectory() + "/gui_ravik.ico";
    guiinit();
}

// ExtractIconA answers 0 for no icon and 1 for a file that holds none.
HICON guifirsticon(const std::string& path) {
    HICON icon = ExtractIconA(guiinstance, path.c_str(), 0);
    return reinterpret_cast<uintptr_t>(icon) <= 1 ? nullptr : icon;
}

static void takeWindowIcon() {
    if (guiicon) DestroyIcon(guiicon);
    if (!guifileexists(guiiconpath)) guiiconpath = guiprogramfile();
    guiicon = guifirsticon(guiiconpath);
}

void guiinit() {
    if (guistarted) guiclose("nomsg");
    guibindimageloader();
    takeWindowIcon();
    guiremakebrushes();
    ngui = 0;
    nwindow = 0;
    for (WindowRow& w : guiwindows) {
        w.name = "";
        w.hwnd = nullptr;
        w.menu = nullptr;
        w.opened = 0;
        w.trapclose = w.trapresize = w.trapkeyboard = nullptr;
    }
    // Titles, styles, kinds, texts, geometry and control handles are overwritten by registration.
    for (ControlRow& c : guicontrols) {
        c.name = "";
        c.window = "";
        c.handler = nullptr;
        c.trapleftmouse = c.traprightmouse = c.trapleftmouseup = c.traprightmouseup = c.trapmovemouse = nullptr;
        c.trapmiddlemouse = c.trapmiddlemouseup = c.trapmousewheel = nullptr;
        c.icon = nullptr;
        c.bitmap = nullptr;
        c.image = nullptr;
    }
    std::fill(usersub.begin(), usersub.end(), nullptr);
    trapkeydown(nullptr);
}

static void registerWindowClass() {
    guistarted = true;
    if (!windowbrush) windowbrush = windowcolor == 0 ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(windowcolor);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = guiwindowproc;
    wc.hInstance = guiinstance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = windowbrush;
    wc.lpszClassName = guiclassname;
    RegisterClassExA(&wc);
}

// Gives the picture controls of a window their icons and bitmaps.
static void attachPictures(const std::string& window) {
    for (int i = 1; i <= ngui; ++i) {
        ControlRow& c = guicontrols[i];
        if (c.window != window) continue;
        UINT message = c.kind == "button" ? BM_SETIMAGE : STM_SETIMAGE;
        if (c.icon) SendMessageA(c.hwnd, message, IMAGE_ICON, reinterpret_cast<LPARAM>(c.icon));
        if (c.bitmap) SendMessageA(c.hwnd, message, IMAGE_BITMAP, reinterpret_cast<LPARAM>(c.bitmap));
    }
}

void openwindow(const std::string& name, const std::string& title, int x, int y, int w, int h, DWORD style,
                DWORD exstyle) {
    guiopening = 0;
    int row = guiwindowrow(name);
    if (row == 0) {
        if (nwindow >= maxngui) {
            guinotice(std::to_string(maxngui) + " max number of window reached !", "guinotice");
            return;
        }
        row = ++nwindow;
    }
    guiopening = row;
    WindowRow& r = guiwindows[row];
    if (r.opened == 1) {
        guinotice(name + " window yet opened !", "guinotice");
        return;
    }
    r.name = name;
    r.title = title;
    r.style = style;
    r.exstyle = exstyle;
    if (!guistarted) registerWindowClass();
    // The creation message gives the icon and creates the window's controls.
    HWND hwnd = CreateWindowExA(exstyle, guiclassname, title.c_str(), style, x, y, w, h, nullptr, nullptr, guiinstance,
                                nullptr);
    r.hwnd = hwnd;
    r.opened = hwnd ? 1 : 0;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    guihwnd = hwnd;
    attachPictures(name);
}

// Destroys the drop-down menus of a window's menu rows and clears every control handle of it.
static void forgetControlsOf(const std::string& window) {
    for (int i = 1; i <= ngui; ++i) {
        ControlRow& c = guicontrols[i];
        if (c.window != window) continue;
        if (c.hwnd && c.kind == "menu") DestroyMenu(reinterpret_cast<HMENU>(c.hwnd));
        c.hwnd = nullptr;
    }
}

void closewindow(const std::string& name) {
    int row = guiwindowrow(name);
    if (row == 0) return;
    if (guiwindows[row].opened == 0) guinotice(name + " window yet closed !", "guinotice");
    WindowRow& r = guiwindows[row];
    if (r.hwnd) {
        DestroyWindow(r.hwnd);
        if (r.menu) {
            DestroyMenu(r.menu);
            r.menu = nullptr;
        }
    }
    forgetControlsOf(name);
    r.hwnd = nullptr;
    r.menu = nullptr;
    r.opened = 0;
}

// Destroys the pictures of every control row and clears the handles left.
static void releaseControls() {
    for (int i = 1; i <= ngui; ++i) {
        ControlRow& c = guicontrols[i];
        if (c.icon) DestroyIcon(c.icon);
        if (c.bitmap) DeleteObject(c.bitmap);
        if (c.ownbrush) DeleteObject(c.ownbrush);
        c.owncolors = false;
        c.ownbrush = nullptr;
        guifreeimage(c.image);
        c.icon = nullptr;
        c.bitmap = nullptr;
        c.image = nullptr;
        if (c.hwnd && c.kind == "menu") DestroyMenu(reinterpret_cast<HMENU>(c.hwnd));
        c.hwnd = nullptr;
    }
}

void guiclose(const std::string& message) {
    for (int i = 1; i <= nwindow; ++i) {
        if (!guiwindows[i].opened) continue;
        std::string name = guiwindows[i].name;
        if (message != "nomsg") guinotice(name + " : window closed by guiclose !", "guinotice");
        closewindow(name);
    }
    if (guiicon) DestroyIcon(guiicon);
    guiicon = nullptr;
    releaseControls();
    UnregisterClassA(guiclassname, guiinstance);
    guireleasebrushesandfonts();
    guireleaseimageloader();
    guistarted = false;
}

void guiquit(const std::string& message) {
    if (guistarted) guiclose(message);
    PostQuitMessage(0);
    ExitProcess(0);
}
