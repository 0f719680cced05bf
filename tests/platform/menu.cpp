// Menus: building them and asking about their items, the menu bar a window gets from SetMenu, and
// menu mode driven as a person would, with clicks and keys through SendInput. While a menu is up,
// the test acts in WM_ENTERIDLE, which menu mode sends the owner whenever it waits for input.
#include "testwindow.h"

#include <gtest/gtest.h>

// The layer's own headers (they bring Xlib) after GoogleTest, whose headers Xlib's macros break.
#include "window.h"

#include <functional>
#include <string>
#include <vector>

using namespace testwin;

namespace {

const char popupClass[] = "#32768";

enum : UINT {
    idOpen = 101,
    idSave = 102,
    idGrey = 103,
    idChecked = 104,
    idCut = 201,
    idCopy = 202,
    idZoom = 401,
    idDeep = 301,
    idDeeper = 302,
};

// The menus of the tests: File (Open, Save, separator, a greyed item, a checked item), Edit (Cut,
// Copy) and View (Zoom, More, which opens Deep and Deeper).
struct Menus {
    HMENU bar, file, edit, view, more;
};

Menus buildMenus() {
    Menus m{CreateMenu(), CreatePopupMenu(), CreatePopupMenu(), CreatePopupMenu(), CreatePopupMenu()};
    AppendMenuA(m.file, MF_STRING, idOpen, "&Open\tCtrl+O");
    AppendMenuA(m.file, MF_STRING, idSave, "&Save");
    AppendMenuA(m.file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m.file, MF_STRING | MF_GRAYED, idGrey, "&Grey");
    AppendMenuA(m.file, MF_STRING | MF_CHECKED, idChecked, "C&hecked");
    AppendMenuA(m.edit, MF_STRING, idCut, "Cu&t");
    AppendMenuA(m.edit, MF_STRING, idCopy, "&Copy");
    AppendMenuA(m.more, MF_STRING, idDeep, "Deep");
    AppendMenuA(m.more, MF_STRING, idDeeper, "Deeper");
    AppendMenuA(m.view, MF_STRING, idZoom, "&Zoom");
    AppendMenuA(m.view, MF_POPUP, reinterpret_cast<UINT_PTR>(m.more), "&More");
    AppendMenuA(m.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m.file), "&File");
    AppendMenuA(m.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m.edit), "&Edit");
    AppendMenuA(m.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m.view), "&View");
    return m;
}

POINT centre(RECT r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT itemRect(HWND hwnd, HMENU menu, UINT position) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(hwnd, menu, position, &r)) << "no rectangle for item " << position;
    return r;
}

// Pixels of a screen rectangle inside a window, as the X server shows them. With `bar`, the
// rectangle may lie in the window's menu bar: the window's DC, which draws on the client area,
// is stretched over the bar for the moment of reading.
std::vector<COLORREF> pixelsOf(HWND hwnd, RECT r, bool bar = false) {
    plat::WindowRec* w = plat::findWindow(hwnd);
    if (!w) return {};
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT client = w->clientInX;
    if (bar) {
        origin.y -= client.top;
        w->clientInX = {0, 0, client.right, client.bottom};
    }
    HDC dc = GetDC(hwnd);
    std::vector<COLORREF> out;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) out.push_back(GetPixel(dc, x - origin.x, y - origin.y));
    ReleaseDC(hwnd, dc);
    w->clientInX = client;
    return out;
}

int countDark(const std::vector<COLORREF>& pixels) {
    int n = 0;
    for (COLORREF c : pixels)
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) ++n;
    return n;
}

int countColour(const std::vector<COLORREF>& pixels, COLORREF colour) {
    int n = 0;
    for (COLORREF c : pixels)
        if (c == colour) ++n;
    return n;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        main = createTopLevel("menu test", 60, 60, 420, 300);
        pump();
        log().clear();
    }
    void TearDown() override {
        DestroyWindow(main);
        reset();
    }
    Menus attachMenus() {
        Menus m = buildMenus();
        EXPECT_TRUE(SetMenu(main, m.bar));
        pump();
        log().clear();
        return m;
    }
    // What to do at each wait of menu mode, in order. When the script runs out, Escapes end menu
    // mode so that a faulty menu cannot hang the test; `ranOut` tells.
    void whenIdle(std::vector<std::function<void(HWND shown)>> script) {
        steps = std::move(script);
        hook = [this](HWND h, UINT m, WPARAM wParam, LPARAM lParam, LRESULT* result) {
            if (h != main || m != WM_ENTERIDLE || wParam != MSGF_MENU) return false;
            if (idles < steps.size()) {
                steps[idles](reinterpret_cast<HWND>(lParam));
            } else {
                ranOut = true;
                for (int i = 0; i < 4; ++i) tapKey(VK_ESCAPE);
            }
            ++idles;
            *result = 0;
            return true;
        };
    }
    std::vector<Received> commands() { return messages(WM_COMMAND, main); }
    HWND main = nullptr;
    std::vector<std::function<void(HWND)>> steps;
    size_t idles = 0;
    bool ranOut = false;
};

TEST_F(MenuTest, SetMenuShrinksTheClientAreaAndKeepsTheWindowRectangle) {
    const COLORREF childColour = RGB(200, 40, 40);
    HWND child = createChild(main, 7, 5, 6, 40, 30);
    HBRUSH childBrush = CreateSolidBrush(childColour);
    hook = [&](HWND h, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
        if (h != child || m != WM_ERASEBKGND) return false;
        RECT r;
        GetClientRect(child, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, childBrush);
        *result = 1;
        return true;
    };
    pump();
    RECT windowBefore, clientBefore;
    GetWindowRect(main, &windowBefore);
    GetClientRect(main, &clientBefore);
    POINT originBefore{0, 0};
    ClientToScreen(main, &originBefore);
    log().clear();

    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "Item");
    ASSERT_TRUE(SetMenu(main, bar));
    EXPECT_EQ(GetMenu(main), bar);
    int barHeight = GetSystemMetrics(SM_CYMENU);
    RECT windowAfter, clientAfter;
    GetWindowRect(main, &windowAfter);
    GetClientRect(main, &clientAfter);
    EXPECT_EQ(std::vector<LONG>({windowAfter.left, windowAfter.top, windowAfter.right, windowAfter.bottom}),
              std::vector<LONG>({windowBefore.left, windowBefore.top, windowBefore.right, windowBefore.bottom}))
        << "the window rectangle moved";
    EXPECT_EQ(clientAfter.right, clientBefore.right);
    EXPECT_EQ(clientAfter.bottom, clientBefore.bottom - barHeight) << "expected the bar to take " << barHeight;
    POINT originAfter{0, 0};
    ClientToScreen(main, &originAfter);
    EXPECT_EQ(originAfter.y, originBefore.y + barHeight);
    std::vector<Received> sizes = messages(WM_SIZE, main);
    ASSERT_EQ(sizes.size(), 1u) << "expected one WM_SIZE";
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(clientAfter.right, clientAfter.bottom));

    // The child keeps its client coordinates, on the screen and on the X server.
    RECT childRect;
    GetWindowRect(child, &childRect);
    EXPECT_EQ(childRect.top, originAfter.y + 6);
    pump();
    RECT lastRow{childRect.left, childRect.bottom - 1, childRect.right, childRect.bottom};
    RECT below{childRect.left, childRect.bottom + 1, childRect.right, childRect.bottom + 2};
    EXPECT_EQ(countColour(pixelsOf(main, lastRow), childColour), 40) << "the child is not drawn where it is";
    EXPECT_EQ(countColour(pixelsOf(main, below), childColour), 0) << "the child is drawn below its place";

    log().clear();
    AppendMenuA(bar, MF_STRING, 2, "More");
    ASSERT_TRUE(SetMenu(main, bar)) << "setting the same bar again, as after adding an item";
    EXPECT_TRUE(messages(WM_SIZE, main).empty()) << "the client area did not change";

    ASSERT_TRUE(SetMenu(main, nullptr));
    EXPECT_EQ(GetMenu(main), nullptr);
    GetClientRect(main, &clientAfter);
    EXPECT_EQ(clientAfter.bottom, clientBefore.bottom);
    EXPECT_TRUE(IsMenu(bar)) << "SetMenu does not destroy the menu it replaces";
    EXPECT_FALSE(SetMenu(child, bar)) << "a child window has no menu bar";
    DestroyMenu(bar);
    hook = nullptr;
    DeleteObject(childBrush);
}

TEST_F(MenuTest, GetMenuStateAnswersAsWindowsDoes) {
    Menus m = buildMenus();
    AppendMenuA(m.file, MF_STRING | MF_DISABLED, 105, "Off");
    struct Case {
        const char* what;
        HMENU menu;
        UINT item, flags;
        UINT expected;
    } cases[] = {
        {"plain item", m.file, idOpen, MF_BYCOMMAND, MF_ENABLED},
        {"greyed item", m.file, idGrey, MF_BYCOMMAND, MF_GRAYED},
        {"checked item", m.file, idChecked, MF_BYCOMMAND, MF_CHECKED},
        {"disabled item", m.file, 105, MF_BYCOMMAND, MF_DISABLED},
        {"separator by position", m.file, 2, MF_BYPOSITION, MF_SEPARATOR},
        {"item by position", m.file, 1, MF_BYPOSITION, MF_ENABLED},
        {"item in a submenu of the menu", m.view, idDeeper, MF_BYCOMMAND, MF_ENABLED},
        {"item two levels down from the bar", m.bar, idDeep, MF_BYCOMMAND, MF_ENABLED},
        {"popup: item count in the high byte", m.view, 1, MF_BYPOSITION, (2u << 8) | MF_POPUP},
        {"bar entry of File", m.bar, 0, MF_BYPOSITION, (6u << 8) | MF_POPUP},
        {"popup found by its handle as id", m.bar, UINT(reinterpret_cast<uintptr_t>(m.edit)), MF_BYCOMMAND,
         (2u << 8) | MF_POPUP},
        {"unknown id", m.file, 999, MF_BYCOMMAND, UINT(-1)},
        {"position past the end", m.file, 6, MF_BYPOSITION, UINT(-1)},
        {"not a menu", reinterpret_cast<HMENU>(uintptr_t(0x7777)), 0, MF_BYPOSITION, UINT(-1)},
    };
    for (const Case& c : cases) EXPECT_EQ(GetMenuState(c.menu, c.item, c.flags), c.expected) << c.what;

    EXPECT_EQ(GetMenuItemCount(m.bar), 3);
    EXPECT_EQ(GetMenuItemCount(m.file), 6);
    EXPECT_EQ(GetMenuItemCount(m.more), 2);
    EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(uintptr_t(0x7777))), -1);
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, GetMenuItemInfoGivesTextIdsAndSubmenus) {
    Menus m = buildMenus();
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfoA(m.file, idSave, FALSE, &info));
    EXPECT_EQ(info.cch, 5u) << "with no buffer, cch is the length of \"&Save\"";

    char text[32];
    info.dwTypeData = text;
    info.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(m.file, 0, TRUE, &info));
    EXPECT_STREQ(text, "&Open\tCtrl+O");
    EXPECT_EQ(info.cch, 12u);

    memset(text, 'x', sizeof text);
    info.cch = 4;
    ASSERT_TRUE(GetMenuItemInfoA(m.file, 0, TRUE, &info));
    EXPECT_STREQ(text, "&Op") << "a short buffer gets what fits and the NUL";

    info = MENUITEMINFOA{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(m.view, 1, TRUE, &info));
    EXPECT_EQ(info.hSubMenu, m.more);
    EXPECT_EQ(info.wID, UINT(reinterpret_cast<uintptr_t>(m.more))) << "a popup's id is its menu's handle";
    EXPECT_EQ(info.fType, UINT(MFT_STRING));
    ASSERT_TRUE(GetMenuItemInfoA(m.file, idChecked, FALSE, &info));
    EXPECT_EQ(info.wID, UINT(idChecked));
    EXPECT_EQ(info.hSubMenu, nullptr);
    EXPECT_EQ(info.fState, UINT(MFS_CHECKED));

    info.fMask = MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(m.file, 2, TRUE, &info));
    EXPECT_EQ(info.fType, UINT(MFT_SEPARATOR));
    EXPECT_EQ(info.cch, 0u) << "a separator has no text";

    EXPECT_FALSE(GetMenuItemInfoA(m.file, 999, FALSE, &info)) << "unknown id";
    info.cbSize = 44;
    EXPECT_FALSE(GetMenuItemInfoA(m.file, 0, TRUE, &info)) << "a size that is not the structure's";
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, SetMenuItemInfoChangesTextStateAndId) {
    Menus m = buildMenus();
    MENUITEMINFOA set{};
    set.cbSize = sizeof set;
    set.fMask = MIIM_TYPE;
    set.fType = MFT_STRING;
    char renamed[] = "Renamed";
    set.dwTypeData = renamed;
    set.cch = 7;
    ASSERT_TRUE(SetMenuItemInfoA(m.file, 1, TRUE, &set));
    char text[32] = {};
    MENUITEMINFOA get{};
    get.cbSize = sizeof get;
    get.fMask = MIIM_STRING;
    get.dwTypeData = text;
    get.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(m.file, idSave, FALSE, &get));
    EXPECT_STREQ(text, "Renamed");

    // Each state replaces the whole state: checking enables, enabling unchecks.
    struct Step {
        UINT state;
        UINT expected;
    } steps[] = {{MFS_CHECKED, MF_CHECKED}, {MFS_DISABLED, MF_GRAYED | MF_DISABLED}, {MFS_ENABLED, 0}};
    for (const Step& s : steps) {
        set = MENUITEMINFOA{};
        set.cbSize = sizeof set;
        set.fMask = MIIM_STATE;
        set.fState = s.state;
        ASSERT_TRUE(SetMenuItemInfoA(m.file, 3, TRUE, &set));
        EXPECT_EQ(GetMenuState(m.file, 3, MF_BYPOSITION), s.expected) << "after state " << s.state;
    }

    set.fMask = MIIM_ID;
    set.wID = 555;
    ASSERT_TRUE(SetMenuItemInfoA(m.file, idOpen, FALSE, &set));
    EXPECT_EQ(GetMenuState(m.file, 555, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(m.file, idOpen, MF_BYCOMMAND), UINT(-1));

    EXPECT_EQ(CheckMenuItem(m.file, idSave, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m.file, idSave, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(m.file, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(m.file, 1, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(m.file, 999, MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(m.file, 999, MF_GRAYED), -1);

    // A menu cannot end up inside itself.
    EXPECT_FALSE(AppendMenuA(m.more, MF_POPUP, reinterpret_cast<UINT_PTR>(m.view), "Loop"));
    set.fMask = MIIM_SUBMENU;
    set.hSubMenu = m.more;
    EXPECT_FALSE(SetMenuItemInfoA(m.more, idDeep, FALSE, &set));
    EXPECT_EQ(GetMenuItemCount(m.more), 2);
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, MenusDieWithTheirParentMenuAndWithTheirWindow) {
    Menus m = buildMenus();
    ASSERT_TRUE(DestroyMenu(m.view));
    EXPECT_FALSE(IsMenu(m.view));
    EXPECT_FALSE(IsMenu(m.more)) << "DestroyMenu destroys submenus";
    EXPECT_TRUE(IsMenu(m.bar));
    EXPECT_FALSE(DestroyMenu(m.view)) << "a second DestroyMenu fails";

    HWND other = createTopLevel("other", 500, 60, 200, 150);
    HMENU spare = CreatePopupMenu();
    ASSERT_TRUE(SetMenu(other, m.bar));
    DestroyWindow(other);
    EXPECT_FALSE(IsMenu(m.bar)) << "a window's menu bar goes with the window";
    EXPECT_FALSE(IsMenu(m.file));
    EXPECT_TRUE(IsMenu(spare)) << "a menu set on no window stays";
    DestroyMenu(spare);
}

TEST_F(MenuTest, TheBarShowsItsTexts) {
    Menus m = attachMenus();
    RECT file = itemRect(main, m.bar, 0);
    RECT client;
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    EXPECT_EQ(file.bottom, origin.y) << "the bar ends where the client area starts";
    EXPECT_GT(countDark(pixelsOf(main, file, true)), 10) << "no text in the bar entry";
    RECT rightEnd{origin.x + client.right - 30, file.top, origin.x + client.right - 5, file.bottom};
    int area = (rightEnd.right - rightEnd.left) * (rightEnd.bottom - rightEnd.top);
    EXPECT_EQ(countColour(pixelsOf(main, rightEnd, true), GetSysColor(COLOR_MENU)), area)
        << "the empty end of the bar is not menu-coloured";
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, ClickingABarEntryThenAnItemPostsOneCommand) {
    Menus m = attachMenus();
    RECT file = itemRect(main, m.bar, 0);
    RECT popup{}, saveRect{};
    HWND found = nullptr;
    whenIdle({[&](HWND shown) {
        found = FindWindowA(popupClass, nullptr);
        GetWindowRect(shown, &popup);
        saveRect = itemRect(nullptr, m.file, 1);
        clickAt(centre(saveRect));
    }});
    clickAt(centre(file));
    pump();
    EXPECT_FALSE(ranOut) << "menu mode did not end";
    ASSERT_NE(found, nullptr) << "no drop-down menu appeared";
    EXPECT_EQ(popup.left, file.left);
    EXPECT_EQ(popup.top, file.bottom) << "the menu drops right below its bar entry";
    std::vector<Received> c = commands();
    ASSERT_EQ(c.size(), 1u) << "expected exactly one WM_COMMAND";
    EXPECT_EQ(c[0].wParam, MAKEWPARAM(idSave, 0));
    EXPECT_EQ(c[0].lParam, 0);
    std::vector<Received> init = messages(WM_INITMENUPOPUP, main);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(m.file));
    EXPECT_EQ(messages(WM_INITMENU, main).size(), 1u);
    EXPECT_EQ(FindWindowA(popupClass, nullptr), nullptr) << "the drop-down menu is gone";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(messages(WM_LBUTTONDOWN, main).empty()) << "the clicks were the menu's";
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, GreyedItemsAndSeparatorsDoNothingAndAClickOutsideCloses) {
    Menus m = attachMenus();
    std::vector<bool> openWhenIdle;
    POINT outside{0, 0};
    ClientToScreen(main, &outside);
    outside.x += 300;
    outside.y += 200;
    auto clickItem = [&](UINT position) {
        return [&, position](HWND) {
            openWhenIdle.push_back(FindWindowA(popupClass, nullptr) != nullptr);
            clickAt(centre(itemRect(nullptr, m.file, position)));
        };
    };
    whenIdle({clickItem(3), clickItem(2), [&](HWND) {
                  openWhenIdle.push_back(FindWindowA(popupClass, nullptr) != nullptr);
                  clickAt(outside);
              }});
    clickAt(centre(itemRect(main, m.bar, 0)));
    pump();
    EXPECT_FALSE(ranOut) << "the click outside did not end menu mode";
    EXPECT_EQ(openWhenIdle, (std::vector<bool>{true, true, true})) << "the menu closed early";
    EXPECT_TRUE(commands().empty()) << "a greyed item or a separator posted a command";
    EXPECT_TRUE(messages(WM_LBUTTONDOWN, main).empty()) << "the click that closed the menu reached the window";
    EXPECT_EQ(FindWindowA(popupClass, nullptr), nullptr);
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, PointingAtAnotherBarEntrySwitchesMenus) {
    Menus m = attachMenus();
    bool editShown = false, fileShown = true;
    whenIdle({[&](HWND) { moveMouse(centre(itemRect(main, m.bar, 1))); },
              [&](HWND) {
                  RECT r;
                  editShown = GetMenuItemRect(nullptr, m.edit, 1, &r);
                  fileShown = GetMenuItemRect(nullptr, m.file, 1, &r);
                  clickAt(centre(itemRect(nullptr, m.edit, 1)));
              }});
    clickAt(centre(itemRect(main, m.bar, 0)));
    pump();
    EXPECT_FALSE(ranOut);
    EXPECT_TRUE(editShown);
    EXPECT_FALSE(fileShown) << "File's menu stayed down";
    std::vector<Received> c = commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(LOWORD(c[0].wParam), idCopy);
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, PointingAtAnItemWithASubmenuOpensIt) {
    Menus m = attachMenus();
    whenIdle({[&](HWND) { moveMouse(centre(itemRect(nullptr, m.view, 1))); },
              [&](HWND) { clickAt(centre(itemRect(nullptr, m.more, 1))); }});
    clickAt(centre(itemRect(main, m.bar, 2)));
    pump();
    EXPECT_FALSE(ranOut);
    std::vector<Received> c = commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(LOWORD(c[0].wParam), idDeeper);
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, ACommandInTheBarIsChosenByAClick) {
    Menus m = attachMenus();
    AppendMenuA(m.bar, MF_STRING, 900, "&Help");
    AppendMenuA(m.bar, MF_STRING | MF_GRAYED, 901, "&Off");
    DrawMenuBar(main);
    whenIdle({});
    clickAt(centre(itemRect(main, m.bar, 4)));
    clickAt(centre(itemRect(main, m.bar, 3)));
    pump();
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(messages(WM_NCLBUTTONDOWN, main).size(), 1u)
        << "the greyed bar command ended menu mode: the second click reached the window";
    std::vector<Received> c = commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].wParam, MAKEWPARAM(900, 0));
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, KeysChooseItems) {
    Menus m = attachMenus();
    auto alt = [](bool down) { sendKey(VK_MENU, down); };
    // clang-format off
    struct Case {
        const char* what;
        std::function<void()> type;
        UINT expected;
    } cases[] = {
        {"F10 Down Down Enter: the second item", [] { for (BYTE k : {VK_F10, VK_DOWN, VK_DOWN, VK_RETURN}) tapKey(k); }, idSave},
        {"Down skips the separator", [] { for (BYTE k : {VK_F10, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) tapKey(k); }, idChecked},
        {"Up from the first item wraps to the last", [] { for (BYTE k : {VK_F10, VK_DOWN, VK_UP, VK_RETURN}) tapKey(k); }, idChecked},
        {"Right moves along the bar", [] { for (BYTE k : {VK_F10, VK_RIGHT, VK_DOWN, VK_RETURN}) tapKey(k); }, idCut},
        {"Left from the first entry wraps to the last", [] { for (BYTE k : {VK_F10, VK_LEFT, VK_DOWN, VK_RETURN}) tapKey(k); }, idZoom},
        {"Right with a menu down opens the next one", [] { for (BYTE k : {VK_F10, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) tapKey(k); }, idCopy},
        {"Right opens a submenu", [] { for (BYTE k : {VK_F10, VK_LEFT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) tapKey(k); }, idDeeper},
        {"Alt alone enters menu mode", [&] { alt(true); alt(false); for (BYTE k : {VK_DOWN, VK_RETURN}) tapKey(k); }, idOpen},
        {"Alt and a letter open that menu", [&] { alt(true); tapKey('E'); alt(false); tapKey(VK_RETURN); }, idCut},
        {"a letter in a menu chooses its item", [&] { alt(true); tapKey('E'); alt(false); tapKey('C'); }, idCopy},
    };
    // clang-format on
    for (const Case& c : cases) {
        log().clear();
        idles = 0;
        ranOut = false;
        whenIdle({});
        c.type();
        tapKey('A');
        pump();
        EXPECT_FALSE(ranOut) << c.what << ": menu mode waited for more keys";
        std::vector<Received> got = commands();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].wParam, MAKEWPARAM(c.expected, 0)) << c.what;
        std::vector<Received> keys = messages(WM_KEYDOWN, main);
        ASSERT_FALSE(keys.empty()) << c.what << ": the key after the menu did not reach the window";
        EXPECT_EQ(keys.back().wParam, WPARAM('A')) << c.what;
    }
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, EscapeClosesOneLevelThenLeavesMenuMode) {
    Menus m = attachMenus();
    std::vector<bool> openWhenIdle;
    auto press = [&](BYTE key) {
        return [&, key](HWND) {
            openWhenIdle.push_back(FindWindowA(popupClass, nullptr) != nullptr);
            tapKey(key);
        };
    };
    whenIdle({press(VK_DOWN), press(VK_ESCAPE), press(VK_ESCAPE)});
    tapKey(VK_F10);
    pump();
    EXPECT_EQ(idles, 3u) << "menu mode did not end with the second Escape";
    EXPECT_EQ(openWhenIdle, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(commands().empty());
    log().clear();
    tapKey('A');
    pump();
    ASSERT_EQ(messages(WM_KEYDOWN, main).size(), 1u) << "keys go to the window again";
    DestroyMenu(m.bar);
}

TEST_F(MenuTest, OpenMenusShowHighlightAndCheckMarks) {
    Menus m = attachMenus();
    const int checkColumn = 18;
    int barHighlight = 0, itemHighlight = 0, checkedMark = 0, uncheckedMark = -1;
    whenIdle({[&](HWND) { moveMouse(centre(itemRect(nullptr, m.file, 0))); },
              [&](HWND shown) {
                  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
                  barHighlight = countColour(pixelsOf(main, itemRect(main, m.bar, 0), true), highlight);
                  itemHighlight = countColour(pixelsOf(shown, itemRect(nullptr, m.file, 0)), highlight);
                  RECT checked = itemRect(nullptr, m.file, 4), save = itemRect(nullptr, m.file, 1);
                  checked.right = checked.left + checkColumn;
                  save.right = save.left + checkColumn;
                  checkedMark = countDark(pixelsOf(shown, checked));
                  uncheckedMark = countDark(pixelsOf(shown, save));
                  tapKey(VK_ESCAPE);
                  tapKey(VK_ESCAPE);
              }});
    clickAt(centre(itemRect(main, m.bar, 0)));
    pump();
    EXPECT_FALSE(ranOut);
    EXPECT_GT(barHighlight, 20) << "the open bar entry is not highlighted";
    EXPECT_GT(itemHighlight, 20) << "the item under the pointer is not highlighted";
    EXPECT_GT(checkedMark, 5) << "no check mark beside the checked item";
    EXPECT_EQ(uncheckedMark, 0) << "a mark beside an unchecked item";
    EXPECT_EQ(countColour(pixelsOf(main, itemRect(main, m.bar, 0), true), GetSysColor(COLOR_HIGHLIGHT)), 0)
        << "the bar entry stays highlighted after the menu closed";
    DestroyMenu(m.bar);
}

}  // namespace
