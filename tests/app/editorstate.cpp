// The editor's view of the current folder, which it returns to after every file dialog.
#include "editorstate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CurrentDirectory, DeepFolderIsFoundWhole)
{
    fs::path start = fs::current_path();
    fs::path deep = fs::temp_directory_path() / ("gestura-deep-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::path folder = deep;
    for (int level = 0; level < 14; ++level)
        folder /= std::string(100, char('a' + level));
    fs::create_directories(folder);
    fs::current_path(folder);

    std::string seen = currentDirectory();

    fs::current_path(start);
    fs::remove_all(deep);
    EXPECT_GT(folder.string().size(), 1400u);
    EXPECT_EQ(seen, folder.string());
}

}  // namespace
