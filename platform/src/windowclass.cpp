// Window classes: registration by the program and by the layer's own controls, and lookup by
// name, without case as Windows compares class names.
#include "window.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace plat {

namespace {

std::vector<WindowClass> classes;

}  // namespace

bool sameClassName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

WindowClass* findClass(const char* name) {
    if (!name) return nullptr;
    for (WindowClass& c : classes)
        if (sameClassName(c.name, name)) return &c;
    return nullptr;
}

namespace {

std::vector<BuiltinClass>& builtinClasses() {
    static std::vector<BuiltinClass> list;
    return list;
}

// A second registration of the class does nothing.
void registerBuiltinClass(const BuiltinClass& c) {
    if (findClass(c.name)) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = c.style;
    wc.lpfnWndProc = c.proc;
    wc.hCursor = c.cursor ? LoadCursorA(nullptr, c.cursor) : nullptr;
    wc.hbrBackground = c.background >= 0 ? reinterpret_cast<HBRUSH>(uintptr_t(c.background + 1)) : nullptr;
    wc.lpszClassName = c.name;
    RegisterClassExA(&wc);
    findClass(c.name)->builtin = true;
}

}  // namespace

bool addBuiltinClass(const BuiltinClass& c) {
    builtinClasses().push_back(c);
    return true;
}

void registerAllBuiltinClasses() {
    for (const BuiltinClass& c : builtinClasses()) registerBuiltinClass(c);
}

}  // namespace plat

using namespace plat;

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || findClass(wc->lpszClassName)) return 0;
    WindowClass c{};
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.iconSmall = wc->hIconSm;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    c.windowExtra = std::max(0, wc->cbWndExtra);
    classes.push_back(c);
    return ATOM(0xC000 + classes.size());
}

// A class with live windows stays registered, as on Windows.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowClass* c = findClass(className);
    if (!c || c->builtin) return FALSE;
    for (HWND h : allWindows())
        if (sameClassName(findWindow(h)->className, className)) return FALSE;
    classes.erase(classes.begin() + (c - classes.data()));
    return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* wc) {
    WindowClass* c = findClass(className);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = 0;
    wc->cbWndExtra = c->windowExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = className;
    wc->hIconSm = c->iconSmall;
    return TRUE;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int maxCount) {
    WindowRec* w = findWindow(hwnd);
    if (!w || !name || maxCount <= 0) return 0;
    int n = std::min(int(w->className.size()), maxCount - 1);
    memcpy(name, w->className.data(), size_t(n));
    name[n] = 0;
    return n;
}

}  // extern "C"
