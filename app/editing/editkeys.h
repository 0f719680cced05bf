// The keys of the editing additions, each acting on its key-down message as the pump takes it, so
// a quick press is never missed: Ctrl+Z undo, Ctrl+Y redo, Ctrl+M mirrored paste, Ctrl+I
// in-between and O (without Ctrl) the onion skin, once per press; Tab and Shift+Tab the next and
// previous part, "," and "." the step keys (Shift: o1, Ctrl: o3), also while held down; Escape
// with a part selected clears the selection, and that press does not end the program. None acts
// with Alt down.
#pragma once

// A key went down (repeat: it was already down); true when it was one of these keys and acted.
bool editKeyDown(int vk, bool repeat);
