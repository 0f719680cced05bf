// Watches a message box from inside its own modal loop, the way a person at the screen would see
// it: a message posted to a probe window before the box opens is dispatched by the box's loop,
// and the probe looks the box up by its caption at that moment. The answering key is queued
// after the probe message, so the box closes whether or not the probe saw it.
#pragma once

#include "userinput.h"

#include <windows.h>

#include <string>

struct BoxSighting {
    bool probed = false;        // the probe message was dispatched while the box was up
    bool found = false;         // a window titled with the caption existed then
    std::string title;          // that window's title
    bool probeEnabled = true;   // the probe window was enabled then (task modality disables it)
};

// True when an X display is there to show boxes on.
bool haveDisplay();

// Opens the probe window once, posts the probe message for caption, then queues key (down, up).
void armBoxProbe(const std::string& caption, WORD key);

// What the probe saw since it was last armed.
BoxSighting lastBoxSighting();

using userinput::drainKeyPresses;
