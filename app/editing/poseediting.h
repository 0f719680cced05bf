// Pose editing: the frame list picks the current frame, 36 selectors show and change its angles
// in steps of 5 degrees, copy and paste, "draw", and the two choices that rebuild the window.
#pragma once

#include <string>

constexpr int kSelectorItems = 73;   // 180, 175, ..., -180
constexpr int kSelectorSlots = 100;  // slots 1 to 100 of selectorNames

extern std::string selectorNames[kSelectorSlots + 1];  // slot j + 1: the selector of angle j
extern int selectorCursor;                             // slot last used; each walk over the selectors starts at 0
extern std::string changedSelector;                    // name of the selector the user just changed, else empty

// Text of selector item i (1 to 73): 185 - 5i in decimal.
std::string selectorItemText(int item);
// Fills the three selectors of a part and appends their names to selectorNames.
void fillSelectors(const std::string& part);
// Selects in each selector the item for the frame's angle (none when it lies outside the list).
void showFrameInSelectors(int slot);
// The item a selector shows for an angle: 0 and 74 and beyond mean no item.
int selectorItemFor(float angle);

void onFrameSelect();
void onSelectorChange();
void onCopy();
void onPaste();
void onDraw();
void onSelectObject();
void onLighting();

// Ctrl+Z and Ctrl+Y: undo or redo one step, then show the current frame in the frame list, the
// selectors and the view (as in edit mode), and mark the table changed for the pose file.
void onUndo();
void onRedo();
