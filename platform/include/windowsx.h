// The message crackers a program takes from <windowsx.h> on Windows; this layer declares them in
// <windows.h> already.
#pragma once

#include <windows.h>
