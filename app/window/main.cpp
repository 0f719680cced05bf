// gestura: reads the pose file, runs the main window until the user ends the program, writes the
// pose file back and ends through the toolkit. With arguments it runs the export command instead,
// without a display.
#include "files/autosave.h"
#include "core/commandline.h"
#include "core/editorstate.h"
#include "export/exportcommand.h"
#include "core/frametable.h"
#include "window/mainwindow.h"
#include "export/parentconsole.h"
#include "files/posefile.h"
#include "editing/posesets.h"
#include "toolkit.h"

#include <filesystem>
#include <system_error>

int main() {
    std::vector<std::string> arguments = programArguments();
    if (!arguments.empty()) {
        attachParentConsole();
        return runExportCommand(arguments);
    }
    editorState.startDirectory = guicurrentdirectory();
    resetFrameTable();
    currentFrame = 1;
    PoseFileRead found = readPoseFile("gestura.ini");
    std::error_code error;
    startAutosave(std::filesystem::current_path(error), found);
    if (std::string notice = poseFileNotice(found); !notice.empty()) guinotice(notice, "warning");
    runMainWindow();
    std::string reason;
    if (!saveSessionFile(&reason)) offerPoseSetSave(autosavePath(), reason);
    endAutosave();
    guiquit("msg");
    return 0;
}
