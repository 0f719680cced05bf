// The editing keys, pressed as a person presses them: each acts once per press and only with Ctrl
// down (O only with Ctrl up), on its key-down message, so a chord pressed and let go between two
// passes is taken; none of the keys of the character or the editor acts while a text field has the
// keyboard focus.
#include "editortest.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "core/pacer.h"
#include "editing/history.h"
#include "window/keys.h"
#include "editing/mirror.h"
#include "view/camera.h"
#include "view/onionskin.h"
#include "editing/poseediting.h"
#include "toolkit.h"
#include "view/selection.h"
#include "window/mainwindow.h"

#include "boxwatch.h"

#include <functional>
#include <vector>

using namespace edt;

namespace {

class EditKeysTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetHistory();
        keyState.idleStart = 100.0;  // keeps the idle layer quiet
        onionSkinOn = false;
        clearSelection();
        setPassSleep([](int) {});
    }
    void TearDown() override {
        onionSkinOn = false;
        clearSelection();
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

// Every key of a chord goes down and comes up again before the next pass takes them, as a quick
// Ctrl+Z does at a low pass rate: the key state never shows it down, its key-down message does.
TEST_F(EditKeysTest, AChordPressedAndLetGoBetweenTwoPassesIsTaken) {
    currentFrame = 5;
    frameTable.frame[5].angle[3] = 40;
    zeroFrame(poseClipboard);
    onPaste();  // angle 3 of frame 5: 40 -> 0, one undo step
    const struct {
        std::vector<BYTE> chord;
        std::function<bool()> done;
        const char* what;
    } chords[] = {
        {{VK_CONTROL, 'Z'}, [] { return frameTable.frame[5].angle[3] == 40; }, "Ctrl+Z undoes the paste"},
        {{VK_CONTROL, 'Y'}, [] { return frameTable.frame[5].angle[3] == 0; }, "Ctrl+Y redoes it"},
        {{'O'}, [] { return onionSkinOn; }, "O turns the onion skin on"},
        {{VK_TAB}, [] { return selectedPart() == 0; }, "Tab selects body1"},
        {{VK_OEM_PERIOD}, [] { return frameTable.frame[5].angle[1] == 5; }, "\".\" steps body1's o2"},
    };
    mainLoopPass();
    for (const auto& c : chords) {
        for (BYTE vk : c.chord) queueKeyDown(vk);
        for (auto vk = c.chord.rbegin(); vk != c.chord.rend(); ++vk) queueKeyUp(*vk);
        mainLoopPass();
        EXPECT_TRUE(c.done()) << c.what;
        for (BYTE vk : c.chord) EXPECT_EQ(guikeydown(vk), 0) << c.what << ": the pass saw key " << int(vk) << " up";
    }
}

// Typing "-70" in a selector's field neither makes the character jump nor leaves the edited
// frame; Enter then takes the typed item as the selector's choice. Typing in a part's name
// changes neither the name nor anything else. Each key is held over two passes.
TEST_F(EditKeysTest, TypingInAFieldDrivesNothing) {
    currentFrame = 3;
    editorState.animMode = 0;
    selectPart(5);
    auto typeInto = [](const char* field, std::vector<BYTE> keys) {
        SCOPED_TRACE(field);
        focuscontrol(field);
        scan();
        ASSERT_TRUE(typingInField()) << "the focus is not in the field";
        SendMessageA(GetFocus(), EM_SETSEL, 0, -1);  // typing replaces the field's text
        const FrameTable before = frameTable;
        const EditorState state = editorState;
        int channel = activeChannel;
        unsigned cameraMoves = camera.changes;
        for (BYTE vk : keys) {
            queueKeyDown(vk);
            mainLoopPass();
            mainLoopPass();
            queueKeyUp(vk);
            mainLoopPass();
        }
        EXPECT_EQ(editorState.animMode, 0) << "the view left the edited frame";
        EXPECT_EQ(editorState.height, 0.0f) << "the character jumped";
        EXPECT_EQ(editorState.posX, state.posX);
        EXPECT_EQ(editorState.heading, state.heading);
        EXPECT_EQ(activeChannel, channel) << "a sequence started";
        EXPECT_EQ(currentFrame, 3);
        EXPECT_FALSE(onionSkinOn);
        EXPECT_EQ(selectedPart(), 5) << "the selection moved";
        EXPECT_EQ(camera.changes, cameraMoves) << "Home reached the camera";
        for (int j = 0; j < kFrameAngles; ++j)
            ASSERT_EQ(frameTable.frame[3].angle[j], before.frame[3].angle[j]) << "angle " << j;
    };

    typeInto("win.o2arm1", {VK_OEM_MINUS, '7', '0'});
    EXPECT_EQ(shownText("win.o2arm1"), "-70");
    tapKey(VK_RETURN);
    mainLoopPass();
    EXPECT_EQ(frameTable.frame[3].angle[3 * 3 + 1], -70.0f) << "Enter takes the typed item";

    typeInto("win.leg1L", {'4', VK_SHIFT, 'B', VK_LEFT, VK_SPACE, 'O', VK_TAB, VK_OEM_PERIOD, VK_HOME});
    EXPECT_EQ(shownText("win.leg1L"), "leg1L") << "the name field is read-only";
}
