// The edit history: steps of changed cells in two flat lists, one snapshot of the table taken at
// the start of each change to find what it changed.
#include "editing/history.h"

#include "core/frametable.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// One changed angle of one slot.
struct AngleChange {
    uint8_t slot;   // 0 to 70
    uint8_t angle;  // 0 to 35
    float before, after;
};

// One changed frame name.
struct NameChange {
    int slot;
    std::string before, after;
};

// One undoable change: the runs [firstAngle, endAngle) and [firstName, endName) of the lists.
struct Step {
    uint32_t firstAngle, endAngle;
    uint32_t firstName, endName;
    int frameBefore, frameAfter;  // the current frame
};

struct History {
    std::vector<AngleChange> angles;
    std::vector<NameChange> names;
    std::vector<Step> steps;
    size_t done = 0;                     // steps[0, done) are in the table; the rest can be redone
    FrameTable before;                   // the table when the change began
    int frameBefore = 1;                 // the current frame then
    bool changing = false;               // between beginFrameChange and endFrameChange
    std::vector<AngleChange> newAngles;  // the cells of the change being ended
    std::vector<NameChange> newNames;
};

History history;

// Bitwise, so that a NaN read from a pose file counts as unchanged and -0 as a change.
bool sameValue(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Drops the steps after the last one in the table, with their cells.
void dropRedoSteps() {
    if (history.done == history.steps.size()) return;
    const Step& first = history.steps[history.done];
    history.angles.resize(first.firstAngle);
    history.names.resize(first.firstName);
    history.steps.resize(history.done);
}

// The cells that differ from the snapshot, into the scratch lists.
void findChangedCells() {
    history.newAngles.clear();
    history.newNames.clear();
    for (int slot = 0; slot <= kFrameCount; ++slot) {
        const PoseFrame& was = history.before.frame[slot];
        const PoseFrame& is = frameTable.frame[slot];
        for (int j = 0; j < kFrameAngles; ++j)
            if (!sameValue(was.angle[j], is.angle[j]))
                history.newAngles.push_back({uint8_t(slot), uint8_t(j), was.angle[j], is.angle[j]});
        if (history.before.name[slot] != frameTable.name[slot])
            history.newNames.push_back({slot, history.before.name[slot], frameTable.name[slot]});
    }
}

// Writes the cells of a step back: their values before the change (undo) or after it (redo).
void applyStep(const Step& step, bool undo) {
    for (uint32_t i = step.firstAngle; i < step.endAngle; ++i) {
        const AngleChange& c = history.angles[i];
        frameTable.frame[c.slot].angle[c.angle] = undo ? c.before : c.after;
    }
    for (uint32_t i = step.firstName; i < step.endName; ++i) {
        const NameChange& c = history.names[i];
        frameTable.name[c.slot] = undo ? c.before : c.after;
    }
    currentFrame = undo ? step.frameBefore : step.frameAfter;
}

}  // namespace

void beginFrameChange() {
    history.before = frameTable;
    history.frameBefore = currentFrame;
    history.changing = true;
}

void endFrameChange() {
    if (!history.changing) return;
    history.changing = false;
    findChangedCells();
    if (history.newAngles.empty() && history.newNames.empty()) return;
    dropRedoSteps();
    Step step = {
        uint32_t(history.angles.size()), 0, uint32_t(history.names.size()), 0, history.frameBefore, currentFrame};
    history.angles.insert(history.angles.end(), history.newAngles.begin(), history.newAngles.end());
    history.names.insert(history.names.end(), history.newNames.begin(), history.newNames.end());
    step.endAngle = uint32_t(history.angles.size());
    step.endName = uint32_t(history.names.size());
    history.steps.push_back(step);
    history.done = history.steps.size();
}

bool undoFrameChange() {
    if (history.done == 0) return false;
    --history.done;
    applyStep(history.steps[history.done], true);
    return true;
}

bool redoFrameChange() {
    if (history.done == history.steps.size()) return false;
    applyStep(history.steps[history.done], false);
    ++history.done;
    return true;
}

void resetHistory() { history = History{}; }

size_t historyBytes() {
    size_t bytes = sizeof history + history.angles.capacity() * sizeof(AngleChange) +
                   history.steps.capacity() * sizeof(Step) +
                   (history.names.capacity() + history.newNames.capacity()) * sizeof(NameChange) +
                   history.newAngles.capacity() * sizeof(AngleChange);
    for (const NameChange& c : history.names) bytes += c.before.capacity() + c.after.capacity();
    for (const std::string& name : history.before.name) bytes += name.capacity();
    return bytes;
}
