// The program's file and folder, the current folder, and whether a file can be read.
#pragma once

#include <string>

// The program file's full path.
std::string guiprogramfile();
// The program's folder: the program file's path up to its last separator.
std::string guiprogramdirectory();
// The process's current directory, however deep.
std::string guicurrentdirectory();
// True when the file can be opened for reading.
bool guifileexists(const std::string& path);
