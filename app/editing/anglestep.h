// The step keys: "," and "." turn the selected part's o2 angle one selector item down or up (with
// Shift its o1, with Ctrl its o3), as choosing the neighbouring item of its selector would.
#pragma once

// One step of angle (0 for o1, 1 for o2, 2 for o3) of the selected part, direction -1 or 1: the
// view shows the current frame as edited, the selector shows the new value, and a change is one
// undo step. Nothing happens without a selection.
void stepSelectedAngle(int angle, int direction);

// The value one step from value: the neighbouring multiple of 5 of the one its selector shows.
// An angle the drawing limits (limited, to [low, high]) stops at its limits and keeps its value
// there; any other runs round from 180 to -175 and from -180 to 175, the same turn.
float steppedAngle(float value, int direction, bool limited, float low, float high);
