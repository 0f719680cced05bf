// The view's mouse traps and the drag they run.
#include "window/viewmouse.h"

#include "character/modelfiles.h"
#include "core/editorstate.h"
#include "core/viewsize.h"
#include "toolkit.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/poseediting.h"
#include "editing/posedrag.h"
#include "view/camera.h"
#include "view/pick.h"
#include "view/selection.h"

#include <cstring>

namespace {

enum class DragKind { none, orbit, pan, pose };

// The drag under way: what it does, the button that holds it and where the pointer was last.
struct ViewDrag {
    DragKind kind = DragKind::none;
    int button = 0;  // VK_MBUTTON or VK_LBUTTON
    int x = 0, y = 0;
};
ViewDrag drag;

// A drag that poses the current frame: what was picked, the drag's geometry and the frame as it
// began (one drag is one undo step).
struct Posing {
    Pick pick;
    PoseDrag geometry;
    int startX = 0;
};
Posing posing;

const double kDegreesPerPixel = 0.4;
const double kRollPerPixel = 1.0;  // degrees of a roll for a pixel across

void takeKeyboard() {
    int row = guiwindowrow("win");
    if (row != 0 && GetFocus() != guiwindows[row].hwnd) SetFocus(guiwindows[row].hwnd);
}

void startDrag(int button) {
    takeKeyboard();
    drag = {guikeydown(VK_SHIFT) ? DragKind::pan : DragKind::orbit, button, mousex, mousey};
    guicapturemouse();
}

void onMiddlePress() { startDrag(VK_MBUTTON); }

// A press on a part selects it and starts posing it: Shift rolls it, Ctrl reaches with its limb.
// In animation the press first freezes the view on the current frame, as a selector change does;
// a press beside the character clears the selection.
void startPosing() {
    editorState.animMode = 0;
    applyPose(frameTable.frame[currentFrame]);
    const Character& character = editedCharacter();
    Pick pick = pickAt(character, frameTable.frame[currentFrame], mousex, mousey);
    if (pick.joint < 0) {
        clearSelection();
        return;
    }
    selectPartOfJoint(pick.joint);
    double origin[3], direction[3];
    pointerRay(pick, mousex, mousey, origin, direction);
    PoseDrag::Kind kind = guikeydown(VK_CONTROL) ? PoseDrag::reach
                          : guikeydown(VK_SHIFT) ? PoseDrag::roll
                                                 : PoseDrag::turn;
    posing = {pick, beginPoseDrag(character, frameTable.frame[currentFrame], pick.joint, pick.grabbed, direction, kind),
              mousex};
    drag = {DragKind::pose, VK_LBUTTON, mousex, mousey};
    beginFrameChange();
    guicapturemouse();
}

void onLeftPress() {
    takeKeyboard();
    if (guikeydown(VK_MENU))
        startDrag(VK_LBUTTON);
    else
        startPosing();
}

// The current frame posed for the pointer where it is now, shown in the selectors as it changes.
void movePosing() {
    const Character& character = editedCharacter();
    double origin[3], direction[3];
    pointerRay(posing.pick, mousex, mousey, origin, direction);
    const PoseDrag& geometry = posing.geometry;
    PoseFrame posed = geometry.kind == PoseDrag::roll
                          ? dragRoll(character, geometry, (mousex - posing.startX) * kRollPerPixel)
                      : geometry.kind == PoseDrag::reach ? dragReach(character, geometry, origin, direction)
                                                         : dragTurn(character, geometry, origin, direction);
    if (std::memcmp(&posed, &frameTable.frame[currentFrame], sizeof posed) == 0) return;
    frameTable.frame[currentFrame] = posed;
    showFrameInSelectors(currentFrame);
    editorState.animMode = 0;
}

// The drag's changes become one undo step, and reach the pose file as any change does.
void endPosing() {
    endFrameChange();
    if (std::memcmp(&posing.geometry.start, &frameTable.frame[currentFrame], sizeof(PoseFrame)) != 0)
        markFrameTableChanged();
}

// Dragging right turns the scene to the right, dragging down shows it from higher up; a pan moves
// it with the pointer.
void onMove() {
    if (drag.kind == DragKind::none) return;
    // A release the view never saw (another window took the pointer) ends the drag.
    if (!guikeydown(drag.button)) {
        if (drag.kind == DragKind::pose) endPosing();
        drag.kind = DragKind::none;
        return;
    }
    int dx = mousex - drag.x, dy = mousey - drag.y;
    drag.x = mousex;
    drag.y = mousey;
    if (dx == 0 && dy == 0) return;
    if (drag.kind == DragKind::pose) {
        movePosing();
        return;
    }
    double pivot[3];
    characterPivot(pivot);
    if (drag.kind == DragKind::orbit)
        orbitCamera(camera, pivot, -dx * kDegreesPerPixel, -dy * kDegreesPerPixel);
    else
        panCamera(camera, pivot, dx, dy, graphHeight);
}

void endDrag(int button) {
    if (drag.button != button || drag.kind == DragKind::none) return;
    if (drag.kind == DragKind::pose) endPosing();
    drag.kind = DragKind::none;
}

void onWheel() {
    double pivot[3];
    characterPivot(pivot);
    zoomCamera(camera, pivot, double(mousewheel) / WHEEL_DELTA, mousex, mousey, graphWidth, graphHeight);
}

}  // namespace

void characterPivot(double pivot[3]) {
    pivot[0] = editorState.posX;
    pivot[1] = editorState.posY;
    const Character& character = editedCharacter();
    pivot[2] = editorState.height + (character.joints.empty() ? 0 : character.joints[0].offset[2]) * kCharacterScale;
}

void trapViewMouse() {
    drag = ViewDrag{};
    trapmiddlemouse("win.graph", onMiddlePress);
    trapmiddlemouseup("win.graph", [] { endDrag(VK_MBUTTON); });
    trapleftmouse("win.graph", onLeftPress);
    trapleftmouseup("win.graph", [] { endDrag(VK_LBUTTON); });
    trapmovemouse("win.graph", onMove);
    trapmousewheel("win.graph", onWheel);
}
