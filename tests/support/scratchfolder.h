// Folders of a test's own under the system's temporary folder, removed with their files when the
// test program ends.
#pragma once

#include <string>

// A new empty folder whose name starts with prefix, written with forward slashes; "" when none
// could be made.
std::string scratchFolder(const std::string& prefix);
