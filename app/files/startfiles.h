// What the editor reads at start, for the window and for the export command alike: where its
// content is, its pose file (or, on a first start, the demo poses beside the program) and the
// character it poses.
//
// The content (objects/, its images, the icon) is under the current folder; when that has no
// objects/ but the program's folder has, under the program's, so that the program started from
// elsewhere (a shortcut, "Open with") still shows its warrior. gestura.ini stays in the current
// folder when a file can be made there, else it goes beside the program.
#pragma once

#include "files/posefile.h"

#include <string>

struct StartFiles {
    std::string sessionFolder;  // the folder of gestura.ini
    std::string poseFile;       // "gestura.ini", or its path when it is not in the current folder
    PoseFileRead poses;         // what reading it found
    bool demoPoses = false;     // it was missing and the demo poses were read instead
};

// The folder of the content, of the session, and the demo poses, from the current folder and the
// program's.
std::string contentFolder(const std::string& current, const std::string& program);
std::string sessionFolder(const std::string& current, const std::string& program);
std::string demoPosesPath(const std::string& program);

// Sets startDirectory and contentDirectory, empties the table and reads the pose file, or the demo
// poses when it is missing and they read as a pose file.
StartFiles readStartFiles();

// Makes the character at path the one being edited ("" for the start folder's character.gltf or
// character.glb, or the warrior); false with why, and the warrior is edited.
bool chooseCharacter(const std::string& path, std::string* error);
