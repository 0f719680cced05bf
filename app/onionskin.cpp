// The onion skin's ghosts: the neighbouring frames drawn through the character's own joints, in a
// flat tint (no texture), half transparent.
#include "onionskin.h"

#include "editorstate.h"
#include "frametable.h"
#include "scene.h"

#include <GL/gl.h>

bool onionSkinOn = false;

namespace {

// The frame before in a warm tint, the one after in a cool one; alpha makes them faint.
const GLfloat kPreviousTint[4] = {1.0f, 0.45f, 0.35f, 0.3f};
const GLfloat kNextTint[4] = {0.35f, 0.75f, 1.0f, 0.3f};

void drawGhost(int slot, const GLfloat* tint) {
    if (slot < 1 || slot > kFrameCount) return;
    applyPose(frameTable.frame[slot]);
    glColor4fv(tint);
    drawCharacter();
}

}  // namespace

void toggleOnionSkin() { onionSkinOn = !onionSkinOn; }

void drawOnionSkin() {
    if (!onionSkinOn || editorState.animMode != 0) return;
    const PoseFrame drawn = partAngles;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawGhost(currentFrame - 1, kPreviousTint);
    drawGhost(currentFrame + 1, kNextTint);
    glPopAttrib();
    partAngles = drawn;
}
