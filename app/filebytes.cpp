// Files written whole and pushed to the disk, so that a rename after the write never exposes a
// partial file.
#include "filebytes.h"

#ifdef _WIN32
#include <io.h>  // _commit
#else
#include <unistd.h>  // fsync
#endif

// Pushes the file's bytes to the disk so that a rename after it never exposes a partial file.
static bool syncToDisk(FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Writes all bytes to an open file and closes it; false when any step failed.
bool writeAndCloseFile(FILE* file, const std::string& bytes) {
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = syncToDisk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool writeFileBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    return file && writeAndCloseFile(file, bytes);
}
