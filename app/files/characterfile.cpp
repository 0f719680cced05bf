// A character file and the files it names, read whole.
#include "files/characterfile.h"

#include "character/gltfcharacter.h"
#include "files/filebytes.h"

#include <cstdio>
#include <system_error>

namespace {

constexpr size_t kMaxFileBytes = size_t(1) << 30;  // a character, or a buffer or image it names

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(nativePath(path), error);
}

bool readWholeFile(const std::string& path, std::string* bytes, std::string* reason) {
    FILE* file = openRegularFile(nativePath(path), reason);
    if (!file) return false;
    bytes->clear();
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes->size() + n > kMaxFileBytes) {
            std::fclose(file);
            *reason = "it is larger than 1 GiB";
            return false;
        }
        bytes->append(chunk, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) *reason = "it cannot be read";
    return !failed;
}

}  // namespace

bool readCharacterFile(const std::string& path, Character* character, std::string* error) {
    std::string bytes, reason;
    if (!readWholeFile(path, &bytes, &reason)) {
        *error = "cannot read the character " + path + ": " + reason;
        return false;
    }
    size_t cut = path.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? "" : path.substr(0, cut);
    return readCharacterBytes(bytes, path, folder, CharacterFiles{isRegularFile, readWholeFile}, character, error);
}

std::string startFolderCharacter(const std::string& folder) {
    for (const char* name : {"character.gltf", "character.glb"}) {
        std::string path = folder.empty() ? name : folder + "/" + name;
        if (isRegularFile(path)) return path;
    }
    return "";
}
