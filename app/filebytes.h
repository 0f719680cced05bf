// Files written whole and pushed to the disk before they are closed.
#pragma once

#include <cstdio>
#include <string>

// Writes all bytes to an open file, pushes them to the disk and closes it; false when any step failed.
bool writeAndCloseFile(FILE* file, const std::string& bytes);
// Creates or empties the file at path and writes the bytes so; false when any step failed.
bool writeFileBytes(const std::string& path, const std::string& bytes);
