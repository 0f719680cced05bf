// Input given the way a person gives it: keys, typed text, the pointer, its buttons and wheel,
// all through SendInput, so that it arrives in the queue as the X server's events do.
#pragma once

#include <windows.h>

#include <string>

namespace userinput {

void sendKey(BYTE vk, bool down);
// A press and a release, queued together.
void tapKey(BYTE vk);
// Queues the characters of text as typed (each as a Unicode key press and release).
void typeText(const std::string& text);
void moveMouse(POINT screen);
// The left (or right) button goes down or up where the pointer is.
void mouseButton(bool down, bool right = false);
// The middle button goes down or up where the pointer is.
void middleButton(bool down);
// A press and a release of a button where the pointer is.
void clickHere(bool right = false);
// Moves the pointer to a screen point and clicks there.
void clickAt(POINT screen, bool right = false);
// Turns the wheel by whole notches, away from the user when positive.
void turnWheel(int notches);
// Removes the key messages still queued and counts the key presses among them. The release and
// the character of a key that closed a box stay queued after it, as on Windows.
int drainKeyPresses();

}  // namespace userinput
