// Menus: building a bar on an open window, choosing an item with the keyboard, item states and
// captions, the refusal notices, and rebuilding after the window reopens.
#include "toolkittest.h"

#include <string>

namespace {

using tk::ToolkitTest;
using MenusTest = ToolkitTest;

std::string chosen;
void onOpen() { chosen = "open"; }
void onQuit() { chosen = "quit"; }

HMENU popupOf(const std::string& menu) { return reinterpret_cast<HMENU>(guigethandle(menu)); }

// Opens window "w" with menu "w.file": open, a separator, quit (greyed).
void openWithMenu() {
    openwindow("w", "menus", 10, 10, 300, 200, guiwinstyle, 0);
    addmenu("w.file", "File", MF_POPUP);
    addmenuitem("w.file.open", "Open", onOpen, MF_STRING);
    addmenuitem("w.file.sep", "", nullptr, MF_SEPARATOR);
    addmenuitem("w.file.quit", "Quit", onQuit, MF_GRAYED);
}

// Chooses an item of the first menu of the window's bar with the keyboard.
void chooseWithKeys(int downs) {
    SetFocus(guigethandle("w"));
    tk::scan();
    tk::tapKey(VK_F10);
    tk::tapKey(VK_DOWN);  // opens the menu on its first item
    for (int i = 0; i < downs; ++i) tk::tapKey(VK_DOWN);
    tk::tapKey(VK_RETURN);
    tk::scan(5);
}

std::string itemText(HMENU menu, int position) {
    char text[512] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, UINT(position), TRUE, &info);
    return text;
}

TEST_F(MenusTest, MenusAndItemsAreBuiltOnTheOpenWindow) {
    openWithMenu();
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
    HMENU bar = guiwindows[1].menu;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenu(guigethandle("w")), bar);
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    HMENU popup = popupOf("w.file");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsMenu(popup));
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(itemText(popup, 0), "Open");
    EXPECT_EQ(guicontrols[guifind("w.file")].kind, "menu");
    EXPECT_EQ(guicontrols[guifind("w.file.open")].kind, "menuitem");
    EXPECT_EQ(guigethandle("w.file.open"), reinterpret_cast<HWND>(uintptr_t(1)));
    EXPECT_TRUE(GetMenuState(popup, 2, MF_BYPOSITION) & MF_GRAYED) << "the flags are passed on";
}

TEST_F(MenusTest, ChoosingAnItemCallsItsHandler) {
    openWithMenu();
    chosen = "";
    chooseWithKeys(0);
    EXPECT_EQ(chosen, "open");
    EXPECT_EQ(guilast, guifind("w.file.open"));
    EXPECT_EQ(guihwnd, reinterpret_cast<HWND>(uintptr_t(1))) << "the item's marker";
    EXPECT_EQ(eventcode, 0);

    // Declared again: the notice says it exists, yet the new handler is the one called.
    addmenuitem("w.file.open", "Open", onQuit, MF_STRING);
    ASSERT_EQ(tk::boxesShown().size(), 1u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "w.file.open : yet exists !");
    EXPECT_EQ(tk::boxesShown()[0].caption, "addmenuitem");
    chosen = "";
    chooseWithKeys(0);
    EXPECT_EQ(chosen, "quit");
}

TEST_F(MenusTest, ItemStatesReplaceTheWholeState) {
    openWithMenu();
    HMENU popup = popupOf("w.file");
    struct Step {
        void (*set)(const std::string&, int);
        const char* what;
        UINT checked, grayed;
    };
    const Step steps[] = {
        {checkmenuitem, "check a greyed item", MF_CHECKED, 0},
        {enablemenuitem, "enable a checked item", 0, 0},
        {disablemenuitem, "disable", 0, MF_GRAYED},
        {uncheckmenuitem, "uncheck a greyed item", 0, 0},
    };
    for (const Step& s : steps) {
        s.set("w.file", 3);
        UINT state = GetMenuState(popup, 2, MF_BYPOSITION);
        EXPECT_EQ(state & MF_CHECKED, s.checked) << s.what;
        EXPECT_EQ(state & MF_GRAYED, s.grayed) << s.what;
    }
    setmenuitemstate("w.file", 1, MFS_CHECKED);
    EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_CHECKED);
    setmenuitemstate("w.file", 0, MFS_GRAYED);
    setmenutext("w.file", 0, "nothing");
    EXPECT_EQ(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED, 0u) << "position 0 does nothing";
    EXPECT_EQ(itemText(popup, 0), "Open");
    for (int extreme : {INT32_MIN, INT32_MAX}) {
        setmenuitemstate("w.file", extreme, MFS_GRAYED);
        setmenutext("w.file", extreme, "nothing");
        EXPECT_EQ(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED, 0u) << "position " << extreme << " names no item";
        EXPECT_EQ(itemText(popup, 0), "Open") << "position " << extreme;
    }
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
}

TEST_F(MenusTest, SetmenutextKeeps254Characters) {
    openWithMenu();
    setmenutext("w.file", 1, "Load");
    EXPECT_EQ(itemText(popupOf("w.file"), 0), "Load");
    std::string caption(300, 'c');
    setmenutext("w.file", 3, caption);
    EXPECT_EQ(itemText(popupOf("w.file"), 2), caption.substr(0, 254));
    setmenutext("w.file", 2, "was a separator");
    EXPECT_EQ(itemText(popupOf("w.file"), 1), "was a separator") << "the item becomes a text item";
}

TEST_F(MenusTest, RefusalsShowTheirNotices) {
    struct Case {
        const char* what;
        void (*run)();
        std::vector<std::string> texts;
        const char* caption;
    };
    // clang-format off
    const Case cases[] = {
        {"item before any menu", [] { addmenuitem("w.file.open", "Open", onOpen, 0); },
         {"window has no menu opened : w"}, "addmenuitem"},
        {"menu on a window never opened", [] { addmenu("never.file", "File", MF_POPUP); },
         {"window not found : never"}, "addmenu"},
        {"menu on a closed window", [] { addmenu("shut.file", "File", MF_POPUP); },
         {"window not opened : shut"}, "addmenu"},
        {"name refused by the table", [] { addmenu("nodot", "File", MF_POPUP); },
         {"invalid window control name : nodot !", "window not found : "}, "addmenu"},
        {"state of an unknown menu", [] { checkmenuitem("w.nomenu", 1); },
         {"menu not found : w.nomenu"}, "setmenuitemstate"},
        {"text of an unknown menu", [] { setmenutext("w.nomenu", 1, "x"); },
         {"menu not found : w.nomenu"}, "setmenutext"},
    };
    // clang-format on
    openwindow("w", "menus", 10, 10, 300, 200, guiwinstyle, 0);
    openwindow("shut", "shut", 320, 10, 100, 100, guiwinstyle, 0);
    closewindow("shut");
    for (const Case& c : cases) {
        tk::clearBoxes();
        c.run();
        ASSERT_EQ(tk::boxesShown().size(), c.texts.size()) << c.what << ": " << tk::boxesText();
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(tk::boxesShown()[i].text, c.texts[i]) << c.what;
        EXPECT_EQ(tk::boxesShown().back().caption, c.caption) << c.what;
    }
    EXPECT_EQ(guiwindows[1].menu, nullptr) << "no bar was made by a refusal";
}

TEST_F(MenusTest, RefusalsOnAWindowWithAMenu) {
    openWithMenu();
    HMENU bar = guiwindows[1].menu;
    addmenuitem("w.item", "single dot", onOpen, 0);
    addmenu("w.file", "File", MF_POPUP);
    ASSERT_EQ(tk::boxesShown().size(), 2u) << tk::boxesText();
    EXPECT_EQ(tk::boxesShown()[0].text, "menu not found : ") << "an item name with one dot names no menu";
    EXPECT_EQ(tk::boxesShown()[0].caption, "addmenuitem");
    EXPECT_EQ(tk::boxesShown()[1].text, "w.file : yet exists !");
    EXPECT_EQ(tk::boxesShown()[1].caption, "addmenu");
    EXPECT_EQ(GetMenuItemCount(bar), 1) << "still one drop-down menu in the bar";
}

TEST_F(MenusTest, ClosingDestroysMenusAndReopeningRebuildsThemSilently) {
    openWithMenu();
    HMENU bar = guiwindows[1].menu;
    HMENU popup = popupOf("w.file");
    closewindow("w");
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_EQ(guiwindows[1].menu, nullptr);
    EXPECT_EQ(guigethandle("w.file"), nullptr);
    EXPECT_EQ(guigethandle("w.file.open"), nullptr);

    openwindow("w", "menus", 10, 10, 300, 200, guiwinstyle, 0);
    EXPECT_EQ(GetMenu(guigethandle("w")), nullptr) << "a reopened window has no menus";
    addmenu("w.file", "File", MF_POPUP);
    addmenuitem("w.file.open", "Open", onOpen, MF_STRING);
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
    EXPECT_EQ(GetMenuItemCount(popupOf("w.file")), 1);
    chosen = "";
    chooseWithKeys(0);
    EXPECT_EQ(chosen, "open");
}

}  // namespace
