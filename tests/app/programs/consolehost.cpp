// A console of its own for a program started from it, as a console window a person types into:
// runs the command line in a fresh console with the standard handles left alone, waits for the
// program to end, and writes its exit code and the console's text to a file.
//   console_host OUTPUT COMMAND LINE...
// OUTPUT receives "exit N" on its first line, then the console's lines with their trailing blanks
// cut; "failed: REASON" when the console or the program could not be had.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line after its first two words (this program and OUTPUT), as it stands.
const char* afterTwoWords(const char* line) {
    for (int word = 0; word < 2; ++word) {
        while (*line == ' ' || *line == '\t') ++line;
        bool quoted = false;
        for (; *line && (quoted || (*line != ' ' && *line != '\t')); ++line)
            if (*line == '"') quoted = !quoted;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

// Every line of the console's screen buffer, trailing blanks cut, empty lines at the end left out.
std::string consoleText(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) return "";
    std::string text, pending;
    std::string row(size_t(info.dwSize.X), ' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterA(console, row.data(), DWORD(row.size()), COORD{0, y}, &read)) break;
        std::string line = row.substr(0, read);
        line.erase(line.find_last_not_of(' ') + 1);
        pending += line + "\n";
        if (!line.empty()) text += pending, pending.clear();
    }
    return text;
}

int finish(const char* output, const std::string& text) {
    FILE* file = std::fopen(output, "wb");
    if (!file) return 2;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* output = argv[1];
    std::string command = afterTwoWords(GetCommandLineA());
    FreeConsole();
    if (!AllocConsole()) return finish(output, "failed: no console could be made\n");
    HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    // Wide enough that no line of the program wraps.
    SetConsoleScreenBufferSize(console, COORD{400, 50});
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    // Windows attaches no GUI program to a console, whatever the flags; Wine attaches one to its
    // parent's unless told the program is detached, so that it must attach itself as on Windows.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &start,
                        &process))
        return finish(output, "failed: cannot start " + command + "\n");
    // Bounded, so that a program that never ends fails the test instead of hanging it.
    DWORD waited = WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 3);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0) return finish(output, "failed: " + command + " did not end\n");
    return finish(output, "exit " + std::to_string(code) + "\n" + consoleText(console));
}
