// Pose sets: the whole frame table saved to and loaded from named "*.gestura" files, by
// convention in the folder "save" beside the program.
#pragma once

#include <string>

// The "save" button: asks for a name, adds ".gestura" to a name without a dot, confirms, writes.
void onSave();
// The "load" button: asks for a pose set, reads it and shows its current frame.
void onLoad();
// What a save does with the dialog's answer: the path to write, or "" when nothing is written.
std::string poseSetPathForSave(const std::string& answer);
// The end of a session whose pose file could not be written: says so and offers to save the
// frames as a pose set elsewhere, as often as the user asks, until one is written.
void offerPoseSetSave(const std::string& failedPath, std::string reason);
