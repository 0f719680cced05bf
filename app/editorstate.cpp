// The one instance of the editor-wide variables.
#include "editorstate.h"

#include <windows.h>

EditorState editorState;

std::string currentDirectory() {
    char buffer[MAX_PATH * 4] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}
