// A small program on the platform layer that the tests run as a child process, to see how the
// layer behaves at the edges of a process: without a display, and when it ends the process.
//   probe window    asks for the screen size, which needs the display
//   probe nodisplay uses only calls that need no display and prints "ok"
//   probe exit N    leaves text in the stdout buffer and ends through ExitProcess(N)
//   probe cmdline   prints its command line as GetCommandLineA gives it
//   probe heap      opens the display, takes an 8 MB block and prints the kernel's THPeligible
//                   line for the memory in its middle
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The "THPeligible:" line of /proc/self/smaps for the mapping that holds address, or "".
const char* hugePageLine(const void* address) {
    static char line[256];
    FILE* smaps = fopen("/proc/self/smaps", "r");
    if (!smaps) return "";
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    const char* found = "";
    while (*found == '\0' && fgets(line, sizeof line, smaps)) {
        unsigned long start = 0, end = 0;
        if (sscanf(line, "%lx-%lx ", &start, &end) == 2)
            inside = start <= a && a < end;
        else if (inside && strncmp(line, "THPeligible:", 12) == 0)
            found = line;
    }
    fclose(smaps);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (strcmp(mode, "window") == 0) {
        printf("%d\n", GetSystemMetrics(SM_CXSCREEN));
        return 0;
    }
    if (strcmp(mode, "nodisplay") == 0) {
        char path[MAX_PATH];
        LARGE_INTEGER counter;
        bool fine = GetModuleFileNameA(nullptr, path, sizeof path) > 0 && GetCurrentDirectoryA(sizeof path, path) > 0 &&
                    QueryPerformanceCounter(&counter) && wglGetCurrentContext() == nullptr &&
                    wglGetCurrentDC() == nullptr && wglMakeCurrent(nullptr, nullptr) && !wglDeleteContext(nullptr);
        GetTickCount();
        Sleep(1);
        printf("%s\n", fine ? "ok" : "a call failed");
        return fine ? 0 : 2;
    }
    if (strcmp(mode, "exit") == 0 && argc > 2) {
        printf("left in the buffer");
        ExitProcess(UINT(atoi(argv[2])));
    }
    if (strcmp(mode, "heap") == 0) {
        GetSystemMetrics(SM_CXSCREEN);
        char* volatile block = static_cast<char*>(malloc(8 << 20));
        printf("%s", hugePageLine(block + (4 << 20)));
        free(block);
        return 0;
    }
    if (strcmp(mode, "cmdline") == 0) {
        printf("%s", GetCommandLineA());
        return 0;
    }
    fprintf(stderr, "usage: probe window | nodisplay | exit N | cmdline ... | heap\n");
    return 2;
}
