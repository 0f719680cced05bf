// A window's class name as tests compare it: in lower case, since Windows compares class names
// without case and names its own classes "Button", "Edit" where our layer says "button", "edit".
#pragma once

#include <windows.h>

#include <string>

std::string classOf(HWND hwnd);
