// The main loop draws only when what the view shows changed: at rest it draws nothing but a new
// frame-rate label, each cause of a change draws once, and a scripted session shows the same
// pictures as a loop that draws every pass.
#include "editortest.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "core/pacer.h"
#include "core/viewsize.h"
#include "editing/history.h"
#include "view/camera.h"
#include "view/onionskin.h"
#include "view/scene.h"
#include "view/selection.h"
#include "view/viewstate.h"
#include "window/mainwindow.h"

#include <GL/gl.h>

using namespace edt;

namespace {

void noSleep(int) {}

class ViewStateTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        setPassSleep(noSleep);
        for (int j = 0; j < kFrameAngles; ++j) {
            frameTable.frame[1].angle[j] = float(j % 5) * 10;
            frameTable.frame[2].angle[j] = float(j % 3) * 20;
        }
    }
    void TearDown() override {
        setDrawEveryPass(false);
        clearSelection();
        onionSkinOn = false;
        resetCamera();
        MainWindowTest::TearDown();
    }

    // One pass a sixtieth of a second after the last.
    static void pass() {
        testNow += 1.0 / 60;
        mainLoopPass();
    }
    // Passes until the frame rate has settled.
    static void settle() {
        for (int i = 0; i < 300; ++i) pass();
    }
    // What the view shows: its pixels, read from the window.
    static Picture shown() {
        glFinish();
        Picture pixels(size_t(graphWidth) * size_t(graphHeight));
        glReadBuffer(GL_FRONT);
        glReadPixels(0, 0, graphWidth, graphHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadBuffer(GL_BACK);
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        return pixels;
    }
};

}  // namespace

// At rest, with the view frozen on a frame and no input, a pass draws only when the label's number
// changes.
TEST_F(ViewStateTest, AtRestOnlyANewLabelIsDrawn) {
    editorState.animMode = 0;
    settle();
    unsigned before = drawnPasses();
    int labelChanges = 0;
    for (int i = 0; i < 120; ++i) {
        long label = fpsLabelNumber();
        pass();
        labelChanges += fpsLabelNumber() != label;
    }
    EXPECT_EQ(drawnPasses() - before, unsigned(labelChanges)) << "passes drawn at rest";
}

// Each thing the view shows, changed, draws once; the pass after it draws nothing.
TEST_F(ViewStateTest, EachCauseOfAChangeDrawsOnce) {
    editorState.animMode = 0;
    currentFrame = 2;
    const struct {
        const char* cause;
        void (*change)();
    } causes[] = {
        {"an angle of the current frame", [] { frameTable.frame[2].angle[4] += 5; }},
        {"the current frame", [] { currentFrame = 3; }},
        {"the heading", [] { editorState.heading += 2; }},
        {"the tilt", [] { editorState.tilt += 1.5f; }},
        {"the place", [] { editorState.posX -= 2; }},
        {"the camera",
         [] {
             const double pivot[3] = {200, 0, 60};
             orbitCamera(camera, pivot, 10, 0);
         }},
        {"the selection", [] { selectPart(3); }},
        {"the onion skin", [] { toggleOnionSkin(); }},
        {"a frame the onion skin shows", [] { frameTable.frame[2].angle[7] += 5; }},
        {"the lighting", [] { editorState.lightingChoice = 1; }},
        {"the animation", [] { onAnim(); }},
        {"a picture drawn over", [] { viewNeedsDrawing(); }},
    };
    settle();
    for (const auto& c : causes) {
        SCOPED_TRACE(c.cause);
        passTimer.fps = 60.5;  // the label stays as it is for the passes below
        pass();
        passTimer.fps = 60.5;
        unsigned before = drawnPasses();
        c.change();
        passTimer.fps = 60.5;
        pass();
        EXPECT_EQ(drawnPasses() - before, 1u) << "drawn after the change";
        if (editorState.animMode == 1) break;  // an animation goes on changing the pose
        passTimer.fps = 60.5;
        before = drawnPasses();
        pass();
        EXPECT_EQ(drawnPasses() - before, 0u) << "drawn again without a change";
    }
}

// A session of edits, turns, camera moves, a selection, the onion skin and an animation shows the
// same pictures whether the loop draws every pass or only on a change.
TEST_F(ViewStateTest, PicturesAreThoseOfALoopThatDrawsEveryPass) {
    const auto session = [](bool everyPass) {
        setDrawEveryPass(everyPass);
        resetAnimation();
        resetCamera();
        clearSelection();
        onionSkinOn = false;
        editorState.heading = 0;
        editorState.lightingChoice = 2;
        editorState.animMode = 0;
        currentFrame = 2;
        testNow = 500;
        passTimer = PassTimer{};
        std::vector<Picture> pictures;
        auto passes = [&](int n) {
            for (int i = 0; i < n; ++i) pass();
            pictures.push_back(shown());
        };
        passes(20);
        frameTable.frame[2].angle[10] = 45;
        passes(3);
        editorState.heading = 30;
        passes(3);
        selectPart(4);
        passes(3);
        toggleOnionSkin();
        passes(3);
        const double pivot[3] = {200, 0, 60};
        orbitCamera(camera, pivot, 25, -10);
        passes(3);
        clearSelection();
        onAnim();
        for (int i = 0; i < 6; ++i) passes(4);
        editorState.animMode = 0;
        passes(30);
        return pictures;
    };
    const std::vector<Picture> every = session(true), onChange = session(false);
    ASSERT_EQ(every.size(), onChange.size());
    for (size_t i = 0; i < every.size(); ++i)
        EXPECT_EQ(differingPixels(every[i], onChange[i]), 0) << "picture " << i << " differs";
}
