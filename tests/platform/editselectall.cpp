// The layer's edit control takes Ctrl+A to select all its text, as the edit fields of the desktop
// do; the edit control of Windows leaves that key to the program.
#include "testwindow.h"

#include <gtest/gtest.h>

using namespace testwin;

namespace {

TEST(EditSelectAll, CtrlASelectsAllTheText) {
    reset();
    HWND parent = createTopLevel("edit test", 40, 40, 420, 320);
    HWND e = CreateWindowExA(0, "edit", "abcdef", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 240, 24, parent,
                             nullptr, nullptr, nullptr);
    pump();
    SetFocus(e);
    SendMessageA(e, EM_SETSEL, 2, 2);
    sendKey(VK_CONTROL, true);
    tapKey('A');
    sendKey(VK_CONTROL, false);
    pump();
    DWORD start = 99, end = 99;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
    char text[16] = {};
    GetWindowTextA(e, text, sizeof text);
    EXPECT_STREQ(text, "abcdef") << "the key types nothing";
    DestroyWindow(parent);
    reset();
}

}  // namespace
