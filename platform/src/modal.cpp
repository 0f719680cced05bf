// Entering and leaving a modal window.
#include "modal.h"

#include "window.h"

namespace plat {

ModalScope beginModal(HWND owner, bool taskModal) {
    ModalScope scope{{}, GetActiveWindow()};
    if (taskModal) {
        for (HWND h : topLevelStack())
            if (IsWindowEnabled(h) && IsWindowVisible(h)) scope.disabled.push_back(h);
    } else if (HWND top = owner ? topLevelOf(owner) : nullptr; top && IsWindowEnabled(top)) {
        scope.disabled.push_back(top);
    }
    for (HWND d : scope.disabled) EnableWindow(d, FALSE);
    return scope;
}

void holdModalWindow(HWND modalWindow) { setModalWindowUp(modalWindow, true); }

void endModal(const ModalScope& scope, HWND modalWindow) {
    setModalWindowUp(modalWindow, false);
    for (HWND d : scope.disabled)
        if (IsWindow(d)) EnableWindow(d, TRUE);
    if (modalWindow && IsWindow(modalWindow)) {
        SetWindowLongPtrA(modalWindow, GWLP_USERDATA, 0);
        DestroyWindow(modalWindow);
    }
    if (scope.previousActive && IsWindow(scope.previousActive)) SetActiveWindow(scope.previousActive);
}

}  // namespace plat
