// The command line export: the editor's start-up steps up to the pose file, then the export.
#include "exportcommand.h"

#include "editorstate.h"
#include "frametable.h"
#include "gltfexport.h"
#include "parentconsole.h"
#include "posefile.h"

#include <filesystem>
#include <system_error>

int runExportCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2 || arguments[0] != "--export-gltf") {
        printCommandLine(stderr, "gestura: unknown arguments; usage: gestura [--export-gltf FILE.gltf | FILE.glb]");
        return 1;
    }
    std::error_code error;
    editorState.startDirectory = std::filesystem::current_path(error).string();
    resetFrameTable();
    currentFrame = 1;
    readPoseFile("gestura.ini");
    // The key sequences find their frames by the names the frame list gives slots 1 to 60.
    setFixedFrameNames();
    std::string summary, failure;
    if (!exportGltf(arguments[1], &summary, &failure)) {
        printCommandLine(stderr, "gestura: " + failure);
        return 1;
    }
    printCommandLine(stdout, summary);
    return 0;
}
