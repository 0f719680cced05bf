// The command line of a GUI program: its lines reach the console it was started from.
#pragma once

#include <cstdio>
#include <string>

// Connects stdout and stderr to the console of the process that started the program where they
// lead nowhere, as a Windows GUI program has no console of its own; output redirected to a file
// or a pipe stays there. On Linux the program keeps the terminal it was started from: nothing to do.
void attachParentConsole();

// Writes one line of the command's output to stdout or stderr, wherever that leads.
void printCommandLine(FILE* stream, const std::string& line);
