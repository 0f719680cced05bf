// Modal notices and confirmations: the message boxes through which the toolkit and the editor
// report errors and ask questions.
#pragma once

#include <windows.h>

#include <string>

// The window the toolkit's boxes and dialogs belong to: the program's active window, 0 when none
// is active. A box disables it while it is up.
HWND guiboxowner();

// Task-modal OK box; returns 200 ms after it closes.
void guinotice(const std::string& text, const std::string& caption);

// Task-modal OK / Cancel box: "yes" for OK, "no" otherwise; returns 200 ms after it closes.
std::string guiconfirm(const std::string& text, const std::string& caption);

// OK box without task modality (only its owner waits); returns as soon as it closes.
void simplenotice(const std::string& text, const std::string& caption);

// OK / Cancel box without task modality (only its owner waits): "yes" for OK, "no" otherwise.
std::string simpleconfirm(const std::string& text, const std::string& caption);
