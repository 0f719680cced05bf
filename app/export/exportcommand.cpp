// The command line export: the editor's start-up steps up to the pose file, then the export.
#include "export/exportcommand.h"

#include "core/editorstate.h"
#include "files/filebytes.h"
#include "core/frametable.h"
#include "export/gltfexport.h"
#include "export/parentconsole.h"
#include "files/posefile.h"
#include "files/startfiles.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

const char* const kUsageLine =
    "usage: gestura [--character FILE.gltf | FILE.glb] [--export-gltf FILE.gltf | FILE.glb [--scale METRES] "
    "[--editor-axes]]";

// What the command line asks the export for.
struct ExportRequest {
    std::string character;  // "" for the start folder's or the warrior
    std::string path;
    GltfExportOptions options;
};

// A standing height in metres: the whole text one positive finite number, read without the
// locale (a decimal point).
bool readMetres(const std::string& text, double* metres) {
    const char* end = text.data() + text.size();
    std::from_chars_result read = std::from_chars(text.data(), end, *metres);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(*metres) && *metres > 0;
}

// Reads the command's arguments; false with the reason, in a few words, when they are not a
// command the program knows.
bool parseExportArguments(const std::vector<std::string>& arguments, ExportRequest* request, std::string* error) {
    *request = ExportRequest{};
    bool havePath = false, haveScale = false, haveCharacter = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool valueFollows = i + 1 < arguments.size();
        if (argument == "--export-gltf" && !havePath && valueFollows) {
            request->path = arguments[++i];
            havePath = true;
        } else if (argument == "--scale" && !haveScale && valueFollows) {
            if (!readMetres(arguments[++i], &request->options.standingHeight)) {
                *error = "--scale takes a positive number of metres, not \"" + arguments[i] + "\"";
                return false;
            }
            haveScale = true;
        } else if (argument == "--character" && !haveCharacter && valueFollows) {
            request->character = arguments[++i];
            haveCharacter = true;
        } else if (argument == "--editor-axes" && !request->options.editorAxes) {
            request->options.editorAxes = true;
        } else {
            *error = "unknown arguments";
            return false;
        }
    }
    if (!havePath) {
        *error = "unknown arguments";
        return false;
    }
    if (haveScale && request->options.editorAxes) {
        *error = "--scale and --editor-axes exclude each other: the editor's axes keep its units";
        return false;
    }
    return true;
}

}  // namespace

int runExportCommand(const std::vector<std::string>& arguments) {
    ExportRequest request;
    std::string failure;
    if (!parseExportArguments(arguments, &request, &failure)) {
        printCommandLine(stderr, "gestura: " + failure + "; " + kUsageLine);
        return 1;
    }
    // A pose file that does not read as one would export frames nobody made.
    PoseFileRead found = readStartFiles().poses;
    if (!found.problem.empty()) {
        printCommandLine(
            stderr, std::string("gestura: gestura.ini ") +
                        (found.outcome == PoseFileRead::refused ? "is not read: " : "does not read as a pose file: ") +
                        found.problem);
        return 1;
    }
    if (!chooseCharacter(request.character, &failure)) {
        printCommandLine(stderr, "gestura: " + failure);
        return 1;
    }
    // The key sequences find their frames by the names the frame list gives slots 1 to 60.
    setFixedFrameNames();
    std::string summary;
    if (!exportGltf(editedCharacter(), request.path, request.options, &summary, &failure)) {
        printCommandLine(stderr, "gestura: " + failure);
        return 1;
    }
    printCommandLine(stdout, summary);
    return 0;
}
