// Message boxes of the library, answered the way a person would: keys are queued with SendInput
// before the call and the real boxes take them from the queue. MessageBoxA is wrapped in the test
// program so that each box's text, caption, style and answer can be checked afterwards.
#pragma once

#include "userinput.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

struct ShownBox {
    std::string text;
    std::string caption;
    UINT type;
    int result;
    bool owned;  // shown with an owner window
};

// Queues each key pressed and released, in order.
void queuekeys(std::initializer_list<WORD> keys);
// The boxes shown since the last call.
std::vector<ShownBox> takeboxes();
// Removes the key messages still queued; the number of key presses among them.
using userinput::drainKeyPresses;
// Ends the test program with a message when a box waits longer than the given seconds for a key
// that was never queued; 0 disarms.
void boxwatchdog(unsigned seconds);

// A test of calls that show boxes: starts from an empty queue, with the watchdog armed.
class BoxTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
