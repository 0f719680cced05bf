// The one X display connection of the process and the one visual every window uses.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <windows.h>

namespace plat {

// Opens the connection on first use; with no display it prints one line and exits with code 1.
Display* display();
int screenNumber();
::Window rootWindow();
// RGBA, double-buffered, depth at least 16, chosen through GLX so every window can carry GL.
XVisualInfo* visualInfo();
Colormap colormap();
bool haveGlx();
Atom atom(const char* name);
// Position of the lowest set bit of a visual's channel mask.
int shiftOfMask(unsigned long mask);

// Screen pixel value of a colour in the shared visual.
unsigned long pixelOf(COLORREF color);
COLORREF colorOfPixel(unsigned long pixel);

}  // namespace plat
