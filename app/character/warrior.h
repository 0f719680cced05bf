// The built-in character: the warrior of the demo content, its parts read from 3DS files under
// objects/ and textured with objects/warrior.jpg and objects/shield.jpg.
#pragma once

#include "character/character.h"

// The warrior with its files under folder ("" for the current folder).
Character warriorCharacter(const std::string& folder);
