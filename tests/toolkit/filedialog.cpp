// File dialogs: nthfield, the filter list and its 200-byte limit, and the real Open and Save
// dialogs looked at while they are up and answered with typed keys.
#include "toolkittest.h"
#include "wine.h"

#include <filesystem>
#include <string>
#include <vector>

#include <commdlg.h>

namespace {

using tk::ToolkitTest;
using FileDialogTest = ToolkitTest;

TEST(Nthfield, FieldsCountFromOneAndEmptyFieldsCount) {
    struct Case {
        const char* text;
        uint32_t n;
        const char* separator;
        const char* field;
    };
    const Case cases[] = {
        {"objects\\*.3ds,3DS files ", 1, ",", "objects\\*.3ds"},
        {"objects\\*.3ds,3DS files ", 2, ",", "3DS files "},
        {"objects\\*.3ds,3DS files ", 3, ",", ""},
        {"a,b,c", 0, ",", ""},
        {"a,,c", 2, ",", ""},
        {"a,,c", 3, ",", "c"},
        {"whole", 1, ",", "whole"},
        {"whole", 2, ",", ""},
        {"", 1, ",", ""},
        {"a;b", 4000000000u, ";", ""},
        {"one::two::three", 3, "::", "three"},
        {"a,b", 1, "", ""},
        {"a,b", 4000000000u, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nthfield(c.text, c.n, c.separator), c.field)
            << "nthfield(\"" << c.text << "\", " << c.n << ", \"" << c.separator << "\")";
}

TEST(FilterList, EntriesThenAllFiles) {
    using namespace std::string_literals;
    struct Case {
        const char* types;
        std::string filter;
    };
    const Case cases[] = {
        {"", "All  (*.*)\0*.*\0\0"s},
        {"*.3ds", " (*.3ds)\0*.3ds\0All  (*.*)\0*.*\0\0"s},
        {"*.3ds,3DS files ", "3DS files  (*.3ds)\0*.3ds\0All  (*.*)\0*.*\0\0"s},
        {"*.3ds,3DS;*.jpg,JPEG", "3DS (*.3ds)\0*.3ds\0JPEG (*.jpg)\0*.jpg\0All  (*.*)\0*.*\0\0"s},
        {"*.a,A;;*.b,B", "A (*.a)\0*.a\0All  (*.*)\0*.*\0\0"s},
    };
    for (const Case& c : cases) EXPECT_EQ(guifilterof(c.types), c.filter) << "types \"" << c.types << "\"";
}

TEST(FilterList, TextsMustEndBeforeByte200) {
    // One entry "*.x" with a description of n characters: its last text character, the "*" of
    // the final "*.*", lands at byte n + 24.
    std::string fits = "*.x," + std::string(175, 'd');
    std::string over = "*.x," + std::string(176, 'd');
    std::string filter = guifilterof(fits);
    ASSERT_FALSE(filter.empty()) << "a description of 175 characters fits";
    EXPECT_EQ(filter.size(), size_t(175 + 24 + 3)) << "texts, their NULs and the final NUL";
    EXPECT_EQ(guifilterof(over), "") << "a description of 176 characters passes byte 199";
}

// What the probe saw inside the dialog while it was up.
struct DialogSighting {
    bool probed = false;
    std::string title;
    std::string okText;
    std::string folder;
    std::vector<std::string> types;
    int selectedType = -1;
    HWND owner = nullptr;
    bool ownerEnabled = true;
};

DialogSighting sighting;

// A path with the separators of every system written as "/" (Windows answers with "\\").
std::string samePath(const std::string& path) { return std::filesystem::path(path).generic_string(); }

std::string textOf(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

void lookAt(HWND dialog) {
    sighting.title = textOf(dialog);
    // An & marks the button's mnemonic, shown underlined, not as text.
    sighting.okText = textOf(GetDlgItem(dialog, IDOK));
    std::erase(sighting.okText, '&');
    char folder[1024] = {};
    if (SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder)) > 0)
        sighting.folder = samePath(folder);
    HWND types = GetDlgItem(dialog, cmb1);
    for (LRESULT i = 0, n = SendMessageA(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
        char text[256] = {};
        SendMessageA(types, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        sighting.types.push_back(text);
    }
    sighting.selectedType = int(SendMessageA(types, CB_GETCURSEL, 0, 0));
    sighting.owner = GetWindow(dialog, GW_OWNER);
    sighting.ownerEnabled = IsWindowEnabled(sighting.owner);
}

// Inside the next dialog to open, from its own loop: looks at the dialog titled title, then types
// what the user types into it (keys go to the window in front when they are typed).
void armProbe(const std::string& title, const std::string& typed, BYTE finalKey) {
    sighting = DialogSighting{};
    inNextWindow([title, typed, finalKey] {
        sighting.probed = true;
        HWND dialog = FindWindowA(nullptr, title.c_str());
        if (!dialog) return;
        lookAt(dialog);
        tk::typeText(typed);
        tk::tapKey(finalKey);
    });
}

class FileDialogFolder : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        char cwd[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        startFolder = cwd;
        folder = tk::scratchFolder();
        tk::writeTextFile(folder + "/a.3ds", "model");
        SetCurrentDirectoryA(folder.c_str());
    }
    void TearDown() override {
        SetCurrentDirectoryA(startFolder.c_str());
        pumpMessages();
        FileDialogTest::TearDown();
    }
    std::string startFolder;
    std::string folder;
};

TEST_F(FileDialogFolder, WorkedExampleOpensInTheFolderPartWithTwoTypes) {
    std::filesystem::create_directory(folder + "/objects");
    tk::writeTextFile(folder + "/objects/warrior.3ds", "model");
    armProbe("select object", "warrior.3ds", VK_RETURN);
    std::string chosen = filedialog("select object", "objects\\*.3ds,3DS files ");
    EXPECT_TRUE(sighting.probed) << "no dialog loop ran";
    EXPECT_EQ(sighting.title, "select object");
    EXPECT_EQ(sighting.okText, "Open");
    EXPECT_NE(sighting.folder.find("objects"), std::string::npos) << "started in " << sighting.folder;
    EXPECT_EQ(sighting.types, (std::vector<std::string>{"3DS files  (*.3ds)", "All  (*.*)"}));
    EXPECT_EQ(sighting.selectedType, 0) << "the first type entry is chosen";
    EXPECT_EQ(samePath(chosen), samePath(folder + "/objects/warrior.3ds"));
}

TEST_F(FileDialogFolder, FilterTextsAndTheirTypeLists) {
    if (runningUnderWine())
        GTEST_SKIP() << "after an earlier dialog of the run Wine opens in the folder chosen there, not in "
                        "\"lvl1\\lvl2\\\"; OPENFILENAME: \"Otherwise, if lpstrInitialDir is not NULL, it "
                        "specifies the initial directory.\" (the value differs from the first one passed)";
    std::filesystem::create_directory(folder + "/lvl1");
    std::filesystem::create_directory(folder + "/lvl1/lvl2");
    struct Case {
        const char* spec;
        const char* folderPart;  // expected in the folder shown
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {"", "", {"All  (*.*)"}},
        {"*.3ds", "", {" (*.3ds)", "All  (*.*)"}},
        {"lvl1\\lvl2\\*.3ds,3DS;*.jpg,JPEG", "lvl1/lvl2", {"3DS (*.3ds)", "JPEG (*.jpg)", "All  (*.*)"}},
        // "/" in a description is no folder separator; in the folder part it is one.
        {"*.3ds,3DS/MAX files", "", {"3DS/MAX files (*.3ds)", "All  (*.*)"}},
        {"lvl1/lvl2\\*.3ds,3DS/MAX files", "lvl1/lvl2", {"3DS/MAX files (*.3ds)", "All  (*.*)"}},
    };
    for (const Case& c : cases) {
        armProbe("load", "", VK_ESCAPE);
        std::string chosen = filedialog("load", c.spec);
        EXPECT_EQ(chosen, "") << "Escape cancels: spec \"" << c.spec << "\"";
        EXPECT_TRUE(sighting.probed) << c.spec;
        EXPECT_EQ(sighting.types, c.types) << "spec \"" << c.spec << "\"";
        std::string expectedFolder = samePath(folder + (*c.folderPart ? std::string("/") + c.folderPart : ""));
        EXPECT_EQ(sighting.folder.substr(0, expectedFolder.size()), expectedFolder) << "spec \"" << c.spec << "\"";
    }
}

TEST_F(FileDialogFolder, SaveInTheTitleGivesTheSaveDialog) {
    struct Case {
        const char* title;
        bool save;
    };
    const Case cases[] = {{"save", true}, {"please save this", true}, {"Save", false}, {"load", false}};
    for (const Case& c : cases) {
        // A new name is taken by the Save dialog; the Open dialog is given a file that exists.
        std::string typed = c.save ? "new.gestura" : "a.3ds";
        armProbe(c.title, typed, VK_RETURN);
        std::string chosen = filedialog(c.title, "*.*,files");
        EXPECT_EQ(sighting.okText, c.save ? "Save" : "Open") << "title \"" << c.title << "\"";
        EXPECT_EQ(samePath(chosen), samePath(folder + "/" + typed)) << "title \"" << c.title << "\"";
    }
}

TEST_F(FileDialogFolder, LongTitlesAreCutTo31Characters) {
    std::string title(40, 't');
    armProbe(title.substr(0, 31), "", VK_ESCAPE);
    filedialog(title, "");
    EXPECT_EQ(sighting.title, title.substr(0, 31));
}

// The dialog belongs to the active window, which waits for it and is active again after it.
TEST_F(FileDialogFolder, TheDialogBelongsToTheActiveWindow) {
    openwindow("w", "owner", 10, 10, 300, 200, guiwinstyle, 0);
    HWND active = guigethandle("w");
    SetForegroundWindow(active);
    pumpMessages();
    ASSERT_EQ(GetActiveWindow(), active);
    armProbe("load", "", VK_ESCAPE);
    EXPECT_EQ(filedialog("load", "*.3ds"), "");
    EXPECT_TRUE(sighting.probed) << "no dialog loop ran";
    EXPECT_EQ(sighting.owner, active) << "the dialog's owner";
    EXPECT_FALSE(sighting.ownerEnabled) << "the owner waits while the dialog is up";
    EXPECT_TRUE(IsWindowEnabled(active));
    EXPECT_EQ(GetActiveWindow(), active) << "the owner is active again";
}

TEST_F(FileDialogFolder, AFilterPastItsLimitShowsNoDialog) {
    armProbe("load", "", VK_ESCAPE);
    EXPECT_EQ(filedialog("load", "*.x," + std::string(176, 'd')), "");
    EXPECT_FALSE(sighting.probed) << "a dialog opened";
    dropWindowActions();
}

}  // namespace
