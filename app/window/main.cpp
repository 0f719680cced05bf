// gestura: reads the pose file (or the demo poses on a first start) and the character, runs the
// main window until the user ends the program, writes the pose file back and ends through the
// toolkit. With the export command's arguments it exports instead, without a display.
#include "core/commandline.h"
#include "core/editorstate.h"
#include "editing/posesets.h"
#include "export/exportcommand.h"
#include "export/parentconsole.h"
#include "files/autosave.h"
#include "files/filebytes.h"
#include "files/startfiles.h"
#include "toolkit.h"
#include "window/mainwindow.h"

#include <filesystem>
#include <system_error>

// The windows' icon beside the content, when that is the program's folder and the current folder
// has none: the toolkit takes it again from there.
static void useContentIcon() {
    if (editorState.contentDirectory.empty() || guifileexists("gui_ravik.ico")) return;
    guiiconpath = editorState.contentDirectory + "/gui_ravik.ico";
    guiinit();
}

int main() {
    std::vector<std::string> arguments = programArguments();
    std::string characterFile;
    if (!editorArguments(arguments, &characterFile)) {
        attachParentConsole();
        return runExportCommand(arguments);
    }
    StartFiles start = readStartFiles();
    std::error_code error;
    const bool inCurrent = start.poseFile == "gestura.ini";
    startAutosave(inCurrent ? std::filesystem::current_path(error) : nativePath(start.sessionFolder), start.poses,
                  start.demoPoses);
    if (std::string notice = poseFileNotice(start.poses); !notice.empty()) guinotice(notice, "warning");
    std::string refusal;
    if (!chooseCharacter(characterFile, &refusal))
        guinotice(refusal + "\rgestura poses the warrior instead.", "character");
    useContentIcon();
    runMainWindow();
    std::string reason;
    if (!saveSessionFile(&reason)) offerPoseSetSave(autosavePath(), reason);
    endAutosave();
    guiquit("msg");
    return 0;
}
