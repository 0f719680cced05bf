// What a window shows, read back through a DC of its own: single pixels and counts of the pixels
// in a rectangle that pass a test.
#pragma once

#include <windows.h>

#include <functional>

namespace testwin {

// Dark enough to be text or a line drawn in black on any of the tests' backgrounds.
bool nearBlack(COLORREF c);
COLORREF pixel(HWND hwnd, int x, int y);
// Pixels of a window's client area in a rectangle that satisfy a test, or that have one colour.
int countPixels(HWND hwnd, RECT r, const std::function<bool(COLORREF)>& test);
int countPixels(HWND hwnd, RECT r, COLORREF color);

}  // namespace testwin
