// The operations on any window or control: text, redrawing, enabling, showing.
#pragma once

#include <windows.h>

#include <string>

// The C library has a gettext of its own taking a const char*, which a string literal would reach
// before the toolkit's. Its header is taken in first, then every later call gettext(x) in code
// that includes this header is sent to the toolkit's.
#if __has_include(<libintl.h>)
#include <libintl.h>
#endif
#define gettext(name) gettext(std::string(name))

// By handle (0 does nothing) or by name.
void settexthandle(HWND hwnd, const std::string& text);
void settext(const std::string& name, const std::string& text);
std::string gettexthandle(HWND hwnd);
std::string(gettext)(const std::string& name);
void redrawhandle(HWND hwnd);
void redraw(const std::string& name);
void refreshwindow(const std::string& name);
void refreshall();
void enablehandle(HWND hwnd);
void disablehandle(HWND hwnd);
void enable(const std::string& name);
void disable(const std::string& name);
void showhandle(HWND hwnd);
void hidehandle(HWND hwnd);
void show(const std::string& name);
void hide(const std::string& name);
