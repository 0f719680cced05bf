// The editor's view of the current folder, which it returns to after every file dialog.
#include "editorstate.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CurrentDirectory, DeepFolderIsFoundWhole)
{
    // Wine takes a current folder over MAX_PATH characters, and the test program then ends in a stack overflow.
    if (runningUnderWine())
        GTEST_SKIP() << "Windows: \"The length of the current directory cannot exceed MAX_PATH characters\"";
    fs::path start = fs::current_path();
    fs::path deep = fs::temp_directory_path() / ("gestura-deep-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::path folder = deep;
    std::error_code refused;
    fs::create_directory(deep, refused);
    for (int level = 0; level < 14 && !refused; ++level) {
        folder /= std::string(100, char('a' + level));
        fs::create_directory(folder, refused);
    }
    if (!refused)
        fs::current_path(folder, refused);
    if (refused) {
        fs::remove_all(deep, refused);
        // Windows: "The length of the current directory cannot exceed MAX_PATH characters" unless
        // the program opts in to long paths.
        GTEST_SKIP() << "this system makes no current folder of " << folder.string().size() << " characters";
    }

    std::string seen = currentDirectory();

    fs::current_path(start);
    fs::remove_all(deep);
    EXPECT_GT(folder.string().size(), 1400u);
    EXPECT_EQ(seen, folder.string());
}

}  // namespace
