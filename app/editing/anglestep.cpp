// The step keys on the selected part's angles.
#include "editing/anglestep.h"

#include "character/character.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/poseediting.h"
#include "toolkit.h"
#include "view/selection.h"

#include <algorithm>
#include <cmath>

namespace {

const int kStep = 5;
const int kLargest = 180;  // the selectors' items run from 180 to -180

// The angle the selector shows for value; one it cannot show, rounded to a step within the list.
int shownAngle(float value) {
    if (int item = selectorItemFor(value)) return 185 - kStep * item;
    if (!std::isfinite(value)) return 0;
    double rounded = std::round(double(value) / kStep) * kStep;
    return int(std::clamp(rounded, double(-kLargest), double(kLargest)));
}

// The rotation that angle of part turns by in the character being edited.
const Rotation* rotationOf(int part, int angle) {
    for (const Joint& j : editedCharacter().joints)
        if (j.part == part) return &j.rotation[angle];
    return nullptr;
}

}  // namespace

float steppedAngle(float value, int direction, bool limited, float low, float high) {
    int step = direction < 0 ? -kStep : kStep;
    int shown = shownAngle(value);
    if (limited) {
        int lowest = std::max(-kLargest, int(std::ceil(low / kStep)) * kStep);
        int highest = std::min(kLargest, int(std::floor(high / kStep)) * kStep);
        int next = std::clamp(shown, lowest, highest) + step;
        return next < lowest || next > highest ? value : float(next);
    }
    int next = shown + step;
    if (next > kLargest) next -= 360;
    if (next < -kLargest) next += 360;
    return float(next);
}

void stepSelectedAngle(int angle, int direction) {
    int part = selectedPart();
    const Rotation* rotation = rotationOf(part, angle);
    if (part == kNoPart || !rotation) return;
    editorState.animMode = 0;
    int j = kAnglesPerPart * part + angle;
    float& stored = frameTable.frame[currentFrame].angle[j];
    float next = steppedAngle(stored, direction, rotation->clamped, rotation->low, rotation->high);
    if (next != stored) changeFrameTable([&] { stored = next; });
    setcomboindex(selectorNames[j + 1], selectorItemFor(stored));
}
