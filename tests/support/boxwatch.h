// Message boxes seen and answered the way a person at the screen would: a hook on the program's
// thread is told as each box is about to become the active window; once the box's loop runs, the
// box's text, its buttons and its icon are read from its own controls (EnumChildWindows) and it is
// answered with a key sent to its focused button. The same calls watch the boxes of the platform
// layer and of Windows.
#pragma once

#include "userinput.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct SeenBox {
    std::string caption;
    std::string text;
    UINT type = 0;               // its buttons (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL), and
                                 // MB_ICONINFORMATION when it shows the information icon
    bool owned = false;          // it has an owner window
    bool programEnabled = true;  // the window active before it was enabled (task modality disables it)
    HWND box = nullptr;          // the box's window, gone once it is answered
};

// What the controls of a dialog show; a message box holds only statics and buttons.
struct BoxControls {
    HWND box = nullptr;
    bool onlyStaticsAndButtons = true;
    bool hasText = false;
    std::string text;  // of the first static that shows any
    HICON icon = nullptr;
    std::vector<int> buttons;  // their ids, which are the answers they give
};
BoxControls controlsOf(HWND box);

// True when a display is there to show boxes on.
bool haveDisplay();

// Watches from now on: each box to come is answered with the next of keys, Enter once they run
// out. Keys left from before are dropped; answering is on again.
void answerBoxesWith(const std::vector<WORD>& keys);
// While off, boxes are still seen but left for the test to answer.
void answerBoxes(bool on);
// Answers given to answerBoxesWith that no box has taken.
size_t boxAnswersLeft();
// The boxes seen since the last takeBoxes or clearBoxes, in order.
const std::vector<SeenBox>& seenBoxes();
std::vector<SeenBox> takeBoxes();
void clearBoxes();
// "caption: text" of every box seen, one a line, for failure messages.
std::string boxesText();
// Runs action inside the next window to open (a box or a dialog) once its loop runs and it has
// the keyboard, before the box is answered; the actions asked for meanwhile run there in order.
// Keys meant for a dialog are typed there: keys typed before a dialog opens stay, under Wine,
// with the window focused when they were typed.
void inNextWindow(std::function<void()> action);
// Forgets the actions whose windows have not opened.
void dropWindowActions();
// Called for each box once its loop runs, for a look at the program's state while it is up.
void onBoxShown(std::function<void(const SeenBox&)> look);
// Opens a small visible window of the watcher's own (once) and puts it in front, for a test with
// no window of its own that checks what a box does to the program's windows.
void showProgramWindow();
// Hides it again, so that it takes no part in the focus of later tests.
void hideProgramWindow();
