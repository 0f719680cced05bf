// The "save" and "load" handlers. The current directory is restored around the dialog and the
// file access, so the relative paths of the rest of the program keep working.
#include "editing/posesets.h"

#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/poseediting.h"
#include "files/posefile.h"
#include "toolkit.h"

#include <algorithm>
#include <cctype>

namespace {

bool endsWithPoseSetExtension(const std::string& path) {
    if (path.size() < 8) return false;
    std::string tail = path.substr(path.size() - 8);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".gestura";
}

// Shows the dialog from the "save" folder beside the program and returns its trimmed answer.
std::string askForPoseSet(const std::string& title) {
    std::string remembered = guicurrentdirectory();
    SetCurrentDirectoryA((guiprogramdirectory() + "\\save\\").c_str());
    std::string path(trimBlanks(filedialog(title, "*.gestura")));
    SetCurrentDirectoryA(remembered.c_str());
    return path;
}

}  // namespace

// A name without a dot gets the extension. Only the file name counts: a dot in a folder name (the
// dialog answers full paths) must not keep "walk" from becoming walk.gestura.
std::string poseSetPathForSave(const std::string& answer) {
    std::string path = answer;
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    if (!path.empty() && nameStart < path.size() && path.find('.', nameStart) == std::string::npos) path += ".gestura";
    return endsWithPoseSetExtension(path) ? path : "";
}

// Writes the table to a pose set, saying in a notice when that failed; true when written.
bool writePoseSet(const std::string& path) {
    std::string reason;
    if (writePoseFile(path, &reason)) return true;
    guinotice(path + " could not be written: " + reason, "save");
    return false;
}

void onSave() {
    std::string remembered = guicurrentdirectory();
    std::string path = poseSetPathForSave(askForPoseSet("save"));
    if (!path.empty() && simpleconfirm("save in " + path + " ?", "confirm") == "yes") writePoseSet(path);
    SetCurrentDirectoryA(remembered.c_str());
}

// A file that does not read as a pose file, or something that is no file, leaves the frames as
// they are and is told; a missing one, as a name without the ending, does nothing.
void onLoad() {
    std::string remembered = guicurrentdirectory();
    std::string path = askForPoseSet("load");
    std::string text;
    PoseFileRead found = endsWithPoseSetExtension(path) ? readPoseFileText(path, &text) : PoseFileRead{};
    if (!found.problem.empty()) {
        guinotice(path + " is not loaded: " + found.problem, "load");
    } else if (found.outcome == PoseFileRead::read) {
        changeFrameTable([&] { readPoseText(text); });
        setcomboindex("win.frame", currentFrame);
        onFrameSelect();
    }
    SetCurrentDirectoryA(remembered.c_str());
}

void offerPoseSetSave(const std::string& failedPath, std::string reason) {
    std::string failed = failedPath;
    for (;;) {
        std::string question =
            failed + " could not be written: " + reason +
            ".\rYour changes are not saved. Save them as a pose set, in a folder where you may write?";
        if (guiconfirm(question, "warning") != "yes") return;
        std::string remembered = guicurrentdirectory();
        std::string path = poseSetPathForSave(askForPoseSet("save"));
        SetCurrentDirectoryA(remembered.c_str());
        if (path.empty()) continue;
        if (writePoseFile(path, &reason)) return;
        failed = path;
    }
}
