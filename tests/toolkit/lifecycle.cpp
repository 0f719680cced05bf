// Start-up, guiinit, and opening and closing windows: reopening recreates the controls with
// their handlers and traps, guiclose with and without notices, guiquit.
#include "toolkittest.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using tk::ToolkitTest;
using LifecycleTest = ToolkitTest;

int clicks = 0;
void onClick() { ++clicks; }

int closes = 0;
void onClose() { ++closes; }

int mouseHits = 0;
void onMouse() { ++mouseHits; }

// The Windows test program carries the program's icon (programicon.rc), so that the fall-back to
// the program file is seen; an ELF program holds no icon.
#ifdef _WIN32
const bool programCarriesAnIcon = true;
#else
const bool programCarriesAnIcon = false;
#endif

TEST(StartUp, RanBeforeTheProgramsFirstStatement) {
    EXPECT_EQ(guiwindows.size(), size_t(maxngui + 1)) << "window table slots";
    EXPECT_EQ(guicontrols.size(), size_t(maxngui + 1)) << "control table slots";
    EXPECT_EQ(usersub.size(), size_t(maxusersub + 1)) << "user-sub slots";
    EXPECT_NE(guiinstance, nullptr);
    EXPECT_EQ(guidesktopwidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(guidesktopheight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(guibmi.bV4Width, guidesktopwidth);
    EXPECT_EQ(guibmi.bV4Height, -guidesktopheight) << "the page's rows run top-down";
    EXPECT_EQ(guibmi.bV4BitCount, 32);
    EXPECT_EQ(guibmi.bV4Size, 108u);
    EXPECT_FALSE(guistarted) << "the class is registered by the first openwindow";
    // Without gui_ravik.ico in the current folder the icon is looked for in the program file (the
    // icon itself is gone once an earlier test has closed the toolkit).
    char cwd[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    FILE* icon = std::fopen((std::string(cwd) + "/gui_ravik.ico").c_str(), "rb");
    if (icon) {
        std::fclose(icon);
        GTEST_SKIP() << "a gui_ravik.ico lies in the current folder";
    }
    char program[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    EXPECT_EQ(guiiconpath, program);
}

// Each window opened gets the icon as its small icon: from the file at the icon path, or, when there
// is no file there, from the program file.
TEST_F(LifecycleTest, GuiinitTakesTheIconFromItsPath) {
    std::string folder = tk::scratchFolder();
    std::string startPath = guiiconpath;
    std::string path = folder + "/gui_ravik.ico";
    enum File { IconFile, TextFile, NoFile };
    struct Case {
        const char* what;
        File file;
        bool expectIcon;
        std::string expectPath;
    };
    const Case cases[] = {{"an icon file", IconFile, true, path},
                          {"a text file", TextFile, false, path},
                          {"no file: the program's icon", NoFile, programCarriesAnIcon, guiprogramfile()}};
    for (const Case& c : cases) {
        std::remove(path.c_str());
        if (c.file == IconFile) tk::writeIconFile(path);
        if (c.file == TextFile) tk::writeTextFile(path, "not an icon");
        guiiconpath = path;
        guiinit();
        EXPECT_EQ(guiicon != nullptr, c.expectIcon) << c.what;
        EXPECT_EQ(guiiconpath, c.expectPath) << c.what;
        openwindow("w", "w", 10, 10, 200, 100, guiwinstyle, 0);
        EXPECT_EQ(SendMessageA(guihwnd, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(guiicon))
            << c.what << ": the window's small icon";
    }
    guiclose("nomsg");
    EXPECT_EQ(guiicon, nullptr) << "guiclose destroys the icon";
    guiiconpath = startPath;
}

// A folder deeper than MAX_PATH is read whole: the editor comes back to it after the dialogs and
// writes its pose file there, and the start-up takes the icon from it.
TEST_F(LifecycleTest, DeepCurrentFolderIsReadWhole) {
    namespace fs = std::filesystem;
    fs::path start = fs::current_path();
    fs::path folder = tk::scratchFolder();
    for (int level = 0; level < 14; ++level) folder /= std::string(100, char('a' + level));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !SetCurrentDirectoryA(folder.string().c_str()))
        GTEST_SKIP() << "this system keeps no current folder that deep; SetCurrentDirectory: \"In the ANSI "
                        "version of this function, the name is limited to MAX_PATH characters.\"";
    tk::writeIconFile("gui_ravik.ico");
    std::string startPath = guiiconpath;

    std::string seen = guicurrentdirectory();
    guistartup();
    std::string iconPath = guiiconpath;
    bool icon = guiicon != nullptr;

    fs::current_path(start);
    guiiconpath = startPath;
    guiinit();
    EXPECT_GT(folder.string().size(), 1400u);
    EXPECT_EQ(seen, folder.string());
    EXPECT_EQ(iconPath, folder.string() + "/gui_ravik.ico");
    EXPECT_TRUE(icon) << "the start-up took the icon of the deep folder";
}

TEST_F(LifecycleTest, GuiinitClearsTheTables) {
    addbutton("w.ok", "ok", onClick, 10, 10, 60, 24, 0);
    openwindow("w", "w", 10, 10, 200, 100, guiwinstyle, 0);
    trapclose("w", onClose);
    addusersub(2000, onClick);
    guiinit();
    EXPECT_FALSE(guistarted) << "guiinit closes everything first";
    EXPECT_EQ(ngui, 0);
    EXPECT_EQ(nwindow, 0);
    EXPECT_EQ(guiwindows[1].name, "");
    EXPECT_EQ(guiwindows[1].trapclose, nullptr);
    EXPECT_EQ(guicontrols[1].name, "");
    EXPECT_EQ(guicontrols[1].handler, nullptr);
    EXPECT_EQ(usersub[2000], nullptr);
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
}

TEST_F(LifecycleTest, OpeningAnOpenWindowShowsANoticeAndLeavesItAlone) {
    openwindow("w", "first", 10, 10, 200, 100, guiwinstyle, 0);
    HWND first = guihwnd;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(guistarted);
    EXPECT_EQ(guiwindows[1].opened, 1);
    openwindow("w", "second", 50, 50, 300, 200, guiwinstyle, 0);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "w window yet opened !");
    EXPECT_EQ(tk::boxesShown()[0].caption, "guinotice");
    EXPECT_EQ(guigethandle("w"), first);
    EXPECT_EQ(gettext("w"), "first");
    EXPECT_EQ(guiwindows[1].title, "first");
    EXPECT_EQ(nwindow, 1);
}

TEST_F(LifecycleTest, WindowTableCapacity) {
    // Rows named as openwindow would name them, without 900 real windows.
    for (int i = 1; i <= maxngui; ++i) guiwindows[i].name = "w" + std::to_string(i);
    nwindow = maxngui;
    openwindow("w901", "one too many", 10, 10, 100, 80, guiwinstyle, 0);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "900 max number of window reached !");
    EXPECT_EQ(tk::boxesShown()[0].caption, "guinotice");
    EXPECT_EQ(nwindow, maxngui);
    EXPECT_EQ(guigethandle("w901"), nullptr);

    openwindow("w900", "the last row", 10, 10, 100, 80, guiwinstyle, 0);
    EXPECT_NE(guigethandle("w900"), nullptr) << "a known name reuses its row in a full table";
    EXPECT_EQ(guiwindows[900].opened, 1);
}

TEST_F(LifecycleTest, ReopeningRecreatesControlsWithTheirHandlersAndTraps) {
    addbutton("w.ok", "ok", onClick, 10, 10, 60, 24, 0);
    addgraphicbox("w.box", 100, 10, 50, 40, "gfx", 0);
    openwindow("w", "reopen", 10, 10, 220, 120, guiwinstyle, 0);
    trapclose("w", onClose);
    trapleftmouse("w.box", onMouse);
    HWND firstButton = guigethandle("w.ok");
    ASSERT_NE(firstButton, nullptr);

    closewindow("w");
    EXPECT_EQ(guigethandle("w"), nullptr);
    EXPECT_EQ(guigethandle("w.ok"), nullptr);
    EXPECT_EQ(guiwindows[1].opened, 0);
    EXPECT_FALSE(IsWindow(firstButton));
    EXPECT_EQ(windowopened("w"), 0);

    openwindow("w", "reopen", 10, 10, 220, 120, guiwinstyle, 0);
    EXPECT_EQ(windowopened("w"), 1);
    ASSERT_NE(guigethandle("w.ok"), nullptr);
    EXPECT_EQ(gettext("w.ok"), "ok");
    tk::scan();

    clicks = closes = mouseHits = 0;
    tk::clickAt(tk::screenPoint("w", 30, 20));
    tk::clickAt(tk::screenPoint("w", 120, 30));
    PostMessageA(guigethandle("w"), WM_CLOSE, 0, 0);
    tk::scan();
    EXPECT_EQ(clicks, 1) << "the button's handler after reopening";
    EXPECT_EQ(mouseHits, 1) << "the graphic box's mouse trap after reopening";
    EXPECT_EQ(closes, 1) << "the close trap after reopening";
    EXPECT_TRUE(IsWindow(guigethandle("w"))) << "the close trap leaves the window open";
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
}

TEST_F(LifecycleTest, AControlDeclaredAfterOpeningAppearsAtTheNextOpen) {
    openwindow("w", "late", 10, 10, 220, 120, guiwinstyle, 0);
    addbutton("w.late", "late", onClick, 10, 10, 60, 24, 0);
    EXPECT_EQ(guigethandle("w.late"), nullptr) << "no child window while its window stays open";
    closewindow("w");
    openwindow("w", "late", 10, 10, 220, 120, guiwinstyle, 0);
    HWND late = guigethandle("w.late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(GetParent(late), guigethandle("w"));
    EXPECT_EQ(GetDlgCtrlID(late), 1) << "the row is the control's identifier";
}

TEST_F(LifecycleTest, ClosingAClosedWindowShowsANotice) {
    openwindow("w", "w", 10, 10, 200, 100, guiwinstyle, 0);
    closewindow("w");
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
    closewindow("w");
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "w window yet closed !");
    EXPECT_EQ(tk::boxesShown()[0].caption, "guinotice");
    tk::clearBoxes();
    closewindow("never");
    EXPECT_TRUE(tk::boxesShown().empty()) << "an unknown name closes nothing silently: " << tk::boxesText();
}

TEST_F(LifecycleTest, GuicloseClosesEveryWindow) {
    struct Case {
        const char* message;
        bool notices;
    };
    const Case cases[] = {{"nomsg", false}, {"msg", true}, {"", true}};
    for (const Case& c : cases) {
        guiinit();
        addbutton("a.ok", "ok", onClick, 10, 10, 60, 24, 0);
        openwindow("a", "a", 10, 10, 200, 100, guiwinstyle, 0);
        openwindow("b", "b", 220, 10, 200, 100, guiwinstyle, 0);
        openwindow("c", "c", 430, 10, 200, 100, guiwinstyle, 0);
        closewindow("b");
        HWND a = guigethandle("a"), c3 = guigethandle("c"), ok = guigethandle("a.ok");
        // The platform layer now loops for ever on the focus changes of two enabled top-level
        // windows around a modal box; disabled windows keep out of that.
        std::vector<bool> openAtBox;
        onBoxShown([&](const SeenBox& box) {
            std::string name = box.text.substr(0, box.text.find(' '));
            openAtBox.push_back(IsWindow(guigethandle(name)) != FALSE);
        });
        tk::clearBoxes();
        guiclose(c.message);
        onBoxShown(nullptr);

        std::string what = std::string("guiclose(\"") + c.message + "\")";
        EXPECT_FALSE(IsWindow(a)) << what;
        EXPECT_FALSE(IsWindow(c3)) << what;
        EXPECT_FALSE(IsWindow(ok)) << what;
        EXPECT_FALSE(guistarted) << what;
        EXPECT_EQ(nwindow, 3) << what << ": rows and names stay";
        EXPECT_EQ(guiwindows[3].name, "c") << what;
        EXPECT_EQ(guicontrols[1].hwnd, nullptr) << what;
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        EXPECT_FALSE(GetClassInfoExA(guiinstance, guiclassname, &wc)) << what << ": the class is unregistered";
        if (!c.notices) {
            EXPECT_TRUE(tk::boxesShown().empty()) << what << ": " << tk::boxesText();
            continue;
        }
        ASSERT_EQ(tk::boxesShown().size(), 2u) << what << ": " << tk::boxesText();
        EXPECT_EQ(tk::boxesShown()[0].text, "a : window closed by guiclose !");
        EXPECT_EQ(tk::boxesShown()[1].text, "c : window closed by guiclose !");
        EXPECT_EQ(tk::boxesShown()[0].caption, "guinotice");
        EXPECT_EQ(openAtBox, (std::vector<bool>{true, true})) << what << ": each notice comes before its window closes";
    }
}

TEST_F(LifecycleTest, CloseBoxWithoutTrapDoesNothing) {
    openwindow("w", "w", 10, 10, 200, 100, guiwinstyle, 0);
    HWND w = guihwnd;
    PostMessageA(w, WM_CLOSE, 0, 0);
    tk::scan();
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(windowopened("w"), 1);
}

TEST_F(LifecycleTest, CloseTrapGetsTheMessageAndMayCloseTheWindow) {
    openwindow("w", "w", 10, 10, 200, 100, guiwinstyle, 0);
    HWND w = guihwnd;
    static HWND seen;
    seen = nullptr;
    trapclose("w", [] {
        seen = eventhwnd;
        closewindow("w");
    });
    PostMessageA(w, WM_CLOSE, 0, 0);
    tk::scan();
    EXPECT_EQ(seen, w) << "eventhwnd in the close trap";
    EXPECT_FALSE(IsWindow(w)) << "the trap closed the window";
    EXPECT_EQ(windowopened("w"), 0);
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
}

TEST_F(LifecycleTest, TrapcloseOnAnUnknownWindowWarns) {
    trapclose("nowin", onClose);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "trapclose :nowin not fount !");
    EXPECT_EQ(tk::boxesShown()[0].caption, "warning");
}

// guiquit ends the process; it runs in a fresh copy of this program.
class GuiquitDeathTest : public ToolkitTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ToolkitTest::SetUp();
    }
};

TEST_F(GuiquitDeathTest, ClosesAndEndsWithCodeZero) {
    EXPECT_EXIT(
        {
            openwindow("w", "w", 10, 10, 200, 100, guiwinstyle, 0);
            guiquit("nomsg");
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(guiquit("msg"), ::testing::ExitedWithCode(0), "") << "before any window opened";
}

}  // namespace
