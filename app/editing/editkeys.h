// The keys of the editing additions, each acting once per press: Ctrl+Z undo, Ctrl+Y redo,
// Ctrl+M mirrored paste, Ctrl+I in-between, O (without Ctrl) onion skin on or off.
#pragma once

// Press latches, all 0 at program start.
struct EditKeyState {
    int undoLatch, redoLatch, mirrorLatch, inbetweenLatch, onionLatch;
};
extern EditKeyState editKeyState;

// The per-pass step of these keys, part of handleKeys.
void handleEditKeys();
