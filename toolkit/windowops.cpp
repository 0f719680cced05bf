// The operations on any window or control, by handle (0 does nothing) or by name.
#include "windowops.h"

#include "images.h"
#include "tables.h"
#include "textbuffer.h"

#include <algorithm>

void settexthandle(HWND hwnd, const std::string& text) {
    if (hwnd) SetWindowTextA(hwnd, text.c_str());
}

void settext(const std::string& name, const std::string& text) { settexthandle(guigethandle(name), text); }

std::string gettexthandle(HWND hwnd) {
    if (!hwnd) return "";
    // A handle that is no window (a menu's, a destroyed window's) copies nothing and answers 0:
    // the text ends where the answer says, not at the blanks the buffer was cleared with.
    char* buffer = guiclearedtextbuffer();
    int length = GetWindowTextA(hwnd, buffer, guitextsize);
    buffer[std::clamp(length, 0, guitextsize - 1)] = '\0';
    return guitextbuffertext();
}

std::string(gettext)(const std::string& name) { return gettexthandle(guigethandle(name)); }

void redrawhandle(HWND hwnd) {
    if (!hwnd) return;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    guiinvalidateimageof(hwnd);
}

void redraw(const std::string& name) { redrawhandle(guigethandle(name)); }

void refreshwindow(const std::string& name) {
    int w = guiwindowrow(name);
    if (w != 0 && guiwindows[w].hwnd) RedrawWindow(guiwindows[w].hwnd, nullptr, nullptr, RDW_INVALIDATE);
}

void refreshall() {
    for (int i = 1; i <= nwindow; ++i)
        if (guiwindows[i].hwnd) InvalidateRect(guiwindows[i].hwnd, nullptr, TRUE);
}

void enablehandle(HWND hwnd) {
    if (hwnd) EnableWindow(hwnd, TRUE);
}

void disablehandle(HWND hwnd) {
    if (hwnd) EnableWindow(hwnd, FALSE);
}

void enable(const std::string& name) { enablehandle(guigethandle(name)); }

void disable(const std::string& name) { disablehandle(guigethandle(name)); }

void showhandle(HWND hwnd) {
    if (hwnd) ShowWindow(hwnd, SW_SHOW);
}

void hidehandle(HWND hwnd) {
    if (hwnd) ShowWindow(hwnd, SW_HIDE);
}

void show(const std::string& name) { showhandle(guigethandle(name)); }

void hide(const std::string& name) { hidehandle(guigethandle(name)); }
