// The process's resources as Windows counts them: handles for open files, the threads of this
// process in a system snapshot, and the C runtime heap's blocks in use.
#include "processresources.h"

#include <windows.h>
#include <malloc.h>
#include <tlhelp32.h>

namespace {

int handleCount() {
    DWORD handles = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &handles) ? int(handles) : 0;
}

int threadCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++n;
    CloseHandle(snapshot);
    return n;
}

size_t heapInUse() {
    size_t used = 0;
    _HEAPINFO info{};
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY) used += info._size;
    return used;
}

}  // namespace

ProcessResources processResources() { return {handleCount(), threadCount(), heapInUse()}; }
