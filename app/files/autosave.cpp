// The session's pose file written shortly after each change, and once more if the process exits
// while the session runs.
#include "files/autosave.h"

#include "core/clock.h"
#include "files/filebytes.h"
#include "toolkit.h"

#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const char* const kPoseFileName = "gestura.ini";
const char* const kKeptCopySuffix = ".bad";

struct AutosaveState {
    fs::path path;               // gestura.ini in the start folder: the dialogs move the current one
    std::string savedText;       // the table as last written or read
    bool running = false;        // between startAutosave and endAutosave
    bool pending = false;        // a change waits for its write
    double firstChange = 0;      // clock time of the first unsaved change
    bool userChanged = false;    // the user changed something since the start
    bool keepAside = false;      // the file did not read as a pose file: copy it before writing over it
    bool waitForChange = false;  // nothing is written before the user changes something
    std::string failure;         // reason of the last failed write, "" after one that worked
    bool exitHookSet = false;    // the exit path is registered once per process
};

AutosaveState autosave;

// A file that did not read as a pose file is copied aside first, then replaced by the table.
bool writeSessionFile(std::string* reason) {
    if (autosave.keepAside) {
        *reason = notRegularReason(autosave.path);
        if (!reason->empty()) return false;
        fs::path copy;
        if (!keepCopy(autosave.path, kKeptCopySuffix, &copy, reason)) {
            *reason = "a copy of the file as it was could not be kept (" + *reason + ")";
            return false;
        }
        autosave.keepAside = false;
    }
    if (!writePoseFile(pathText(autosave.path), reason)) return false;
    autosave.savedText = poseFileText();
    autosave.failure.clear();
    return true;
}

void tellFailure(const std::string& reason) {
    if (reason == autosave.failure) return;
    autosave.failure = reason;
    guinotice(pathText(autosave.path) + " could not be written: " + reason +
                  ".\rYour changes are kept while gestura runs, and it tries again after each change. "
                  "\"save\" keeps them in a pose set.",
              "warning");
}

// Writes the table when it differs from what was saved; a failed write is tried again later.
void saveNow() {
    if (poseFileText() == autosave.savedText) {
        autosave.pending = false;
        return;
    }
    std::string reason;
    if (writeSessionFile(&reason)) {
        autosave.pending = false;
    } else {
        autosave.firstChange = editorClock();
        tellFailure(reason);
    }
}

bool mayWrite() { return !autosave.waitForChange || autosave.userChanged; }

// An exit while the session runs (the display connection was lost) still leaves the file whole;
// with no display left to show a notice, a failure goes to stderr.
void writeAtExit() {
    std::string reason;
    if (autosave.running && mayWrite() && !writeSessionFile(&reason))
        std::fprintf(stderr, "gestura: %s could not be written: %s\n", pathText(autosave.path).c_str(), reason.c_str());
}

}  // namespace

void startAutosave(const fs::path& folder, const PoseFileRead& found, bool waitForChange) {
    autosave.path = folder.empty() ? fs::path(kPoseFileName) : folder / kPoseFileName;
    autosave.savedText = poseFileText();
    autosave.pending = false;
    autosave.userChanged = false;
    autosave.keepAside = found.outcome != PoseFileRead::missing && !found.problem.empty();
    autosave.waitForChange = waitForChange || autosave.keepAside;
    autosave.failure.clear();
    autosave.running = true;
    if (!autosave.exitHookSet) {
        autosave.exitHookSet = true;
        std::atexit(writeAtExit);
    }
}

void markFrameTableChanged() {
    if (!autosave.running) return;
    autosave.userChanged = true;
    if (autosave.pending) return;
    autosave.pending = true;
    autosave.firstChange = editorClock();
}

void autosavePass() {
    if (autosave.pending && editorClock() >= autosave.firstChange + kAutosaveDelay) saveNow();
}

bool saveSessionFile(std::string* reason) {
    if (!mayWrite()) return true;
    return writeSessionFile(reason);
}

void endAutosave() {
    autosave.running = false;
    autosave.pending = false;
}

std::string poseFileNotice(const PoseFileRead& found) {
    if (found.problem.empty()) return "";
    if (found.outcome == PoseFileRead::refused)
        return std::string(kPoseFileName) + " is not read: " + found.problem +
               ".\rThe frames start empty. Changes cannot be saved there; \"save\" keeps them in a pose set.";
    return std::string(kPoseFileName) + " does not read as a pose file: " + found.problem +
           ".\rThe frames start as far as it could be read. The file is kept as it is; when you change a frame it is "
           "first copied to " +
           kPoseFileName + kKeptCopySuffix + ".";
}

std::string autosavePath() { return pathText(autosave.path); }

bool autosavePending() { return autosave.pending; }

const std::string& autosaveFailure() { return autosave.failure; }
