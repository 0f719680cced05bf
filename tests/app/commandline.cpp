// The program's arguments split from a Windows command line: quotes, backslashes and blanks as the
// C runtime reads them, the program name left out.
#include "core/commandline.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += "[" + a + "]";
    return text;
}

TEST(CommandLine, SplitsAsTheRuntimeDoes) {
    const struct {
        const char* line;
        std::vector<std::string> expected;
    } cases[] = {
        {"gestura", {}},
        {"gestura   ", {}},
        {"\"C:\\Program Files\\gestura.exe\"", {}},
        {"\"C:\\Program Files\\gestura.exe\" --export-gltf out.gltf", {"--export-gltf", "out.gltf"}},
        {"gestura --export-gltf \"my poses.glb\"", {"--export-gltf", "my poses.glb"}},
        {"gestura\t a\t\tb ", {"a", "b"}},
        {"gestura \"\"", {""}},
        {"gestura a\\b c\\\\d", {"a\\b", "c\\\\d"}},
        {"gestura \"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"gestura \"dir\\ with blank\\\\\"", {"dir\\ with blank\\"}},
        {"gestura a\\\\\\\"b", {"a\\\"b"}},
        {"gestura a\\\\\"b c\"", {"a\\b c"}},
        {"gestura \"a\"\"b\"", {"a\"b"}},
        {"gestura ab\"c d\"e", {"abc de"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(commandLineArguments(c.line)), joined(c.expected)) << "line: " << c.line;
}

// The test program runs without arguments as ctest starts it (or with gtest's own): its command
// line holds its name first, which is never an argument.
TEST(CommandLine, ProgramArgumentsComeFromTheProcess) {
    std::vector<std::string> arguments = programArguments();
    for (const std::string& a : arguments) EXPECT_EQ(a.rfind("--gtest", 0), 0u) << "unexpected argument " << a;
    EXPECT_NE(std::string(GetCommandLineA()).find("app_tests"), std::string::npos) << GetCommandLineA();
}

}  // namespace
