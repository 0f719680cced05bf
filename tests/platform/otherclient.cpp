// Our windows seen from another X client, which may act on them behind the program's back.
#include "testwindow.h"

#include <gtest/gtest.h>

// After gtest: Xlib's None macro would clash with gtest's type of that name.
#include "display.h"
#include "window.h"

#include <unistd.h>

using namespace testwin;

namespace {

// Another X client may destroy our window; the program must learn that it is gone.
TEST(OtherClientTest, ATopLevelDestroyedByAnotherClientIsDestroyedForTheProgram) {
    reset();
    HWND parent = createTopLevel("window test", 100, 80, 400, 300);
    HWND child = createChild(parent, 1, 0, 0, 20, 20);
    pump();
    log().clear();
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, plat::findWindow(parent)->xid);
    XCloseDisplay(other);
    for (int i = 0; i < 100 && IsWindow(parent); ++i) {
        usleep(10000);
        pump();
    }
    EXPECT_FALSE(IsWindow(parent)) << "the window destroyed by another client still exists";
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(messages(WM_DESTROY, parent).size(), 1u);
    EXPECT_EQ(messages(WM_DESTROY, child).size(), 1u);
}

}  // namespace
