// The character the editor poses, from a glTF file: read through the user's files rules (a
// regular file, names in the system's own encoding), the files it names beside it.
#pragma once

#include "character/character.h"

#include <string>

// Reads the character of the .gltf or .glb file at path (the program's text); false with one line
// saying why it cannot be posed.
bool readCharacterFile(const std::string& path, Character* character, std::string* error);

// The character file of a start folder: "character.gltf" or "character.glb" there, "" for none.
std::string startFolderCharacter(const std::string& folder);
