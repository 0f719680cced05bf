// Start-up's files.
#include "files/startfiles.h"

#include "character/warrior.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "files/characterfile.h"
#include "files/filebytes.h"
#include "toolkit.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool hasObjects(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(nativePath(folder + "/objects"), error);
}

// A folder takes a new file when one can be made there (and taken away again).
bool takesFiles(const std::string& folder) {
    fs::path probe = nativePath(folder) / ".gestura-write-probe";
    std::string reason;
    std::error_code error;
    if (!writeNewFile(probe, "", &reason)) return false;
    fs::remove(probe, error);
    return true;
}

std::string fileIn(const std::string& folder, const std::string& current, const char* name) {
    return folder == current ? std::string(name) : folder + "/" + name;
}

}  // namespace

std::string contentFolder(const std::string& current, const std::string& program) {
    return !hasObjects(current) && !program.empty() && hasObjects(program) ? program : current;
}

std::string sessionFolder(const std::string& current, const std::string& program) {
    return !takesFiles(current) && !program.empty() && takesFiles(program) ? program : current;
}

std::string demoPosesPath(const std::string& program) { return program + "/poses/demo.gestura"; }

StartFiles readStartFiles() {
    const std::string current = guicurrentdirectory(), program = guiprogramdirectory();
    editorState.startDirectory = contentFolder(current, program);
    editorState.contentDirectory = editorState.startDirectory == current ? "" : editorState.startDirectory;
    StartFiles start;
    start.sessionFolder = sessionFolder(current, program);
    start.poseFile = fileIn(start.sessionFolder, current, "gestura.ini");
    resetFrameTable();
    currentFrame = 1;
    start.poses = readPoseFile(start.poseFile);
    if (start.poses.outcome == PoseFileRead::missing && !program.empty()) {
        std::string text;
        PoseFileRead demo = readPoseFileText(demoPosesPath(program), &text);
        if (demo.outcome == PoseFileRead::read && demo.problem.empty()) {
            readPoseText(text);
            start.demoPoses = true;
        }
    }
    return start;
}

bool chooseCharacter(const std::string& path, std::string* error) {
    setEditedCharacter(warriorCharacter(editorState.startDirectory));
    std::string file = path.empty() ? startFolderCharacter(guicurrentdirectory()) : path;
    if (file.empty()) return true;
    Character character;
    if (!readCharacterFile(file, &character, error)) return false;
    setEditedCharacter(character);
    return true;
}
