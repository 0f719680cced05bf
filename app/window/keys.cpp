// handleKeys: one pass of keyboard polling. Keys count as held when they were down at the last
// message the pump took (guikeydown). onKeyDown: the additions' keys, on their key-down message.
#include "window/keys.h"

#include "animation/animation.h"
#include "core/clock.h"
#include "editing/editkeys.h"
#include "core/editorstate.h"
#include "export/exportdialog.h"
#include "toolkit.h"
#include "view/camera.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

KeyState keyState;

namespace {

RandomSource randomSource;

bool typing = false;  // a text field had the keyboard focus when this pass's key step began

// A key of the character held down, as of the last message taken; never while typing in a field.
bool held(int vk) { return !typing && guikeydown(vk) != 0; }

// Runs action once per press: on the pass where the key is found down with its latch clear.
template <typename Action>
void onPress(int vk, int& latch, Action action) {
    if (held(vk)) {
        if (!latch) {
            latch = 1;
            action();
        }
    } else {
        latch = 0;
    }
}

void stepAlong(float step, float c, float s) {
    editorState.posX = float(editorState.posX + step * editorState.speedFactor * c);
    editorState.posY = float(editorState.posY + step * editorState.speedFactor * s);
}

// A walk cycle of 1.6 s: the first pair of frames at its start, the second pair half-way.
void walkCycle(int vk, double& start, double& half, const char* first[2], const char* second[2]) {
    if (!held(vk)) {
        start = 0;
        half = 0;
        return;
    }
    editorState.animMode = 1;
    double now = editorClock();
    if (now > start + 1.6) {
        start = editorClock();
        half = editorClock() + 1.6;
        newanim(first[0], 0.4);
        addanim(first[1], 0.4);
    } else if (now > start + 0.8 && now < start + 1.6 && now < half) {
        half = 0;
        newanim(second[0], 0.4);
        addanim(second[1], 0.4);
    }
}

void playAttack(const char* swing, const char* hold) {
    editorState.animMode = 1;
    newanim(swing, 0.22);
    addanim(hold, 0.22);
    addanim(hold, 0.05);
}

// A sequence restarted every period while the key is held; the timer resets when it is let go.
template <typename Play>
void repeatWhileHeld(bool down, double& timer, double period, Play play) {
    if (!down) {
        timer = 0;
        return;
    }
    if (editorClock() > timer + period) {
        timer = editorClock();
        editorState.animMode = 1;
        play();
    }
}

}  // namespace

double randomUnit() { return randomSource ? randomSource() : rand() / (double(RAND_MAX) + 1.0); }

void setRandomSource(RandomSource source) { randomSource = source; }

void handleKeys() {
    EditorState& e = editorState;
    KeyState& k = keyState;
    typing = typingInField();
    k.prevHeading = e.heading;
    const float toRadians = 0.017453292f;
    float c = std::cos(e.heading * toRadians), s = std::sin(e.heading * toRadians);

    if (held(VK_LEFT)) e.heading = float(e.heading + 2 * e.speedFactor);
    if (held(VK_RIGHT)) e.heading = float(e.heading - 2 * e.speedFactor);
    if (held(VK_PRIOR)) e.tilt = float(e.tilt + 1.5 * e.speedFactor);
    if (held(VK_NEXT)) e.tilt = float(e.tilt - 1.5 * e.speedFactor);
    if (held('B')) stepAlong(-2, c, s);
    if (held('N')) stepAlong(2, c, s);
    if (guikeydown(VK_F1)) showHelp();
    onPress(VK_SHIFT, k.shiftLatch, onAnim);

    const char* forwardStart[2] = {"walk1", "walk2"};
    const char* forwardHalf[2] = {"walk3", "walk4"};
    const char* backStart[2] = {"walk4", "walk3"};
    const char* backHalf[2] = {"walk2", "walk1"};
    walkCycle('B', k.walkForwardStart, k.walkForwardHalf, forwardStart, forwardHalf);
    walkCycle('N', k.walkBackStart, k.walkBackHalf, backStart, backHalf);

    onPress(VK_SPACE, k.spaceLatch, [] { playAttack("attack1", "attack2"); });
    onPress('1', k.key1Latch, [] { playAttack("attack1", "attack2"); });
    onPress('2', k.key2Latch, [] { playAttack("attack3", "attack4"); });
    onPress('3', k.key3Latch, [] { playAttack("attack5", "attack6"); });

    repeatWhileHeld(held('4'), k.walkKeyStart, 1.6, [] {
        newanim("walk1", 0.4);
        addanim("walk2", 0.4);
        addanim("walk3", 0.4);
        addanim("walk4", 0.4);
    });
    repeatWhileHeld(held('5'), k.runKeyStart, 0.8, [] {
        newanim("run1", 0.2);
        addanim("run2", 0.2);
        addanim("run3", 0.2);
        addanim("run4", 0.2);
    });
    repeatWhileHeld(held('6'), k.defendKeyStart, 0.5, [] {
        newanim("defend1", 0.1);
        addanim("defend1", 0.4);
        addanim("stand1", 0.2);
    });
    // The jump timer is not reset on release: one jump per second at most.
    if ((held('7') || held('J')) && editorClock() > k.jumpStart + 1.0) {
        k.jumpStart = editorClock();
        e.animMode = 1;
        newanim("run5", 0.5);
        addanim("run6", 0.5);
    }
    double now = editorClock();
    e.height = now < k.jumpStart + 0.7 ? jumpHeight(editorClock() - k.jumpStart) : 0.0f;

    if (std::fabs(k.prevHeading - e.heading) > 0.001f && e.animMode == 1) {
        if (editorClock() > k.turnStart + 0.5) {
            k.turnStart = editorClock();
            e.animMode = 1;
            newanim("walk5", 0.25);
            addanim("walk6", 0.25);
        }
    } else {
        k.turnStart = 0;
    }

    if (editorClock() > k.idleStart + 5 && e.animMode == 1) {
        k.idleStart = editorClock();
        newanim("stand1", 2 + randomUnit());
        addanim("stand2", 2 + randomUnit());
    }
}

bool typingInField() {
    HWND focus = GetFocus();
    int row = guiwindowrow("win");
    if (!focus || row == 0 || !IsChild(guiwindows[row].hwnd, focus)) return false;
    char name[16] = {};
    std::string windowClass(name, size_t(GetClassNameA(focus, name, sizeof name)));
    for (char& c : windowClass) c = char(std::tolower(static_cast<unsigned char>(c)));
    return windowClass == "edit";
}

void onKeyDown() {
    int vk = eventkey;
    bool repeat = (eventlparam & (LPARAM(1) << 30)) != 0;
    if (typingInField() || editKeyDown(vk, repeat) || guikeydown(VK_MENU)) return;
    bool control = guikeydown(VK_CONTROL) != 0;
    if (vk == 'E' && control && !repeat) onExportGltf();
    if (vk == VK_HOME && !control) resetCamera();
}

const char* helpText() {
    return "f1 => help\r"
           "shift => anim current frame/frame+1\r"
           "space => hit\r"
           "J => jump  / B => forward /  N => backward\r"
           "left/right arrows => rotate\r"
           "1,2,3,4,5,6,7 => attack,walk,run,defend,jump\r"
           "\r"
           "ctrl+Z / ctrl+Y => undo / redo\r"
           "ctrl+M => paste mirrored\r"
           "ctrl+I => in-between of frame-1/frame+1\r"
           "O => onion skin\r"
           "ctrl+E => export glTF\r"
           "tab / shift+tab => select the next / previous part\r"
           ", / . => the selected part's o2 -5 / +5 (shift: o1, ctrl: o3)\r"
           "escape => clear the selection\r"
           "middle drag, alt+left drag => orbit the view / with shift => pan\r"
           "wheel => zoom to the pointer / home => the first view";
}

void showHelp() { guinotice(helpText(), "gestura_ravik"); }
