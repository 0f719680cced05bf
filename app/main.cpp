// gestura: reads the pose file, runs the main window until the user ends the program, writes the
// pose file back and ends through the toolkit. With arguments it runs the export command instead,
// without a display.
#include "autosave.h"
#include "commandline.h"
#include "editorstate.h"
#include "exportcommand.h"
#include "frametable.h"
#include "mainwindow.h"
#include "parentconsole.h"
#include "posefile.h"
#include "toolkit.h"

int main() {
    std::vector<std::string> arguments = programArguments();
    if (!arguments.empty()) {
        attachParentConsole();
        return runExportCommand(arguments);
    }
    editorState.startDirectory = guicurrentdirectory();
    resetFrameTable();
    currentFrame = 1;
    readPoseFile("gestura.ini");
    startAutosave(editorState.startDirectory);
    runMainWindow();
    writePoseFile("gestura.ini");
    endAutosave();
    guiquit("msg");
    return 0;
}
