// Escape as a key of the program's own: the press that closed a box, a dialog or a list is not one.
#pragma once

// A box, a dialog or a dropped-down list has just closed: an Escape down now closed it, so it is
// no press for guiescapepressed until it has been let go.
void guiboxclosed();
// The program used the Escape that is down now (it cleared something of its own): as after
// guiboxclosed, it is no press for guiescapepressed until it has been let go.
void guiescapeused();
// -1 while Escape is down and has closed no box, dialog or list since it was last let go, else 0.
int guiescapepressed();
// Escape was let go (the pump, on its WM_KEYUP).
void guiescapereleased();
