// The editing keys, on their key-down messages.
#include "editing/editkeys.h"

#include "editing/anglestep.h"
#include "editing/inbetween.h"
#include "editing/mirror.h"
#include "editing/poseediting.h"
#include "toolkit.h"
#include "view/onionskin.h"
#include "view/selection.h"

namespace {

bool down(int vk) { return guikeydown(vk) != 0; }

// The commands of one press each: a key held down does not repeat them.
struct CommandKey {
    int vk;
    bool control;  // with Ctrl down, or up
    void (*command)();
};
const CommandKey commandKeys[] = {
    {'Z', true, onUndo},      {'Y', true, onRedo},           {'M', true, onMirroredPaste},
    {'I', true, onInbetween}, {'O', false, toggleOnionSkin},
};

bool commandKey(int vk, bool control) {
    for (const CommandKey& k : commandKeys)
        if (k.vk == vk && k.control == control) {
            k.command();
            return true;
        }
    return false;
}

// The keys on the selection, which repeat while held.
bool selectionKey(int vk, bool control, bool shift) {
    if (vk == VK_TAB && !control) {
        selectNextPart(shift ? -1 : 1);
        return true;
    }
    if (vk != VK_OEM_COMMA && vk != VK_OEM_PERIOD) return false;
    if (selectedPart() == kNoPart || (control && shift)) return false;
    stepSelectedAngle(shift ? 0 : control ? 2 : 1, vk == VK_OEM_PERIOD ? 1 : -1);
    return true;
}

}  // namespace

bool editKeyDown(int vk, bool repeat) {
    if (down(VK_MENU)) return false;
    bool control = down(VK_CONTROL), shift = down(VK_SHIFT);
    if (vk == VK_ESCAPE) {
        if (selectedPart() == kNoPart) return false;
        clearSelection();
        guiescapeused();
        return true;
    }
    if (!repeat && commandKey(vk, control)) return true;
    return selectionKey(vk, control, shift);
}
