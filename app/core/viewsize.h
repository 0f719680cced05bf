// The sizes the main window and its OpenGL view are laid out from.
#pragma once

extern int desktopWidth, desktopHeight;  // queried once before the first build
extern int graphWidth, graphHeight;      // size of the OpenGL view, set at each build
