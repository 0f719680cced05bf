// In-between: a frame made the halfway blend of the frames before and after it in the table, within
// one named group of frames (walk1 ... walk10).
#pragma once

#include <string>

// The group of a frame name: the name without its trailing digits (walk10 -> walk).
std::string frameGroup(const std::string& name);
// Why slot cannot become an in-between, as the notice says it; "" when it can.
std::string inbetweenRefusal(int slot);
// Frame slot (2 to 69) becomes the per-angle average of slots slot - 1 and slot + 1.
void blendInbetween(int slot);
// Ctrl+I: the current frame becomes its in-between and is shown as in edit mode, or a notice says
// why nothing happened.
void onInbetween();
