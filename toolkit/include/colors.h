// Colours and fonts per kind of control (edits, list boxes, statics, buttons) and the window
// background, applied when a control asks its parent for colours (WM_CTLCOLOR messages).
#pragma once

#include <windows.h>

#include <string>

// Colours (COLORREF: red in the low byte). windowcolor 0 stands for the system button face.
extern COLORREF windowcolor;
extern COLORREF editbackcolor;
extern COLORREF listbackcolor;
extern COLORREF edittextcolor;
extern COLORREF listtextcolor;
extern COLORREF statictextcolor;

extern HBRUSH windowbrush;                                // class background, made when the class is registered
extern HBRUSH editbrush;                                  // solid brush of editbackcolor
extern HBRUSH listbrush;                                  // solid brush of listbackcolor
extern HFONT editfont, staticfont, listfont, buttonfont;  // 0: the system's own

// Colour setters take red, green and blue 0..255.
void setwindowcolor(int red, int green, int blue);
void seteditbackcolor(int red, int green, int blue);
void setlistbackcolor(int red, int green, int blue);
void setedittextcolor(int red, int green, int blue);
void setlisttextcolor(int red, int green, int blue);
void setstatictextcolor(int red, int green, int blue);

// A font from a stock font (10, 11, 12, 13, 14, 16 or 17) with a character height in pixels
// (0 keeps the stock height) and an italic flag; the stock DEFAULT_GUI_FONT otherwise.
HFONT guifont(int stockfont, int height, int italic);
void seteditfont(int stockfont, int height, int italic);
void setstaticfont(int stockfont, int height, int italic);
void setlistfont(int stockfont, int height, int italic);
void setbuttonfont(int stockfont, int height, int italic);
// The font the toolkit gives controls of a window class ("edit", "listbox", "static", "button")
// with WM_SETFONT; 0 when none is set or the class has none of its own.
HFONT guiclassfont(const std::string& windowClass);

// Colours of one control of its own, in place of its kind's: its text and its background
// (COLORREF) whatever WM_CTLCOLOR message it sends. clearcontrolcolors gives it its kind's again;
// guiclose does too. A name not registered changes nothing.
void setcontrolcolors(const std::string& name, COLORREF text, COLORREF back);
void clearcontrolcolors(const std::string& name);

// The answer of a toolkit window to a WM_CTLCOLOR message.
LRESULT ctlcolor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Deletes and remakes the edit and list brushes from their colours (guiinit).
void guiremakebrushes();
// Deletes the three brushes and the four fonts (guiclose); the colours stay.
void guireleasebrushesandfonts();
