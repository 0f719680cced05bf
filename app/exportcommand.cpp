// The command line export: the editor's start-up steps up to the pose file, then the export.
#include "exportcommand.h"

#include "editorstate.h"
#include "filebytes.h"
#include "frametable.h"
#include "posefile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

const char* const kUsageLine = "usage: gestura [--export-gltf FILE.gltf | FILE.glb [--scale METRES] [--editor-axes]]";

namespace {

// A standing height in metres: a whole number text of a positive finite number, written without
// the locale (a decimal point).
bool readMetres(const std::string& text, double* metres) {
    if (text.empty()) return false;
    char* end = nullptr;
    *metres = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(*metres) && *metres > 0;
}

}  // namespace

bool parseExportArguments(const std::vector<std::string>& arguments, ExportRequest* request, std::string* error) {
    *request = ExportRequest{};
    bool havePath = false, haveScale = false;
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

int runExportCommand(const std::vector<std::string>& arguments) {
    ExportRequest request;
    std::string failure;
    if (!parseExportArguments(arguments, &request, &failure)) {
        std::fprintf(stderr, "gestura: %s; %s\n", failure.c_str(), kUsageLine);
        return 1;
    }
    std::error_code error;
    editorState.startDirectory = pathText(std::filesystem::current_path(error));
    resetFrameTable();
    currentFrame = 1;
    readPoseFile("gestura.ini");
    // The key sequences find their frames by the names the frame list gives slots 1 to 60.
    setFixedFrameNames();
    std::string summary;
    if (!exportGltf(request.path, request.options, &summary, &failure)) {
        std::fprintf(stderr, "gestura: %s\n", failure.c_str());
        return 1;
    }
    std::printf("%s\n", summary.c_str());
    return 0;
}
