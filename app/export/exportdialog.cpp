// The Save dialog lists glTF files; the current directory is restored around it, so the relative
// paths of the rest of the program keep working.
#include "export/exportdialog.h"

#include "files/filebytes.h"
#include "core/editorstate.h"
#include "export/gltfexport.h"
#include "toolkit.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

std::string lowerTail(const std::string& text, size_t count) {
    std::string tail = text.size() >= count ? text.substr(text.size() - count) : "";
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail;
}

// Whether the export may go to path: yes when nothing is there, else the user's answer to the
// question a Save dialog asks before replacing a file.
bool mayReplace(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(nativePath(path), error))) return true;
    return guiconfirm(path + " already exists.\nDo you want to replace it?", "save glTF") == "yes";
}

}  // namespace

std::string gltfPathForSave(const std::string& answer) {
    std::string path = answer;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    if (nameStart >= path.size()) return "";
    if (path.find('.', nameStart) == std::string::npos) path += ".gltf";
    return lowerTail(path, 5) == ".gltf" || lowerTail(path, 4) == ".glb" ? path : "";
}

void onExportGltf() {
    std::string remembered = guicurrentdirectory();
    std::string path = gltfPathForSave(filedialog("save glTF", "*.gltf,glTF files"));
    SetCurrentDirectoryA(remembered.c_str());
    if (path.empty() || !mayReplace(path)) return;
    std::string summary, error;
    if (exportGltf(editedCharacter(), path, GltfExportOptions{}, &summary, &error))
        guinotice(summary, "export");
    else
        guinotice(error, "export");
}
