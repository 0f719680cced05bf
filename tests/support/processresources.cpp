#include "processresources.h"

#include <dirent.h>
#include <malloc.h>

namespace {

int countEntries(const char* folder) {
    int n = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n;
}

}  // namespace

ProcessResources processResources() {
    return {countEntries("/proc/self/fd"), countEntries("/proc/self/task"), mallinfo2().uordblks};
}
