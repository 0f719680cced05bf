// The user's files, read and written whole. Only regular files are opened (a FIFO, a device, a
// socket or a folder under the file's name is refused, never opened in a way that blocks), a
// write never truncates the only copy, and every failure comes back with the system's reason.
// Paths are the file system's own (wide on Windows), so names of any code page work.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// A path the program holds as text (the ANSI code page on Windows, bytes on Linux) as the file
// system's own.
std::filesystem::path nativePath(const std::string& path);
// A path as the program's text, for messages and for the toolkit's calls.
std::string pathText(const std::filesystem::path& path);

// Why what is at path is no file of the user's to open: "" for a regular file (links followed)
// or nothing at all, else a short reason ("is a folder", "is a FIFO", ...).
std::string notRegularReason(const std::filesystem::path& path);

// Opens the regular file at path for reading in binary; nullptr with the reason when it is
// missing, not a regular file or unreadable.
FILE* openRegularFile(const std::filesystem::path& path, std::string* reason);

// Replaces the file at path with bytes, or makes it: the bytes go to a new temporary file beside
// it and are pushed to the disk, then the temporary takes the file's name in one step, with the
// file's permissions. A link to a regular file keeps being a link: its target is replaced. Refused
// when path is anything but a regular file or nothing, or when the file is read-only. On failure
// the file is as it was and reason says why.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string* reason);

// Makes a new empty folder beside the file at beside, under a short name of its own (whatever the
// length of the file's name) that starts with a dot; false with the reason.
bool makeTemporaryFolder(const std::filesystem::path& beside, std::filesystem::path* folder, std::string* reason);

// Makes a new file at path (nothing may be there) holding bytes, pushed to the disk.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, std::string* reason);

// Copies the regular file at path to the first free name of path + suffix, path + suffix + "1",
// path + suffix + "2", ... (never over an existing file); the copy's path in *copy.
bool keepCopy(const std::filesystem::path& path, const std::string& suffix, std::filesystem::path* copy,
              std::string* reason);
