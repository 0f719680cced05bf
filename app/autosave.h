// Keeps the pose file of the session up to date while the editor runs: every change of the frame
// table reaches it within 2 seconds, written whole through the pose file's atomic writer, so a
// crash, a kill or a lost display loses at most that.
#pragma once

#include <string>

constexpr double kAutosaveDelay = 1.0;  // seconds from the first unsaved change to its write

// Starts the session: the file is "gestura.ini" in folder, the table as it is now counts as saved,
// and an exit during the session (a lost display) writes the file.
void startAutosave(const std::string& folder);
// The frame table or the current frame changed; the next pass kAutosaveDelay later writes it.
void markFrameTableChanged();
// Once per pass: writes the file when a change has waited kAutosaveDelay and the table differs
// from what was last saved. Without a change it touches no file.
void autosavePass();
// The session ended and the pose file was written the normal way: nothing is left to write.
void endAutosave();

// The file the session writes, and whether a change waits for its write.
const std::string& autosavePath();
bool autosavePending();
