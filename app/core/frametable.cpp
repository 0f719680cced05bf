// The frame table and the frame operations that copy, paste and blending are built from.
#include "core/frametable.h"

#include <algorithm>
#include <cfloat>

FrameTable frameTable;
int currentFrame = 1;
PoseFrame poseClipboard;
PoseFrame partAngles;

// Stems of the fixed names, each covering a run of slots from its first slot on.
struct FixedNameRun {
    int firstSlot;
    const char* stem;
};
static const FixedNameRun fixedNameRuns[] = {{1, "attack"}, {21, "walk"}, {31, "defend"}, {41, "run"}, {51, "stand"}};

void resetFrameTable() {
    for (int slot = 0; slot <= kFrameCount; slot++) {
        zeroFrame(frameTable.frame[slot]);
        frameTable.name[slot].clear();
    }
}

void zeroFrame(PoseFrame& frame) {
    for (float& angle : frame.angle) angle = 0.0f;
}

// A sum beyond the range of a float stays at its largest value: no angle ever becomes infinite.
void addScaledFrame(PoseFrame& destination, const PoseFrame& source, float weight) {
    for (int i = 0; i < kFrameAngles; i++)
        destination.angle[i] = std::clamp(destination.angle[i] + source.angle[i] * weight, -FLT_MAX, FLT_MAX);
}

int findFrame(const std::string& name) {
    for (int slot = 1; slot <= kFrameCount; slot++) {
        if (frameTable.name[slot] == name) return slot;
    }
    return 0;
}

void applyPose(const PoseFrame& frame) { partAngles = frame; }

std::string fixedFrameName(int slot) {
    if (slot < 1 || slot > kFixedNameCount) return std::string();
    const FixedNameRun* run = &fixedNameRuns[0];
    for (const FixedNameRun& candidate : fixedNameRuns) {
        if (slot >= candidate.firstSlot) run = &candidate;
    }
    return run->stem + std::to_string(slot - run->firstSlot + 1);
}

void setFixedFrameNames() {
    for (int slot = 1; slot <= kFixedNameCount; slot++) frameTable.name[slot] = fixedFrameName(slot);
}
