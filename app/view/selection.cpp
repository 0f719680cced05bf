// The selected part: its state, the mark of its name in the panel, Tab's order.
#include "view/selection.h"

#include "core/editorstate.h"
#include "character/character.h"
#include "core/frametable.h"
#include "toolkit.h"

#include <string>

namespace {

// The one place the selection lives.
struct Selection {
    int part = kNoPart;
    unsigned changes = 0;  // every change, counted
};
Selection selection;

// The name field of the part's row, marked in the colours of a selected item.
const COLORREF kMarkText = RGB(255, 255, 255);
const COLORREF kMarkBack = RGB(0, 0, 128);

std::string nameField(int part) { return std::string("win.") + partNames[part]; }

bool isPart(int part) { return part >= 0 && part < kPartCount; }

void colourNameField(int part) {
    bool marked = part == selection.part;
    setcontrolcolors(nameField(part), marked ? kMarkText : edittextcolor, marked ? kMarkBack : editbackcolor);
}

}  // namespace

int selectedPart() { return selection.part; }

void selectPart(int part) {
    if (!isPart(part)) part = kNoPart;
    if (part == selection.part) return;
    int before = selection.part;
    selection.part = part;
    ++selection.changes;
    if (before != kNoPart) colourNameField(before);
    if (part != kNoPart) colourNameField(part);
}

void clearSelection() { selectPart(kNoPart); }

void selectPartOfJoint(int joint) {
    const std::vector<Joint>& joints = editedCharacter().joints;
    while (joint >= 0 && size_t(joint) < joints.size() && joints[size_t(joint)].part < 0)
        joint = joints[size_t(joint)].parent;
    selectPart(joint >= 0 && size_t(joint) < joints.size() ? joints[size_t(joint)].part : kNoPart);
}

void selectNextPart(int direction) {
    int step = direction < 0 ? -1 : 1;
    if (selection.part == kNoPart)
        selectPart(step > 0 ? 0 : kPartCount - 1);
    else
        selectPart((selection.part + step + kPartCount) % kPartCount);
}

unsigned selectionChanges() { return selection.changes; }

void markSelectionInPanel() {
    for (int part = 0; part < kPartCount; ++part) colourNameField(part);
}
