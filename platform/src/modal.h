// What a modal window (a message box, a file dialog) does to the rest of the program: the
// windows it disables while it is up, and the window that is active again when it goes.
#pragma once

#include <windows.h>

#include <vector>

namespace plat {

struct ModalScope {
    HWND owner;                  // the owner's top-level window, 0 for none
    std::vector<HWND> disabled;  // enabled again at the end
    HWND previousActive;         // active again at the end when there is no owner
};

// Disables the owner's top-level window, as Windows does; without an owner, every enabled
// visible top-level window for a task-modal window, else none.
ModalScope beginModal(HWND owner, bool taskModal);
// The modal window, created with the owner as its own, stays above the program's other top-level
// windows and takes their activation until endModal; called before it is shown.
void holdModalWindow(const ModalScope& scope, HWND modalWindow);
// Destroys the modal window (its user data cleared first), enables the disabled windows and
// activates the owner, or without one the window that was active before.
void endModal(const ModalScope& scope, HWND modalWindow);

}  // namespace plat
