// The onion skin's ghosts: the neighbouring frames of the current one, each with its tint.
#include "view/onionskin.h"

#include "core/editorstate.h"
#include "core/frametable.h"

bool onionSkinOn = false;

namespace {

// The frame before in a warm tint, the one after in a cool one.
const float kPreviousTint[4] = {1.0f, 0.45f, 0.35f, 0.3f};
const float kNextTint[4] = {0.35f, 0.75f, 1.0f, 0.3f};

}  // namespace

void toggleOnionSkin() { onionSkinOn = !onionSkinOn; }

int onionGhosts(OnionGhost ghosts[2]) {
    if (!onionSkinOn || editorState.animMode != 0) return 0;
    int count = 0;
    if (currentFrame - 1 >= 1) ghosts[count++] = {currentFrame - 1, kPreviousTint};
    if (currentFrame + 1 <= kFrameCount) ghosts[count++] = {currentFrame + 1, kNextTint};
    return count;
}
