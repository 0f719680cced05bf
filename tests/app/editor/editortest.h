// What the editor tests share: the editor's clock stepped by hand, keys and clicks injected the
// way a person gives them (SendInput, taken by the pump), the editor's state as at start-up, and
// a real main window built on the test X server.
#pragma once

#include "scan.h"
#include "userinput.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace edt {

// The editor's clock while a test runs: it reads testNow.
extern double testNow;

// Queue a key press or release (nothing is taken yet).
void queueKeyDown(BYTE vk);
void queueKeyUp(BYTE vk);
// A key goes down or up and the pump takes it, as in the main loop's message step.
void pressKey(BYTE vk);
void releaseKey(BYTE vk);
// Queues a press and a release, or the characters of text as typed.
using userinput::tapKey;
using userinput::typeText;
// Moves the pointer to the middle of the named control and clicks it, then lets the pump run.
void clickControl(const std::string& name);
using ::scan;

// Text of the item selected in a combo box ("" when none), and the text its field shows.
std::string selectedItemText(const std::string& name);
std::string shownText(const std::string& name);
// Number of items of a combo box.
int itemCount(const std::string& name);

// A fresh toolkit with one window holding a size x size OpenGL graph box (window.graph), its GL
// context current, and the view size set to the box's.
void openTestView(const std::string& window, const std::string& title, int size);
// Releases the context and closes every window.
void closeTestView();
// Display lists in scene.partList standing in for the models: the limbs (leg1, leg2, arm1, arm2)
// are flat white strips along their local -z, facing the camera at rest; the others draw nothing.
void makeFlatLimbLists();
// The view drawScene draws, read back from the back buffer of a width x height view (RGB, the
// alpha byte cleared). It is drawn twice: the ground takes the lighting the picture before left.
using Picture = std::vector<uint32_t>;
Picture scenePicture(int width, int height);
int differingPixels(const Picture& a, const Picture& b);

// A folder of its own, removed with its files when the test program ends.
std::string scratchFolder();
bool fileExists(const std::string& path);
std::string readFile(const std::string& path);
// Types text and Enter into the next dialog to open, or Escape there when text is empty.
void answerNextDialog(const std::string& text);

// One sequence an animation channel holds: its frames by name and the durations of its keys.
struct Sequence {
    std::string frames;             // names of keys 1 to keyCount, separated by one blank
    std::vector<double> durations;  // keyTime[k] - keyTime[k - 1]
};
// The sequences started at the current clock reading, in the order of their channels.
std::vector<Sequence> sequencesStartedNow();
std::string describe(const std::vector<Sequence>& sequences);

// The editor's state as at start-up (frame names given), the clock stepped from 100 s, the idle
// layer's random numbers 0.25 then 0.75, and every key released at the end.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The main window built for real on a 1280 x 800 desktop, in a folder without models.
class MainWindowTest : public EditorTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string folder;
    std::string startFolder;
};

}  // namespace edt

namespace edt {

// What a check of the top-level windows saw while a modal box or dialog ran its loop.
struct WindowSighting {
    bool checked = false;   // the check ran
    bool found = false;     // a window with the title existed then
    std::string directory;  // the current directory then
};
// Queues a check, run inside the loop of the next box or dialog to open (inNextWindow of the box
// watcher).
void queueCheck(std::function<void()> check);
// Queues a check for a top-level window titled title ("" for any title) of a class ("" for any
// class), run inside the next box or dialog to open. Message boxes are of the class "#32770".
void queueWindowCheck(const std::string& title, const std::string& windowClass = "");
WindowSighting lastWindowSighting();

}  // namespace edt
