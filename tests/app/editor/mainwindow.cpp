// The pass pacer with a stepped clock and a recorded sleep; one pass of the main loop on the real
// window; the loop ended by Escape and by the close box; a rebuild asked for by the lighting list.
#include "editortest.h"
#include "boxwatch.h"
#include "wine.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "window/mainwindow.h"
#include "core/pacer.h"
#include "editing/posesets.h"
#include "toolkit.h"
#include "core/viewsize.h"
#include "view/selection.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace edt;

namespace {

const double kPassDuration = 1.0 / 60 - 0.0015;

std::vector<int> sleeps;
// The sleep moves the stepped clock on, as a real sleep would.
void recordSleep(int milliseconds) {
    sleeps.push_back(milliseconds);
    testNow += milliseconds / 1000.0;
}

class PacerTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        sleeps.clear();
        setPassSleep(recordSleep);
    }
    // Passes whose own work takes work seconds.
    void runPasses(int count, double work) {
        for (int i = 0; i < count; ++i) {
            testNow += work;
            pacePass();
        }
    }
};

}  // namespace

TEST_F(PacerTest, FirstPassCountsAsOneSecond) {
    pacePass();
    EXPECT_EQ(passTimer.tPrev, 0.0);
    EXPECT_EQ(passTimer.tNow, 100.0);
    EXPECT_NEAR(passTimer.avgPass, 0.15, 1e-12);
    EXPECT_NEAR(passTimer.fps, 6.667, 1e-3);
    EXPECT_NEAR(editorState.speedFactor, 4.5, 1e-9);
    EXPECT_TRUE(sleeps.empty()) << "slept " << sleeps[0] << " ms after the first pass";
}

TEST_F(PacerTest, FastPassesSleepToSixtyASecond) {
    pacePass();
    for (int pass = 1; pass <= 40; ++pass) {
        double tPrev = passTimer.tNow;
        testNow += 0.002;  // the pass's work
        double clock = testNow;
        size_t before = sleeps.size();
        pacePass();
        ASSERT_EQ(sleeps.size(), before + 1) << "pass " << pass << " took 2 ms and did not sleep";
        EXPECT_EQ(sleeps.back(), int(std::floor((tPrev + kPassDuration + 0.001 - clock) * 1000))) << "pass " << pass;
        // 16.17 ms a pass less 2 ms of work; whole milliseconds of sleep let the clock fall behind.
        EXPECT_TRUE(sleeps.back() == 14 || sleeps.back() == 15)
            << "pass " << pass << " slept " << sleeps.back() << " ms";
        EXPECT_EQ(passTimer.tNow, tPrev + kPassDuration + 0.001) << "pass " << pass << ": the clock is not read again";
    }
    double steadyFps = 1 / (kPassDuration + 0.001);
    EXPECT_NEAR(passTimer.fps, steadyFps, 0.02 * steadyFps) << "converged after 40 passes";
    EXPECT_NEAR(editorState.speedFactor, 30 / passTimer.fps, 1e-12);
    EXPECT_LT(editorState.speedFactor, 0.5);
}

TEST_F(PacerTest, SlowPassesNeverSleep) {
    const struct {
        double work;
        double fps;
        double speedFactor;
    } cases[] = {{0.05, 20, 1.5}, {0.1, 10, 3}, {0.5, 2, 10}, {3.0, 1, 10}};
    for (const auto& c : cases) {
        SetUp();
        pacePass();
        runPasses(150, c.work);
        SCOPED_TRACE("passes of " + std::to_string(c.work) + " s");
        EXPECT_TRUE(sleeps.empty()) << "slept " << sleeps.size() << " times";
        EXPECT_NEAR(passTimer.fps, c.fps, 0.001 * c.fps);
        EXPECT_NEAR(editorState.speedFactor, c.speedFactor, 0.002 * c.speedFactor);
    }
}

TEST_F(PacerTest, ClockSteppedBackSleepsAWholePass) {
    pacePass();
    testNow = 99.0;
    pacePass();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], int(std::floor((kPassDuration + 0.001) * 1000)));
    EXPECT_EQ(passTimer.tNow, 100.0 + kPassDuration + 0.001);
    EXPECT_NEAR(passTimer.avgPass, 0.15 * 0.85 + (kPassDuration + 0.001) * 0.15, 1e-12);
}

class MainLoopTest : public MainWindowTest {};

namespace {

// Runs a check inside the loop of the next modal box once the windows have painted what they
// must.
void queueViewCheck(std::function<void()> check) {
    queueCheck([check = std::move(check)] {
        MSG paint;
        for (int i = 0; i < 100 && PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
            DispatchMessageA(&paint);
        check();
    });
}

// What the graph box shows at a point of its own.
COLORREF shownInView(int x, int y) {
    HWND graph = guigethandle("win.graph");
    HDC dc = GetDC(graph);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(graph, dc);
    return c;
}

}  // namespace

TEST_F(MainLoopTest, OnePassPosesFromTheFrameOrTheBlendAndReadsKeysTakenThisPass) {
    for (int j = 0; j < kFrameAngles; ++j) frameTable.frame[4].angle[j] = float(j % 7) * 5;
    currentFrame = 4;
    editorState.animMode = 0;
    mainLoopPass();
    for (int j = 0; j < kFrameAngles; ++j)
        EXPECT_EQ(partAngles.angle[j], frameTable.frame[4].angle[j]) << "drawn angle " << j << " in draw mode";

    // Animating, with nothing live: the blend is the rest pose.
    resetAnimation();
    editorState.animMode = 1;
    mainLoopPass();
    for (int j = 0; j < kFrameAngles; ++j)
        EXPECT_EQ(partAngles.angle[j], 0.0f) << "drawn angle " << j << " with no live channel";

    // A key pressed before the pass is taken by its message step and read by its key step.
    editorState.speedFactor = 1;
    float x = editorState.posX;
    queueKeyDown('B');
    mainLoopPass();
    EXPECT_LT(editorState.posX, x) << "B was down when the pass read the keys";
    releaseKey('B');
}

namespace {

// Runs in the pacer's sleep, which every pass but a build's first takes with the clock standing
// still: what a person does while the loop runs.
std::function<void()> duringPass;
int passesRun = 0;
void sleepHook(int) {
    ++passesRun;
    if (passesRun > 600) {  // the loop did not end: end it so that the test can fail
        editorState.exitRequested = 1;
        editorState.rebuildRequested = 0;
        return;
    }
    if (duringPass) duringPass();
}

class RunTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        startFolder.resize(4 * MAX_PATH);
        GetCurrentDirectoryA(DWORD(startFolder.size()), startFolder.data());
        startFolder.resize(strlen(startFolder.c_str()));
        SetCurrentDirectoryA(scratchFolder().c_str());
        editorState.startDirectory = scratchFolder();
        guiinit();
        passesRun = 0;
        setPassSleep(sleepHook);
    }
    void TearDown() override {
        duringPass = nullptr;
        EditorTest::TearDown();
        guiinit();
        SetCurrentDirectoryA(startFolder.c_str());
    }
    std::string startFolder;
};

}  // namespace

// Saving: the file dialog closes, the main window paints itself again, and the confirmation
// holds the loop; the view keeps showing the scene of the last pass meanwhile.
TEST_F(MainLoopTest, ViewKeepsTheSceneWhileASaveIsConfirmed) {
    if (runningUnderWine())
        GTEST_SKIP() << "the editor's view is a child window (the graph box), and Wine 8 shows no OpenGL drawn into "
                        "a child window here: it answers CLR_INVALID for pixels inside the view; GetPixel: \"If the "
                        "pixel is outside of the current clipping region, the return value is CLR_INVALID\" (and "
                        "the pixel's colour otherwise).";
    mainLoopPass();
    scan();
    const POINT spots[] = {{graphWidth / 2, 20}, {graphWidth / 2, graphHeight - 20}};  // sky, ground
    std::vector<COLORREF> before, during;
    for (POINT p : spots) before.push_back(shownInView(p.x, p.y));
    ASSERT_NE(before[0], before[1]) << "the pass drew no scene to keep";

    inNextWindow([&] {
        // Inside the dialog: the check and the answer are for the confirmation to come.
        queueViewCheck([&] {
            for (POINT p : spots) during.push_back(shownInView(p.x, p.y));
            tapKey(VK_RETURN);  // the confirmation answers
        });
        typeText(folder + "/kept");
        tapKey(VK_RETURN);  // the dialog answers
    });
    onSave();
    ASSERT_EQ(during.size(), before.size()) << "the check did not run while the confirmation was up";
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(during[i], before[i]) << "at (" << spots[i].x << ", " << spots[i].y << ") the view lost its picture";
    EXPECT_TRUE(fileExists(folder + "/kept.gestura"));
}

TEST_F(RunTest, EscapeEndsTheLoopAndClosesTheWindow) {
    HWND window = nullptr;
    int escapeAt = 0;
    duringPass = [&] {
        window = guigethandle("win");
        if (passesRun == 3) {
            escapeAt = passesRun;
            queueKeyDown(VK_ESCAPE);
        }
    };
    runMainWindow();
    EXPECT_EQ(desktopWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(desktopHeight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(graphWidth, desktopWidth - 250);
    EXPECT_EQ(graphHeight, desktopHeight - 115);
    EXPECT_EQ(escapeAt, 3);
    EXPECT_EQ(passesRun, 4) << "the pass that took Escape ends, the loop stops before the next";
    ASSERT_NE(window, nullptr) << "the main window was open during the loop";
    EXPECT_FALSE(IsWindow(window)) << "the main window is closed after the loop";
    EXPECT_EQ(windowopened("win"), 0);
}

// The Escape that dismissed the help notice is still down when the loop looks; it is the
// notice's. The next press ends the loop.
TEST_F(RunTest, EscapeThatDismissedTheHelpNoticeLeavesTheLoopRunning) {
    bool helpSeen = false;
    duringPass = [&] {
        if (passesRun == 2) {
            int x = 0, y = 0, w = 0, h = 0;
            getposition("win.help", x, y, w, h);
            userinput::clickAt(POINT{x + w / 2, y + h / 2});
            queueWindowCheck("gestura_ravik", "#32770");
            inNextWindow([] { queueKeyDown(VK_ESCAPE); });
        }
        if (passesRun == 3) helpSeen = lastWindowSighting().found;
        if (passesRun == 6) queueKeyUp(VK_ESCAPE);
        if (passesRun == 8) queueKeyDown(VK_ESCAPE);
    };
    runMainWindow();
    EXPECT_TRUE(helpSeen) << "the help notice was not shown";
    EXPECT_EQ(passesRun, 9) << "expected the loop to end after the second Escape, taken in pass 9";
}

// Escape with a part selected only clears the selection, however long it is held; the next
// press ends the loop.
TEST_F(RunTest, EscapeWithAPartSelectedClearsTheSelectionFirst) {
    int selectedWhileHeld = -2;
    duringPass = [&] {
        if (passesRun == 2) {
            selectPart(3);
            queueKeyDown(VK_ESCAPE);
        }
        if (passesRun == 4) {
            selectedWhileHeld = selectedPart();
            queueKeyUp(VK_ESCAPE);
        }
        if (passesRun == 6) queueKeyDown(VK_ESCAPE);
    };
    runMainWindow();
    EXPECT_EQ(selectedWhileHeld, kNoPart) << "the first Escape left the selection";
    EXPECT_EQ(passesRun, 7) << "expected the loop to end after the second Escape, taken in pass 7";
    clearSelection();
}

// On Windows the main window can be destroyed under the program (on X another client does it):
// the loop ends instead of running on without a window, and says why.
TEST_F(RunTest, MainWindowDestroyedFromOutsideEndsTheLoop) {
    duringPass = [&] {
        if (passesRun == 3) DestroyWindow(guigethandle("win"));
    };
    ::testing::internal::CaptureStderr();
    runMainWindow();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(passesRun, 3);
    EXPECT_NE(said.find("main window was destroyed"), std::string::npos) << "stderr: " << said;
    EXPECT_EQ(windowopened("win"), 0);
}

TEST_F(RunTest, CloseBoxEndsTheLoopAfterThePassFinishes) {
    bool openAfterClose = false;
    int exitSeenAt = 0;
    duringPass = [&] {
        if (passesRun == 2) PostMessageA(guigethandle("win"), WM_CLOSE, 0, 0);
        if (editorState.exitRequested && !exitSeenAt) {
            exitSeenAt = passesRun;
            openAfterClose = IsWindowVisible(guigethandle("win")) != FALSE;
        }
    };
    runMainWindow();
    EXPECT_EQ(exitSeenAt, 3) << "the close box is handled in the next pass's message step";
    EXPECT_TRUE(openAfterClose) << "the close handler leaves the window open";
    EXPECT_EQ(passesRun, 3);
    EXPECT_EQ(windowopened("win"), 0);
}

TEST_F(RunTest, LightingChoiceRebuildsTheWindowWithANewColour) {
    editorState.heading = 30;
    editorState.lightingChoice = 1;
    HWND first = nullptr;
    HWND second = nullptr;
    std::string shownChoice;
    float posXInSecondBuild = 0;
    int lightingAt = 0;
    duringPass = [&] {
        HWND now = guigethandle("win");
        if (!first) first = now;
        if (now == first) {
            editorState.posX = 7;  // the character has walked
            if (!lightingAt) {
                lightingAt = passesRun;
                focuscontrol("win.light");
                tapKey(VK_DOWN);  // "no lighting"
            }
        } else if (!second) {
            second = now;
            shownChoice = selectedItemText("win.light");
            posXInSecondBuild = editorState.posX;
            queueKeyDown(VK_ESCAPE);
        }
    };
    runMainWindow();
    ASSERT_NE(second, nullptr) << "no second build; lighting choice " << editorState.lightingChoice;
    EXPECT_EQ(editorState.lightingChoice, 2);
    EXPECT_EQ(shownChoice, "no lighting");
    EXPECT_EQ(posXInSecondBuild, 200.0f) << "the build puts the character back at its start";
    EXPECT_EQ(editorState.heading, 30.0f) << "the heading is kept";
    EXPECT_EQ(editorState.rebuildRequested, 0);
    // The random numbers 0.25, 0.75, 0.25 give the components 64, 191, 64.
    EXPECT_EQ(windowcolor, RGB(64, 191, 64));
    EXPECT_FALSE(IsWindow(second));
}
