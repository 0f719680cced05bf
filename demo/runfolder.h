// Lays out the demo content in a run folder: the nine part models and the whole warrior under
// objects/, the two textures beside them, the program's icon, an empty save/ folder and a starter
// gestura.ini. The models, textures and icon are always written again; gestura.ini and save/
// belong to the user once they exist and are left as they are.
#pragma once

#include <string>

// False with a one-line reason when something could not be written.
bool writeDemoContent(const std::string& folder, std::string* error);
