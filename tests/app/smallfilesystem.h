// A small file system of its own for a test of full and read-only disks: a tmpfs of a given size
// mounted on a folder (Linux, as root, as CI runs). Elsewhere the folder is a plain one and the
// checks that need the small disk skip with whyNot().
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class SmallFilesystem {
public:
    SmallFilesystem(const std::filesystem::path& folder, size_t bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Makes the whole file system read-only, for root too; false when it cannot.
    bool makeReadOnly();
    const std::string& whyNot() const { return whyNot_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string whyNot_;
};
