#include "scratchfolder.h"

#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace {

struct ScratchFolders {
    std::vector<std::string> made;
    ~ScratchFolders() {
        for (const std::string& folder : made) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
} scratch;

}  // namespace

std::string scratchFolder(const std::string& prefix) {
    static std::mt19937 names{std::random_device{}()};
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        std::filesystem::path folder = base / (prefix + std::to_string(names()));
        if (std::filesystem::create_directory(folder, error)) {
            // The tests join names with "/", which both systems take.
            std::string made = folder.generic_string();
            scratch.made.push_back(made);
            return made;
        }
    }
    return "";
}
