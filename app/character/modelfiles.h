// The files the scene and the export read besides the character's own: the whole model drawn
// beside it, the model the user chose, and the rule that textures the character with that
// model's image. Paths are the program's text; folder is where the editor found its content.
#pragma once

#include "character/character.h"

#include <string>

// The scene draws every model at this size when the whole model exists (kModelSize) and the
// character at this scale of its joint units.
constexpr int kModelSize = 150;
constexpr float kCharacterScale = 0.2f;

// The whole character model, drawn beside the character; when it exists every model of the scene
// is sized to kModelSize.
std::string wholeModelPath(const std::string& folder);

using FileExists = bool (*)(const std::string& path);
// The model drawn beside the character: the selected one, or the first body part when the
// selected file does not exist.
std::string shownObjectPath(const std::string& selected, const std::string& folder, FileExists exists);
// The image of the warrior's texture: the shown model's own .jpg or .bmp, else the warrior's image.
std::string characterTexturePath(const std::string& shownObject, const std::string& folder, FileExists exists);
// The shield's image.
std::string shieldTexturePath(const std::string& folder);
// The image file of a texture of the character: its main one (the first) follows the shown
// model's image as the warrior's does; "" for an image held as bytes.
std::string textureFilePath(const Character& character, int texture, const std::string& shownObject, FileExists exists);
