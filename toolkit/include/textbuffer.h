// The shared text buffer through which window texts are read.
#pragma once

#include <string>

constexpr int guitextsize = 4000;  // the shared text buffer; texts are cut to 3999 characters

// The shared text buffer, filled with 3999 blanks and a zero byte; returns its address.
char* guiclearedtextbuffer();
// The text of the shared buffer up to its first zero byte.
std::string guitextbuffertext();
