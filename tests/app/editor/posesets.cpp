// Pose sets: what a save makes of the dialog's answer, and the "save" and "load" handlers answered
// through their real dialogs and confirmation.
#include "editortest.h"

#include "animation.h"
#include "frametable.h"
#include "posefile.h"
#include "posesets.h"
#include "toolkit.h"

#include "boxwatch.h"

#include <filesystem>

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
