// The toolkit's boxes and file dialogs under a real window manager (openbox): when a person clicks
// another program's window and then the main window's title bar, the box or dialog comes back
// above the main window, which waits for it.
#include "toolkittest.h"
#include "windowmanager.h"

#include <functional>
#include <string>

namespace {

using namespace windowmanager;

class WindowManagerTest : public tk::ToolkitTest {
protected:
    static void SetUpTestSuite() { running = start(&why); }
    static void TearDownTestSuite() {
        if (running) stop();
    }
    void SetUp() override {
        ToolkitTest::SetUp();
        if (!running) GTEST_SKIP() << why;
        // The test looks at each box itself and answers it with a key.
        answerBoxes(false);
        openwindow("win", "main window", 40, 40, 500, 400, guiwinstyle, 0);
        main = guigethandle("win");
        SetForegroundWindow(main);
        ASSERT_TRUE(waitUntil([] { return manages("main window"); }));
        // Its title bar and the owner's stay clear of each other, where a person clicks them.
        ASSERT_TRUE(openForeignWindow("another program", 400, 100, 500, 400));
    }
    void TearDown() override {
        closeForeignWindow();
        dropWindowActions();
        ToolkitTest::TearDown();
    }
    HWND main = nullptr;
    static bool running;
    static std::string why;
};

bool WindowManagerTest::running = false;
std::string WindowManagerTest::why;

TEST_F(WindowManagerTest, BoxesAndDialogsStayAboveTheMainWindow) {
    struct Case {
        const char* title;
        BYTE answer;
        std::function<void()> show;
    } cases[] = {
        {"load", VK_ESCAPE, [] { filedialog("load", "*.gestura"); }},
        {"the notice", VK_RETURN, [] { guinotice("a notice", "the notice"); }},
        {"confirm", VK_RETURN, [] { simpleconfirm("save in here ?", "confirm"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(GetActiveWindow(), main) << "the boxes belong to the active window";
        bool looked = false, mainEnabled = true, otherRaised = false, mainRaised = false, stayedAbove = false;
        Hints hints;
        inNextWindow([&] {
            looked = waitUntil([&] { return manages(c.title); });
            hints = hintsOf(c.title);
            mainEnabled = IsWindowEnabled(main);
            otherRaised = raiseByTitleBar("another program", "main window");
            mainRaised = raiseByTitleBar("main window", "another program");
            stayedAbove = stacksAbove(c.title, "main window");
            tk::tapKey(c.answer);
        });
        c.show();
        ASSERT_TRUE(looked) << "the window manager never took the window";
        EXPECT_EQ(hints.transientFor, "main window");
        EXPECT_TRUE(hints.modal);
        EXPECT_FALSE(mainEnabled) << "the main window waits for it";
        EXPECT_TRUE(otherRaised && mainRaised)
            << "the clicks on the title bars raised the other program, then the main window";
        EXPECT_TRUE(stayedAbove) << "the window stayed above the main window";
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(GetActiveWindow(), main) << "the main window is active again";
    }
}

}  // namespace
