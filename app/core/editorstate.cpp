// The one instance of the editor-wide variables.
#include "core/editorstate.h"

EditorState editorState;
