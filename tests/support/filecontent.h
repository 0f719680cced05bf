// A test's files, read and written whole, byte for byte.
#pragma once

#include <filesystem>
#include <string>

// The file's bytes; "" when it cannot be read.
std::string readBytes(const std::filesystem::path& path);
// Replaces the file's content with bytes.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
