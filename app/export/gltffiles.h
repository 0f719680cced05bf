// The files of a .gltf export written as one set: either every file takes its name, or none does
// and the files that were there before are as they were.
#pragma once

#include <string>
#include <vector>

// One file of the set: its name in the target folder (the program's text) and its bytes.
struct ExportFile {
    std::string name;
    std::string bytes;
};

// Writes files into folder (the program's text: "" for the current directory, else ending with a
// separator). They are written whole into a temporary folder beside them first; then each takes
// its place in the order given (the main file last), an earlier file of the same name kept aside
// until the whole set is in place, and given back when a later step fails. A name taken by
// anything but a writable regular file is refused before anything moves. On failure error names
// the file and the system's reason.
bool writeFileSet(const std::string& folder, const std::vector<ExportFile>& files, std::string* error);
