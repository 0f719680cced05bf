// The program's arguments, read from the Windows command line so that code running before main
// (the toolkit's start-up) sees them too.
#pragma once

#include <string>
#include <vector>

// The arguments of a command line without the program name, split as the C runtime splits them:
// blanks separate, quotes group, 2n backslashes before a quote give n and the quote groups, 2n+1
// give n and a literal quote, other backslashes are literal.
std::vector<std::string> commandLineArguments(const char* line);

// The arguments this process was started with.
std::vector<std::string> programArguments();

// Whether the arguments ask for the editor: none, or "--character FILE" alone (the file in
// *character); any other command line is the export command's (or a usage error), which needs no
// display.
bool editorArguments(const std::vector<std::string>& arguments, std::string* character);
