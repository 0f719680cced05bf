// Modules, directories, the clock, the last-error value and process exit.
#include <windows.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "childprocess.h"

namespace {

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? resolved : "(no such file: " + path + ")";
}

std::string fileNameOf(HMODULE module) {
    char path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    return std::string(path, n);
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string withBackslashes(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

HMODULE moduleOfAddress(const void* address) {
    HMODULE module = nullptr;
    BOOL found =
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module);
    return found ? module : nullptr;
}

HMODULE platformModule() { return moduleOfAddress(reinterpret_cast<const void*>(&GetTickCount)); }

// Where the dynamic linker itself says the platform library lives.
std::string platformPathFromLinker() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&GetTickCount), &info) || !info.dli_fname) return "(dladdr failed)";
    return realPath(info.dli_fname);
}

TEST(Kernel, MainModuleIsTheProgramWhicheverWayItIsAsked) {
    HMODULE byNull = GetModuleHandleA(nullptr);
    HMODULE byAddress = moduleOfAddress(reinterpret_cast<const void*>(&realPath));
    ASSERT_NE(byNull, nullptr);
    EXPECT_EQ(byAddress, byNull) << "module of an address in the program differs from GetModuleHandleA(NULL)";

    std::string expected = realPath("/proc/self/exe");
    EXPECT_EQ(fileNameOf(nullptr), expected);
    EXPECT_EQ(fileNameOf(byNull), expected);
    EXPECT_EQ(expected.front(), '/');

    // The program has no extension; its bare file name still finds it.
    std::string baseName = expected.substr(expected.rfind('/') + 1);
    EXPECT_EQ(GetModuleHandleA(baseName.c_str()), byNull) << "GetModuleHandleA(\"" << baseName << "\")";
}

TEST(Kernel, PlatformLibraryIsFoundByAddressAndByName) {
    HMODULE platform = platformModule();
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, GetModuleHandleA(nullptr));
    std::string path = fileNameOf(platform);
    EXPECT_EQ(path, platformPathFromLinker());
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "libplatform.so");

    const std::string names[] = {"libplatform.dll",    "LIBPLATFORM.DLL", "libplatform.so", "libplatform", path,
                                 withBackslashes(path)};
    for (const std::string& name : names)
        EXPECT_EQ(GetModuleHandleA(name.c_str()), platform) << "GetModuleHandleA(\"" << name << "\")";

    HMODULE counted = nullptr;
    EXPECT_TRUE(GetModuleHandleExA(0, "libplatform.dll", &counted));
    EXPECT_EQ(counted, platform);
    EXPECT_TRUE(FreeLibrary(counted)) << "the reference GetModuleHandleExA took without UNCHANGED_REFCOUNT";
}

TEST(Kernel, UnknownModulesAndAddressesAreNotFound) {
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("nosuchmodule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));

    int onTheStack = 0;
    HMODULE module = reinterpret_cast<HMODULE>(1);
    EXPECT_FALSE(
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&onTheStack), &module));
    EXPECT_EQ(module, nullptr) << "a stack address belongs to no module";

    char path[MAX_PATH] = "unchanged";
    HMODULE bogus = reinterpret_cast<HMODULE>(&onTheStack);
    EXPECT_EQ(GetModuleFileNameA(bogus, path, sizeof path), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_STREQ(path, "unchanged");
    EXPECT_EQ(GetProcAddress(bogus, "GetTickCount"), nullptr);
    EXPECT_FALSE(FreeLibrary(bogus));
}

TEST(Kernel, LoadLibraryMapsWindowsNamesToSharedObjects) {
    HMODULE platform = platformModule();
    std::string folder = folderOf(fileNameOf(platform));
    const std::string names[] = {"libplatform.dll", "libplatform.Dll", "libplatform",
                                 withBackslashes(folder) + "\\libplatform.dll", folder + "/libplatform.so"};
    for (const std::string& name : names) {
        HMODULE loaded = LoadLibraryA(name.c_str());
        EXPECT_EQ(loaded, platform) << "LoadLibraryA(\"" << name << "\")";
        if (loaded) {
            EXPECT_TRUE(FreeLibrary(loaded));
        }
    }
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("nosuchmodule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA((folder + "\\nosuchmodule.dll").c_str()), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST(Kernel, GetProcAddressFindsExports) {
    HMODULE platform = platformModule();
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(platform, "GetTickCount")),
              reinterpret_cast<void*>(&GetTickCount));
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(platform, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(platform, MAKEINTRESOURCEA(1)), nullptr) << "ordinals do not exist here";
}

// A module nobody else loads: it is there only between LoadLibraryA and FreeLibrary.
TEST(Kernel, ModuleLifetimeFromLoadToFree) {
    std::string path = KERNEL_TEST_MODULE;
    std::string dllName = withBackslashes(path.substr(0, path.size() - 3) + ".dll");
    ASSERT_EQ(GetModuleHandleA("kerneltestmodule.dll"), nullptr) << "loaded before the test loads it";

    HMODULE module = LoadLibraryA(dllName.c_str());
    ASSERT_NE(module, nullptr) << "LoadLibraryA(\"" << dllName << "\")";
    EXPECT_EQ(GetModuleHandleA("kerneltestmodule.dll"), module);
    EXPECT_EQ(LoadLibraryA("kerneltestmodule.dll"), module) << "by bare name, through the program's folder";
    EXPECT_EQ(fileNameOf(module), realPath(path));

    using Answer = int (*)();
    auto answer = reinterpret_cast<Answer>(reinterpret_cast<void*>(GetProcAddress(module, "kernelTestModuleAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(moduleOfAddress(reinterpret_cast<const void*>(answer)), module);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("kerneltestmodule.dll"), module) << "one of two references is left";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("kerneltestmodule.dll"), nullptr) << "still loaded after the last FreeLibrary";
}

TEST(Kernel, ModuleFileNameTruncatesAsWindowsDoes) {
    std::string full = fileNameOf(nullptr);
    DWORD length = DWORD(full.size());
    struct Case {
        DWORD size;
        DWORD result;
        std::string text;
        bool insufficient;
    };
    const Case cases[] = {
        {0, 0, "", true},
        {1, 1, "", true},
        {5, 5, full.substr(0, 4), true},
        {length, length, full.substr(0, length - 1), true},
        {length + 1, length, full, false},
        {length + 20, length, full, false},
    };
    for (const Case& c : cases) {
        std::string buffer(length + 40, 'x');
        SetLastError(0);
        DWORD result = GetModuleFileNameA(nullptr, buffer.data(), c.size);
        EXPECT_EQ(result, c.result) << "size " << c.size << " of a path of " << length;
        if (c.size > 0) {
            EXPECT_EQ(std::string(buffer.c_str()), c.text) << "size " << c.size;
        }
        size_t firstUnwritten = std::min<size_t>(c.size, length + 1);
        EXPECT_EQ(buffer[firstUnwritten], 'x') << "wrote past size " << c.size;
        EXPECT_EQ(GetLastError(), c.insufficient ? DWORD(ERROR_INSUFFICIENT_BUFFER) : 0u) << "size " << c.size;
    }
}

TEST(Kernel, CurrentDirectoryRoundTripAndBufferSizes) {
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    char pattern[] = "/tmp/gestura-kernel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = realPath(pattern);
    ASSERT_EQ(mkdir((folder + "/sub folder").c_str(), 0700), 0);

    EXPECT_TRUE(SetCurrentDirectoryA(withBackslashes(folder + "/sub folder").c_str()));
    char buffer[PATH_MAX];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), folder + "/sub folder");
    EXPECT_TRUE(SetCurrentDirectoryA(".."));
    n = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), folder);

    // Too small, the result is the size needed with the terminator and the buffer is untouched.
    DWORD length = DWORD(folder.size());
    struct Case {
        DWORD size;
        DWORD result;
        bool filled;
    };
    const Case cases[] = {{0, length + 1, false},
                          {1, length + 1, false},
                          {length, length + 1, false},
                          {length + 1, length, true},
                          {length + 30, length, true}};
    for (const Case& c : cases) {
        std::string out(length + 40, 'x');
        EXPECT_EQ(GetCurrentDirectoryA(c.size, out.data()), c.result) << "size " << c.size << " for " << folder;
        EXPECT_EQ(std::string(out.c_str()), c.filled ? folder : std::string(length + 40, 'x')) << "size " << c.size;
    }
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);

    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA((folder + "/missing").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA(""));
    n = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), folder) << "a failed change moved the current directory";

    ASSERT_EQ(chdir(saved), 0);
    rmdir((folder + "/sub folder").c_str());
    rmdir(folder.c_str());
}

// Each clock is read inside the other's interval, so both comparisons hold however long the
// process waits between reads: a counter that ran at another rate than the tick count fails one.
TEST(Kernel, ClocksAdvanceBySleep) {
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000LL);
    DWORD outerTicksBefore = GetTickCount();
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    DWORD innerTicksBefore = GetTickCount();
    Sleep(120);
    DWORD innerTicks = GetTickCount() - innerTicksBefore;
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    DWORD outerTicks = GetTickCount() - outerTicksBefore;
    double counterMs = double(after.QuadPart - before.QuadPart) * 1000.0 / double(frequency.QuadPart);
    EXPECT_GE(counterMs, 120.0) << "Sleep(120) returned early";
    EXPECT_GE(innerTicks, 119u) << "Sleep(120) returned early by the tick count";
    // A tick count truncates to whole milliseconds: one tick of slack each way.
    EXPECT_LE(double(innerTicks), counterMs + 1) << "the tick count ran ahead of the counter";
    EXPECT_LE(counterMs, double(outerTicks) + 1) << "the counter ran ahead of the tick count";

    QueryPerformanceCounter(&before);
    Sleep(0);
    QueryPerformanceCounter(&after);
    EXPECT_GE(after.QuadPart, before.QuadPart);
}

TEST(Kernel, LastErrorBelongsToEachThread) {
    SetLastError(1234);
    DWORD seenByOther = 1, setByOther = 0;
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(99);
        setByOther = GetLastError();
    });
    other.join();
    EXPECT_EQ(seenByOther, 0u);
    EXPECT_EQ(setByOther, 99u);
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST(Kernel, ExitProcessFlushesAndEndsWithTheCode) {
    ChildResult child = runChild(PLATFORM_PROBE, {"exit", "7"});
    EXPECT_EQ(child.exitCode, 7) << "signal " << child.signal << ", stderr: " << child.err;
    EXPECT_EQ(child.out, "left in the buffer");
}

// Arguments come back quoted the way the Windows runtime splits them again: blanks and quotes
// inside quotes, backslashes doubled only where they precede a quote.
TEST(Kernel, CommandLineQuotesArgumentsAsWindowsDoes) {
    struct Case {
        std::string argument, expected;
    } cases[] = {
        {"plain", "plain"},
        {"two words", "\"two words\""},
        {"tab\there", "\"tab\there\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "back\\slash"},
        {"dir\\ with blank\\", "\"dir\\ with blank\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
    };
    std::vector<std::string> args{"cmdline"};
    std::string expected = std::string(PLATFORM_PROBE) + " cmdline";
    for (const Case& c : cases) {
        args.push_back(c.argument);
        expected += " " + c.expected;
    }
    ChildResult child = runChild(PLATFORM_PROBE, args);
    EXPECT_EQ(child.exitCode, 0) << child.err;
    EXPECT_EQ(child.out, expected);
}

}  // namespace
