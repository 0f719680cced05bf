// Keys of the X keyboard map that no Windows key code names, as another layout gives them.
#include "testwindow.h"

#include <gtest/gtest.h>

// After gtest: X11 defines None, which gtest uses as a name.
#include "display.h"
#include "window.h"

#include <X11/keysym.h>

#include <initializer_list>
#include <vector>

using namespace testwin;

namespace {

// Maps a key code no key uses to the given keysyms for the life of the object, as a layout with
// that key would; the layer hears of it through MappingNotify.
class SpareKey {
public:
    explicit SpareKey(std::initializer_list<KeySym> syms) {
        Display* d = plat::display();
        int minCode = 0, maxCode = 0, per = 0;
        XDisplayKeycodes(d, &minCode, &maxCode);
        KeySym* map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &per);
        for (int k = maxCode; k >= minCode && !code; --k) {
            bool unused = true;
            for (int i = 0; i < per; ++i) unused = unused && map[(k - minCode) * per + i] == NoSymbol;
            if (unused) code = KeyCode(k);
        }
        XFree(map);
        std::vector<KeySym> list(syms);
        if (code) XChangeKeyboardMapping(d, code, int(list.size()), list.data(), 1);
        XSync(d, False);
    }
    ~SpareKey() {
        if (!code) return;
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(plat::display(), code, 1, &none, 1);
        XSync(plat::display(), False);
    }
    KeyCode code = 0;
};

// What the X server delivers for one press and release of a key code on a window.
void pressOnX(HWND hwnd, KeyCode code) {
    Display* d = plat::display();
    ::Window xid = plat::findWindow(hwnd)->xid;
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = d;
        e.xkey.window = xid;
        e.xkey.root = plat::rootWindow();
        e.xkey.keycode = code;
        e.xkey.same_screen = True;
        XSendEvent(d, xid, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    XSync(d, False);
}

// A key of another layout (here é) has no key code of its own on Windows either; it still reaches
// the focused window, and its character comes as UTF-8 bytes, one WM_CHAR each.
TEST(XKeyboardTest, KeyOfAnotherLayoutTypesItsCharacterInUtf8) {
    SpareKey key({XK_eacute, XK_Eacute});
    ASSERT_NE(key.code, 0) << "no free key code on this server";
    reset();
    HWND top = createTopLevel("input test", 200, 150, 400, 300);
    HWND left = createChild(top, 1, 10, 10, 100, 80);
    pump();
    SetFocus(left);
    log().clear();
    pressOnX(top, key.code);
    pump();
    std::vector<Received> downs = messages(WM_KEYDOWN, left);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, WPARAM(VK_PACKET));
    std::vector<Received> chars = messages(WM_CHAR, left);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, WPARAM(0xC3));
    EXPECT_EQ(chars[1].wParam, WPARAM(0xA9));
    DestroyWindow(top);
    reset();
}

}  // namespace
