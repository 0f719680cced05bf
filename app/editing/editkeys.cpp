// The editing keys, read the way handleKeys reads the others: held at the last message taken.
#include "editing/editkeys.h"

#include "editing/history.h"
#include "editing/poseediting.h"
#include "editing/inbetween.h"
#include "editing/mirror.h"
#include "view/onionskin.h"
#include "toolkit.h"

EditKeyState editKeyState;

namespace {

// Runs action on the pass where key is found down with its latch clear, when Ctrl is then down
// (withControl) or up. A press with the wrong Ctrl state still sets the latch: Ctrl pressed while
// the key is held does not act.
void onPress(int vk, bool withControl, int& latch, void (*action)()) {
    if (!guikeydown(vk)) {
        latch = 0;
        return;
    }
    if (latch) return;
    latch = 1;
    if ((guikeydown(VK_CONTROL) != 0) == withControl) action();
}

}  // namespace

void handleEditKeys() {
    EditKeyState& k = editKeyState;
    onPress('Z', true, k.undoLatch, onUndo);
    onPress('Y', true, k.redoLatch, onRedo);
    onPress('M', true, k.mirrorLatch, onMirroredPaste);
    onPress('I', true, k.inbetweenLatch, onInbetween);
    onPress('O', false, k.onionLatch, toggleOnionSkin);
}
