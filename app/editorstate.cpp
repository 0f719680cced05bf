// The one instance of the editor-wide variables.
#include "editorstate.h"

#include <windows.h>

EditorState editorState;

// Asks for the size first: a folder deeper than any fixed buffer is still found, so the editor
// comes back to it after the dialogs and writes its pose file there.
std::string currentDirectory() {
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::string folder(needed, '\0');
    DWORD length = needed ? GetCurrentDirectoryA(needed, folder.data()) : 0;
    folder.resize(length < needed ? length : 0);
    return folder;
}
