// What a modal window (a message box, a file dialog) does to the rest of the program: the
// windows it disables while it is up, and the window that is active again when it goes.
#pragma once

#include <windows.h>

#include <vector>

namespace plat {

struct ModalScope {
    std::vector<HWND> disabled;  // enabled again at the end
    HWND previousActive;         // active again at the end
};

// Disables every enabled visible top-level window for a task-modal window, else the owner's
// top-level window (none without an owner).
ModalScope beginModal(HWND owner, bool taskModal);
// The modal window, created, stays above the program's other top-level windows and takes their
// activation until endModal; called before it is shown.
void holdModalWindow(HWND modalWindow);
// Destroys the modal window (its user data cleared first), enables the disabled windows and
// activates the window that was active before.
void endModal(const ModalScope& scope, HWND modalWindow);

}  // namespace plat
