// The program's command: "--export-gltf FILE" writes the character as glTF without a display,
// standing "--scale METRES" tall (1.8 by default), or in the editor's own axes and units with
// "--editor-axes".
#pragma once

#include <string>
#include <vector>

// Runs the command the arguments ask for and returns the exit code: 0 when done (one line on
// stdout says what was written), 1 with one line on stderr otherwise. Reads "gestura.ini" and the
// models of the current directory as the editor does; makes no toolkit, window or GL call.
int runExportCommand(const std::vector<std::string>& arguments);
