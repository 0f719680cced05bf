// gestura.exe, a GUI program, started from a console as a person starts it: the export command's
// line reaches that console and its exit code the console's process, as a console program's would;
// output redirected to a file stays there.
#include "programfolder.h"
#include "scratchfolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string program() { return programFolder() + "\\gestura.exe"; }

// Runs a process in folder and waits for it; its exit code, or ~0u when it could not be run.
DWORD runAndWait(std::string command, const std::string& folder, STARTUPINFOA start, BOOL inherit, DWORD flags) {
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, inherit, flags, nullptr, folder.c_str(), &start,
                        &process))
        return ~0u;
    DWORD code = ~0u;
    if (WaitForSingleObject(process.hProcess, 180000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// gestura.exe with the arguments, started in folder from a console of its own (console_host);
// "exit N" and the console's lines.
std::string fromConsole(const std::string& arguments, const std::string& folder) {
    std::string report = folder + "/console.txt";
    std::remove(report.c_str());
    STARTUPINFOA start{};
    start.cb = sizeof start;
    std::string command =
        "\"" + testProgramFolder() + "\\console_host.exe\" \"" + report + "\" \"" + program() + "\" " + arguments;
    DWORD hostExit = runAndWait(command, folder, start, FALSE, DETACHED_PROCESS);
    if (hostExit != 0) return "console_host failed with " + std::to_string(hostExit) + ": " + textOf(report);
    return textOf(report);
}

TEST(ParentConsole, FailureLineAndExitCodeReachTheConsole) {
    const struct {
        const char* arguments;
        const char* line;
    } cases[] = {
        {"--frobnicate", "gestura: unknown arguments; usage: gestura [--character FILE.gltf | FILE.glb] "
                         "[--export-gltf FILE.gltf | FILE.glb [--scale METRES] [--editor-axes]]"},
        {"--export-gltf poses.txt", "gestura: not a .gltf or .glb file name: poses.txt"},
    };
    std::string folder = scratchFolder("parent-console-");
    for (const auto& c : cases)
        EXPECT_EQ(fromConsole(c.arguments, folder), std::string("exit 1\n") + c.line + "\n") << c.arguments;
}

TEST(ParentConsole, ExportLineAndExitCodeReachTheConsole) {
    std::filesystem::path models = std::filesystem::path(programFolder()) / "objects";
    std::error_code error;
    if (!std::filesystem::is_directory(models, error))
        GTEST_SKIP() << "no objects/ beside " << program() << " (the packaged folder has the demo warrior)";
    std::string folder = scratchFolder("parent-console-");
    std::filesystem::copy(models, std::filesystem::path(folder) / "objects", std::filesystem::copy_options::recursive,
                          error);
    ASSERT_FALSE(error) << error.message();
    std::string shown = fromConsole("--export-gltf warrior.glb", folder);
    EXPECT_EQ(shown.rfind("exit 0\nwrote warrior.glb (14 nodes, ", 0), 0u) << shown;
    EXPECT_EQ(shown.find('\n', shown.find("wrote")), shown.size() - 1) << "one line: " << shown;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folder) / "warrior.glb", error));
}

// Standard error written to a file by the starting process stays in that file.
TEST(ParentConsole, RedirectedOutputStaysInItsFile) {
    std::string folder = scratchFolder("parent-console-");
    std::string errors = folder + "/errors.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE file = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdError = file;
    DWORD code = runAndWait("\"" + program() + "\" --export-gltf poses.txt", folder, start, TRUE, 0);
    CloseHandle(file);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(textOf(errors), "gestura: not a .gltf or .glb file name: poses.txt\r\n") << "a text-mode line";
}

}  // namespace
