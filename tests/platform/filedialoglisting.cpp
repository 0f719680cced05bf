// The layer's own Open dialog, looked at from inside: its listing holds the folders first, then
// the files the filter takes without regard to case, and names the folder shown.
#include "boxwatch.h"
#include "testwindow.h"

#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace testwin;

namespace {

TEST(FileDialogListing, TheListingShowsFoldersAndFilesOfTheFilter) {
    reset();
    std::string folder =
        (std::filesystem::temp_directory_path() / ("filelisting" + std::to_string(std::random_device{}()))).string();
    std::filesystem::create_directories(folder + "/sub");
    for (const char* f : {"a.3ds", "C.3DS", "b.txt", "sub/inner.3ds"})
        if (FILE* file = fopen((folder + "/" + f).c_str(), "w")) fclose(file);
    HWND owner = createTopLevel("owner", 30, 30, 200, 100);
    pump();

    std::vector<std::string> listed;
    char shownFolder[512] = {};
    inNextWindow([&] {
        HWND dialog = FindWindowA(nullptr, "select object");
        HWND list = GetDlgItem(dialog, lst1);
        GetWindowTextA(GetDlgItem(dialog, stc1), shownFolder, sizeof shownFolder);
        int n = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        tapKey(VK_ESCAPE);
    });
    char file[261] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "3DS files  (*.3ds)\0*.3ds\0All  (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = "select object";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    dropWindowActions();
    std::vector<std::string> expected{"[..]", "[sub]", "a.3ds", "C.3DS"};
    EXPECT_EQ(listed, expected) << "folders first, then the files matching *.3ds without regard to case";
    EXPECT_EQ(std::string(shownFolder), folder);

    DestroyWindow(owner);
    std::filesystem::remove_all(folder);
    reset();
}

}  // namespace
