// The one instance of the editor-wide variables, and the character being posed.
#include "core/editorstate.h"

#include "character/warrior.h"

EditorState editorState;

namespace {

// The warrior under the current directory until the program says otherwise.
Character& characterHeld() {
    static Character character = warriorCharacter("");
    return character;
}

}  // namespace

const Character& editedCharacter() { return characterHeld(); }

void setEditedCharacter(const Character& character) { characterHeld() = character; }
