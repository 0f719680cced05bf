#include "testscreen.h"

#include <cstdio>
#include <cstdlib>

bool testScreenSize(int* width, int* height) {
    const char* size = std::getenv("GESTURA_XVFB_SCREEN");
    char rest = 0;
    return size && std::sscanf(size, "%dx%d%c", width, height, &rest) == 2 && *width > 0 && *height > 0;
}
