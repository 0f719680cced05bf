// In-between of the current frame, refused at the ends of the table and of a named group.
#include "editing/inbetween.h"

#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/poseediting.h"
#include "toolkit.h"

namespace {

// How the notice names a slot: by its name, or by its number when it has none.
std::string shownName(int slot) {
    const std::string& name = frameTable.name[slot];
    return name.empty() ? "frame " + std::to_string(slot) : name;
}

}  // namespace

std::string frameGroup(const std::string& name) {
    size_t end = name.find_last_not_of("0123456789");
    return end == std::string::npos ? "" : name.substr(0, end + 1);
}

std::string inbetweenRefusal(int slot) {
    if (slot <= 1) return shownName(1) + " is the first frame of the table";
    if (slot >= kFrameCount) return shownName(kFrameCount) + " is the last frame of the table";
    std::string group = frameGroup(frameTable.name[slot]);
    if (frameGroup(frameTable.name[slot - 1]) != group) return shownName(slot) + " is the first frame of its group";
    if (frameGroup(frameTable.name[slot + 1]) != group) return shownName(slot) + " is the last frame of its group";
    return "";
}

void blendInbetween(int slot) {
    const PoseFrame& before = frameTable.frame[slot - 1];
    const PoseFrame& after = frameTable.frame[slot + 1];
    PoseFrame& frame = frameTable.frame[slot];
    // Halved first: the sum of two angles near the float maximum would be infinite.
    for (int j = 0; j < kFrameAngles; ++j) frame.angle[j] = before.angle[j] * 0.5f + after.angle[j] * 0.5f;
}

void onInbetween() {
    std::string refusal = inbetweenRefusal(currentFrame);
    if (!refusal.empty()) {
        guinotice(refusal, "in-between");
        return;
    }
    changeFrameTable([] { blendInbetween(currentFrame); });
    showFrameInSelectors(currentFrame);
    editorState.animMode = 0;
}
