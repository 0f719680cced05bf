// The pose file: the current frame and the whole frame table as text lines, the working file
// "gestura.ini" and the saved pose sets "*.gestura".
//
// Layout: the current frame as an integer line; for each slot 1 to 70 its name, then its 36
// angles one per line; then "finlist". Lines are written with CR LF and read with LF or CR LF.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with the table in one step (a temporary file beside it takes its
// name). True when the file now holds the table; otherwise the file is as it was and reason, when
// given, says why.
bool writePoseFile(const std::string& path, std::string* reason = nullptr);

// What reading a pose file found.
struct PoseFileRead {
    enum Outcome {
        missing = 0,  // nothing at the path: the table reads as from an empty file
        read,         // a regular file was read
        refused,      // something that is no regular file, or a file that cannot be read: not read
    } outcome = missing;
    // read: "" when the file reads as a pose file, else what is wrong with it; refused: why.
    std::string problem;
};

// Reads the file at path into the table and currentFrame; a file that is missing or refused
// reads as an empty one.
PoseFileRead readPoseFile(const std::string& path);

// The text of the pose file at path, as far as the reader uses it, without touching the table.
PoseFileRead readPoseFileText(const std::string& path, std::string* text);

// The exact bytes writePoseFile puts in the file.
std::string poseFileText();

// Reads pose file bytes held in memory into the table and currentFrame. A UTF-8 byte-order mark
// is skipped; lines end at LF (a CR before it dropped), or at CR in a text without any LF. An angle
// beyond the range of a float reads as the largest float of its sign.
void readPoseText(std::string_view text);

// "" when the text reads as a pose file as written: a frame number, 70 frames of a name and 36
// angles each, one number a line, then "finlist" (blanks around a number, any text after
// "finlist"). Otherwise what is wrong, in a few words, for a notice.
std::string poseTextProblem(std::string_view text);

// The text without leading and trailing blanks (code 32 only), as names are kept.
std::string_view trimBlanks(std::string_view text);
