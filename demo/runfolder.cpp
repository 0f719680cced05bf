#include "runfolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "appicon.h"
#include "icowriter.h"
#include "jpegwriter.h"
#include "modelfile.h"
#include "poses.h"
#include "textures.h"
#include "warrior.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJpegQuality = 92;

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

bool writeTextFile(const fs::path& path, const std::string& text) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

bool writeModels(const fs::path& objects, std::string* error) {
    for (int m = 0; m < kModelCount; ++m) {
        fs::path path = objects / (std::string("warrior_") + modelStem(m) + ".3ds");
        TextureLayout layout = m == kModelShield ? kShieldLayout : kWarriorLayout;
        if (!writeModelFile(path.string(), partModel(m), layout)) return fail(error, "cannot write " + path.string());
    }
    fs::path whole = objects / "warrior.3ds";
    if (!writeModelFile(whole.string(), assembledWarrior(Pose{}), kWarriorLayout)) {
        return fail(error, "cannot write " + whole.string());
    }
    return true;
}

bool writeImages(const fs::path& folder, const fs::path& objects, std::string* error) {
    fs::path warrior = objects / "warrior.jpg", shield = objects / "shield.jpg";
    if (!writeJpegFile(warrior.string(), paintWarriorTexture(), kJpegQuality))
        return fail(error, "cannot write " + warrior.string());
    if (!writeJpegFile(shield.string(), paintShieldTexture(), kJpegQuality))
        return fail(error, "cannot write " + shield.string());
    fs::path icon = folder / "gui_ravik.ico";
    if (!writeIcoFile(icon.string(), iconImages())) return fail(error, "cannot write " + icon.string());
    return true;
}

}  // namespace

bool writeDemoContent(const std::string& folderName, std::string* error) {
    fs::path folder(folderName);
    fs::path objects = folder / "objects", save = folder / "save", poses = folder / "poses";
    std::error_code ec;
    fs::create_directories(objects, ec);
    if (ec) return fail(error, "cannot create " + objects.string() + ": " + ec.message());
    if (!writeModels(objects, error) || !writeImages(folder, objects, error)) return false;
    if (!fs::exists(save, ec)) {
        fs::create_directory(save, ec);
        if (ec) return fail(error, "cannot create " + save.string() + ": " + ec.message());
    }
    fs::create_directories(poses, ec);
    if (ec) return fail(error, "cannot create " + poses.string() + ": " + ec.message());
    if (!writeTextFile(poses / "demo.gestura", poseText(starterFrames(), 1)))
        return fail(error, "cannot write " + (poses / "demo.gestura").string());
    return true;
}
