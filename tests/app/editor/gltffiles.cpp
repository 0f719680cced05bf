// The files the glTF export writes, on Linux and on Windows: into a folder whose name is beyond
// ASCII, with the permissions of a new file, a set replaced whole or not at all, every failure
// told with the file and the system's reason, only finite numbers whatever the angles, names up to
// the system's limit; and Ctrl+E, which asks before replacing a file and says what it wrote. The
// character is made of boxes (the 3DS writer of the meshload tests), so no demo content is needed.
#include "editortest.h"

#include "boxwatch.h"
#include "write3ds.h"

#include "core/editorstate.h"
#include "export/exportdialog.h"
#include "files/filebytes.h"
#include "core/frametable.h"
#include "export/gltfexport.h"
#include "window/keys.h"
#include "character/modelfiles.h"
#include "character/warrior.h"
#include "core/editorstate.h"
#include "toolkit.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace edt;
namespace fs = std::filesystem;

namespace {

const std::string kImageBytes = std::string("\xFF\xD8\xFF\xE0", 4) + " a picture's bytes, copied as they are";

// "Données été" as the file system names it, and as the program's text (the ANSI code page on
// Windows, UTF-8 on Linux); the text is "" when the code page cannot hold it.
fs::path accentedNative() {
#ifdef _WIN32
    return fs::path(L"Donn\u00e9es \u00e9t\u00e9");
#else
    return fs::path("Donn\xC3\xA9"
                    "es \xC3\xA9t\xC3\xA9");
#endif
}

std::string accentedText() {
#ifdef _WIN32
    const wchar_t* wide = L"Donn\u00e9es \u00e9t\u00e9";
    BOOL lost = FALSE;
    BOOL* lostFlag = GetACP() == CP_UTF8 ? nullptr : &lost;  // UTF-8 takes no default character
    int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, lostFlag);
    std::string text(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), size, nullptr, lostFlag);
    text.pop_back();
    return lost ? "" : text;
#else
    return "Donn\xC3\xA9"
           "es \xC3\xA9t\xC3\xA9";
#endif
}

// The character in folder: nine boxes as the part models, the whole model that sets the models'
// size, and the two images.
void writeCharacter(const std::string& folder) {
    fs::create_directories(nativePath(folder + "/objects"));
    write3ds::Bytes box = write3ds::model({write3ds::cube("box", 40)});
    write3ds::writefile(wholeModelPath(folder), box);
    for (const Model& model : warriorCharacter(folder).models)
        write3ds::writefile(characterPath(warriorCharacter(folder), model.file3ds), box);
    write3ds::writefile(folder + "/objects/warrior.jpg", kImageBytes);
    write3ds::writefile(folder + "/objects/shield.jpg", kImageBytes);
}

// The names in a folder.
std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename());
    return names;
}

std::string bytesOf(const fs::path& path) {
    std::string reason, bytes;
    FILE* file = openRegularFile(path, &reason);
    if (!file) return "";
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

// The character in a fresh folder named "Données été <n>" under the scratch folder, made the
// current and start directory as at start-up.
class GltfFilesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::string accented = accentedText();
        if (accented.empty()) GTEST_SKIP() << "the ANSI code page " << codePage() << " has no \"é\"";
        static int count = 0;
        const std::string suffix = " " + std::to_string(++count);
        folder = scratchFolder() + "/" + accented + suffix;
        native = nativePath(scratchFolder()) / accentedNative();
        native += suffix;
        writeCharacter(folder);
        remembered = guicurrentdirectory();
        SetCurrentDirectoryA(folder.c_str());
        editorState.startDirectory = folder;
        setEditedCharacter(warriorCharacter(folder));
    }
    void TearDown() override {
        SetCurrentDirectoryA(remembered.c_str());
        EditorTest::TearDown();
    }
    static std::string codePage() {
#ifdef _WIN32
        return std::to_string(GetACP());
#else
        return "UTF-8";
#endif
    }

    std::string folder;  // as the program's text
    fs::path native;     // the same folder, named by the file system's own characters
    std::string remembered;
};

// Whether a file may be written by its owner: on Windows, that it is not read-only; on Linux also
// that it has the permissions of a new file under the process's mask.
void expectWritable(const fs::path& path) {
    std::error_code error;
    fs::perms perms = fs::status(path, error).permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none) << pathText(path) << " is read-only";
#ifndef _WIN32
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(unsigned(perms & fs::perms::all), 0666u & ~unsigned(mask)) << pathText(path);
#endif
}

tinygltf::Model loadBinary(const std::string& bytes) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string error, warning;
    EXPECT_TRUE(loader.LoadBinaryFromMemory(
        &model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size())))
        << error;
    return model;
}

}  // namespace

TEST_F(GltfFilesTest, WritesIntoAFolderNamedInTheSystemsCodePage) {
    const struct {
        const char* target;
        std::vector<const char*> files;
    } cases[] = {
        {"walk.gltf", {"walk.gltf", "walk.bin", "walk_warrior.jpg", "walk_shield.jpg"}},
        {"walk.glb", {"walk.glb"}},
    };
    std::set<fs::path> expected = {"objects"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::string path = folder + "/" + c.target, summary, error;
        ASSERT_TRUE(exportGltf(editedCharacter(), path, {}, &summary, &error)) << error;
        EXPECT_EQ(summary.rfind("wrote " + path + " (", 0), 0u) << summary;
        for (const char* file : c.files) {
            expected.insert(file);
            expectWritable(native / file);
        }
        EXPECT_EQ(namesIn(native), expected) << "the files in the folder named by the file system's characters";
    }
    nlohmann::json gltf = nlohmann::json::parse(bytesOf(native / "walk.gltf"), nullptr, false);
    ASSERT_FALSE(gltf.is_discarded()) << "walk.gltf is no JSON";
    EXPECT_EQ(gltf["buffers"][0]["uri"], "walk.bin");
    EXPECT_EQ(gltf["buffers"][0]["byteLength"], bytesOf(native / "walk.bin").size());
    ASSERT_EQ(gltf["images"].size(), 2u);
    for (const auto& image : gltf["images"])
        EXPECT_EQ(bytesOf(native / image["uri"].get<std::string>()), kImageBytes) << image["uri"];
    tinygltf::Model glb = loadBinary(bytesOf(native / "walk.glb"));
    EXPECT_EQ(glb.nodes.size(), editedCharacter().joints.size() + 1);
    EXPECT_EQ(glb.images.size(), 2u);
}

TEST_F(GltfFilesTest, ReplacesAnEarlierExportWholeButNeverAReadOnlyFile) {
    std::string path = folder + "/walk.gltf", summary, error;
    ASSERT_TRUE(exportGltf(editedCharacter(), path, {}, &summary, &error)) << error;
    std::string earlier = bytesOf(native / "walk.bin");
    frameTable.frame[3].angle[4] = 45;
    ASSERT_TRUE(exportGltf(editedCharacter(), path, {}, &summary, &error)) << error;
    std::string later = bytesOf(native / "walk.gltf"), bin = bytesOf(native / "walk.bin");
    EXPECT_TRUE(bin != earlier) << "the export of another table did not replace the earlier one";
    const std::set<fs::path> files = {"objects", "walk.gltf", "walk.bin", "walk_warrior.jpg", "walk_shield.jpg"};
    EXPECT_EQ(namesIn(native), files);

    fs::permissions(native / "walk.gltf", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    frameTable.frame[3].angle[4] = 90;
    EXPECT_FALSE(exportGltf(editedCharacter(), path, {}, &summary, &error));
    EXPECT_EQ(error, "cannot write " + path + ": is read-only");
    EXPECT_TRUE(bytesOf(native / "walk.gltf") == later) << "the read-only walk.gltf changed";
    EXPECT_TRUE(bytesOf(native / "walk.bin") == bin) << "walk.bin changed";
    EXPECT_EQ(namesIn(native), files);
    fs::permissions(native / "walk.gltf", fs::perms::owner_write, fs::perm_options::add);
}

// Nothing is left behind, and the line says which file failed and why.
TEST_F(GltfFilesTest, FailuresNameTheFileAndTheReason) {
    const std::function<void(const std::string&)> nothing = [](const std::string&) {};
    const struct {
        const char* what;
        const char* target;
        std::function<void(const std::string& folder)> setUp;
        std::string subject;  // of the message, under the folder
        std::string reason;   // "" for the system's, whatever its words
    } cases[] = {
        {"a missing folder", "missing/walk.gltf", nothing, "cannot write /missing/walk.gltf", ""},
        {"a missing folder, one file", "missing/walk.glb", nothing, "cannot write /missing/walk.glb", ""},
        {"a side file's name taken by a folder", "walk.gltf",
         [](const std::string& f) { fs::create_directory(nativePath(f + "/walk.bin")); }, "cannot write /walk.bin",
         "is a folder"},
        {"a missing model", "walk.glb",
         [](const std::string& f) { fs::remove(nativePath(f + "/objects/warrior_head.3ds")); },
         "cannot read model /objects/warrior_head.3ds", "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(folder);
        std::set<fs::path> before = namesIn(native);
        std::string summary, error;
        EXPECT_FALSE(exportGltf(editedCharacter(), folder + "/" + c.target, {}, &summary, &error));
        const size_t at = c.subject.find('/');
        const std::string expected = c.subject.substr(0, at) + folder + c.subject.substr(at) + ": ";
        EXPECT_EQ(error.substr(0, expected.size()), expected);
        if (c.reason.empty())
            EXPECT_GT(error.size(), expected.size()) << "no reason in " << error;
        else
            EXPECT_EQ(error.substr(expected.size()), c.reason);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(namesIn(native), before) << "files left by " << error;
        writeCharacter(folder);
    }
}

// glTF has no way to write an infinity or NaN: whatever the table holds, every number in the file
// is finite and every rotation a unit quaternion.
TEST_F(GltfFilesTest, EveryNumberWrittenIsFiniteWhateverTheAngles) {
    const struct {
        const char* what;
        std::vector<float> angles;  // repeated over every angle of every frame
    } cases[] = {
        {"3e38 everywhere", {3e38f}},
        {"the ends of the float range", {FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX}},
        {"infinities and NaN", {INFINITY, -INFINITY, NAN, 250}},
    };
    // A part model at the ends of the float range too, and one with an infinite coordinate.
    write3ds::Mesh box = write3ds::cube("box", FLT_MAX);
    write3ds::writefile(folder + "/objects/warrior_arm2.3ds", write3ds::model({box}));
    box.vertices[3][1] = INFINITY;
    write3ds::writefile(folder + "/objects/warrior_leg2.3ds", write3ds::model({box}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t n = 0;
        for (int slot = 1; slot <= kFrameCount; ++slot)
            for (float& angle : frameTable.frame[slot].angle) angle = c.angles[n++ % c.angles.size()];
        std::string summary, error;
        ASSERT_TRUE(exportGltf(editedCharacter(), folder + "/huge.glb", {}, &summary, &error)) << error;
        tinygltf::Model model = loadBinary(bytesOf(native / "huge.glb"));
        for (const tinygltf::Node& node : model.nodes)
            for (const std::vector<double>* values : {&node.translation, &node.rotation, &node.scale})
                for (double v : *values) EXPECT_TRUE(std::isfinite(v)) << "node " << node.name;
        size_t floats = 0;
        for (size_t a = 0; a < model.accessors.size(); ++a) {
            const tinygltf::Accessor& accessor = model.accessors[a];
            for (double v : accessor.minValues) EXPECT_TRUE(std::isfinite(v)) << "accessor " << a << " min";
            for (double v : accessor.maxValues) EXPECT_TRUE(std::isfinite(v)) << "accessor " << a << " max";
            if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) continue;
            const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
            const unsigned char* bytes = model.buffers[0].data.data() + view.byteOffset + accessor.byteOffset;
            const size_t components = size_t(tinygltf::GetNumComponentsInType(uint32_t(accessor.type)));
            for (size_t i = 0; i < accessor.count; ++i) {
                float value[4] = {};
                std::memcpy(value, bytes + i * components * sizeof(float), components * sizeof(float));
                double square = 0;
                for (size_t k = 0; k < components; ++k) {
                    EXPECT_TRUE(std::isfinite(value[k])) << "accessor " << a << " element " << i;
                    square += double(value[k]) * value[k];
                }
                if (accessor.type == TINYGLTF_TYPE_VEC4) {
                    EXPECT_NEAR(square, 1, 1e-3) << "accessor " << a << " element " << i;
                }
                floats += components;
            }
        }
        EXPECT_GT(floats, 0u);
    }
}

// A name of 255 bytes, the most a Linux file system holds: the temporary files and folder have
// short names of their own, and the side files' names give up the end of the target's stem.
TEST_F(GltfFilesTest, NamesUpToTheSystemsLimit) {
#ifdef _WIN32
    GTEST_SKIP() << "a path of more than MAX_PATH (260) characters needs the \\\\?\\ prefix, which the program's "
                    "ANSI paths do not carry";
#else
    const std::string longStem(250, 'a');
    for (const std::string& name : {longStem + ".gltf", longStem + "b.glb"}) {
        SCOPED_TRACE(name.size());
        std::string summary, error;
        EXPECT_TRUE(exportGltf(editedCharacter(), folder + "/" + name, {}, &summary, &error)) << error;
        EXPECT_TRUE(fs::is_regular_file(native / name));
    }
    std::set<fs::path> expected = {"objects", longStem + ".gltf", longStem + ".bin", longStem + "b.glb"};
    expected.insert(longStem.substr(0, 255 - 12) + "_warrior.jpg");
    expected.insert(longStem.substr(0, 255 - 11) + "_shield.jpg");
    EXPECT_EQ(namesIn(native), expected);
#endif
}

TEST(GltfPathForSave, AddsTheExtensionOnlyToANameWithoutADot) {
    const struct {
        const char* answer;
        const char* written;  // "" when nothing is written
    } cases[] = {
        {"walk", "walk.gltf"},
        {"walk.GLTF", "walk.GLTF"},
        {"walk.glb", "walk.glb"},
        {"walk.obj", ""},
        {"", ""},
        {"/home/ann/poses.v2/walk", "/home/ann/poses.v2/walk.gltf"},
        {"C:\\poses.old\\run", "C:\\poses.old\\run.gltf"},
        {"/home/ann/poses.v2/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gltfPathForSave(c.answer), c.written) << "dialog answer \"" << c.answer << "\"";
}

namespace {

// The main window over a folder that holds the character. The paths given to the Save dialog use
// the system's separator, as the paths it gives back do.
class ExportDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        run = inFolder(folder, "character");
        writeCharacter(run);
        SetCurrentDirectoryA(run.c_str());
        editorState.startDirectory = run;
        setEditedCharacter(warriorCharacter(run));
    }
    void TearDown() override {
        answerBoxes(false);
        MainWindowTest::TearDown();
    }
    static std::string inFolder(const std::string& folder, const std::string& name) {
#ifdef _WIN32
        return folder + "\\" + name;
#else
        return folder + "/" + name;
#endif
    }
    std::string inRun(const std::string& name) const { return inFolder(run, name); }
    std::string run;
};

}  // namespace

// Ctrl+E opens the Save dialog titled "save glTF" as the press is taken, exports to the answer
// and says in a notice what it wrote, the line the command prints; E alone opens nothing.
TEST_F(ExportDialogTest, CtrlEExportsThroughTheSaveDialogAndSaysWhatItWrote) {
    queueWindowCheck("save glTF");
    answerNextDialog("");
    pressKey('E');
    handleKeys();
    EXPECT_FALSE(lastWindowSighting().checked) << "E without Ctrl opened a dialog";
    dropWindowActions();
    releaseKey('E');
    handleKeys();

    clearBoxes();
    answerBoxesWith({VK_RETURN});
    pressKey(VK_CONTROL);
    queueWindowCheck("save glTF");
    answerNextDialog(inRun("fromkeys"));
    pressKey('E');
    EXPECT_TRUE(lastWindowSighting().checked && lastWindowSighting().found) << "no dialog titled save glTF";
    for (const char* file : {"fromkeys.gltf", "fromkeys.bin", "fromkeys_warrior.jpg", "fromkeys_shield.jpg"})
        EXPECT_TRUE(fs::is_regular_file(nativePath(inRun(file)))) << file;
    std::vector<SeenBox> seen = takeBoxes();
    ASSERT_EQ(seen.size(), 1u) << boxesText();
    EXPECT_EQ(seen[0].caption, "export");
    EXPECT_EQ(seen[0].text.rfind("wrote " + inRun("fromkeys.gltf") + " (", 0), 0u) << seen[0].text;
    EXPECT_NE(seen[0].text.find("fromkeys.bin"), std::string::npos) << seen[0].text;
    releaseKey('E');
    releaseKey(VK_CONTROL);
}

// As a Save dialog does, the export asks before replacing a file; cancelled, the file stays.
TEST_F(ExportDialogTest, AsksBeforeReplacingAFile) {
    const struct {
        WORD answer;
        bool replaced;
    } cases[] = {{VK_ESCAPE, false}, {VK_RETURN, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced ? "replace" : "keep");
        std::string path = inRun("taken.glb");
        write3ds::writefile(path, "an earlier file");
        answerNextDialog(path);
        clearBoxes();
        answerBoxesWith({c.answer, VK_RETURN});
        onExportGltf();
        std::vector<SeenBox> seen = takeBoxes();
        ASSERT_GE(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, "save glTF");
        EXPECT_EQ(seen[0].text, path + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(seen[0].type & 0xF, UINT(MB_OKCANCEL));
        EXPECT_EQ(seen.size(), c.replaced ? 2u : 1u) << boxesText();
        if (c.replaced && seen.size() == 2) {
            EXPECT_EQ(seen[1].text.rfind("wrote " + path, 0), 0u) << seen[1].text;
        }
        EXPECT_EQ(bytesOf(nativePath(path)) == "an earlier file", !c.replaced);
    }
}

// A failed export is told in a notice with the file and the reason; the editor goes on.
TEST_F(ExportDialogTest, AFailedExportIsToldInANotice) {
    fs::create_directory(nativePath(inRun("taken.bin")));
    answerNextDialog(inRun("taken.gltf"));
    clearBoxes();
    answerBoxesWith({VK_RETURN});
    onExportGltf();
    std::vector<SeenBox> seen = takeBoxes();
    ASSERT_EQ(seen.size(), 1u) << boxesText();
    EXPECT_EQ(seen[0].caption, "export");
    EXPECT_EQ(seen[0].text, "cannot write " + inRun("taken.bin") + ": is a folder");
    EXPECT_FALSE(fs::exists(nativePath(inRun("taken.gltf"))));
}
