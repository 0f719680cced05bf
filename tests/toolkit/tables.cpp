// The tables: registration, the name rule and capacity, lookups, and the operations on any window
// or control by handle or by name.
#include "toolkittest.h"
#include "wine.h"

#include <string>

namespace {

using tk::ToolkitTest;

int calls = 0;
void countCall() { ++calls; }
void otherCall() {}

using TablesTest = ToolkitTest;

TEST_F(TablesTest, RegisteringANameAgainRefillsItsRow) {
    guiclass = "button";
    guistyle = 0x10;
    guiaddcontrol("win.help", "first", countCall, 1, 2, 3, 4, 0);
    int row = guilast;
    guiaddcontrol("win.other", "x", nullptr, 0, 0, 1, 1, 0);
    guiclass = "static";
    guiaddcontrol("win.help", "second", otherCall, 10, 20, 30, 40, 0x20);

    EXPECT_EQ(guilast, row) << "expected the row of the first registration";
    EXPECT_EQ(ngui, 2) << "re-registration must not take a new row";
    const ControlRow& r = guicontrols[row];
    EXPECT_EQ(r.text, "second");
    EXPECT_EQ(r.handler, &otherCall);
    EXPECT_EQ(r.kind, "static");
    EXPECT_EQ(r.style, 0x20u);
    EXPECT_EQ(r.window, "win");
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
}

TEST_F(TablesTest, StyleZeroKeepsTheKindsDefault) {
    guiclass = "button";
    guistyle = 0x00800000;
    guiaddcontrol("win.a", "", nullptr, 0, 0, 1, 1, 0);
    EXPECT_EQ(guicontrols[guilast].style, 0x00800000u);
    guiaddcontrol("win.b", "", nullptr, 0, 0, 1, 1, 1);
    EXPECT_EQ(guicontrols[guilast].style, 1u) << "a style given replaces the default";
}

TEST_F(TablesTest, NameWithoutWindowPartIsRefusedButUsesARow) {
    const char* names[] = {"nodot", ".leading", ""};
    int used = 0;
    for (const char* name : names) {
        tk::clearBoxes();
        guilast = 99;
        guiaddcontrol(name, "t", nullptr, 0, 0, 1, 1, 0);
        ++used;
        EXPECT_EQ(guilast, 0) << "name \"" << name << "\"";
        EXPECT_EQ(ngui, used) << "name \"" << name << "\" should still take a row";
        ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
        EXPECT_EQ(tk::boxesShown()[0].text, std::string("invalid window control name : ") + name + " !");
        EXPECT_EQ(tk::boxesShown()[0].caption, "guiaddcontrol");
    }
}

TEST_F(TablesTest, The900thNameIsTakenAndThe901stRefused) {
    guiclass = "static";
    for (int i = 1; i <= 900; ++i) guiaddcontrol("win.c" + std::to_string(i), "", nullptr, 0, 0, 1, 1, 0);
    EXPECT_EQ(guilast, 900) << "the 900th name";
    EXPECT_EQ(ngui, 900);
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();

    guiaddcontrol("win.c901", "", nullptr, 0, 0, 1, 1, 0);
    EXPECT_EQ(guilast, 0) << "the 901st name";
    EXPECT_EQ(ngui, 900);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "900 max ngui reached !");
    EXPECT_EQ(tk::boxesShown()[0].caption, "guinotice");
    EXPECT_EQ(guifind("win.c901"), 0);

    guiaddcontrol("win.c17", "again", nullptr, 0, 0, 1, 1, 0);
    EXPECT_EQ(guilast, 17) << "a known name is still registered in a full table";
}

TEST_F(TablesTest, WindowsAreFoundBeforeControls) {
    // A window name may hold a "."; the control "a.b" belongs to window "a".
    guiclass = "static";
    guiaddcontrol("a.b", "control", nullptr, 0, 0, 10, 10, 0);
    int controlRow = guilast;
    EXPECT_EQ(guifind("a.b"), controlRow);
    EXPECT_EQ(guitype, "control");

    openwindow("a.b", "window a.b", 10, 10, 200, 100, guiwinstyle, 0);
    HWND window = guihwnd;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(guifind("a.b"), 1) << "expected the window row";
    EXPECT_EQ(guitype, "window");
    EXPECT_EQ(guihwnd, window);
    EXPECT_EQ(guigethandle("a.b"), window);

    EXPECT_EQ(guifind("missing"), 0);
    EXPECT_EQ(guitype, "");
    EXPECT_EQ(guihwnd, nullptr);
}

TEST_F(TablesTest, NamesOfHandles) {
    addbutton("w.ok", "ok", countCall, 10, 10, 60, 24, 0);
    addstatictext("w.label", "label", 10, 40, 60, 20, 0);
    EXPECT_EQ(gettext("w.label"), "") << "no window yet, so no text";
    openwindow("w", "names", 10, 10, 200, 120, guiwinstyle, 0);
    HWND window = guihwnd;
    HWND ok = guigethandle("w.ok");
    ASSERT_NE(ok, nullptr);

    EXPECT_EQ(guigetname(window), "w");
    EXPECT_EQ(guigetname(ok), "w.ok");
    EXPECT_EQ(guigetname(reinterpret_cast<HWND>(uintptr_t(0x7777))), "");
    guilast = 2;
    EXPECT_EQ(guilastname(), "w.label");
    guilast = 0;
    EXPECT_EQ(guilastname(), "");
}

TEST_F(TablesTest, ImaxAndImin) {
    struct Case {
        int32_t a, b, larger, smaller;
    };
    const Case cases[] = {{1, 2, 2, 1}, {-5, -7, -5, -7}, {3, 3, 3, 3}, {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}};
    for (const Case& c : cases) {
        EXPECT_EQ(imax(c.a, c.b), c.larger) << c.a << ", " << c.b;
        EXPECT_EQ(imin(c.a, c.b), c.smaller) << c.a << ", " << c.b;
    }
}

TEST_F(TablesTest, TextsAreSetAndReadBackCutTo3999Characters) {
    addstatictext("w.label", "start", 10, 40, 60, 20, 0);
    openwindow("w", "texts", 10, 10, 200, 120, guiwinstyle, 0);
    EXPECT_EQ(gettext("w.label"), "start");
    settext("w.label", "changed");
    EXPECT_EQ(gettext("w.label"), "changed");
    settext("w", "new title");
    EXPECT_EQ(gettexthandle(guigethandle("w")), "new title");

    std::string longText(5000, 'q');
    settext("w.label", longText);
    EXPECT_EQ(gettext("w.label"), longText.substr(0, 3999));
    settext("w.label", "");
    EXPECT_EQ(gettext("w.label"), "");
    EXPECT_EQ(gettexthandle(nullptr), "");
    settext("w.unknown", "nothing");  // does nothing

    // A destroyed window has no text.
    HWND gone = CreateWindowExA(0, "static", "short-lived", WS_CHILD, 0, 0, 10, 10, guigethandle("w"), nullptr, nullptr,
                                nullptr);
    ASSERT_EQ(gettexthandle(gone), "short-lived");
    DestroyWindow(gone);
    EXPECT_EQ(gettexthandle(gone), "") << "a destroyed window";
}

// The handles of a menu row and of a menu item are no windows: they have no text.
TEST_F(TablesTest, MenuHandlesHaveNoText) {
    if (runningUnderWine())
        GTEST_SKIP() << "Wine answers a text for a menu handle; GetWindowText: \"If the window has no title bar or "
                        "text, if the title bar is empty, or if the window or control handle is invalid, the return "
                        "value is zero.\"";
    openwindow("w", "texts", 10, 10, 200, 120, guiwinstyle, 0);
    addmenu("w.file", "File", MF_POPUP);
    addmenuitem("w.file.open", "Open", nullptr, MF_STRING);
    ASSERT_NE(guigethandle("w.file"), nullptr);
    ASSERT_NE(guigethandle("w.file.open"), nullptr);
    EXPECT_EQ(gettext("w.file"), "") << "a menu row";
    EXPECT_EQ(gettext("w.file.open"), "") << "a menu item";
}

TEST_F(TablesTest, EnableShowAndRedrawByName) {
    addbutton("w.ok", "ok", nullptr, 10, 10, 60, 24, 0);
    openwindow("w", "states", 10, 10, 200, 120, guiwinstyle, 0);
    HWND ok = guigethandle("w.ok");
    HWND window = guigethandle("w");
    tk::scan();

    disable("w.ok");
    EXPECT_FALSE(IsWindowEnabled(ok));
    enable("w.ok");
    EXPECT_TRUE(IsWindowEnabled(ok));
    hide("w.ok");
    EXPECT_FALSE(IsWindowVisible(ok));
    show("w.ok");
    EXPECT_TRUE(IsWindowVisible(ok));
    disable("w.none");
    hide("w.none");

    tk::scan();
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "the window should be painted by now";
    refreshwindow("w");
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE)) << "refreshwindow should invalidate the window";
    tk::scan();
    refreshall();
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE)) << "refreshall should invalidate every open window";
    tk::scan();
    redraw("w.ok");
    EXPECT_TRUE(GetUpdateRect(ok, &update, FALSE)) << "redraw should invalidate the control";
    refreshwindow("w.ok");  // windows only: does nothing for a control
}

}  // namespace
