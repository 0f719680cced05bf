// Lays out the demo content in a run folder: the nine part models and the whole warrior under
// objects/, the two textures beside them, the program's icon, an empty save/ folder and the demo
// poses poses/demo.gestura, from which the editor starts when there is no gestura.ini. The models,
// textures, icon and demo poses are always written again; no gestura.ini is written, so a user's is
// never replaced, and save/ belongs to the user once it exists.
#pragma once

#include <string>

// False with a one-line reason when something could not be written.
bool writeDemoContent(const std::string& folder, std::string* error);
