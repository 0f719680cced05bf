// The editing keys through handleKeys, pressed as a person presses them: each acts once per press
// and only with Ctrl down (O only with Ctrl up).
#include "editortest.h"

#include "editing/editkeys.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "editing/history.h"
#include "window/keys.h"
#include "editing/mirror.h"
#include "view/onionskin.h"
#include "editing/poseediting.h"
#include "toolkit.h"

#include "boxwatch.h"

using namespace edt;

namespace {

class EditKeysTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetHistory();
        keyState.idleStart = 100.0;  // keeps the idle layer quiet
        onionSkinOn = false;
    }
    void TearDown() override {
        onionSkinOn = false;
        MainWindowTest::TearDown();
    }
    // Holds key for two passes of the keyboard step, with Ctrl down or up, then lets it go.
    void press(BYTE key, bool withControl) {
        if (withControl) pressKey(VK_CONTROL);
        pressKey(key);
        handleKeys();
        handleKeys();
        releaseKey(key);
        if (withControl) releaseKey(VK_CONTROL);
        handleKeys();
    }
};

}  // namespace

TEST_F(EditKeysTest, EachKeyActsOncePerPressWithCtrl) {
    // Frame 22 between 21 and 23: Ctrl+I makes its angle 0 the average 20.
    frameTable.frame[21].angle[0] = 10;
    frameTable.frame[23].angle[0] = 30;
    frameTable.frame[22].angle[0] = -50;
    currentFrame = 22;
    zeroFrame(poseClipboard);
    poseClipboard.angle[0] = 15;  // body1 o1, mirrored -15

    press('I', false);
    press('M', false);
    EXPECT_EQ(frameTable.frame[22].angle[0], -50) << "I and M without Ctrl do nothing";

    press('I', true);
    EXPECT_EQ(frameTable.frame[22].angle[0], 20) << "after Ctrl+I";
    press('M', true);
    EXPECT_EQ(frameTable.frame[22].angle[0], -15) << "after Ctrl+M";

    press('Z', false);
    EXPECT_EQ(frameTable.frame[22].angle[0], -15) << "Z without Ctrl does nothing";
    press('Z', true);
    EXPECT_EQ(frameTable.frame[22].angle[0], 20) << "one undo per press of Ctrl+Z";
    press('Z', true);
    EXPECT_EQ(frameTable.frame[22].angle[0], -50) << "the second Ctrl+Z";
    press('Y', false);
    EXPECT_EQ(frameTable.frame[22].angle[0], -50) << "Y without Ctrl does nothing";
    press('Y', true);
    EXPECT_EQ(frameTable.frame[22].angle[0], 20) << "one redo per press of Ctrl+Y";

    press('O', true);
    EXPECT_FALSE(onionSkinOn) << "Ctrl+O is not the onion skin's key";
    press('O', false);
    EXPECT_TRUE(onionSkinOn) << "O turns the onion skin on";
    press('O', false);
    EXPECT_FALSE(onionSkinOn) << "and off again";
}

TEST_F(EditKeysTest, CtrlPressedWhileTheKeyIsHeldDoesNotAct) {
    frameTable.frame[5].angle[3] = 40;
    currentFrame = 5;
    zeroFrame(poseClipboard);
    onPaste();
    pressKey('Z');
    handleKeys();
    pressKey(VK_CONTROL);
    handleKeys();
    releaseKey('Z');
    releaseKey(VK_CONTROL);
    handleKeys();
    EXPECT_EQ(frameTable.frame[5].angle[3], 0) << "the press of Z came before Ctrl";
}
