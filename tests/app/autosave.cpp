// The session's pose file kept up to date on a stepped clock: a change reaches the file within
// 2 s, a stream of changes does not write every pass, nothing is written without a change, the
// file stays in the start folder, a failed write is tried again, an exit mid-session writes it.
#include "autosave.h"
#include "clock.h"
#include "frametable.h"
#include "posefile.h"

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

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        startAutosave(folder.string());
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

TEST_F(AutosaveTest, AFailedWriteIsTriedAgain) {
    fs::create_directories(file / "blocked");  // a folder where the file should be
    changeAngle(15);
    passUntil(now + 3);
    EXPECT_TRUE(autosavePending()) << "the change was given up after a failed write";
    fs::remove_all(file);
    passUntil(now + 2);
    EXPECT_EQ(savedAngle(file), 15.0f) << "the write was not tried again";
    EXPECT_FALSE(autosavePending());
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
