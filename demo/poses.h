// The starter frames of gestura.ini: the attack, walk, defend, run and stand poses the keys play,
// variations of them in the other named slots, and the pose file text that holds them.
#pragma once

#include <string>
#include <vector>

#include "joints.h"

constexpr int kFrameSlots = 70;  // slots 1 to 70 of the frame table
constexpr int kNamedSlots = 60;  // slots 1 to 60 carry the fixed names

struct NamedPose {
    std::string name;
    Pose pose;
};

// Slots 1 to 70 in order: attack1 to attack20, walk1 to walk10, defend1 to defend10, run1 to
// run10, stand1 to stand10, then ten unnamed frames at rest.
std::vector<NamedPose> starterFrames();
// An angle as the pose file writes it: "%.7g", with a blank in front unless it starts with "-".
std::string poseAngleText(float angle);
// The pose file: the current frame, each frame's name and 36 angles, then "finlist"; every
// line ends with CR LF.
std::string poseText(const std::vector<NamedPose>& frames, int currentFrame);
