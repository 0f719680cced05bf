// Entering and leaving a modal window.
#include "modal.h"

#include "window.h"

namespace plat {

ModalScope beginModal(HWND owner, bool taskModal) {
    ModalScope scope{owner ? topLevelOf(owner) : nullptr, {}, GetActiveWindow()};
    if (scope.owner) {
        if (IsWindowEnabled(scope.owner)) scope.disabled.push_back(scope.owner);
    } else if (taskModal) {
        for (HWND h : topLevelStack())
            if (IsWindowEnabled(h) && IsWindowVisible(h)) scope.disabled.push_back(h);
    }
    for (HWND d : scope.disabled) EnableWindow(d, FALSE);
    return scope;
}

void holdModalWindow(const ModalScope& scope, HWND modalWindow) {
    setDialogHints(modalWindow, !scope.disabled.empty());
    setModalWindowUp(modalWindow, true);
}

void endModal(const ModalScope& scope, HWND modalWindow) {
    setModalWindowUp(modalWindow, false);
    for (HWND d : scope.disabled)
        if (IsWindow(d)) EnableWindow(d, TRUE);
    if (modalWindow && IsWindow(modalWindow)) {
        SetWindowLongPtrA(modalWindow, GWLP_USERDATA, 0);
        DestroyWindow(modalWindow);
    }
    HWND next = scope.owner ? scope.owner : scope.previousActive;
    if (next && IsWindow(next)) SetActiveWindow(next);
}

}  // namespace plat
