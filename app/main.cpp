// gestura: reads the pose file, runs the main window until the user ends the program, writes the
// pose file back and ends through the toolkit. It takes no arguments.
#include "autosave.h"
#include "editorstate.h"
#include "frametable.h"
#include "mainwindow.h"
#include "posefile.h"
#include "toolkit.h"

int main() {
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
