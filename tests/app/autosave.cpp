// The session's pose file kept up to date on a stepped clock: a change reaches the file within
// 2 s, a stream of changes does not write every pass, nothing is written without a change, the
// file stays in the start folder, a failed write is told once and tried again, an exit
// mid-session writes it, and a file that did not read as a pose file is kept until a change and
// then copied aside first.
#include "files/autosave.h"
#include "boxwatch.h"
#include "smallfilesystem.h"
#include "core/clock.h"
#include "core/frametable.h"
#include "files/posefile.h"
#include "filecontent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

double now = 100.0;
double steppedClock() { return now; }

// Angle 0 of frame 1 as the file holds it (its third line), NAN when there is no file.
float savedAngle(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {}
    return in ? std::stof(line) : NAN;
}

// A session started in a fresh folder with an empty table, the clock at 100 s.
class AutosaveTest : public ::testing::Test {
protected:
    fs::path folder;
    fs::path file;
    fs::path startCurrent;

    void SetUp() override {
        std::random_device seed;
        folder =
            fs::temp_directory_path() / ("gestura-autosave-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        fs::create_directories(folder);
        file = folder / "gestura.ini";
        startCurrent = fs::current_path();
        resetFrameTable();
        currentFrame = 1;
        now = 100.0;
        setClockSource(steppedClock);
        startAutosave(folder);
    }

    void TearDown() override {
        endAutosave();
        setClockSource(nullptr);
        fs::current_path(startCurrent);
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Passes every step seconds until the clock reads until.
    void passUntil(double until, double step = 0.05) {
        while (now + step <= until + 1e-9) {
            now += step;
            autosavePass();
        }
    }

    void changeAngle(float angle) {
        frameTable.frame[1].angle[0] = angle;
        markFrameTableChanged();
    }
};

TEST_F(AutosaveTest, AChangeReachesTheFileWithinTwoSeconds) {
    EXPECT_EQ(autosavePath(), file.string());
    changeAngle(35);
    autosavePass();
    double writtenAt = 0;
    while (now < 104 && !writtenAt) {
        passUntil(now + 0.05);
        if (fs::exists(file)) writtenAt = now;
    }
    ASSERT_GT(writtenAt, 0) << "nothing written 4 s after the change";
    EXPECT_LE(writtenAt, 102.0) << "expected the write within 2 s of the change at 100 s";
    EXPECT_EQ(readBytes(file), poseFileText()) << "the file holds the whole table";
    EXPECT_FALSE(autosavePending());
}

// Every change is in the file 2 s after it was made, yet a change each pass does not make a
// write each pass.
TEST_F(AutosaveTest, AStreamOfChangesIsWrittenInStepsAndNoneIsLeftBehind) {
    int writes = 0;
    float lastSeen = NAN;
    std::vector<std::pair<double, float>> changes;
    for (int pass = 1; pass <= 200; ++pass) {  // 10 s at 20 passes a second
        now += 0.05;
        changeAngle(float(pass));
        changes.push_back({now, float(pass)});
        autosavePass();
        float saved = savedAngle(file);
        if (!std::isnan(saved) && saved != lastSeen) {
            ++writes;
            lastSeen = saved;
        }
        for (const auto& [at, angle] : changes) {
            if (now >= at + 2.0) {
                ASSERT_GE(saved, angle) << "at " << now << " s the change made at " << at << " s is not in the file";
            }
        }
    }
    EXPECT_GE(writes, 4);
    EXPECT_LE(writes, 11) << "200 changes in 10 s were written " << writes << " times";
    passUntil(now + 2);
    EXPECT_EQ(savedAngle(file), 200.0f) << "the last change, 2 s later";
}

TEST_F(AutosaveTest, NothingIsWrittenWithoutAChange) {
    passUntil(110);
    EXPECT_FALSE(fs::exists(file)) << "written without any change";

    // Changed and changed back before the write: the table is what was saved.
    changeAngle(10);
    passUntil(now + 0.2);
    changeAngle(0);
    passUntil(now + 5);
    EXPECT_FALSE(fs::exists(file)) << "written although the table is as it started";
    EXPECT_FALSE(autosavePending());

    endAutosave();
    changeAngle(20);
    passUntil(now + 5);
    EXPECT_FALSE(fs::exists(file)) << "written after the session ended";
}

// A start folder named outside ASCII (the ANSI code page on Windows) is written like any other.
TEST_F(AutosaveTest, AFolderNamedOutsideAsciiIsWritten) {
    const fs::path place = folder / fs::path(u8"Donn\u00e9es") / fs::path(u8"Poses \u00e9t\u00e9");
    fs::create_directories(place);
    startAutosave(place);
    changeAngle(30);
    passUntil(now + 2);
    EXPECT_EQ(savedAngle(place / "gestura.ini"), 30.0f);
    EXPECT_EQ(autosaveFailure(), "");
}

// The dialogs move the current directory; the session's file stays where the editor started.
TEST_F(AutosaveTest, TheFileStaysInTheStartFolder) {
    fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    changeAngle(45);
    passUntil(now + 2);
    EXPECT_EQ(savedAngle(file), 45.0f);
    EXPECT_FALSE(fs::exists(elsewhere / "gestura.ini"));
}

// A failed write is told in one notice naming the file and the reason, however often it is tried
// again; a new reason is told again; once a write works the change is in the file.
TEST_F(AutosaveTest, AFailedWriteIsToldOnceForEachReasonAndTriedAgain) {
    SmallFilesystem disk(folder / "disk", 64 * 1024);
    const fs::path diskFile = disk.folder() / "gestura.ini";
    startAutosave(disk.folder());
    fs::create_directories(diskFile / "blocked");  // a folder where the file should be
    showProgramWindow();
    clearBoxes();
    answerBoxesWith({});
    changeAngle(15);
    passUntil(now + 5);
    EXPECT_TRUE(autosavePending()) << "the change was given up after a failed write";
    std::vector<SeenBox> seen = takeBoxes();
    ASSERT_EQ(seen.size(), 1u) << boxesText();
    EXPECT_NE(seen[0].text.find(diskFile.string() + " could not be written: is a folder"), std::string::npos)
        << seen[0].text;
    fs::remove_all(diskFile);

    // The disk fills up: another reason, told once more.
    if (disk.mounted()) {
        writeBytes(disk.folder() / "filler", std::string(60 * 1024, 'f'));
        passUntil(now + 5);
        seen = takeBoxes();
        ASSERT_EQ(seen.size(), 1u) << boxesText();
        EXPECT_NE(seen[0].text.find("No space left on device"), std::string::npos) << seen[0].text;
        EXPECT_FALSE(fs::exists(diskFile)) << "a partial file was left";
        fs::remove(disk.folder() / "filler");
    }

    passUntil(now + 2);
    EXPECT_EQ(savedAngle(diskFile), 15.0f) << "the write was not tried again";
    EXPECT_FALSE(autosavePending());
    EXPECT_EQ(autosaveFailure(), "");
    EXPECT_TRUE(takeBoxes().empty()) << boxesText();
    hideProgramWindow();
    if (!disk.mounted()) GTEST_SKIP() << "the full disk was not tried: " << disk.whyNot();
}

// A file the reader could not read as written stays byte for byte through a session at rest and
// its normal end; the first change copies it aside (never over an earlier copy), then writes.
TEST_F(AutosaveTest, AMisreadFileIsKeptUntilAChangeAndThenCopiedAside) {
    const std::string foreign = "\xFF\xFE" + std::string("p\0o\0s\0e\0", 8);
    writeBytes(folder / "gestura.ini.bad", "an earlier copy");
    for (int session = 0; session < 2; ++session) {
        writeBytes(file, foreign);
        PoseFileRead found = readPoseFile(file.string());
        ASSERT_FALSE(found.problem.empty());
        EXPECT_NE(poseFileNotice(found).find("gestura.ini.bad"), std::string::npos) << poseFileNotice(found);
        startAutosave(folder, found);
        setFixedFrameNames();  // as the build of the main window does
        passUntil(now + 10);
        std::string reason;
        if (session == 0) {
            EXPECT_TRUE(saveSessionFile(&reason)) << reason;
            EXPECT_EQ(readBytes(file), foreign) << "the file was written over without a change";
            continue;
        }
        changeAngle(5);
        passUntil(now + 2);
        EXPECT_EQ(savedAngle(file), 5.0f);
        EXPECT_EQ(readBytes(folder / "gestura.ini.bad1"), foreign) << "the file as it was is not kept";
        EXPECT_EQ(readBytes(folder / "gestura.ini.bad"), "an earlier copy");
        changeAngle(10);
        passUntil(now + 2);
        EXPECT_FALSE(fs::exists(folder / "gestura.ini.bad2")) << "a table of the session's own was copied aside";
    }
}

// The lost display ends the process with exit(): the change of the last second still reaches the file.
TEST_F(AutosaveTest, AnExitDuringTheSessionWritesTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a death test runs the test again in a new process on Windows, and the exit seen there "
                    "is not yet this session's; the end-to-end kill and lost-display runs cover the exit path";
#endif
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            changeAngle(25);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(savedAngle(file), 25.0f) << "the exit wrote no file";
}

}  // namespace
