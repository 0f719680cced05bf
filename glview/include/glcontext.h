// An OpenGL context on a toolkit window or graphic box, with a 3D outline font for text.
#pragma once

#include "tables.h"

#include <windows.h>

#include <cstdint>
#include <string>

// First display list of the outline font: glyph code c is list fontlistbase + c.
extern uint32_t fontlistbase;

// Makes a double-buffered RGBA context with a depth buffer on the named window or control and
// sets up the outline font; shows a notice when the name has no window yet.
void guistartopenGL(const std::string& name);
// Takes the 256 display lists from fontlistbase for the glyphs of a 20-unit Arial outline font;
// drawgltext fills a glyph's list the first time a text holds it.
void buildoutlinefont();
// Draws the text (at most 255 characters) with the outline font at the current transform.
void drawgltext(const std::string& text);
void guiswapbuffers();
// Sets the procedure that draws the view again and swaps, run when the view's window must be
// painted (uncovered, or its parent repainted while a modal box holds the loop); 0 for none.
// Set it once everything the drawing uses is loaded; guistopopenGL clears it.
void trapglpaint(GuiHandler repaint);
// Releases the context and the device context; drawing has no effect afterwards.
void guistopopenGL();
// The window, device context and rendering context held, 0 when none.
HWND guiglwindow();
HDC guigldc();
HGLRC guiglcontext();
