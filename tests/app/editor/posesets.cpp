// Pose sets: what a save makes of the dialog's answer, and the "save" and "load" handlers answered
// through their real dialogs and confirmation.
#include "editortest.h"

#include "animation/animation.h"
#include "core/frametable.h"
#include "files/posefile.h"
#include "editing/posesets.h"
#include "toolkit.h"

#include "boxwatch.h"
#include "smallfilesystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace edt;

TEST(PoseSetPath, SaveAddsTheExtensionOnlyToANameWithoutADot) {
    const struct {
        const char* answer;
        const char* written;  // "" when nothing is written
    } cases[] = {
        {"walk", "walk.gestura"},
        {"walk.txt", ""},
        {"Walk.GESTURA", "Walk.GESTURA"},
        {"x.Gestura", "x.Gestura"},
        {"", ""},
        {"walk.", ""},
        {"walk.gestura.bak", ""},
        {".gestura", ".gestura"},
        // The dialog answers full paths: a dot in a folder name does not count.
        {"/home/ann/sets.v2/walk", "/home/ann/sets.v2/walk.gestura"},
        {"/home/ann/sets.v2/walk.txt", ""},
        {"C:\\poses.old\\run", "C:\\poses.old\\run.gestura"},
        {"/home/ann/sets.v2/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(poseSetPathForSave(c.answer), c.written) << "dialog answer \"" << c.answer << "\"";
}

namespace {

class PoseSetTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        sets = scratchFolder() + "/sets.v2";
        std::filesystem::create_directory(sets);
    }
    std::string directoryNow() {
        char buffer[4 * MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof buffer, buffer);
        return buffer;
    }
    std::string sets;
};

}  // namespace

TEST_F(PoseSetTest, SaveWritesAfterConfirmation) {
    const struct {
        const char* typed;  // "" cancels the dialog with Escape
        bool confirmed;     // the answer to the confirmation, when it comes
        const char* file;   // the file expected in the folder, "" for none
        bool asked;         // a confirmation is expected
    } cases[] = {
        {"walk", true, "walk.gestura", true},
        {"walk.txt", true, "", false},
        {"Walk.GESTURA", true, "Walk.GESTURA", true},
        {"run", false, "", true},
        {"", true, "", false},
    };
    frameTable.frame[12].angle[7] = 12.5f;
    currentFrame = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("answer \"") + c.typed + "\"");
        std::string before = directoryNow();
        answerNextDialog(*c.typed ? sets + "/" + c.typed : "");
        clearBoxes();
        answerBoxesWith({WORD(c.confirmed ? VK_RETURN : VK_ESCAPE)});
        onSave();
        std::vector<SeenBox> seen = takeBoxes();
        answerBoxes(false);
        bool asked = seen.size() == 1 && seen[0].caption == "confirm";
        EXPECT_LE(seen.size(), 1u) << boxesText();
        if (!asked) {
            EXPECT_EQ(boxAnswersLeft(), 1u) << "the answer meant for the confirmation is left";
        }
        EXPECT_EQ(asked, c.asked) << "confirmation \"save in ... ?\"";
        EXPECT_EQ(directoryNow(), before) << "the current directory is restored";
        if (*c.file) {
            std::string path = sets + "/" + c.file;
            ASSERT_TRUE(fileExists(path)) << path;
            std::string text = readFile(path);
            EXPECT_EQ(text.substr(0, 4), " 12\r") << "the first line is the current frame";
            EXPECT_NE(text.find("\r\n 12.5\r\n"), std::string::npos) << "frame 12 angle 7";
            remove(path.c_str());
        }
        for (const char* name : {"walk.txt", "walk.txt.gestura", "run.gestura", "run", "walk"})
            EXPECT_FALSE(fileExists(sets + "/" + name)) << name;
    }
}

TEST_F(PoseSetTest, LoadShowsAndPlaysTheLoadedCurrentFrame) {
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[7].angle[j] = float(-5 * (j % 5));
    frameTable.name[21] = "stride1";
    currentFrame = 7;
    std::string path = sets + "/loaded.gestura";
    writePoseFile(path);
    resetFrameTable();
    setFixedFrameNames();
    currentFrame = 1;

    answerNextDialog(path);
    std::string before = directoryNow();
    onLoad();
    EXPECT_EQ(directoryNow(), before) << "the current directory is restored";
    EXPECT_EQ(currentFrame, 7);
    EXPECT_EQ(selectedItemText("win.frame"), "attack7");
    for (int j = 0; j < kFrameAngles; ++j) {
        std::string selector = "win.o" + std::to_string(j % 3 + 1) + partNames[j / 3];
        EXPECT_EQ(selectedItemText(selector), std::to_string(-5 * (j % 5))) << selector;
    }
    EXPECT_EQ(frameTable.name[21], "stride1") << "slot 21 keeps the file's name until the next build";
    EXPECT_EQ(findFrame("walk1"), 0);
    const AnimChannel& played = animChannels[activeChannel];
    EXPECT_EQ(played.keyFrame[1], 7);
    EXPECT_NEAR(played.keyTime[1] - played.keyTime[0], 0.3, 1e-12);

    // A file without the ending is not read.
    std::string other = sets + "/loaded.txt";
    rename(path.c_str(), other.c_str());
    resetFrameTable();
    currentFrame = 1;
    answerNextDialog(other);
    onLoad();
    EXPECT_EQ(currentFrame, 1);
    EXPECT_EQ(frameTable.frame[7].angle[1], 0.0f);
}

TEST_F(PoseSetTest, DialogsOpenInTheSaveFolderBesideTheProgram) {
    std::string saveFolder = guiprogramdirectory() + "/save";
    // Without that folder the dialogs open where the program is.
    std::string expected = std::filesystem::is_directory(saveFolder) ? saveFolder : directoryNow();
    const struct {
        const char* title;
        void (*handler)();
    } cases[] = {{"save", onSave}, {"load", onLoad}};
    for (const auto& c : cases) {
        std::string before = directoryNow();
        queueWindowCheck(c.title);
        answerNextDialog("");
        c.handler();
        WindowSighting seen = lastWindowSighting();
        EXPECT_TRUE(seen.checked && seen.found) << "no dialog titled " << c.title;
        EXPECT_EQ(seen.directory, expected) << "the current directory while the " << c.title << " dialog is up";
        EXPECT_EQ(directoryNow(), before) << "the current directory after " << c.title;
    }
}

// A file that does not read as a pose file is refused with a notice naming it and what is wrong;
// the frames and the current frame stay as they were. A FIFO is refused without being opened.
TEST_F(PoseSetTest, LoadRefusesWhatIsNoPoseSet) {
    setFixedFrameNames();
    frameTable.frame[3].angle[4] = 25.0f;
    currentFrame = 3;
    const std::string good = poseFileText();
    std::string modelBytes = std::string("MM\x2a\x00\x00\x00\x02\x00\x0a\x00\x00\x00", 12);
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;  // part of the notice's text
    } cases[] = {
        {"empty.gestura", "", "it is empty"},
        {"model.gestura", modelBytes, "binary"},
        {"text.gestura", "this is not a pose file\r\n", "line 1"},
        {"cut.gestura", good.substr(0, 5000), "it ends at line"},
    };
    const FrameTable before = frameTable;
    std::vector<std::pair<std::string, std::string>> refused;
    for (const auto& c : cases) refused.push_back({sets + "/" + c.name, c.problem});
    for (const auto& c : cases) {
        std::FILE* out = std::fopen((sets + "/" + c.name).c_str(), "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        std::fclose(out);
    }
#ifndef _WIN32
    ASSERT_EQ(mkfifo((sets + "/pipe.gestura").c_str(), 0600), 0);
    refused.push_back({sets + "/pipe.gestura", "FIFO"});
#endif
    for (const auto& [path, problem] : refused) {
        clearBoxes();
        answerBoxesWith({VK_RETURN});
        answerNextDialog(path);
        onLoad();
        std::vector<SeenBox> seen = takeBoxes();
        ASSERT_EQ(seen.size(), 1u) << path << ": " << boxesText();
        EXPECT_EQ(seen[0].caption, "load");
        // The dialog answers the path with the system's own separators.
        EXPECT_NE(seen[0].text.find(path.substr(path.find_last_of('/') + 1)), std::string::npos) << seen[0].text;
        EXPECT_NE(seen[0].text.find(problem), std::string::npos) << seen[0].text;
        EXPECT_EQ(currentFrame, 3) << path;
        for (int slot = 1; slot <= kFrameCount; ++slot) {
            ASSERT_EQ(frameTable.name[slot], before.name[slot]) << path << ", slot " << slot;
            ASSERT_EQ(std::memcmp(&frameTable.frame[slot], &before.frame[slot], sizeof(PoseFrame)), 0)
                << path << ", slot " << slot;
        }
    }
}

// A set that cannot be written is told, with the file and the system's reason.
TEST_F(PoseSetTest, AFailedSaveIsTold) {
    SmallFilesystem disk(sets + "/disk", 64 * 1024);
    if (!disk.mounted() || !disk.makeReadOnly()) GTEST_SKIP() << disk.whyNot();
    const std::string path = (disk.folder() / "walk.gestura").string();
    answerNextDialog(path);
    clearBoxes();
    answerBoxesWith({VK_RETURN, VK_RETURN});
    onSave();
    std::vector<SeenBox> seen = takeBoxes();
    ASSERT_EQ(seen.size(), 2u) << boxesText();
    EXPECT_EQ(seen[1].caption, "save");
    EXPECT_NE(seen[1].text.find(path + " could not be written: "), std::string::npos) << seen[1].text;
    EXPECT_NE(seen[1].text.find("Read-only file system"), std::string::npos) << seen[1].text;
}

// When the session's pose file could not be written at the end, the user is asked to save the
// frames elsewhere; declining ends without a file, accepting writes the pose set named.
TEST_F(PoseSetTest, AnUnsavedEndOffersAPoseSet) {
    frameTable.frame[9].angle[2] = 45.0f;
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        std::string path = sets + "/rescued.gestura";
        clearBoxes();
        answerBoxesWith({WORD(accept ? VK_RETURN : VK_ESCAPE)});
        if (accept) answerNextDialog(path);
        offerPoseSetSave("/nowhere/gestura.ini", "Read-only file system");
        std::vector<SeenBox> seen = takeBoxes();
        ASSERT_EQ(seen.size(), 1u) << boxesText();
        EXPECT_NE(seen[0].text.find("/nowhere/gestura.ini could not be written: Read-only file system"),
                  std::string::npos)
            << seen[0].text;
        EXPECT_EQ(fileExists(path), accept);
        if (accept) {
            EXPECT_EQ(readFile(path), poseFileText());
        }
    }
}
