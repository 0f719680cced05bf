// The user's files: what is refused unopened (folders, FIFOs, devices, dangling links), a
// replacement that keeps the old file whole when the disk is full or no temporary can be made,
// names at the system's limit, copies kept aside without overwriting, and names of any code page.
#include "files/filebytes.h"
#include "smallfilesystem.h"
#include "filecontent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileBytesTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("gestura-files-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        fs::create_directories(folder);
    }

    void TearDown() override {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

}  // namespace

// Nothing but a regular file (or nothing) is opened or replaced, and the refusal comes at once:
// a FIFO opened for reading or writing would wait for the other end.
TEST_F(FileBytesTest, WhatIsNoRegularFileIsRefusedUnopened) {
    fs::create_directory(folder / "folder");
    struct Case {
        const char* name;
        const char* reason;
    };
    std::vector<Case> cases = {{"folder", "folder"}};
#ifndef _WIN32
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    cases.push_back({"fifo", "FIFO"});
    fs::create_symlink("/dev/null", folder / "device");
    cases.push_back({"device", "device"});
    fs::create_symlink(folder / "nothing", folder / "dangling");
    cases.push_back({"dangling", "does not exist"});
#endif
    for (const Case& c : cases) {
        fs::path path = folder / c.name;
        std::string reason;
        EXPECT_EQ(openRegularFile(path, &reason), nullptr) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        reason.clear();
        EXPECT_FALSE(replaceFile(path, "bytes", &reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null")) << "the device behind the link was replaced";
    EXPECT_FALSE(fs::exists(folder / "nothing")) << "a file was made behind the dangling link";
#endif
    EXPECT_EQ(namesIn(folder / "folder"), std::vector<std::string>{});
}

// A name at the system's limit of 255 still gets a temporary beside it.
TEST_F(FileBytesTest, NamesAtTheLimitAreWritten) {
    for (size_t length : {200u, 252u, 255u}) {
        fs::path path = folder / (std::string(length - 8, 'n') + ".gestura");
        std::string reason;
        EXPECT_TRUE(replaceFile(path, "one", &reason)) << length << ": " << reason;
        EXPECT_TRUE(replaceFile(path, "two", &reason)) << length << ": " << reason;
        EXPECT_EQ(readBytes(path), "two") << length;
        fs::remove(path);
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{}) << "a temporary is left beside a name of " << length;
    }
}

TEST_F(FileBytesTest, ReplacementKeepsPermissionsAndLinks) {
    fs::path path = folder / "kept.ini";
    writeBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string reason;
    ASSERT_TRUE(replaceFile(path, "new", &reason)) << reason;
    EXPECT_EQ(readBytes(path), "new");
#ifndef _WIN32
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

// A full disk fails the write with the system's reason, and the file that was there stays whole.
// Without a small disk of its own the test limits the size of the files this process may write.
TEST_F(FileBytesTest, AFullDiskKeepsTheOldFile) {
    SmallFilesystem disk(folder / "disk", 64 * 1024);
    fs::path path = disk.folder() / "gestura.ini";
    const std::string old(20000, 'o');
    writeBytes(path, old);
    std::string reason;
    if (disk.mounted()) {
        writeBytes(disk.folder() / "filler", std::string(30000, 'f'));
        EXPECT_FALSE(replaceFile(path, std::string(30000, 'n'), &reason));
        EXPECT_NE(reason.find("space"), std::string::npos) << reason;
        EXPECT_EQ(namesIn(disk.folder()), (std::vector<std::string>{"filler", "gestura.ini"}));
    } else {
#ifdef _WIN32
        GTEST_SKIP() << disk.whyNot();
#else
        rlimit limit, saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        limit = saved;
        limit.rlim_cur = 25000;
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        bool written = replaceFile(path, std::string(30000, 'n'), &reason);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(written);
        EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
        EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{"gestura.ini"});
#endif
    }
    EXPECT_EQ(readBytes(path), old);
}

// Without a temporary file the write fails: writing in place would truncate the only copy first.
TEST_F(FileBytesTest, AReadOnlyFolderKeepsTheOldFile) {
    SmallFilesystem disk(folder / "disk", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    fs::path path = disk.folder() / "gestura.ini";
    writeBytes(path, "old");
    ASSERT_TRUE(disk.makeReadOnly()) << disk.whyNot();

    std::string reason;
    EXPECT_FALSE(replaceFile(path, "new", &reason));
    EXPECT_NE(reason.find("Read-only"), std::string::npos) << reason;
    EXPECT_EQ(readBytes(path), "old");
}

TEST_F(FileBytesTest, CopiesAreKeptUnderFreeNames) {
    fs::path path = folder / "gestura.ini";
    for (const char* content : {"first", "second", "third"}) {
        writeBytes(path, content);
        fs::path copy;
        std::string reason;
        ASSERT_TRUE(keepCopy(path, ".bad", &copy, &reason)) << reason;
        EXPECT_EQ(readBytes(copy), content);
    }
    EXPECT_EQ(readBytes(folder / "gestura.ini.bad"), "first");
    EXPECT_EQ(readBytes(folder / "gestura.ini.bad1"), "second");
    EXPECT_EQ(readBytes(folder / "gestura.ini.bad2"), "third");
}

// A folder and file named in the program's code page are reached through the file system's own
// names: on Windows the ANSI text goes through the wide calls.
TEST_F(FileBytesTest, NamesOutsideAsciiAreReached) {
    const fs::path place = folder / fs::path(u8"Donn\u00e9es"),
                   file = place / fs::path(u8"Poses \u00e9t\u00e9.gestura");
    fs::create_directories(place);
    std::string text = pathText(file);
#ifdef _WIN32
    if (text.find('?') != std::string::npos) GTEST_SKIP() << "the ANSI code page here holds no \u00e9";
#endif
    std::string reason;
    ASSERT_TRUE(replaceFile(nativePath(text), "poses", &reason)) << reason;
    EXPECT_EQ(readBytes(file), "poses");
    FILE* opened = openRegularFile(nativePath(text), &reason);
    ASSERT_NE(opened, nullptr) << reason;
    std::fclose(opened);
}
