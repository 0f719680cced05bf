// Keyboard control: turning, tilting, walking, and the keys that start attack, walk, run, defend
// and jump sequences; a turn step while turning, an idle layer every five seconds, the jump arc.
#pragma once

// Key timers and press latches, all 0 at program start; they survive rebuilds.
struct KeyState {
    float prevHeading;
    int shiftLatch, spaceLatch, key1Latch, key2Latch, key3Latch;
    double walkForwardStart, walkForwardHalf;
    double walkBackStart, walkBackHalf;
    double walkKeyStart, runKeyStart, defendKeyStart, jumpStart, turnStart, idleStart;
};
extern KeyState keyState;

// The per-pass keyboard step of the main loop. The character's keys do nothing while a text
// field has the keyboard focus (typingInField); F1 still shows the help.
void handleKeys();
// The key-down trap of the main window's build: the keys of the additions, acting on their press
// as the pump takes it (editing keys, Ctrl+E export, Home the first view), none while a text field
// has the keyboard focus.
void onKeyDown();
// A text field of the main window (a part's name, a list's edit field) has the keyboard focus.
bool typingInField();
// The help notice listing the keys (F1 and the "help" button).
void showHelp();
// The text of the help notice.
const char* helpText();

// Random numbers in [0, 1) for the idle layer; tests replace the source. nullptr restores rand.
using RandomSource = double (*)();
void setRandomSource(RandomSource source);
double randomUnit();
