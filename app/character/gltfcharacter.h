// A character read from glTF (.gltf or .glb): its nodes named as the joints (body1, body2, head,
// arm1, arm2, weapon, arm1L, arm2L, shield, leg1, leg2, leg1L, leg2L), each hung on the joint it
// hangs on in the warrior, give each part's offset, rest orientation, scale and meshes; the axes
// and limits of the three angles stay the warrior's. Other nodes under a joint are drawn rigidly
// with it. The root node the export writes above body1 (axes and metres) is understood, so an
// export reads back as it was; a file without it is taken as glTF says: y up, in metres.
#pragma once

#include "character/character.h"

#include <string>

// A metre in joint units for a file without the export's root: a character 1.8 m tall stands as
// tall as the warrior.
constexpr double kJointUnitsPerMetre = 330;

// How the reader reaches the files a .gltf names (its buffers and images), by the program's text
// of their paths.
struct CharacterFiles {
    bool (*exists)(const std::string& path);
    bool (*read)(const std::string& path, std::string* bytes, std::string* reason);
};

// Reads a character from the bytes of a glTF file named name (for messages); folder is where the
// files it names are. False with one line saying why: no glTF, joints missing (named) or a joint
// in the wrong place, data that runs past its buffers.
bool readCharacterBytes(const std::string& bytes, const std::string& name, const std::string& folder,
                        const CharacterFiles& files, Character* character, std::string* error);
