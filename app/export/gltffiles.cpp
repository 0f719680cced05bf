// The set is written through filebytes, so the files are made like the editor's other files
// (new files with the usual permissions, pushed to the disk) and paths stay in the file system's
// own encoding.
#include "export/gltffiles.h"

#include "files/filebytes.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Why a file of the set may not take the name path: "" when it may (nothing there, or a regular
// file that can be written).
std::string takenReason(const fs::path& path) {
    std::string reason = notRegularReason(path);
    std::error_code error;
    if (reason.empty() && fs::exists(path, error) &&
        (fs::status(path, error).permissions() & fs::perms::owner_write) == fs::perms::none)
        reason = "is read-only";
    return reason;
}

// A rename done, to be undone in reverse order when the set fails.
struct Move {
    fs::path from, to;
};

bool moveFile(const fs::path& from, const fs::path& to, std::vector<Move>& done, std::string* reason) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        *reason = error.message();
        return false;
    }
    done.push_back({from, to});
    return true;
}

// Puts the staged files in place, the earlier files aside in the staging folder; undoes every
// move when one fails.
bool placeFiles(const std::string& folder, const fs::path& staging, const std::vector<ExportFile>& files,
                std::string* error) {
    std::vector<Move> done;
    std::string reason;
    bool ok = true;
    for (size_t i = 0; ok && i < files.size(); ++i) {
        fs::path target = nativePath(folder + files[i].name), staged = staging / nativePath(files[i].name);
        std::error_code ignored;
        if (fs::exists(target, ignored)) {
            // The new file keeps the earlier one's permissions, as a file saved over does.
            fs::permissions(staged, fs::status(target, ignored).permissions(), ignored);
            ok = moveFile(target, staging / ("earlier." + std::to_string(i)), done, &reason);
        }
        ok = ok && moveFile(staged, target, done, &reason);
        if (!ok) *error = "cannot write " + folder + files[i].name + ": " + reason;
    }
    if (!ok)
        for (auto move = done.rbegin(); move != done.rend(); ++move) {
            std::error_code ignored;
            fs::rename(move->to, move->from, ignored);
        }
    return ok;
}

}  // namespace

bool writeFileSet(const std::string& folder, const std::vector<ExportFile>& files, std::string* error) {
    for (const ExportFile& file : files) {
        std::string reason = takenReason(nativePath(folder + file.name));
        if (!reason.empty()) {
            *error = "cannot write " + folder + file.name + ": " + reason;
            return false;
        }
    }
    fs::path staging;
    std::string reason;
    if (!makeTemporaryFolder(nativePath(folder + files.back().name), &staging, &reason)) {
        *error = "cannot write " + folder + files.back().name + ": " + reason;
        return false;
    }
    bool ok = true;
    for (size_t i = 0; ok && i < files.size(); ++i) {
        ok = writeNewFile(staging / nativePath(files[i].name), files[i].bytes, &reason);
        if (!ok) *error = "cannot write " + folder + files[i].name + ": " + reason;
    }
    ok = ok && placeFiles(folder, staging, files, error);
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return ok;
}
