// Undo and redo on the real main window: each kind of change (a selector, paste, mirrored paste,
// in-between, load) undone and redone with what the window shows after it, a new change dropping
// the redo steps, the pose file after an undo, and the history's size over thousands of steps.
#include "editortest.h"

#include "files/autosave.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/inbetween.h"
#include "editing/mirror.h"
#include "editing/poseediting.h"
#include "files/posefile.h"
#include "editing/posesets.h"
#include "toolkit.h"

#include <bit>
#include <cstdint>

using namespace edt;

namespace {

// The table and the current frame, compared bit for bit.
struct Snapshot {
    FrameTable table;
    int current;
};

Snapshot snapshot() { return {frameTable, currentFrame}; }

// The first difference between the snapshot and the table now, "" when there is none.
std::string differenceFrom(const Snapshot& s) {
    if (s.current != currentFrame)
        return "current frame: expected " + std::to_string(s.current) + ", got " + std::to_string(currentFrame);
    for (int slot = 0; slot <= kFrameCount; ++slot) {
        if (s.table.name[slot] != frameTable.name[slot])
            return "name of slot " + std::to_string(slot) + ": expected \"" + s.table.name[slot] + "\", got \"" +
                   frameTable.name[slot] + "\"";
        for (int j = 0; j < kFrameAngles; ++j) {
            float expected = s.table.frame[slot].angle[j], got = frameTable.frame[slot].angle[j];
            if (std::bit_cast<uint32_t>(expected) != std::bit_cast<uint32_t>(got))
                return "slot " + std::to_string(slot) + " angle " + std::to_string(j) + ": expected " +
                       std::to_string(expected) + ", got " + std::to_string(got);
        }
    }
    return "";
}

// The selectors show the current frame's angles, and the frame list the current frame.
void expectCurrentFrameShown(const std::string& when) {
    for (int j = 0; j < kFrameAngles; ++j) {
        std::string selector = "win.o" + std::to_string(j % 3 + 1) + partNames[j / 3];
        int item = selectorItemFor(frameTable.frame[currentFrame].angle[j]);
        EXPECT_EQ(selectedItemText(selector), item ? selectorItemText(item) : "") << when << ", " << selector;
    }
    EXPECT_EQ(selectedItemText("win.frame"), currentFrame <= kFixedNameCount ? fixedFrameName(currentFrame) : "")
        << when;
    EXPECT_EQ(editorState.animMode, 0) << when << ": the view shows the frame as in edit mode";
}

class HistoryTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetHistory();
        for (int slot = 1; slot <= kFrameCount; ++slot)
            for (int j = 0; j < kFrameAngles; ++j)
                frameTable.frame[slot].angle[j] = float((slot * 7 + j * 3) % 19 * 5 - 45);
        showFrameInSelectors(currentFrame);
    }
    void TearDown() override {
        endAutosave();
        MainWindowTest::TearDown();
    }
    void selectFrame(int slot) {
        setcomboindex("win.frame", slot);
        onFrameSelect();
    }
    // Copies frame copied (none for 0), then picks frame.
    void prepare(int copied, int frame) {
        if (copied) {
            selectFrame(copied);
            onCopy();
        }
        selectFrame(frame);
    }
};

// A pose set whose current frame is 9, with other angles in slots 9 and 30 and another name in
// slot 21.
std::string writeOtherPoseSet() {
    Snapshot kept = snapshot();
    frameTable.frame[9].angle[4] = 95;
    frameTable.frame[30].angle[35] = -170;
    frameTable.name[21] = "stride1";
    currentFrame = 9;
    std::string path = scratchFolder() + "/other.gestura";
    writePoseFile(path);
    frameTable = kept.table;
    currentFrame = kept.current;
    return path;
}

// Each kind of change, made on frame `frame` with frame `copied` in the copy buffer.
const struct {
    const char* change;
    int copied, frame;
    void (*run)();
    // clang-format off
} kChanges[] = {
    {"a selector", 0, 4, [] { focuscontrol("win.o2arm1"); tapKey(VK_DOWN); scan(); }},
    {"paste", 4, 12, [] { onPaste(); }},
    {"mirrored paste", 4, 5, [] { onMirroredPaste(); }},
    {"in-between", 0, 25, [] { onInbetween(); }},
    {"load", 0, 4, [] { answerNextDialog(writeOtherPoseSet()); onLoad(); }},
};
// clang-format on

}  // namespace

TEST_F(HistoryTest, EachKindOfChangeIsUndoneAndRedone) {
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.change);
        resetHistory();
        prepare(c.copied, c.frame);
        Snapshot before = snapshot();
        c.run();
        Snapshot after = snapshot();
        ASSERT_NE(differenceFrom(before), "") << "the change changed nothing";
        editorState.animMode = 1;
        onUndo();
        EXPECT_EQ(differenceFrom(before), "") << "after undo";
        expectCurrentFrameShown("after undo");
        editorState.animMode = 1;
        onRedo();
        EXPECT_EQ(differenceFrom(after), "") << "after redo";
        expectCurrentFrameShown("after redo");
        EXPECT_FALSE(redoFrameChange()) << "one step was recorded";
        EXPECT_TRUE(undoFrameChange());
        EXPECT_FALSE(undoFrameChange()) << "one step was recorded";
    }
}

TEST_F(HistoryTest, StepsUndoneInTurnAndRedoneInOrder) {
    std::vector<Snapshot> before, after;  // of each change
    for (const auto& c : kChanges) {
        prepare(c.copied, c.frame);
        before.push_back(snapshot());
        c.run();
        after.push_back(snapshot());
    }
    for (size_t k = std::size(kChanges); k-- > 0;) {
        ASSERT_TRUE(undoFrameChange()) << "undo " << k;
        EXPECT_EQ(differenceFrom(before[k]), "") << "undoing " << kChanges[k].change;
    }
    EXPECT_FALSE(undoFrameChange()) << "nothing before the first change";
    for (size_t k = 0; k < std::size(kChanges); ++k) {
        ASSERT_TRUE(redoFrameChange()) << "redo " << k;
        EXPECT_EQ(differenceFrom(after[k]), "") << "redoing " << kChanges[k].change;
    }
    EXPECT_FALSE(redoFrameChange()) << "nothing after the last change";
}

TEST_F(HistoryTest, NewChangeAfterUndoDropsTheRedoSteps) {
    currentFrame = 3;
    std::vector<Snapshot> states = {snapshot()};
    for (float value : {10.0f, 20.0f, 30.0f}) {
        zeroFrame(poseClipboard);
        poseClipboard.angle[0] = value;
        onPaste();
        states.push_back(snapshot());
    }
    ASSERT_TRUE(undoFrameChange());
    ASSERT_TRUE(undoFrameChange());
    EXPECT_EQ(differenceFrom(states[1]), "");

    // A change that changes nothing is no step and keeps the redo steps.
    onCopy();
    onPaste();
    ASSERT_TRUE(redoFrameChange()) << "a paste of the same values dropped the redo steps";
    ASSERT_TRUE(undoFrameChange());

    poseClipboard.angle[0] = 40;
    onPaste();
    Snapshot latest = snapshot();
    EXPECT_FALSE(redoFrameChange()) << "the steps undone before the new change are gone";
    EXPECT_EQ(differenceFrom(latest), "");
    ASSERT_TRUE(undoFrameChange());
    EXPECT_EQ(differenceFrom(states[1]), "");
    ASSERT_TRUE(undoFrameChange());
    EXPECT_EQ(differenceFrom(states[0]), "");
    EXPECT_FALSE(undoFrameChange());
}

TEST_F(HistoryTest, UndoneChangeReachesThePoseFile) {
    startAutosave(scratchFolder());
    currentFrame = 6;
    Snapshot before = snapshot();
    zeroFrame(poseClipboard);
    poseClipboard.angle[2] = 155;
    onPaste();
    testNow += 2;
    autosavePass();
    ASSERT_EQ(readFile(autosavePath()), poseFileText()) << "the paste was written";

    onUndo();
    EXPECT_TRUE(autosavePending()) << "the undo counts as a change of the table";
    testNow += 2;
    autosavePass();
    std::string written = readFile(autosavePath());
    EXPECT_EQ(written, poseFileText());
    resetFrameTable();
    readPoseText(written);
    EXPECT_EQ(differenceFrom(before), "") << "the file read back";
}

TEST_F(HistoryTest, ThousandsOfStepsTakeLittleMemory) {
    Snapshot first = snapshot();
    const int steps = 5000;
    for (int step = 0; step < steps; ++step) {
        beginFrameChange();
        frameTable.frame[1 + step % kFrameCount].angle[step % kFrameAngles] += 5;
        endFrameChange();
    }
    for (int load = 0; load < 20; ++load) {
        beginFrameChange();
        for (int slot = 1; slot <= kFrameCount; ++slot)
            for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[slot].angle[j] += 1;
        endFrameChange();
    }
    EXPECT_LT(historyBytes(), size_t(2) << 20)
        << "bytes for " << steps << " single-angle steps and 20 whole-table ones";
    int undone = 0;
    while (undoFrameChange()) ++undone;
    EXPECT_EQ(undone, steps + 20);
    EXPECT_EQ(differenceFrom(first), "");
}
