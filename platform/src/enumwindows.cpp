// EnumChildWindows: every descendant of a window, each child followed by its own descendants,
// siblings from the top of the stacking order down, until the callback answers FALSE.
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

}  // extern "C"
