// The Escape that closes a box, a dialog or a dropped-down list is no press of its own: it
// counts again only once it has been let go.
#include "escapekey.h"

#include <windows.h>

static bool escapeused = false;  // Escape closed a box, dialog or list, or the program used it, and is still down

// The key state as of the last message taken: the modal loop of a box took the Escape that
// closed it, and its release is still to come.
void guiescapeused() {
    if (GetKeyState(VK_ESCAPE) & 0x8000) escapeused = true;
}

void guiboxclosed() { guiescapeused(); }

int guiescapepressed() {
    if (!(GetKeyState(VK_ESCAPE) & 0x8000)) {
        escapeused = false;
        return 0;
    }
    return escapeused ? 0 : -1;
}

void guiescapereleased() { escapeused = false; }
