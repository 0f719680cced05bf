// The part the user works on: one at a time, or none (as at start). It is tinted in the view and
// its name is marked in the panel; every change of it is counted, so whoever draws can tell that
// the picture is out of date.
#pragma once

constexpr int kNoPart = -1;

// The selected part (0 to 11, in the frame's part order), kNoPart when none.
int selectedPart();
// Selects a part and marks its name in the panel; a part outside 0..11 clears the selection.
void selectPart(int part);
void clearSelection();
// Selects the part a joint belongs to: the joint's own, or for a joint without angles (the
// shield) that of the nearest joint above it that has them (arm2L).
void selectPartOfJoint(int joint);
// Tab and Shift+Tab: the next (direction 1) or previous (-1) part in the panel's order, around the
// ends; from none, the first or the last.
void selectNextPart(int direction);
// How many times the selection has changed since the program started.
unsigned selectionChanges();
// Colours the twelve name fields of the panel: the selected part's marked, the others as edit
// fields (read-only, they would otherwise take a label's colours). Part of each build.
void markSelectionInPanel();
