// The table of 70 named pose frames, the current frame, the copy buffer and the drawn pose.
#pragma once

#include "character/pose.h"

#include <string>

constexpr int kFrameCount = 70;      // editable slots 1 to 70; slot 0 is the rest pose
constexpr int kFixedNameCount = 60;  // slots 1 to 60 carry the fixed names of the frame list

// Slots 0 to 70; slot 0 stays all zero and is never stored in a pose file.
struct FrameTable {
    PoseFrame frame[kFrameCount + 1];
    std::string name[kFrameCount + 1];  // any length, possibly empty
};

extern FrameTable frameTable;
extern int currentFrame;         // the slot being edited and shown, 1 to 70
extern PoseFrame poseClipboard;  // copy buffer of copy and paste
extern PoseFrame partAngles;     // the pose drawn in the current pass

// Empties the table as at start-up: all angles 0, all names empty.
void resetFrameTable();

void zeroFrame(PoseFrame& frame);

// destination += source * weight for each angle, in single precision, kept within the float range.
void addScaledFrame(PoseFrame& destination, const PoseFrame& source, float weight);

// The first slot 1 to 70 whose name equals name byte for byte, or 0.
int findFrame(const std::string& name);

// Copies frame into the drawn pose.
void applyPose(const PoseFrame& frame);

// The fixed name of slot 1 to 60 (attack1 ... stand10); empty for other slots.
std::string fixedFrameName(int slot);

// Gives slots 1 to 60 their fixed names; slots 61 to 70 keep theirs.
void setFixedFrameNames();
