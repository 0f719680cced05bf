// The handlers of the frame list, the angle selectors, copy, paste, draw, the model choice and
// the lighting list.
#include "editing/poseediting.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

std::string selectorNames[kSelectorSlots + 1];
int selectorCursor = 0;
std::string changedSelector;

namespace {

// The angle each selector of the current window edits, by name: filled with selectorNames.
std::unordered_map<std::string, int> angleOfSelector;

void advanceSelectorCursor() { selectorCursor = std::min(kSelectorSlots, selectorCursor + 1); }

}  // namespace

std::string selectorItemText(int item) { return std::to_string(185 - 5 * item); }

void fillSelectors(const std::string& part) {
    for (int i = 1; i <= kSelectorItems; ++i)
        for (const char* selector : {"win.o1", "win.o2", "win.o3"}) addcomboitem(selector + part, selectorItemText(i));
    if (selectorCursor == 0) angleOfSelector.clear();
    for (const char* selector : {"win.o1", "win.o2", "win.o3"}) {
        advanceSelectorCursor();
        selectorNames[selectorCursor] = selector + part;
        angleOfSelector[selectorNames[selectorCursor]] = selectorCursor - 1;
    }
}

// Values up to 0.1 below a whole number count as that number; other values show the next
// multiple of 5 towards 180. Angles far outside the list (a pose file may hold 1e30, inf or nan)
// select nothing: they are sorted out before the conversion to int, which could not hold them.
int selectorItemFor(float angle) {
    double shifted = std::floor(double(angle) + 10000.1) - 10000;
    if (!(std::fabs(shifted) <= 1000)) return 0;
    int v = int(shifted);
    // An item outside the list is 0 as well: CB_SETCURSEL is documented to clear the selection
    // for -1 and indexes greater than the count, not for other negative ones nor the count itself.
    int item = (180 - v) / 5 + 1;
    return item >= 1 && item <= kSelectorItems ? item : 0;
}

void showFrameInSelectors(int slot) {
    selectorCursor = 0;
    for (int j = 0; j < kFrameAngles; ++j) {
        advanceSelectorCursor();
        setcomboindex(selectorNames[selectorCursor], selectorItemFor(frameTable.frame[slot].angle[j]));
    }
}

void onFrameSelect() {
    int i = 0;
    getcomboindex("win.frame", i);
    if (i < 1) return;
    i = std::min(kFrameCount, i);
    // The build shows the current frame again: that is no change of the user's.
    if (i != currentFrame) markFrameTableChanged();
    currentFrame = i;
    showFrameInSelectors(i);
    newanimIndex(i, 0.3);
}

// Exactly one angle changes, the one whose selector raised the event; the others are not read
// back, so values the selectors cannot show survive an edit of another angle. The selector is
// found by name at once; the cursor is left where the walk over the selectors stops on it (at the
// end of the 36 when no selector has the name).
void onSelectorChange() {
    editorState.animMode = 0;
    changedSelector = guilastname();
    changeFrameTable([] {
        auto found = angleOfSelector.find(changedSelector);
        bool known = !changedSelector.empty() && found != angleOfSelector.end();
        selectorCursor = changedSelector.empty() ? 0
                         : known                 ? found->second + 1
                                                 : std::min(kSelectorSlots, kFrameAngles);
        if (!known) return;
        int i = 0;
        getcomboindex(changedSelector, i);
        frameTable.frame[currentFrame].angle[found->second] = float(185 - 5 * i);
        changedSelector.clear();
    });
}

// The restored frame is shown as after an edit, so the user sees what came back.
static void showRestoredFrame() {
    setcomboindex("win.frame", currentFrame);
    showFrameInSelectors(currentFrame);
    editorState.animMode = 0;
    markFrameTableChanged();
}

void onUndo() {
    if (undoFrameChange()) showRestoredFrame();
}

void onRedo() {
    if (redoFrameChange()) showRestoredFrame();
}

void onCopy() {
    zeroFrame(poseClipboard);
    addScaledFrame(poseClipboard, frameTable.frame[currentFrame], 1.0f);
}

void onPaste() {
    changeFrameTable([] {
        zeroFrame(frameTable.frame[currentFrame]);
        addScaledFrame(frameTable.frame[currentFrame], poseClipboard, 1.0f);
    });
}

void onDraw() { editorState.animMode = 0; }

void onSelectObject() {
    std::string remembered = guicurrentdirectory();
    std::string path = filedialog("select object", "objects\\*.3ds,3DS files ");
    if (!path.empty() && guifileexists(path)) editorState.selectedObjectPath = path.substr(0, kMaxObjectPathLength);
    SetCurrentDirectoryA(remembered.c_str());
    editorState.exitRequested = 1;
    editorState.rebuildRequested = 1;
}

void onLighting() {
    int i = 0;
    getcomboindex("win.light", i);
    editorState.lightingChoice = i;
    editorState.exitRequested = 1;
    editorState.rebuildRequested = 1;
}
