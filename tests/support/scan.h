// The toolkit's scan as the program's loop runs it, for tests that drive windows through the
// toolkit.
#pragma once

// Runs guiscan a few times with short waits between.
void scan(int rounds = 3);
