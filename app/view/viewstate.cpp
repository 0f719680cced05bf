// The view's state as last drawn, compared field by field each pass; no allocation.
#include "view/viewstate.h"

#include "core/editorstate.h"
#include "core/frametable.h"
#include "view/camera.h"
#include "view/onionskin.h"
#include "view/scene.h"
#include "view/selection.h"

#include <algorithm>
#include <cstring>

namespace {

struct ViewState {
    PoseFrame pose;  // the drawn pose, its limits applied as drawing applies them
    float place[5];  // posX, posY, height, heading, tilt
    int lightingChoice;
    unsigned cameraChanges;     // the camera's moves, counted
    unsigned selectionChanges;  // the selection's changes, counted
    int ghostCount;             // the onion skin's ghosts and the frames they show
    int ghostSlot[2];
    PoseFrame ghostPose[2];
    long label;  // the number the frame-rate label shows
};

ViewState shown;       // as the view was last drawn
int passesToDraw = 0;  // passes that draw whatever the state

ViewState stateNow(const Character& character) {
    ViewState now{};
    now.pose = partAngles;
    clampPose(character, now.pose);
    const EditorState& e = editorState;
    const float place[5] = {e.posX, e.posY, e.height, e.heading, e.tilt};
    std::memcpy(now.place, place, sizeof place);
    now.lightingChoice = e.lightingChoice;
    now.cameraChanges = camera.changes;
    now.selectionChanges = selectionChanges();
    OnionGhost ghosts[2];
    now.ghostCount = onionGhosts(ghosts);
    for (int i = 0; i < now.ghostCount; ++i) {
        now.ghostSlot[i] = ghosts[i].slot;
        now.ghostPose[i] = frameTable.frame[ghosts[i].slot];
    }
    now.label = fpsLabelNumber();
    return now;
}

}  // namespace

bool viewOutOfDate(const Character& character) {
    if (passesToDraw > 0) return true;
    ViewState now = stateNow(character);
    return std::memcmp(&now, &shown, sizeof now) != 0;
}

void viewDrawn(const Character& character) {
    shown = stateNow(character);
    if (passesToDraw > 0) --passesToDraw;
}

void viewNeedsDrawing(int passes) { passesToDraw = std::max(passesToDraw, passes); }
