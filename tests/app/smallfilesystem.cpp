// A tmpfs mounted for the length of a test.
#include "smallfilesystem.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

SmallFilesystem::SmallFilesystem(const std::filesystem::path& folder, size_t bytes) : folder_(folder) {
    std::filesystem::create_directories(folder);
#ifdef _WIN32
    (void)bytes;
    whyNot_ = "no small file system can be mounted on Windows";
#else
    std::string size = "size=" + std::to_string(bytes);
    if (geteuid() != 0)
        whyNot_ = "only root may mount the small file system";
    else if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0)
        whyNot_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
    else
        mounted_ = true;
#endif
}

SmallFilesystem::~SmallFilesystem() {
#ifndef _WIN32
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
#endif
}

bool SmallFilesystem::makeReadOnly() {
#ifndef _WIN32
    if (mounted_ && mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
    whyNot_ = std::string("remounting read-only failed: ") + std::strerror(errno);
#endif
    return false;
}
