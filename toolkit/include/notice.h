// Modal notices and confirmations: the message boxes through which the toolkit and the editor
// report errors and ask questions.
#pragma once

#include <string>

// Task-modal OK box; returns 200 ms after it closes.
void guinotice(const std::string& text, const std::string& caption);

// Task-modal OK / Cancel box: "yes" for OK, "no" otherwise; returns 200 ms after it closes.
std::string guiconfirm(const std::string& text, const std::string& caption);

// OK box without task modality; returns as soon as it closes.
void simplenotice(const std::string& text, const std::string& caption);

// OK / Cancel box without task modality: "yes" for OK, "no" otherwise.
std::string simpleconfirm(const std::string& text, const std::string& caption);
