// The one instance of the editor-wide variables.
#include "editorstate.h"

EditorState editorState;
