// Laying out a run folder: everything the editor looks for, and the user's own pose file and
// pose sets left alone on later runs.
#include "runfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "poses.h"
#include "readback.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void putText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// clang-format off
const char* const kContent[] = {
    "objects/warrior_body1.3ds", "objects/warrior_body2.3ds",  "objects/warrior_head.3ds",
    "objects/warrior_leg1.3ds",  "objects/warrior_leg2.3ds",   "objects/warrior_arm1.3ds",
    "objects/warrior_arm2.3ds",  "objects/warrior_weapon.3ds", "objects/warrior_shield.3ds",
    "objects/warrior.3ds",       "objects/warrior.jpg",        "objects/shield.jpg",
    "gui_ravik.ico",             "poses/demo.gestura",
};
// clang-format on

}  // namespace

TEST(RunFolder, WritesEverythingTheEditorLoads) {
    ScratchFolder scratch;
    fs::path folder = fs::path(scratch.path) / "bin";  // created as needed
    std::string error;
    ASSERT_TRUE(writeDemoContent(folder.string(), &error)) << error;
    for (const char* name : kContent) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
        EXPECT_GT(fs::file_size(folder / name), 100u) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "save"));
    EXPECT_TRUE(fs::is_empty(folder / "save"));
    EXPECT_EQ(poseText(starterFrames(), 1), fileText(folder / "poses/demo.gestura"));
    EXPECT_FALSE(fs::exists(folder / "gestura.ini")) << "the user's pose file is not the generator's";
}

TEST(RunFolder, KeepsTheUsersPoseFileAndPoseSets) {
    ScratchFolder scratch;
    fs::path folder = scratch.path;
    std::string error;
    ASSERT_TRUE(writeDemoContent(folder.string(), &error)) << error;
    putText(folder / "gestura.ini", " 3\r\nmine\r\nfinlist\r\n");
    putText(folder / "save" / "fight.gestura", "a pose set");
    std::string model = fileText(folder / "objects/warrior_head.3ds");
    putText(folder / "objects/warrior_head.3ds", "damaged");
    fs::remove(folder / "objects/shield.jpg");

    ASSERT_TRUE(writeDemoContent(folder.string(), &error)) << error;
    EXPECT_EQ(" 3\r\nmine\r\nfinlist\r\n", fileText(folder / "gestura.ini")) << "the user's pose file";
    EXPECT_EQ("a pose set", fileText(folder / "save" / "fight.gestura"));
    EXPECT_EQ(model, fileText(folder / "objects/warrior_head.3ds")) << "the models are written again";
    EXPECT_TRUE(fs::exists(folder / "objects/shield.jpg"));

    putText(folder / "poses/demo.gestura", "old demo");
    ASSERT_TRUE(writeDemoContent(folder.string(), &error)) << error;
    EXPECT_EQ(poseText(starterFrames(), 1), fileText(folder / "poses/demo.gestura")) << "the demo poses are ours";
}

TEST(RunFolder, ReportsWhatItCannotWrite) {
    ScratchFolder scratch;
    fs::path blocked = fs::path(scratch.path) / "file";
    putText(blocked, "in the way");
    std::string error;
    EXPECT_FALSE(writeDemoContent(blocked.string(), &error));
    EXPECT_NE(std::string::npos, error.find("objects")) << error;

    fs::path noObjects = fs::path(scratch.path) / "run";
    fs::create_directories(noObjects);
    putText(noObjects / "objects", "a file where the folder goes");
    error.clear();
    EXPECT_FALSE(writeDemoContent(noObjects.string(), &error));
    EXPECT_FALSE(error.empty());
}
