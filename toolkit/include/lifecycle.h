// Start-up and reset of the toolkit, and the life of its top-level windows: opening a named
// window with the controls registered for it, closing one, closing everything, quitting.
#pragma once

#include <windows.h>

#include <string>

constexpr DWORD guiwinstyle = 0x000A0000;  // WS_SYSMENU | WS_MINIMIZEBOX: captioned, fixed size
extern const char* const guiclassname;     // "RAZIDERU", the class of every toolkit window

extern HINSTANCE guiinstance;    // the module that holds the toolkit
extern std::string guiiconpath;  // file the windows' small icon is taken from
extern HICON guiicon;            // small icon given to every window at creation, 0 when none

// The start-up that runs before the program's first statement: desktop and page, instance,
// image loader, tables, icon path, then guiinit.
void guistartup();

// Resets the toolkit: closes everything silently when running, rebinds the image loader, takes
// the icon, remakes the edit and list brushes and clears all tables.
void guiinit();

// Opens the named window with every control registered for it; guihwnd receives its handle.
void openwindow(const std::string& name, const std::string& title, int x, int y, int w, int h, DWORD style,
                DWORD exstyle);
void closewindow(const std::string& name);
// Closes every open window and releases everything the toolkit holds; "nomsg" makes it silent.
void guiclose(const std::string& message);
// guiclose when running, then ends the process with exit code 0; does not return.
void guiquit(const std::string& message);

// The first icon of a file, 0 when it holds none.
HICON guifirsticon(const std::string& path);
