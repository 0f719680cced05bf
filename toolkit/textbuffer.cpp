#include "textbuffer.h"

#include <algorithm>

static char textbuffer[guitextsize];

char* guiclearedtextbuffer() {
    std::fill(textbuffer, textbuffer + guitextsize - 1, ' ');
    textbuffer[guitextsize - 1] = '\0';
    return textbuffer;
}

std::string guitextbuffertext() { return textbuffer; }
