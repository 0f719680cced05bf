// The session's history of frame table changes, for undo and redo. A step keeps only the cells it
// changed (slot, angle, value before and after; names alike) and the current frame before and
// after, so thousands of steps take well under a megabyte.
#pragma once

#include "files/autosave.h"

#include <cstddef>

// Before a change of the frame table: remembers the table and the current frame as they are.
void beginFrameChange();
// After it: the cells that differ from what beginFrameChange saw become one step, and the steps
// undone before are dropped. A change that changed no cell makes no step.
void endFrameChange();
// One change of the frame table by the user: one undo step, and the session's pose file marked
// for its write. Every command that changes frames goes through it.
template <typename Change>
void changeFrameTable(Change change) {
    beginFrameChange();
    change();
    endFrameChange();
    markFrameTableChanged();
}

// Puts the cells of the last step back as they were, and its current frame; false when there is
// no step to undo.
bool undoFrameChange();
// Makes the cells of the first undone step again what the change made them; false when none.
bool redoFrameChange();

// Forgets every step, as at program start.
void resetHistory();
// Bytes the history holds, for its size limit.
size_t historyBytes();
