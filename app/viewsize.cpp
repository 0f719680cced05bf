#include "viewsize.h"

int desktopWidth, desktopHeight;
int graphWidth, graphHeight;
