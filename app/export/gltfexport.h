// Export of a character and its animations as glTF 2.0: one node per joint with its model's mesh
// and texture, under a root node that stands the character up in metres; the rest pose, one
// animation per key sequence and "frames". Reads the character's models and images and the frame
// table; makes no toolkit, window or GL call.
#pragma once

#include "character/character.h"

#include <string>

struct GltfExportOptions {
    double standingHeight = 1.8;  // metres from the soles to the top in the rest pose
    bool editorAxes = false;      // no root node: the joint table's axes (z up) and units
};

// Writes path (the program's text): a .gltf with its buffer (.bin) and images beside it, or one
// .glb. Either the whole set is written or nothing is left at the target and the files that were
// there are as they were. On success summary names what was written; on failure error says which
// file failed and why, in one line.
// The root node above body1 is named for the character.
bool exportGltf(const Character& character, const std::string& path, const GltfExportOptions& options,
                std::string* summary, std::string* error);
