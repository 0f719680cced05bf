// Which commands of the main window count as changes of the frame table for the session's pose
// file: the selectors, the frame list, paste, load, mirrored paste, in-between, undo and redo do;
// copy, "draw" and the onion skin do not.
#include "editortest.h"

#include "files/autosave.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "editing/poseediting.h"
#include "editing/inbetween.h"
#include "editing/mirror.h"
#include "view/onionskin.h"
#include "files/posefile.h"
#include "editing/posesets.h"
#include "toolkit.h"

using namespace edt;

namespace {

class AutosaveMarkTest : public MainWindowTest {
protected:
    void TearDown() override {
        endAutosave();
        MainWindowTest::TearDown();
    }
};

std::string poseSetPath() { return scratchFolder() + "/marked.gestura"; }

}  // namespace

TEST_F(AutosaveMarkTest, EditingCommandsMarkTheTableChanged) {
    currentFrame = 5;
    writePoseFile(poseSetPath());
    currentFrame = 1;
    const struct {
        const char* command;
        void (*run)();
        bool changes;
        // clang-format off
    } cases[] = {
        {"a selector", [] { focuscontrol("win.o1body1"); tapKey(VK_DOWN); scan(); }, true},
        {"the frame list", [] { focuscontrol("win.frame"); tapKey(VK_DOWN); scan(); }, true},
        {"paste", [] { clickControl("win.paste"); }, true},
        {"load", [] { answerNextDialog(poseSetPath()); onLoad(); }, true},
        {"copy", [] { clickControl("win.copy"); }, false},
        {"draw", [] { clickControl("win.draw"); }, false},
        {"mirrored paste", [] { onMirroredPaste(); }, true},
        {"in-between", [] { onInbetween(); }, true},  // of frame 5, the loaded set's current frame
        {"undo", [] { onUndo(); }, true},
        {"redo", [] { onRedo(); }, true},
        {"the onion skin", [] { toggleOnionSkin(); toggleOnionSkin(); }, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        startAutosave(scratchFolder());
        c.run();
        EXPECT_EQ(autosavePending(), c.changes) << c.command;
        endAutosave();
    }
}
