// The folders of the Windows program the tests look at (gestura.exe and its two DLLs) and of the
// test programs.
#pragma once

#include <string>

// The folder of this test program, where the build puts the program, console_host.exe and the tests.
std::string testProgramFolder();
// GESTURA_PROGRAM_FOLDER when set (tools/test-windows names the packaged folder, with the demo
// content), otherwise testProgramFolder().
std::string programFolder();
