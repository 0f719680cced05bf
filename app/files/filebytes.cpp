// Reading and replacing the user's files safely, on Linux through POSIX calls and on Windows
// through the wide C runtime calls, so that a path in any code page reaches the file.
#include "files/filebytes.h"

#include <cerrno>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string errnoReason(int error) { return std::generic_category().message(error); }

// ---------------------------------------------------------------------------------------------
// File descriptors of the two systems

#ifdef _WIN32
int openNew(const fs::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int openExistingForWriting(const fs::path& path) { return _wopen(path.c_str(), _O_WRONLY | _O_BINARY); }
int openForReading(const fs::path& path) { return _wopen(path.c_str(), _O_RDONLY | _O_BINARY); }
bool isRegularDescriptor(int fd) {
    struct _stat64 info;
    return _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}
int writeSome(int fd, const char* data, size_t size) {
    return _write(fd, data, unsigned(std::min<size_t>(size, 1u << 30)));
}
int syncDescriptor(int fd) { return _commit(fd); }
int closeDescriptor(int fd) { return _close(fd); }
FILE* streamOf(int fd) { return _fdopen(fd, "rb"); }
#else
int openNew(const fs::path& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
// Without O_NONBLOCK a FIFO would hold the open until a reader or a writer comes.
int openExistingForWriting(const fs::path& path) { return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }
int openForReading(const fs::path& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
bool isRegularDescriptor(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}
int writeSome(int fd, const char* data, size_t size) { return int(write(fd, data, std::min<size_t>(size, 1u << 30))); }
int syncDescriptor(int fd) { return fsync(fd); }
int closeDescriptor(int fd) { return close(fd); }
FILE* streamOf(int fd) {
    // Reads block again: a regular file never waits.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fdopen(fd, "rb");
}
#endif

// Writes all bytes to fd, pushes them to the disk and closes it; false with the reason.
bool writeAllAndClose(int fd, std::string_view bytes, std::string* reason) {
    size_t done = 0;
    int error = 0;
    while (done < bytes.size() && !error) {
        int n = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (errno != EINTR)
            error = n == 0 ? ENOSPC : errno;
    }
    if (!error && syncDescriptor(fd) != 0) error = errno;
    if (closeDescriptor(fd) != 0 && !error) error = errno;
    if (error) *reason = errnoReason(error);
    return error == 0;
}

// A name for a temporary file beside target: short whatever the target's length, so that a name
// at the system's limit still gets one, and unlikely to be taken.
fs::path temporaryBeside(const fs::path& target, unsigned salt) {
    fs::path::string_type stem = target.filename().native();
    if (stem.size() > 24) stem.resize(24);
#ifndef _WIN32
    // A UTF-8 character is not cut in two.
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
#else
    if (!stem.empty() && stem.back() >= 0xD800 && stem.back() <= 0xDBFF) stem.pop_back();
#endif
    fs::path name = fs::path(stem);
    name += "." + std::to_string(salt % 1000000) + ".tmp";
    return target.parent_path() / fs::path(".").concat(name.native());
}

unsigned nextSalt() {
    static std::minstd_rand salts(std::random_device{}());
    return unsigned(salts());
}

// The regular file a path names, through any link; false with the reason when it names
// something else. A missing file is fine: it will be made.
bool writableTarget(const fs::path& path, fs::path* target, std::string* reason) {
    std::error_code error;
    *target = path;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        if (!fs::exists(fs::status(path, error))) {
            *reason = "is a link to a file that does not exist";
            return false;
        }
        *target = fs::canonical(path, error);
        if (error) {
            *reason = error.message();
            return false;
        }
    }
    *reason = notRegularReason(*target);
    if (!reason->empty()) return false;
    if (!fs::exists(*target, error)) return true;
    // The rename below would replace a read-only file: it is refused as writing into it would be.
    int fd = openExistingForWriting(*target);
    if (fd < 0) {
        *reason = errnoReason(errno);
        return false;
    }
    closeDescriptor(fd);
    return true;
}

}  // namespace

fs::path nativePath(const std::string& path) {
#ifdef _WIN32
    int length = MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), wide.data(), length);
    return fs::path(wide);
#else
    return fs::path(path);
#endif
}

std::string pathText(const fs::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
#else
    return path.string();
#endif
}

std::string notRegularReason(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    switch (status.type()) {
    case fs::file_type::not_found:
        return fs::is_symlink(fs::symlink_status(path, error)) ? "is a link to a file that does not exist" : "";
    case fs::file_type::regular: return "";
    case fs::file_type::directory: return "is a folder";
    case fs::file_type::fifo: return "is a FIFO (named pipe)";
    case fs::file_type::character:
    case fs::file_type::block: return "is a device";
    case fs::file_type::socket: return "is a socket";
    default: return error ? error.message() : "is not a regular file";
    }
}

FILE* openRegularFile(const fs::path& path, std::string* reason) {
    *reason = notRegularReason(path);
    if (!reason->empty()) return nullptr;
    int fd = openForReading(path);
    if (fd < 0) {
        *reason = errnoReason(errno);
        return nullptr;
    }
    // What was checked by name may have been swapped since: the open file itself decides.
    if (!isRegularDescriptor(fd)) {
        closeDescriptor(fd);
        *reason = "is not a regular file";
        return nullptr;
    }
    FILE* file = streamOf(fd);
    if (!file) {
        *reason = errnoReason(errno);
        closeDescriptor(fd);
    }
    return file;
}

bool replaceFile(const fs::path& path, std::string_view bytes, std::string* reason) {
    fs::path target;
    if (!writableTarget(path, &target, reason)) return false;
    std::error_code error;
    const bool existed = fs::exists(target, error);

    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temporary = temporaryBeside(target, nextSalt());
        fd = openNew(temporary);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *reason = "cannot make a temporary file beside it: " + errnoReason(errno);
        return false;
    }
    bool ok = writeAllAndClose(fd, bytes, reason);
    if (ok && existed) fs::permissions(temporary, fs::status(target, error).permissions(), error);
    if (ok) {
        fs::rename(temporary, target, error);
        if (error) *reason = error.message();
        ok = !error;
    }
    if (!ok) fs::remove(temporary, error);
    return ok;
}

bool makeTemporaryFolder(const fs::path& beside, fs::path* folder, std::string* reason) {
    std::error_code error;
    for (int attempt = 0; attempt < 20; ++attempt) {
        *folder = temporaryBeside(beside, nextSalt());
        if (fs::create_directory(*folder, error)) return true;
        if (error && error != std::errc::file_exists) break;
    }
    *reason = "cannot make a temporary folder beside it: " + (error ? error.message() : "every name tried is taken");
    return false;
}

bool writeNewFile(const fs::path& path, std::string_view bytes, std::string* reason) {
    int fd = openNew(path);
    if (fd < 0) {
        *reason = errnoReason(errno);
        return false;
    }
    if (writeAllAndClose(fd, bytes, reason)) return true;
    std::error_code error;
    fs::remove(path, error);
    return false;
}

bool keepCopy(const fs::path& path, const std::string& suffix, fs::path* copy, std::string* reason) {
    FILE* file = openRegularFile(path, reason);
    if (!file) return false;
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        *reason = "cannot read it";
        return false;
    }
    for (int number = 0; number < 1000; ++number) {
        *copy = path;
        *copy += nativePath(suffix + (number ? std::to_string(number) : ""));
        if (writeNewFile(*copy, bytes, reason)) return true;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(*copy, error))) return false;
    }
    *reason = "no free name for the copy";
    return false;
}
