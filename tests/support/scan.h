// The toolkit's scan as the program's loop runs it, for tests that drive windows through the
// toolkit.
#pragma once

// Runs guiscan a few times, each after the display has done all it was asked.
void scan(int rounds = 3);
