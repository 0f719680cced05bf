// The editor-wide variables the application's modules share.
#pragma once

#include <string>

constexpr int kMaxObjectPathLength = 255;  // longest path kept in selectedObjectPath

struct EditorState {
    int animMode = 1;     // 1: draw the animation blend; 0: draw the current frame
    float posX = 200.0f;  // character position on the ground plane, reset at each build
    float posY = 0.0f;
    float height = 0.0f;             // height above the ground (jump arc), reset at each build
    float heading = 0.0f;            // degrees about the vertical axis, kept across rebuilds
    float tilt = 0.0f;               // degrees about the sideways axis, kept across rebuilds
    double speedFactor = 1.0;        // per-pass scale of movement and turning, set by the pacer
    int exitRequested = 0;           // 1: leave the main loop
    int rebuildRequested = 0;        // 1 with exitRequested: build the main window again
    int lightingChoice = 2;          // 1 = "lighting", 2 = "no lighting"
    std::string selectedObjectPath;  // 3DS file drawn beside the character, empty for none
    std::string startDirectory;      // current directory at start-up, base of model paths (the
                                     // program's folder when the content is there instead)
    std::string contentDirectory;    // "" when the models and images are under the current
                                     // directory, else their folder (the program's)
};

extern EditorState editorState;

struct Character;
// The character being posed: the warrior, or one read from a glTF file at start. Set once before
// the main window is built.
const Character& editedCharacter();
void setEditedCharacter(const Character& character);
