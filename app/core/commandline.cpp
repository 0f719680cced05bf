// Splitting the command line the way the C runtime builds argv from it.
#include "core/commandline.h"

#include <windows.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The program name ends at the first blank outside quotes; quotes in it are not kept.
const char* skipProgramName(const char* p) {
    bool quoted = false;
    for (; *p && (quoted || !isBlank(*p)); ++p)
        if (*p == '"') quoted = !quoted;
    return p;
}

}  // namespace

std::vector<std::string> commandLineArguments(const char* line) {
    std::vector<std::string> arguments;
    if (!line) return arguments;
    const char* p = skipProgramName(line);
    for (;;) {
        while (isBlank(*p)) ++p;
        if (!*p) return arguments;
        std::string argument;
        bool quoted = false;
        while (*p && (quoted || !isBlank(*p))) {
            size_t backslashes = 0;
            while (*p == '\\') {
                ++backslashes;
                ++p;
            }
            if (*p == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    argument += '"';
                } else if (quoted && p[1] == '"') {
                    // A doubled quote inside quotes is one literal quote.
                    argument += '"';
                    ++p;
                } else {
                    quoted = !quoted;
                }
                ++p;
            } else {
                argument.append(backslashes, '\\');
                if (*p && (quoted || !isBlank(*p))) argument += *p++;
            }
        }
        arguments.push_back(argument);
    }
}

std::vector<std::string> programArguments() { return commandLineArguments(GetCommandLineA()); }

bool editorArguments(const std::vector<std::string>& arguments, std::string* character) {
    character->clear();
    if (arguments.empty()) return true;
    if (arguments.size() != 2 || arguments[0] != "--character") return false;
    *character = arguments[1];
    return true;
}
