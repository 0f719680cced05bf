// Ctrl+E in the editor: the frames being edited, exported as glTF through the Save dialog.
#pragma once

#include <string>

// The file the export writes for the dialog's answer: ".gltf" added to a name without an
// extension; "" for a cancelled dialog or another extension than .gltf or .glb.
std::string gltfPathForSave(const std::string& answer);

// Asks for a file with the Save dialog and, when the file exists, whether to replace it; exports
// to it and says in a notice what was written, or what failed and why.
void onExportGltf();
