// The rules that pick the scene's models and images.
#include "character/modelfiles.h"

namespace {

std::string under(const std::string& folder, const std::string& file) {
    return folder.empty() ? file : folder + "/" + file;
}

// The shown model's own image, "" when it has none.
std::string imageOfShownModel(const std::string& shownObject, FileExists exists) {
    std::string stem = shownObject.substr(0, shownObject.size() >= 4 ? shownObject.size() - 4 : 0);
    if (exists(stem + ".jpg")) return stem + ".jpg";
    if (exists(stem + ".bmp")) return stem + ".bmp";
    return "";
}

}  // namespace

std::string wholeModelPath(const std::string& folder) { return under(folder, "objects/warrior.3ds"); }

std::string shownObjectPath(const std::string& selected, const std::string& folder, FileExists exists) {
    return exists(selected) ? selected : under(folder, "objects/warrior_body1.3ds");
}

std::string characterTexturePath(const std::string& shownObject, const std::string& folder, FileExists exists) {
    std::string own = imageOfShownModel(shownObject, exists);
    return own.empty() ? under(folder, "objects/warrior.jpg") : own;
}

std::string shieldTexturePath(const std::string& folder) { return under(folder, "objects/shield.jpg"); }

std::string textureFilePath(const Character& character, int texture, const std::string& shownObject,
                            FileExists exists) {
    const TextureImage& image = character.textures[size_t(texture)];
    if (texture == 0) {
        std::string own = imageOfShownModel(shownObject, exists);
        if (!own.empty()) return own;
    }
    return image.file.empty() ? "" : characterPath(character, image.file);
}
