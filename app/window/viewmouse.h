// The pointer in the view: a left press picks a part of the character and its drag poses it (turns
// it about its joint so the grabbed point follows the pointer; with Shift rolls it about its long
// axis; with Ctrl moves its limb's end, both joints solved together). A middle drag (or Alt + left
// drag, for a touchpad) orbits the camera about the character, with Shift it pans; the wheel zooms
// toward the pointer. A press in the view gives the keyboard back to the main window, from a
// list's or a name's field.
#pragma once

// Sets the graph box's mouse traps; part of each build, once "win" is open.
void trapViewMouse();
// The point the camera orbits: the character's hips, where it stands now.
void characterPivot(double pivot[3]);
