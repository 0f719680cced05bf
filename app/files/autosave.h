// Keeps the session's pose file, "gestura.ini" in the start folder, up to date while the editor
// runs: every change the user makes reaches it within 2 seconds, written whole in one step, so a
// crash, a kill or a lost display loses at most that. The file is never written because the
// program normalised what it read; a file that did not read as a pose file is copied aside before
// the first write over it; every failed write is told once per cause.
#pragma once

#include "files/posefile.h"

#include <filesystem>
#include <string>

constexpr double kAutosaveDelay = 1.0;  // seconds from the first unsaved change to its write

// Starts the session on "gestura.ini" in folder, as the start-up read found it: the table as it is
// now counts as saved, and an exit during the session (a lost display) writes the file. With
// waitForChange (the frames came from the demo poses) the file is written only once the user has
// changed something, as a file that did not read as a pose file is.
void startAutosave(const std::filesystem::path& folder,
                   const PoseFileRead& found = {PoseFileRead::missing, std::string()}, bool waitForChange = false);
// The user changed the frame table or the current frame; the next pass kAutosaveDelay later
// writes it.
void markFrameTableChanged();
// Once per pass: writes the file when a change has waited kAutosaveDelay and the table differs
// from what was last saved. Without a change it touches no file. A failed write is told in a
// notice, once for each new reason, and tried again after the delay.
void autosavePass();
// The write at the end of the session: true when the file holds the table, or was left alone
// because the user changed nothing of a table that must wait for a change; else false with the
// reason.
bool saveSessionFile(std::string* reason);
// The session ended: nothing more is written.
void endAutosave();

// The notice that start-up shows for the pose file it found, "" when it read as a pose file or
// was missing.
std::string poseFileNotice(const PoseFileRead& found);

// The file the session writes, whether a change waits for its write, and the reason of the last
// failed write ("" once a write worked).
std::string autosavePath();
bool autosavePending();
const std::string& autosaveFailure();
