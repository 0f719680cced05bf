// Pose file: the exact bytes written, what the reader makes of good, short and odd files, and
// how a failed write leaves the previous file.
#include "core/frametable.h"
#include "files/posefile.h"
#include "filecontent.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, and an empty table with current frame 1.
class PoseFileTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        std::random_device seed;
        folder =
            fs::temp_directory_path() / ("gestura-posefile-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        fs::create_directories(folder);
        resetFrameTable();
        currentFrame = 1;
    }

    void TearDown() override {
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder, error);
    }

    std::string pathOf(const std::string& name) const { return (folder / name).string(); }
};

// The file's lines, split at CR LF; the text after the last CR LF (if any) is the last entry.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
}

// Line index of angle a of frame slot in a complete file.
size_t angleLine(int slot, int angle) {
    return 1 + static_cast<size_t>(slot - 1) * 37 + 1 + static_cast<size_t>(angle);
}

size_t nameLine(int slot) { return 1 + static_cast<size_t>(slot - 1) * 37; }

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A pose file text: the first line, then frame 1's name and the given angle lines, joined by LF.
std::string fileWithLines(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// What went wrong in a check, "" when it held; a reason that starts with kCannotCheck means the
// user may write what the check needs unwritable.
using Check = std::function<std::string()>;
const std::string kCannotCheck = "cannot check: ";

// A user who may write what is read-only (root, as CI runs) would see no unwritable file at all:
// there the check runs in a child process that first becomes the unprivileged user "nobody",
// owner of the test's folder, so that what the check makes unwritable is unwritable to the code.
void checkAsUnprivilegedUser([[maybe_unused]] const fs::path& folder, const Check& check) {
#ifndef _WIN32
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        EXPECT_EXIT(
            {
                bool dropped = chown(folder.c_str(), uid, gid) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
                std::string failed = dropped ? check() : "could not become the user nobody";
                std::fputs(failed.c_str(), stderr);
                std::_Exit(failed.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        return;
    }
#endif
    std::string failed = check();
    if (failed.rfind(kCannotCheck, 0) == 0) GTEST_SKIP() << failed;
    EXPECT_EQ(failed, "");
}

// True when the file opens for appending.
bool mayAppendTo(const std::string& path) {
    FILE* probe = std::fopen(path.c_str(), "ab");
    if (probe) std::fclose(probe);
    return probe != nullptr;
}

}  // namespace

TEST_F(PoseFileTest, CompleteFileHas2592CrLfLinesEndingWithFinlist) {
    setFixedFrameNames();
    writePoseFile(pathOf("gestura.ini"));
    std::string bytes = readBytes(pathOf("gestura.ini"));
    std::vector<std::string> lines = crlfLines(bytes);

    ASSERT_EQ(lines.size(), 2593u) << "expected 2592 CR LF lines and nothing after the last";
    EXPECT_EQ(lines.back(), "") << "text after the last line end";
    EXPECT_EQ(lines[0], " 1");
    EXPECT_EQ(lines[nameLine(1)], "attack1");
    EXPECT_EQ(lines[nameLine(60)], "stand10");
    EXPECT_EQ(lines[nameLine(61)], "");
    EXPECT_EQ(lines[angleLine(1, 0)], " 0");
    EXPECT_EQ(lines[2591], "finlist");
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "every LF is preceded by CR";
    size_t bareFeeds = 0;
    for (size_t i = 0; i < bytes.size(); i++) bareFeeds += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
    EXPECT_EQ(bareFeeds, 0u);
}

TEST_F(PoseFileTest, RoundTripRestoresNamesAndAllAngles) {
    // Names of every kind the reader keeps; blanks around a name are trimmed on reading.
    std::vector<std::string> names(kFrameCount + 1);
    for (int slot = 1; slot <= kFrameCount; slot++) names[slot] = "frame " + std::to_string(slot) + "\tx";
    names[2] = "";
    names[3] = std::string(5000, 'n');
    names[4] = "UPPER lower 123 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    names[5] = "\xc3\xa9t\xc3\xa9 \xff\x80";
    names[6] = "finlist";
    names[7] = "-45";
    // Angles whose shortest decimal form has at most 7 digits come back bit for bit.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pick(-3600000, 3600000);
    for (int slot = 1; slot <= kFrameCount; slot++) {
        frameTable.name[slot] = names[slot];
        for (int a = 0; a < kFrameAngles; a++) {
            float angle;
            switch ((slot + a) % 4) {
            case 0: angle = static_cast<float>(5 * (pick(random) % 73)); break;
            case 1: angle = static_cast<float>(pick(random)) / 10000.0f; break;
            case 2: angle = static_cast<float>(pick(random) % 1000) * 0.25f; break;
            default: angle = static_cast<float>(pick(random)) / 1e10f; break;
            }
            frameTable.frame[slot].angle[a] = angle;
        }
    }
    FrameTable written = frameTable;
    currentFrame = 42;

    writePoseFile(pathOf("set.gestura"));
    resetFrameTable();
    currentFrame = 1;
    readPoseFile(pathOf("set.gestura"));

    EXPECT_EQ(currentFrame, 42);
    for (int slot = 1; slot <= kFrameCount; slot++) {
        EXPECT_EQ(frameTable.name[slot], written.name[slot]) << "name of slot " << slot;
        for (int a = 0; a < kFrameAngles; a++) {
            float expected = written.frame[slot].angle[a];
            float got = frameTable.frame[slot].angle[a];
            EXPECT_TRUE(sameBits(got, expected))
                << "slot " << slot << " angle " << a << ": expected " << expected << ", got " << got;
        }
    }
}

TEST_F(PoseFileTest, AngleFormatKeepsSevenDigitsAndABlankBeforeNonNegative) {
    struct Case {
        float angle;
        const char* text;  // the line as written
        float readBack;    // what reading that line gives
    };
    const Case cases[] = {
        {0.0f, " 0", 0.0f},
        {12.5f, " 12.5", 12.5f},
        {-45.0f, "-45", -45.0f},
        {180.0f, " 180", 180.0f},
        {0.1f, " 0.1", 0.1f},
        {1.0f / 3.0f, " 0.3333333", 0.3333333f},
        {-2.0f / 3.0f, "-0.6666667", -0.6666667f},
        {1e-5f, " 1e-05", 1e-5f},
        {0.0001f, " 0.0001", 0.0001f},
        {1e7f, " 1e+07", 1e7f},
        {9999999.0f, " 9999999", 9999999.0f},
        {123456789.0f, " 1.234568e+08", 1.234568e8f},
        {-0.0f, "-0", -0.0f},
        {FLT_MAX, " 3.402823e+38", 3.402823e38f},
        {-FLT_MAX, "-3.402823e+38", -3.402823e38f},
        {FLT_MIN, " 1.175494e-38", 1.175494e-38f},
        {std::numeric_limits<float>::denorm_min(), " 1.401298e-45", std::numeric_limits<float>::denorm_min()},
    };
    for (const Case& c : cases) {
        resetFrameTable();
        frameTable.frame[1].angle[0] = c.angle;
        writePoseFile(pathOf("format.ini"));
        std::vector<std::string> lines = crlfLines(readBytes(pathOf("format.ini")));
        ASSERT_GT(lines.size(), angleLine(1, 0));
        EXPECT_EQ(lines[angleLine(1, 0)], c.text) << "written form of " << c.angle;

        frameTable.frame[1].angle[0] = 77.0f;
        readPoseFile(pathOf("format.ini"));
        float got = frameTable.frame[1].angle[0];
        EXPECT_TRUE(sameBits(got, c.readBack))
            << "reading \"" << c.text << "\": expected " << c.readBack << ", got " << got;
    }
}

TEST_F(PoseFileTest, CurrentFrameIsWrittenAsAnIntegerLine) {
    const struct {
        int frame;
        const char* line;
    } cases[] = {{1, " 1"}, {70, " 70"}, {0, " 0"}, {-3, "-3"}};
    for (const auto& c : cases) {
        currentFrame = c.frame;
        writePoseFile(pathOf("frame.ini"));
        EXPECT_EQ(crlfLines(readBytes(pathOf("frame.ini")))[0], c.line) << "current frame " << c.frame;
    }
}

TEST_F(PoseFileTest, CurrentFrameIsRoundedHalfToEvenAndKeptWithin1To70) {
    const struct {
        const char* line;
        int expected;
    } cases[] = {
        {" 5", 5},   {"2.5", 2},  {"3.5", 4},   {"2.4999", 2}, {"69.5", 70},    {"70.5", 70}, {"70.6", 1}, {"0.5", 1},
        {"0.51", 1}, {"1.5", 2},  {"0", 1},     {"99", 1},     {"-3", 1},       {"abc", 1},   {"", 1},     {" 7abc", 7},
        {"+8", 8},   {"1e1", 10}, {"9e999", 1}, {"-9e999", 1}, {"   12  ", 12}, {"6.5e0", 6}, {"0x10", 1}, {"1,5", 1},
    };
    for (const auto& c : cases) {
        currentFrame = 33;
        readPoseText(std::string(c.line) + "\r\n");
        EXPECT_EQ(currentFrame, c.expected) << "first line \"" << c.line << "\"";
    }
}

TEST_F(PoseFileTest, NumericLinesTakeTheLeadingNumberOnly) {
    const struct {
        std::string line;
        float expected;
        // clang-format off
    } cases[] = {
        {" 12.5", 12.5f},      {"12.5abc", 12.5f},   {"   -3e2x", -300.0f}, {"1e", 1.0f},
        {"1e+", 1.0f},         {"2E-1", 0.2f},       {"+7", 7.0f},         {"-.5", -0.5f},
        {"5.", 5.0f},          {".", 0.0f},          {"-", 0.0f},          {"abc", 0.0f},
        {"", 0.0f},            {"inf", 0.0f},        {"nan", 0.0f},        {"0x1A", 0.0f},
        {"1,5", 1.0f},         {"\t5", 0.0f},        {"--5", 0.0f},        {"5 6", 5.0f},
        {"1e400", FLT_MAX},    {"-1e400", -FLT_MAX}, {"1e-400", 0.0f},     {"0e99999", 0.0f},
        {"3.4028236e38", FLT_MAX},
        {"00000000000000000000000000000000000012.25", 12.25f},
        {"0." + std::string(50, '0') + "1e51", 1.0f},
        {std::string(400, '9'), FLT_MAX},
        {"1e-99999999999999999999999", 0.0f},
    };
    // clang-format on
    for (const auto& c : cases) {
        readPoseText(fileWithLines({" 1", "name", c.line}));
        float got = frameTable.frame[1].angle[0];
        EXPECT_TRUE(sameBits(got, c.expected))
            << "line \"" << c.line << "\": expected " << c.expected << ", got " << got;
    }
}

TEST_F(PoseFileTest, LfAndCrLfFilesReadAlike) {
    std::vector<std::string> lines = {" 3", "  walk1 ", "10", "-20.5", "30"};
    for (const char* end : {"\n", "\r\n"}) {
        resetFrameTable();
        writeBytes(pathOf("ends.ini"), fileWithLines(lines, end));
        readPoseFile(pathOf("ends.ini"));
        const std::string shown = end[0] == '\r' ? "CR LF" : "LF";
        EXPECT_EQ(currentFrame, 3) << shown;
        EXPECT_EQ(frameTable.name[1], "walk1") << shown;
        EXPECT_EQ(frameTable.frame[1].angle[0], 10.0f) << shown;
        EXPECT_EQ(frameTable.frame[1].angle[1], -20.5f) << shown;
        EXPECT_EQ(frameTable.frame[1].angle[2], 30.0f) << shown;
    }
}

TEST_F(PoseFileTest, NamesAreTrimmedOfBlanksOnly) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"walk1 ", "walk1"}, {"   walk1", "walk1"}, {" two  words ", "two  words"}, {"\twalk1\t", "\twalk1\t"},
        {"     ", ""},       {"walk1\r", "walk1"},  {"walk1\r\r", "walk1\r"},
    };
    for (const auto& c : cases) {
        readPoseText(std::string(" 1\n") + c.line + "\n");
        EXPECT_EQ(frameTable.name[1], c.name) << "name line \"" << c.line << "\"";
    }
}

TEST_F(PoseFileTest, OneLineFileSetsTheFrameZeroesAnglesAndKeepsNames) {
    setFixedFrameNames();
    frameTable.name[65] = "mine";
    for (int slot = 1; slot <= kFrameCount; slot++) frameTable.frame[slot].angle[7] = 5.0f;
    writeBytes(pathOf("one.ini"), " 5\r\n");

    readPoseFile(pathOf("one.ini"));

    EXPECT_EQ(currentFrame, 5);
    EXPECT_EQ(frameTable.name[1], "attack1");
    EXPECT_EQ(frameTable.name[65], "mine");
    for (int slot = 1; slot <= kFrameCount; slot++)
        for (int a = 0; a < kFrameAngles; a++)
            ASSERT_EQ(frameTable.frame[slot].angle[a], 0.0f) << "slot " << slot << " angle " << a;
}

TEST_F(PoseFileTest, ShortFileZeroesWhatItDoesNotReachAndKeepsLaterNames) {
    setFixedFrameNames();
    for (int slot = 1; slot <= kFrameCount; slot++)
        for (int a = 0; a < kFrameAngles; a++) frameTable.frame[slot].angle[a] = 9.0f;
    // Frame 1 complete, frame 2 named with three angles, the file ending without a line end.
    std::vector<std::string> lines = {" 2", "first"};
    for (int a = 0; a < kFrameAngles; a++) lines.push_back(std::to_string(a));
    lines.insert(lines.end(), {"second", "1.5", "2.5"});
    readPoseText(fileWithLines(lines, "\r\n") + "3.5");

    EXPECT_EQ(currentFrame, 2);
    EXPECT_EQ(frameTable.name[1], "first");
    EXPECT_EQ(frameTable.name[2], "second");
    EXPECT_EQ(frameTable.name[3], "attack3") << "a name the file does not reach stays";
    for (int a = 0; a < kFrameAngles; a++)
        EXPECT_EQ(frameTable.frame[1].angle[a], static_cast<float>(a)) << "frame 1 angle " << a;
    const float frame2[] = {1.5f, 2.5f, 3.5f};
    for (int a = 0; a < kFrameAngles; a++)
        EXPECT_EQ(frameTable.frame[2].angle[a], a < 3 ? frame2[a] : 0.0f) << "frame 2 angle " << a;
    for (int slot = 3; slot <= kFrameCount; slot++)
        for (int a = 0; a < kFrameAngles; a++)
            ASSERT_EQ(frameTable.frame[slot].angle[a], 0.0f) << "slot " << slot << " angle " << a;
}

TEST_F(PoseFileTest, MissingFileReadsAsEmpty) {
    setFixedFrameNames();
    frameTable.frame[4].angle[4] = 4.0f;
    currentFrame = 9;

    readPoseFile(pathOf("absent.ini"));

    EXPECT_EQ(currentFrame, 1);
    EXPECT_EQ(frameTable.frame[4].angle[4], 0.0f);
    EXPECT_EQ(frameTable.name[21], "walk1");
}

// A device chosen by mistake has no end: the read stops after a bounded amount and the endless
// first line reads as no valid frame.
TEST_F(PoseFileTest, EndlessFileIsReadOnlyInPart) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
    setFixedFrameNames();
    currentFrame = 9;

    readPoseFile("/dev/zero");

    EXPECT_EQ(currentFrame, 1);
    EXPECT_EQ(frameTable.name[21], "walk1") << "no line after the first was reached";
}

TEST_F(PoseFileTest, LinesAfterFrame70AreIgnored) {
    setFixedFrameNames();
    frameTable.frame[70].angle[35] = 35.0f;
    std::string text = poseFileText() + "extra\r\n 1\r\nfinlist\r\nmore";
    resetFrameTable();

    readPoseText(text);

    EXPECT_EQ(frameTable.name[70], "");
    EXPECT_EQ(frameTable.name[60], "stand10");
    EXPECT_EQ(frameTable.frame[70].angle[35], 35.0f);
    EXPECT_EQ(frameTable.frame[0].angle[0], 0.0f) << "slot 0 is never read";
}

TEST_F(PoseFileTest, NulBytesAndLongNamesAreKept) {
    std::string longName(1 << 20, 'x');
    std::string nulName = std::string("a\0b", 3);
    std::string text = std::string(" 1\n") + nulName + "\n" + std::string("7\0 8\n", 5) + "9";
    readPoseText(text);
    EXPECT_EQ(frameTable.name[1], nulName);
    EXPECT_EQ(frameTable.frame[1].angle[0], 7.0f) << "a NUL ends the number";
    EXPECT_EQ(frameTable.frame[1].angle[1], 9.0f) << "last line without a line end";

    frameTable.name[2] = longName;
    frameTable.name[3] = nulName;
    writePoseFile(pathOf("long.ini"));
    resetFrameTable();
    readPoseFile(pathOf("long.ini"));
    EXPECT_EQ(frameTable.name[2].size(), longName.size());
    EXPECT_TRUE(frameTable.name[2] == longName);
    EXPECT_EQ(frameTable.name[3], nulName);
}

TEST_F(PoseFileTest, WriteReplacesALongerFileAndLeavesNoTemporary) {
    std::string path = pathOf("gestura.ini");
    writeBytes(path, std::string(100000, 'z'));
    frameTable.name[1] = "kept";

    writePoseFile(path);

    EXPECT_EQ(readBytes(path), poseFileText());
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"gestura.ini"});
}

TEST_F(PoseFileTest, WriteOverAFolderChangesNothing) {
    std::string path = pathOf("taken");
    fs::create_directory(path);
    writeBytes(pathOf("taken/inside"), "x");

    writePoseFile(path);

    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(readBytes(pathOf("taken/inside")), "x");
    EXPECT_FALSE(fs::exists(pathOf("taken.tmp")));
}

TEST_F(PoseFileTest, ReadOnlyFileStaysAsItWas) {
    checkAsUnprivilegedUser(folder, [&]() -> std::string {
        std::string path = pathOf("locked.ini");
        writeBytes(path, "old");
        fs::permissions(path, fs::perms::owner_read);
        if (mayAppendTo(path)) return kCannotCheck + "this user may write read-only files";

        writePoseFile(path);

        if (readBytes(path) != "old") return "the read-only file changed";
        if (fs::exists(path + ".tmp")) return "a temporary file is left";
        return "";
    });
}

// The only copy is never truncated: without a temporary file beside it the write fails.
TEST_F(PoseFileTest, FileInAFolderThatTakesNoNewFileIsKeptAndTheWriteFails) {
    checkAsUnprivilegedUser(folder, [&]() -> std::string {
        std::string path = pathOf("gestura.ini");
        writeBytes(path, "old");
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        if (mayAppendTo(pathOf("probe"))) return kCannotCheck + "this user may create files in read-only folders";

        std::string reason;
        if (writePoseFile(path, &reason)) return "the write says it worked";
        if (readBytes(path) != "old") return "the file changed";
        if (reason.find("temporary") == std::string::npos) return "the reason names no temporary file: " + reason;
        return "";
    });
}

TEST_F(PoseFileTest, WriteThroughASymbolicLinkKeepsTheLink) {
    std::string real = pathOf("real.ini");
    std::string link = pathOf("link.ini");
    writeBytes(real, "old");
    std::error_code refused;
    fs::create_symlink(real, link, refused);
    // Windows grants symbolic links only to administrators or in developer mode.
    if (refused) GTEST_SKIP() << "this process may make no symbolic link: " << refused.message();

    writePoseFile(link);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), poseFileText());
}

// What keeps a text from being a pose file as written, and what is still one. The reader's
// tolerance stays: blanks around numbers, any number form it reads, text after "finlist".
TEST_F(PoseFileTest, TextsThatAreNoPoseFileAreToldApart) {
    setFixedFrameNames();
    frameTable.frame[70].angle[35] = 12.5f;
    const std::string good = poseFileText();
    std::vector<std::string> lines = crlfLines(good);
    lines.pop_back();  // the empty text after the last CR LF
    auto joined = [](std::vector<std::string> v, const char* end = "\r\n") { return fileWithLines(v, end); };
    auto with = [&](size_t line, const std::string& text) {
        std::vector<std::string> v = lines;
        v[line] = text;
        return joined(v);
    };
    std::vector<std::string> shifted = lines;
    shifted.insert(shifted.begin() + long(angleLine(30, 3)), " 5");
    std::string utf16 = "\xFF\xFE";
    for (char c : good.substr(0, 200)) utf16 += std::string{c, '\0'};

    const struct {
        const char* what;
        std::string text;
        const char* problem;  // a part of the problem told, "" when the text is a pose file
        // clang-format off
    } cases[] = {
        {"the file as written", good, ""},
        {"LF line ends", joined(lines, "\n"), ""},
        {"CR line ends", joined(lines, "\r"), ""},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + good, ""},
        {"blanks and other number forms", with(angleLine(2, 5), "  +12.50e0  "), ""},
        {"text after finlist", good + "notes\r\n", ""},
        {"an empty file", "", "empty"},
        {"UTF-16 text", utf16, "UTF-16"},
        {"binary bytes", std::string("MM\x10\0\0\0\x02\0", 8) + good, "binary"},
        {"a text file", "this is not a pose file\r\n", "line 1"},
        {"a truncated file", good.substr(0, good.size() / 2), "ends at line"},
        {"an extra line inside", joined(shifted), "line 1113"},
        {"a name where an angle belongs", with(angleLine(9, 0), "walk1"), "is not an angle"},
        {"an empty angle line", with(angleLine(70, 35), ""), "line 2591"},
        {"no finlist", good.substr(0, good.size() - 9), "without"},
        {"something else for finlist", with(2591, "end"), "\"finlist\""},
        // clang-format on
    };
    for (const auto& c : cases) {
        std::string problem = poseTextProblem(c.text);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos)
                << c.what << ": expected a problem telling \"" << c.problem << "\", got \"" << problem << "\"";
        }
    }
}

// A byte-order mark and CR-only line ends read as the same text, not as a first line of no number.
TEST_F(PoseFileTest, ByteOrderMarkAndCrLineEndsReadAsTheSameTable) {
    setFixedFrameNames();
    for (int slot = 1; slot <= kFrameCount; slot++) frameTable.frame[slot].angle[slot % 36] = float(slot);
    currentFrame = 17;
    const std::string crlf = poseFileText();
    const FrameTable written = frameTable;
    std::string crOnly = crlf;
    std::erase(crOnly, '\n');
    for (const std::string& text : {"\xEF\xBB\xBF" + crlf, crOnly}) {
        resetFrameTable();
        currentFrame = 1;
        readPoseText(text);
        EXPECT_EQ(currentFrame, 17);
        for (int slot = 1; slot <= kFrameCount; slot++) {
            ASSERT_EQ(frameTable.name[slot], written.name[slot]) << "slot " << slot;
            ASSERT_EQ(std::memcmp(&frameTable.frame[slot], &written.frame[slot], sizeof(PoseFrame)), 0)
                << "slot " << slot;
        }
    }
}

// A number beyond the float range is the largest float of its sign: finite when written, and read
// back as itself ever after.
TEST_F(PoseFileTest, HugeAnglesStayFiniteThroughWriteAndRead) {
    std::vector<std::string> lines = {" 1", "huge", "1e400", "-" + std::string(10 << 20, '9'), "3.4e38"};
    readPoseText(fileWithLines(lines));
    const float read[] = {frameTable.frame[1].angle[0], frameTable.frame[1].angle[1], frameTable.frame[1].angle[2]};
    EXPECT_EQ(read[0], FLT_MAX);
    EXPECT_EQ(read[1], -FLT_MAX);
    for (int round = 0; round < 2; ++round) {
        writePoseFile(pathOf("huge.ini"));
        std::string bytes = readBytes(pathOf("huge.ini"));
        EXPECT_EQ(bytes.find("inf"), std::string::npos) << "an infinite angle was written";
        readPoseFile(pathOf("huge.ini"));
    }
    for (int a = 0; a < 3; ++a) {
        float got = frameTable.frame[1].angle[a];
        EXPECT_TRUE(std::isfinite(got)) << "angle " << a;
        EXPECT_LE(std::fabs(got - read[a]), std::fabs(read[a]) * 1e-6f) << "angle " << a << " drifted to " << got;
    }
}

// What reading a file found: nothing, a pose file, a file that is none, or something refused
// unopened (a FIFO would hold an open for reading until a writer comes).
TEST_F(PoseFileTest, ReadingTellsWhatItFound) {
    writeBytes(pathOf("good.ini"), poseFileText());
    writeBytes(pathOf("text.ini"), "hello\n");
    fs::create_directory(pathOf("folder.ini"));
    struct Case {
        std::string name;
        PoseFileRead::Outcome outcome;
        bool problem;
    };
    std::vector<Case> cases = {{"absent.ini", PoseFileRead::missing, false},
                               {"good.ini", PoseFileRead::read, false},
                               {"text.ini", PoseFileRead::read, true},
                               {"folder.ini", PoseFileRead::refused, true}};
#ifndef _WIN32
    ASSERT_EQ(mkfifo(pathOf("fifo.ini").c_str(), 0600), 0);
    cases.push_back({"fifo.ini", PoseFileRead::refused, true});
#endif
    for (const Case& c : cases) {
        currentFrame = 9;
        PoseFileRead found = readPoseFile(pathOf(c.name));
        EXPECT_EQ(found.outcome, c.outcome) << c.name;
        EXPECT_EQ(!found.problem.empty(), c.problem) << c.name << ": " << found.problem;
        if (c.outcome == PoseFileRead::refused) {
            EXPECT_EQ(currentFrame, 1) << c.name << " reads as an empty file";
        }
    }
}
