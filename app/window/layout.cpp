// The controls of window "win". W and H are the size of the OpenGL view: buttons above it, the
// frame list and twelve rows of part selectors on its right.
#include "window/layout.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "window/keys.h"
#include "editing/poseediting.h"
#include "editing/posesets.h"
#include "toolkit.h"
#include "core/viewsize.h"

namespace {

// The part-name fields show the names only; Enter in them does nothing.
void ignoreEnter() {}

struct ButtonPlace {
    const char* name;
    const char* text;
    GuiHandler handler;
    int fromRight;  // x = W - fromRight
};

const ButtonPlace rightButtons[] = {
    {"win.save", "save", onSave, 370}, {"win.load", "load", onLoad, 310}, {"win.paste", "paste", onPaste, 250},
    {"win.copy", "copy", onCopy, 190}, {"win.anim", "anim", onAnim, 130}, {"win.draw", "draw", onDraw, 70},
};

void registerPartRow(int row) {
    const int W = graphWidth;
    const int top = 45 + 32 * row;
    const std::string part = partNames[row];
    addeditbox("win." + part, part, ignoreEnter, W + 20, top + 4, 50, 20, 0);
    addcombobox("win.o1" + part, onSelectorChange, W + 75, top, 50, 400);
    addcombobox("win.o2" + part, onSelectorChange, W + 130, top, 50, 400);
    addcombobox("win.o3" + part, onSelectorChange, W + 185, top, 50, 400);
}

}  // namespace

void registerMainControls() {
    const int W = graphWidth, H = graphHeight;
    addbutton("win.help", "help", showHelp, 10, 5, 40, 24, 0);
    addbutton("win.file", "select file", onSelectObject, 60, 5, 70, 24, 0);
    addgraphicbox("win.graph", 2, 40, W, H, "opengl", 0);
    addcombobox("win.light", onLighting, 150, 5, 100, 100);
    for (const ButtonPlace& b : rightButtons) addbutton(b.name, b.text, b.handler, W - b.fromRight, 5, 50, 30, 0);
    addstatictext("win.to1", "o1", W + 85, 25, 40, 20, 0);
    addstatictext("win.to2", "o2", W + 140, 25, 40, 20, 0);
    addstatictext("win.to3", "o3", W + 195, 25, 40, 20, 0);
    addcombobox("win.frame", onFrameSelect, W, 14, 80, 400);
    for (int row = 0; row < kPartCount; ++row) registerPartRow(row);
}

void lockNameFields() {
    for (int part = 0; part < kPartCount; ++part)
        SendMessageA(guigethandle(std::string("win.") + partNames[part]), EM_SETREADONLY, TRUE, 0);
}

void fillMainLists() {
    addcomboitem("win.light", "lighting");
    addcomboitem("win.light", "no lighting");
    setcomboindex("win.light", editorState.lightingChoice);
    selectorCursor = 0;
    for (int part = 0; part < kPartCount; ++part) fillSelectors(partNames[part]);
    for (int slot = 1; slot <= kFixedNameCount; ++slot) {
        frameTable.name[slot] = fixedFrameName(slot);
        addcomboitem("win.frame", frameTable.name[slot]);
    }
    setcomboindex("win.frame", currentFrame);
    onFrameSelect();
}
