// The program's file and folder, the current folder, and whether a file can be read.
#include "files.h"

#include <windows.h>

#include <sys/stat.h>

#include <cstdio>

// Only a regular file counts: a folder opens for reading on Linux but is no file to load, and
// opening a FIFO or a device would wait for a writer or read without end. stat and fopen take the
// path in the program's own code page on both systems.
bool guifileexists(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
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
