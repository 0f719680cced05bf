// The parent's console for the command line of a GUI program.
#include "export/parentconsole.h"

#ifdef _WIN32

#include <windows.h>

#include <io.h>

#include <vector>

namespace {

DWORD standardHandleOf(FILE* stream) { return stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE; }

// A GUI program started without redirection gets no standard handles, or values that are no
// handle of its own.
bool leadsSomewhere(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Whether the C runtime's stream has a file of its own. In a GUI program started without
// redirection it has none, and not every runtime lets freopen give it one later (Wine's does not).
bool streamHasAFile(FILE* stream) {
    int descriptor = _fileno(stream);
    intptr_t handle = descriptor < 0 ? -1 : _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

// The text in the console's own characters, whatever its code page; bytes to any other file.
void writeToHandle(HANDLE handle, const std::string& text) {
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle, &mode)) {
        int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
        std::vector<wchar_t> wide(size_t(length > 0 ? length : 0));
        if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
        WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr);
    }
}

}  // namespace

void attachParentConsole() {
    bool out = leadsSomewhere(STD_OUTPUT_HANDLE), err = leadsSomewhere(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    if (!out) SetStdHandle(STD_OUTPUT_HANDLE, console);
    if (!err) SetStdHandle(STD_ERROR_HANDLE, console);
}

void printCommandLine(FILE* stream, const std::string& line) {
    if (streamHasAFile(stream)) {
        std::fprintf(stream, "%s\n", line.c_str());
        return;
    }
    HANDLE handle = GetStdHandle(standardHandleOf(stream));
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) writeToHandle(handle, line + "\r\n");
}

#else

void attachParentConsole() {}

void printCommandLine(FILE* stream, const std::string& line) { std::fprintf(stream, "%s\n", line.c_str()); }

#endif
