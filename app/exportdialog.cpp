// The Save dialog lists glTF files; the current directory is restored around it, so the relative
// paths of the rest of the program keep working.
#include "exportdialog.h"

#include "gltfexport.h"
#include "toolkit.h"

#include <algorithm>
#include <cctype>

namespace {

int exportKeyLatch = 0;  // E was down at the last pass

std::string lowerTail(const std::string& text, size_t count) {
    std::string tail = text.size() >= count ? text.substr(text.size() - count) : "";
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail;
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
    std::string summary, error;
    if (!path.empty() && !exportGltf(path, &summary, &error)) guinotice(error, "export");
}

void pollExportKey() {
    if (guikeydown('E') == 0) {
        exportKeyLatch = 0;
        return;
    }
    if (exportKeyLatch) return;
    exportKeyLatch = 1;
    if (guikeydown(VK_CONTROL)) onExportGltf();
}
