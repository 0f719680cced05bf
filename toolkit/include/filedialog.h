// Asking the user for a file with the platform's Open or Save dialog, from one compact
// filterspec: an optional folder part (up to the last separator) and a ";"-separated list of
// "pattern,description" entries, such as "objects\*.3ds,3DS files ".
#pragma once

#include <cstdint>
#include <string>

constexpr int guifilterlimit = 200;  // filter texts must end before this byte of the filter buffer

// The n-th field (from 1) of text cut at separator; "" when there is none.
std::string nthfield(const std::string& text, uint32_t n, const std::string& separator);

// The filter list of a type list: "description (pattern)", NUL, pattern, NUL for each entry, then
// "All  (*.*)", NUL, "*.*", NUL and a final NUL; "" when its texts pass guifilterlimit bytes.
std::string guifilterof(const std::string& types);

// The path the user chose, or "" on cancel; a title containing "save" gives the Save dialog.
std::string filedialog(const std::string& title, const std::string& filterspec);
