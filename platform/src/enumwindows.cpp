// EnumChildWindows: every descendant of a window, each child followed by its own descendants,
// siblings from the top of the stacking order down, until the callback answers FALSE.
// EnumThreadWindows: the top-level windows of the program's one thread, from the top down.
#include "window.h"

#include <vector>

namespace {

// False once the callback asked to stop.
bool enumerateBelow(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    plat::WindowRec* w = plat::findWindow(parent);
    if (!w) return true;
    // A copy: the callback may create or destroy windows.
    std::vector<HWND> children(w->children.rbegin(), w->children.rend());
    for (HWND child : children) {
        if (!plat::findWindow(child)) continue;
        if (!callback(child, lParam)) return false;
        if (!enumerateBelow(child, callback, lParam)) return false;
    }
    return true;
}

}  // namespace

extern "C" {

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return FALSE;
    enumerateBelow(parent, callback, lParam);
    return TRUE;
}

// FALSE when the callback stopped it, or when the thread has no window.
BOOL WINAPI EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
    if (!callback || threadId != GetCurrentThreadId()) return FALSE;
    // A copy: the callback may create or destroy windows.
    const std::vector<HWND>& stack = plat::topLevelStack();
    std::vector<HWND> windows(stack.rbegin(), stack.rend());
    bool any = false;
    for (HWND h : windows) {
        plat::WindowRec* w = plat::findWindow(h);
        if (!w || w->destroying) continue;
        any = true;
        if (!callback(h, lParam)) return FALSE;
    }
    return any;
}

}  // extern "C"
