// The program's file and folder, the current folder, and whether a file can be read.
#include "files.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>

bool guifileexists(const std::string& path) {
    // A folder opens for reading here but not on Windows; it is no file to load.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

std::string guiprogramfile() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string guiprogramdirectory() {
    std::string path = guiprogramfile();
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? "" : path.substr(0, cut);
}

// Asks for the size first: a folder deeper than any fixed buffer is still found whole.
std::string guicurrentdirectory() {
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::string folder(needed, '\0');
    DWORD length = needed ? GetCurrentDirectoryA(needed, folder.data()) : 0;
    folder.resize(length < needed ? length : 0);
    return folder;
}
