// The layer's windows under a real window manager (openbox): an owned window, a message box and a
// file dialog tell it what they are and whom they belong to, and come back above that window when
// a person clicks another program's window and then that window's title bar.
#include "boxwatch.h"
#include "testwindow.h"
#include "windowmanager.h"

#include <commdlg.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace testwin;
using namespace windowmanager;

namespace {

class WindowManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { running = start(&why); }
    static void TearDownTestSuite() {
        if (running) stop();
    }
    void SetUp() override {
        if (!running) GTEST_SKIP() << why;
        reset();
        // The test looks at each box itself and answers it with a key.
        answerBoxes(false);
        owner = createTopLevel("owner", 40, 40, 400, 300);
        ASSERT_TRUE(waitUntil([] { return manages("owner"); })) << "the window manager took the window";
        // Its title bar and the owner's stay clear of each other, where a person clicks them.
        ASSERT_TRUE(openForeignWindow("another program", 400, 100, 400, 300));
    }
    void TearDown() override {
        closeForeignWindow();
        dropWindowActions();
        DestroyWindow(owner);
        reset();
    }

    // What a window up above the owner looked like to the window manager, and where it stayed.
    struct Sighting {
        bool managed = false;
        Hints hints;
        bool ownerEnabled = true;
        bool raised = false;       // clicks on the title bars brought the other program up, then the owner
        bool stayedAbove = false;  // the window came back above the owner
    };
    Sighting lookAt(const std::string& title) {
        Sighting s;
        s.managed = waitUntil([&] { return manages(title); });
        s.hints = hintsOf(title);
        s.ownerEnabled = IsWindowEnabled(owner);
        s.raised = raiseByTitleBar("another program", "owner") && raiseByTitleBar("owner", "another program");
        s.stayedAbove = stacksAbove(title, "owner");
        return s;
    }

    HWND owner = nullptr;
    static bool running;
    static std::string why;
};

bool WindowManagerTest::running = false;
std::string WindowManagerTest::why;

// Opens the file dialog titled `title` with the given owner, runs `inside` while it is up, then
// closes it with Escape.
void runFileDialog(const char* title, HWND owner, const std::function<void()>& inside) {
    char file[261] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_EXPLORER;
    inNextWindow([inside] {
        inside();
        tapKey(VK_ESCAPE);
    });
    GetOpenFileNameA(&ofn);
}

TEST_F(WindowManagerTest, OwnedAndModalWindowsStayAboveTheWindowTheyBelongTo) {
    struct Case {
        const char* title;
        // Opens the window, runs `inside` while it is up, and closes it.
        std::function<void(const std::function<void()>& inside)> run;
        const char* transientFor;
        bool modal, dialog, ownerEnabled;
    } cases[] = {
        {"owned window",
         [this](const std::function<void()>& inside) {
             HWND h = CreateWindowExA(0, className(), "owned window", WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 120, 200,
                                      120, owner, nullptr, nullptr, nullptr);
             inside();
             DestroyWindow(h);
         },
         "owner", false, false, true},
        {"owned box",
         [this](const std::function<void()>& inside) {
             inNextWindow([inside] {
                 inside();
                 tapKey(VK_RETURN);
             });
             MessageBoxA(owner, "a box with an owner", "owned box", MB_OK);
         },
         "owner", true, true, false},
        {"task-modal box",
         [](const std::function<void()>& inside) {
             inNextWindow([inside] {
                 inside();
                 tapKey(VK_RETURN);
             });
             MessageBoxA(nullptr, "a box without owner", "task-modal box", MB_OK | MB_TASKMODAL);
         },
         "(root)", true, true, false},
        {"owned dialog", [this](const std::function<void()>& inside) { runFileDialog("owned dialog", owner, inside); },
         "owner", true, true, false},
        {"dialog without owner",
         [](const std::function<void()>& inside) { runFileDialog("dialog without owner", nullptr, inside); }, "(root)",
         true, true, false},
    };
    const unsigned long group = hintsOf("owner").group;
    EXPECT_NE(group, 0u) << "the program's windows make one group";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Sighting s;
        bool looked = false;
        c.run([&] {
            s = lookAt(c.title);
            looked = true;
        });
        dropWindowActions();
        ASSERT_TRUE(looked) << "the window's loop never ran";
        EXPECT_TRUE(s.managed) << "the window manager took the window";
        EXPECT_EQ(s.hints.transientFor, c.transientFor);
        EXPECT_EQ(s.hints.modal, c.modal);
        EXPECT_EQ(s.hints.dialog, c.dialog);
        EXPECT_EQ(s.hints.group, group);
        EXPECT_EQ(s.ownerEnabled, c.ownerEnabled);
        EXPECT_TRUE(s.raised) << "the clicks on the title bars raised the other program, then the owner";
        EXPECT_TRUE(s.stayedAbove) << "the window came back above its owner";
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

}  // namespace
