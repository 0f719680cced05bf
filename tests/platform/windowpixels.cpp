#include "windowpixels.h"

namespace testwin {

bool nearBlack(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

COLORREF pixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

int countPixels(HWND hwnd, RECT r, const std::function<bool(COLORREF)>& test) {
    HDC dc = GetDC(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (test(GetPixel(dc, x, y))) ++n;
    ReleaseDC(hwnd, dc);
    return n;
}

int countPixels(HWND hwnd, RECT r, COLORREF color) {
    return countPixels(hwnd, r, [color](COLORREF c) { return c == color; });
}

}  // namespace testwin
