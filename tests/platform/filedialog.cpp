// The Open and Save dialogs answered as a person would: a typed name and Enter, Escape, a missing
// file refused, folders opened, the filter applied to the listing.
#include "boxwatch.h"
#include "testwindow.h"

#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <random>
#include <vector>

using namespace testwin;

namespace {

void typeText(const std::string& text) {
    for (char c : text) {
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = static_cast<unsigned char>(c);
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof in[0]);
    }
}

// A path with the separators of every system written as "/" (Windows answers with "\\").
std::string samePath(const std::string& path) { return std::filesystem::path(path).generic_string(); }

void touch(const std::string& path) {
    if (FILE* f = fopen(path.c_str(), "w")) fclose(f);
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        startFolder = std::filesystem::current_path();
        folder =
            (std::filesystem::temp_directory_path() / ("filedialog" + std::to_string(std::random_device{}()))).string();
        std::filesystem::create_directory(folder);
        std::filesystem::create_directory(folder + "/sub");
        for (const char* f : {"a.3ds", "C.3DS", "b.txt", "sub/inner.3ds"}) touch(folder + "/" + f);
        owner = createTopLevel("owner", 30, 30, 200, 100);
        pump();
    }
    void TearDown() override {
        DestroyWindow(owner);
        // The dialog may make the folder it showed the current one, which keeps it from removal.
        std::filesystem::current_path(startFolder);
        std::error_code failed;
        std::filesystem::remove_all(folder, failed);
        EXPECT_FALSE(failed) << failed.message();
        reset();
    }
    OPENFILENAMEA request(const char* title, DWORD flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST) {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        initialDir = folder;
        for (char& c : initialDir)
            if (c == '/') c = '\\';
        ofn.lpstrInitialDir = initialDir.c_str();
        ofn.lpstrTitle = title;
        ofn.Flags = flags;
        return ofn;
    }
    std::filesystem::path startFolder;
    std::string folder, initialDir;
    HWND owner = nullptr;
    char file[261] = {};
    const char* filter = "3DS files  (*.3ds)\0*.3ds\0All  (*.*)\0*.*\0";
};

TEST_F(FileDialogTest, ATypedNameAndEnterAnswerTheFullPath) {
    OPENFILENAMEA ofn = request("select object");
    typeText("a.3ds");
    tapKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(samePath(file), samePath(folder + "/a.3ds"));
    EXPECT_STREQ(file + ofn.nFileOffset, "a.3ds");
    EXPECT_STREQ(file + ofn.nFileExtension, "3ds");
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the program's windows are enabled again";
}

TEST_F(FileDialogTest, EscapeCancels) {
    OPENFILENAMEA ofn = request("load");
    typeText("a.3ds");
    tapKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(file[0], 0) << "a cancelled dialog leaves the buffer alone";
}

TEST_F(FileDialogTest, OpenRefusesAMissingFileAndSaveTakesANewName) {
    OPENFILENAMEA open = request("load");
    // The box is seen and answered by the box watcher, from the box's own loop.
    answerBoxesWith({VK_RETURN});
    clearBoxes();
    typeText("missing.gestura");
    tapKey(VK_RETURN);  // refused: a message box opens
    tapKey(VK_ESCAPE);  // leaves the dialog once the box is answered
    EXPECT_FALSE(GetOpenFileNameA(&open));
    answerBoxes(false);  // the boxes of later tests are theirs to answer
    EXPECT_EQ(takeBoxes().size(), 1u) << "expected a message box about the missing file";

    OPENFILENAMEA save = request("save");
    typeText("missing.gestura");
    tapKey(VK_RETURN);
    ASSERT_TRUE(GetSaveFileNameA(&save));
    EXPECT_EQ(samePath(file), samePath(folder + "/missing.gestura"));
}

// What the dialog shows is looked at through its documented messages; the listing itself is the
// system's own (the layer's is tested in filedialoglisting.cpp).
TEST_F(FileDialogTest, TheDialogOpensInTheInitialFolder) {
    std::string shownFolder;
    bool looked = false;
    inNextWindow([&] {
        HWND dialog = FindWindowA(nullptr, "select object");
        char text[1024] = {};
        if (dialog && SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text)) > 0)
            shownFolder = text;
        looked = true;
        tapKey(VK_ESCAPE);
    });
    OPENFILENAMEA ofn = request("select object");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    dropWindowActions();
    EXPECT_TRUE(looked) << "no dialog loop ran";
    EXPECT_EQ(samePath(shownFolder), samePath(folder));
}

// A dialog with an owner disables it, and only it, while it is up; the owner is active again
// after it.
TEST_F(FileDialogTest, TheOwnerWaitsForTheDialog) {
    HWND other = createTopLevel("other", 260, 30, 200, 100);
    SetForegroundWindow(owner);
    pump();
    HWND ownerSeen = nullptr;
    BOOL ownerEnabled = TRUE, otherEnabled = FALSE;
    inNextWindow([&] {
        ownerSeen = GetWindow(FindWindowA(nullptr, "select object"), GW_OWNER);
        ownerEnabled = IsWindowEnabled(owner);
        otherEnabled = IsWindowEnabled(other);
        tapKey(VK_ESCAPE);
    });
    OPENFILENAMEA ofn = request("select object");
    ofn.hwndOwner = owner;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    dropWindowActions();
    EXPECT_EQ(ownerSeen, owner);
    EXPECT_FALSE(ownerEnabled) << "the owner waits for the dialog";
    EXPECT_TRUE(otherEnabled) << "the dialog disables only its owner";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner) << "the owner is active again";
    DestroyWindow(other);
}

TEST_F(FileDialogTest, ATypedFolderOpensItAndAPathLongerThanTheBufferIsNoAnswer) {
    OPENFILENAMEA ofn = request("select object");
    typeText("sub");
    tapKey(VK_RETURN);
    typeText("inner.3ds");
    tapKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(samePath(file), samePath(folder + "/sub/inner.3ds"));

    // A cut path would name another file: the dialog fails and tells the size it needs.
    char small[8] = {};
    ofn = request("select object");
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    typeText("a.3ds");
    tapKey(VK_RETURN);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    size_t needed = (folder + "/a.3ds").size() + 1;
    EXPECT_EQ(size_t(static_cast<unsigned char>(small[0]) | static_cast<unsigned char>(small[1]) << 8), needed);
}

}  // namespace
