#include "core/viewsize.h"

int desktopWidth, desktopHeight;
int graphWidth, graphHeight;
