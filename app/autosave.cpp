// The session's pose file written shortly after each change, and once more if the process exits
// while the session runs.
#include "autosave.h"

#include "clock.h"
#include "posefile.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct AutosaveState {
    std::string path;          // gestura.ini in the start directory: the dialogs move the current one
    std::string savedText;     // the table as last written or read
    bool running = false;      // between startAutosave and endAutosave
    bool pending = false;      // a change waits for its write
    double firstChange = 0;    // clock time of the first unsaved change
    bool exitHookSet = false;  // the exit path is registered once per process
};

AutosaveState autosave;

// Writes the table when it differs from what was saved; a failed write is tried again later.
void saveNow() {
    std::string text = poseFileText();
    if (text == autosave.savedText) {
        autosave.pending = false;
        return;
    }
    if (writePoseFile(autosave.path)) {
        autosave.savedText = std::move(text);
        autosave.pending = false;
    } else {
        autosave.firstChange = editorClock();
    }
}

// An exit while the session runs (the display connection was lost) still leaves the file whole.
void writeAtExit() {
    if (autosave.running) writePoseFile(autosave.path);
}

}  // namespace

void startAutosave(const std::string& folder) {
    autosave.path =
        folder.empty() ? std::string("gestura.ini") : (std::filesystem::path(folder) / "gestura.ini").string();
    autosave.savedText = poseFileText();
    autosave.pending = false;
    autosave.running = true;
    if (!autosave.exitHookSet) {
        autosave.exitHookSet = true;
        std::atexit(writeAtExit);
    }
}

void markFrameTableChanged() {
    if (!autosave.running || autosave.pending) return;
    autosave.pending = true;
    autosave.firstChange = editorClock();
}

void autosavePass() {
    if (autosave.pending && editorClock() >= autosave.firstChange + kAutosaveDelay) saveNow();
}

void endAutosave() {
    autosave.running = false;
    autosave.pending = false;
}

const std::string& autosavePath() { return autosave.path; }

bool autosavePending() { return autosave.pending; }
