// The pose file: the current frame and the whole frame table as text lines, the working file
// "gestura.ini" and the saved pose sets "*.gestura".
//
// Layout: the current frame as an integer line; for each slot 1 to 70 its name, then its 36
// angles one per line; then "finlist". Lines are written with CR LF and read with LF or CR LF.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with the table; an unwritable file stays as it was, silently. True
// when the file now holds the table.
bool writePoseFile(const std::string& path);

// Reads the file at path into the table and currentFrame; a missing file reads as empty.
void readPoseFile(const std::string& path);

// The exact bytes writePoseFile puts in the file.
std::string poseFileText();

// Reads pose file bytes held in memory into the table and currentFrame.
void readPoseText(std::string_view text);

// The text without leading and trailing blanks (code 32 only), as names are kept.
std::string_view trimBlanks(std::string_view text);
