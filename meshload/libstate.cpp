// The library-wide variables.
#include "libstate.h"

int test = 0;
int test1 = 0;
int size = 0;
