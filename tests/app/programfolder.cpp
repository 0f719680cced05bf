#include "programfolder.h"

#include <windows.h>

#include <cstdlib>

std::string testProgramFolder() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string own = path;
    return own.substr(0, own.find_last_of("\\/"));
}

std::string programFolder() {
    if (const char* folder = std::getenv("GESTURA_PROGRAM_FOLDER"); folder && *folder) return folder;
    return testProgramFolder();
}
