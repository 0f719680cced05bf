// The view's mouse traps and the drag they run.
#include "window/viewmouse.h"

#include "character/modelfiles.h"
#include "core/editorstate.h"
#include "core/viewsize.h"
#include "toolkit.h"
#include "view/camera.h"

namespace {

enum class DragKind { none, orbit, pan };

// The drag under way: what it does, the button that holds it and where the pointer was last.
struct ViewDrag {
    DragKind kind = DragKind::none;
    int button = 0;  // VK_MBUTTON or VK_LBUTTON
    int x = 0, y = 0;
};
ViewDrag drag;

const double kDegreesPerPixel = 0.4;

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

void onLeftPress() {
    if (guikeydown(VK_MENU))
        startDrag(VK_LBUTTON);
    else
        takeKeyboard();
}

// Dragging right turns the scene to the right, dragging down shows it from higher up; a pan moves
// it with the pointer.
void onMove() {
    if (drag.kind == DragKind::none) return;
    // A release the view never saw (another window took the pointer) ends the drag.
    if (!guikeydown(drag.button)) {
        drag.kind = DragKind::none;
        return;
    }
    int dx = mousex - drag.x, dy = mousey - drag.y;
    drag.x = mousex;
    drag.y = mousey;
    if (dx == 0 && dy == 0) return;
    double pivot[3];
    characterPivot(pivot);
    if (drag.kind == DragKind::orbit)
        orbitCamera(camera, pivot, -dx * kDegreesPerPixel, -dy * kDegreesPerPixel);
    else
        panCamera(camera, pivot, dx, dy, graphHeight);
}

void endDrag(int button) {
    if (drag.button == button) drag.kind = DragKind::none;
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
