// The "combobox" class driven as a person would: the CB_ messages with Windows' answers, choosing
// with the mouse and the keyboard, Escape and clicks outside, the dropped list's scrolling, the
// field's editing, and the colours asked of the parent.
#include "classname.h"
#include "testwindow.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testwin;

namespace {

const int comboId = 9;

// The control id passed to createControl and again to testwin::notifications, which uses it to
// match the parent's WM_COMMAND messages to this combo box.
class ComboBoxTest : public ::testing::Test {
protected:
    // Every test starts from reset() and a fresh 420 by 500 top-level window at 100,100, which is
    // the parent of each control the test makes.
    void SetUp() override {
        reset();
        top = createTopLevel("combobox test", 100, 100, 420, 500);
        // The pointer away from where lists open: an item that opens under it takes the highlight.
        moveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
        pump();
    }
    void TearDown() override {
        DestroyWindow(top);
        reset();
    }
    // The h given is the dropped height, not the closed height. The closed control is sized to one
    // field, as the TheClosedControlIsOneFieldHigh test checks, so the default 400 limits how far
    // the list may open. The rectangle is built as {left, top, right, bottom} from x, y, w and h.
    HWND makeCombo(DWORD style = CBS_DROPDOWN | WS_VSCROLL, int x = 10, int y = 10, int w = 80, int h = 400) {
        HWND c = createControl(top, "combobox", "combo", WS_CLIPSIBLINGS | style, {x, y, x + w, y + h}, comboId);
        pump();
        return c;
    }
    // The 73 angles of the editor's selectors: "180", "175", ... "-180".
    void fillAngles(HWND combo) {
        // The loop runs from 180 down to -180 in steps of 5, so index i holds 180 - 5i. For
        // example, index 9 is "135", index 12 is "120", index 14 is "110" and index 20 is "80",
        // which are the texts the tests expect.
        for (int a = 180; a >= -180; a -= 5)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(a).c_str()));
        pump();
    }
    COMBOBOXINFO info(HWND combo) {
        // cbSize must be filled in before GetComboBoxInfo. If the call fails, the EXPECT records
        // it and the zeroed structure is returned, so callers then get null handles and empty
        // rectangles.
        COMBOBOXINFO ci{};
        ci.cbSize = sizeof ci;
        EXPECT_TRUE(GetComboBoxInfo(combo, &ci));
        return ci;
    }
    HWND listOf(HWND combo) { return info(combo).hwndList; }
    POINT screenOf(HWND h, RECT r) {
        // The point is the centre of a client rectangle of h, turned into screen coordinates
        // because clickAt and moveMouse are given screen points here.
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(h, &p);
        return p;
    }
    POINT buttonCentre(HWND combo) { return screenOf(combo, info(combo).rcButton); }
    // Where item `index` of the dropped list shows, from the list's window and the item height.
    POINT listItemCentre(HWND combo, int index) {
        // The list's screen rectangle, which is only meaningful while the list is dropped.
        RECT r;
        GetWindowRect(listOf(combo), &r);
        int h = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        // The top index is subtracted so that an item scrolled out of view gives a point above or
        // below the list rather than a wrong row.
        int first = int(SendMessageA(combo, CB_GETTOPINDEX, 0, 0));
        // The scroll bar's width is left out so that the x coordinate falls on the items and not
        // on the bar.
        int itemsWidth = (r.right - r.left) - GetSystemMetrics(SM_CXVSCROLL);
        // One pixel of border, then whole rows. For example, with h = 16, top index 0 and index 2,
        // y is r.top + 1 + 32 + 8 = r.top + 41.
        return {r.left + itemsWidth / 2, r.top + 1 + (index - first) * h + h / 2};
    }
    std::vector<Received> notifications(HWND combo, WORD code) {
        return testwin::notifications(top, comboId, combo, code);
    }
    LRESULT send(HWND combo, UINT msg, WPARAM wParam = 0, const char* text = nullptr) {
        // The text pointer goes in as lParam, so a null text sends 0. The wParam defaults to 0.
        return SendMessageA(combo, msg, wParam, reinterpret_cast<LPARAM>(text));
    }
    std::string textOf(HWND h) {
        // The buffer is zeroed so that a failed GetWindowTextA yields an empty string. Texts
        // longer than 255 characters are cut short.
        char buffer[256] = {};
        GetWindowTextA(h, buffer, sizeof buffer);
        return buffer;
    }
    // Child windows of the "edit" class.
    static int editsIn(HWND parent) {
        int edits = 0;
        // EnumChildWindows also visits grandchildren, so edits at any depth are counted. The
        // lambda captures nothing so it can serve as the callback, receiving the counter's address
        // through the LPARAM.
        EnumChildWindows(
            parent,
            [](HWND child, LPARAM count) {
                if (classOf(child) == "edit") ++*reinterpret_cast<int*>(count);
                // TRUE keeps the enumeration going through every child.
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&edits));
        return edits;
    }
    bool dropped(HWND combo) { return send(combo, CB_GETDROPPEDSTATE) != 0; }
    void wheel(int notches) {
        // As the tests use it, a negative count moves down the list. Two notches down take the
        // dropped list's top index from 0 to 6, and one notch down takes the closed control's
        // selection from 5 to 6.
        turnWheel(notches);
        pump();
    }
    void leftButton(bool down) {
        mouseButton(down);
        pump();
    }
    void altDown() {
        // Alt is pressed before Down is tapped and released after it, so the Down arrives as
        // Alt+Down.
        sendKey(VK_MENU, true);
        tapKey(VK_DOWN);
        sendKey(VK_MENU, false);
        pump();
    }
    // The parent of every control the tests make. It is destroyed in TearDown, which also takes
    // its children with it.
    HWND top = nullptr;
};

TEST_F(ComboBoxTest, MessagesAnswerAsWindowsDoes) {
    HWND combo = makeCombo();
    struct Case {
        UINT msg;
        WPARAM wParam;
        const char* text;
        LRESULT expected;
        const char* field;  // the field's text afterwards, or null when not checked
        const char* what;
    };
    // The -1 that CB_INSERTSTRING takes for "at the end", CB_SETCURSEL for "no selection" and the
    // CB_FIND and CB_SELECTSTRING messages for "search from the start".
    const WPARAM none = WPARAM(-1);
    // What CB_RESETCONTENT answers: CB_OKAY in one place of Microsoft's documentation, TRUE in another.
    const LRESULT unchecked = LRESULT(0x7eadbeef);
    // The rows run in order against one control, so each row depends on those before it. For
    // example, after the inserts the list is 185, 180, 175, "", 170, which is why "17" is found
    // first at 2 and then at 4.
    const Case cases[] = {
        {CB_GETCOUNT, 0, nullptr, 0, nullptr, "an empty list"},
        {CB_GETCURSEL, 0, nullptr, CB_ERR, nullptr, "no selection at first"},
        {CB_ADDSTRING, 0, "180", 0, nullptr, "the first item goes to index 0"},
        {CB_ADDSTRING, 0, "175", 1, nullptr, "appended"},
        {CB_ADDSTRING, 0, "", 2, nullptr, "an empty text is an item too"},
        {CB_INSERTSTRING, 0, "185", 0, nullptr, "inserted at the front"},
        {CB_INSERTSTRING, none, "170", 4, nullptr, "-1 inserts at the end"},
        {CB_INSERTSTRING, 8, "far", CB_ERR, nullptr, "an index past the end"},
        {CB_GETCOUNT, 0, nullptr, 5, nullptr, "185 180 175 '' 170"},
        {CB_GETLBTEXTLEN, 1, nullptr, 3, nullptr, "180"},
        {CB_GETLBTEXTLEN, 3, nullptr, 0, nullptr, "the empty item"},
        {CB_GETLBTEXTLEN, 5, nullptr, CB_ERR, nullptr, "past the end"},
        {CB_SETCURSEL, 2, nullptr, 2, "175", "selects 175 and shows it"},
        {CB_GETCURSEL, 0, nullptr, 2, nullptr, "175 is selected"},
        {CB_SETCURSEL, 4, nullptr, 4, "170", "selects 170"},
        {CB_SETCURSEL, none, nullptr, CB_ERR, "", "-1 clears the selection"},
        {CB_GETCURSEL, 0, nullptr, CB_ERR, nullptr, "nothing selected"},
        {CB_FINDSTRING, none, "17", 2, nullptr, "the first item with the prefix"},
        {CB_FINDSTRING, 2, "17", 4, nullptr, "the next one after index 2"},
        {CB_FINDSTRINGEXACT, none, "170", 4, nullptr, "a whole text"},
        {CB_FINDSTRINGEXACT, none, "17", CB_ERR, nullptr, "a prefix is not a whole text"},
        {CB_SELECTSTRING, none, "18", 0, "185", "selects the first item with the prefix"},
        {CB_SELECTSTRING, none, "90", CB_ERR, "185", "not found: the selection stays"},
        {CB_GETCURSEL, 0, nullptr, 0, nullptr, "185 is still selected"},
        {CB_DELETESTRING, 5, nullptr, CB_ERR, nullptr, "past the end"},
        {CB_DELETESTRING, 1, nullptr, 4, "185", "answers the count left"},
        {CB_GETCURSEL, 0, nullptr, 0, nullptr, "the selection before the deleted item stays"},
        {CB_GETDROPPEDSTATE, 0, nullptr, FALSE, nullptr, "closed"},
        {CB_RESETCONTENT, 0, nullptr, unchecked, "", "empties the list and the field"},
        {CB_GETCOUNT, 0, nullptr, 0, nullptr, "nothing left"},
        {CB_GETCURSEL, 0, nullptr, CB_ERR, nullptr, "nothing selected"},
        {CB_SETCURSEL, 0, nullptr, CB_ERR, "", "nothing to select"},
    };
    // Each row sends its message, compares the answer unless it is the sentinel, and compares the
    // field only when a text is given.
    for (const Case& c : cases) {
        LRESULT got = send(combo, c.msg, c.wParam, c.text);
        if (c.expected != unchecked) {
            EXPECT_EQ(got, c.expected) << "message 0x" << std::hex << c.msg << std::dec << " (" << c.what
                                       << "): expected " << c.expected << ", got " << got;
        }
        if (c.field) {
            EXPECT_EQ(textOf(combo), c.field) << c.what;
        }
    }
    // Pumping first lets any notification posted by the messages above reach the parent before the
    // log is checked.
    pump();
    EXPECT_TRUE(messages(WM_COMMAND, top).empty()) << "messages from the program notify nothing";

    // After the reset the list is 180, 175, so index 2 equals the count and is one past the last
    // item.
    for (const char* t : {"180", "175"}) send(combo, CB_ADDSTRING, 0, t);
    send(combo, CB_SETCURSEL, 1);
    EXPECT_EQ(send(combo, CB_SETCURSEL, 2), CB_ERR) << "past the end";
    // The skip comes after the return value has been checked, so under Wine only the clearing of
    // the selection goes unchecked.
    if (runningUnderWine())
        GTEST_SKIP() << "Wine keeps the selection when CB_SETCURSEL is given an index past the end; CB_SETCURSEL: "
                        "\"If wParam is greater than the number of items in the list or if wParam is -1, the return "
                        "value is CB_ERR and the selection is cleared.\"";
    EXPECT_EQ(send(combo, CB_GETCURSEL), CB_ERR) << "an index past the end clears the selection";
    EXPECT_EQ(textOf(combo), "") << "and empties the field";
}

TEST_F(ComboBoxTest, GetLbTextWritesTheItemAndAnswersItsLength) {
    HWND combo = makeCombo();
    send(combo, CB_ADDSTRING, 0, "defend10");
    char buffer[32];
    // The answer is the length without the terminating null, which is 8 for "defend10".
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 8);
    EXPECT_STREQ(buffer, "defend10");
    // Filling the buffer with 'x' shows whether the failing call wrote anything at all.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    EXPECT_EQ(buffer[0], 'x') << "an index out of range writes nothing";
}

TEST_F(ComboBoxTest, TheClosedControlIsOneFieldHigh) {
    HWND combo = makeCombo();
    RECT r;
    GetWindowRect(combo, &r);
    // A wParam of -1 asks for the height of the selection field rather than of the list items.
    int field = int(send(combo, CB_GETITEMHEIGHT, WPARAM(-1)));
    EXPECT_EQ(r.bottom - r.top, field + 4) << "the field and its edges, not the 400 pixels given";
    EXPECT_LT(r.bottom - r.top, 40);
    EXPECT_FALSE(IsWindowVisible(listOf(combo)));
    // A taller height given later is the dropped height; the control stays one field high.
    MoveWindow(combo, 10, 10, 80, 300, TRUE);
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, field + 4);
    fillAngles(combo);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    RECT list;
    GetWindowRect(listOf(combo), &list);
    // The list fits below the closed control within 300 pixels and is cut to whole items. For
    // example, with a closed height of 24 and items 16 high, the list height h satisfies 276 >= h
    // > 258.
    EXPECT_LE(list.bottom - list.top, 300 - (field + 4));
    EXPECT_GT(list.bottom - list.top, 300 - (field + 4) - int(send(combo, CB_GETITEMHEIGHT)) - 2);
}

TEST_F(ComboBoxTest, ChoosingAnItemWithTheMouseSelectsItAndNotifiesOnce) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 10);
    // Set to -2 so that "never notified" differs from both CB_ERR and any item index.
    int selectionSeen = -2;
    // The selection is read inside the parent's handling of CBN_SELCHANGE, so the test sees the
    // state at notification time rather than afterwards.
    hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (msg == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
            selectionSeen = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
        return false;
    };
    pump();
    // Pumping and then clearing the log keeps only the messages caused by the click.
    log().clear();
    clickAt(buttonCentre(combo));
    pump();
    ASSERT_TRUE(dropped(combo));
    HWND list = listOf(combo);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(notifications(combo, CBN_DROPDOWN).size(), 1u);
    RECT field, drop;
    GetWindowRect(combo, &field);
    GetWindowRect(list, &drop);
    EXPECT_EQ(drop.top, field.bottom) << "the list drops below the field";
    EXPECT_EQ(drop.left, field.left);
    EXPECT_EQ(drop.right, field.right) << "the list is as wide as the control";
    EXPECT_LE(drop.bottom - drop.top, 400 - (field.bottom - field.top));
    EXPECT_EQ(GetActiveWindow(), top) << "the dropped list does not take the activation";
    EXPECT_EQ(GetCapture(), list) << "the dropped list holds the mouse";
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty()) << "opening chooses nothing";

    // Item 14 is "110". It is in view here because the selection was set to 10 before the list
    // opened.
    clickAt(listItemCentre(combo, 14));
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(send(combo, CB_GETCURSEL), 14);
    EXPECT_EQ(textOf(combo), "110");
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
    EXPECT_EQ(selectionSeen, 14) << "the selection is in place when the parent hears of it";
    EXPECT_EQ(GetCapture(), nullptr);
    // Every WM_COMMAND must have a nonzero code, and code 1 may come only from the combo box
    // itself.
    for (const Received& r : messages(WM_COMMAND, top))
        EXPECT_TRUE(HIWORD(r.wParam) != 0 && (HIWORD(r.wParam) != 1 || r.lParam == reinterpret_cast<LPARAM>(combo)))
            << "no code 0, and code 1 only for the selection change";
}

TEST_F(ComboBoxTest, PressingTheButtonAndReleasingOverAnItemChoosesIt) {
    HWND combo = makeCombo();
    fillAngles(combo);
    log().clear();
    moveMouse(buttonCentre(combo));
    leftButton(true);
    ASSERT_TRUE(dropped(combo));
    EXPECT_TRUE(info(combo).stateButton & STATE_SYSTEM_PRESSED) << "the button shows pushed while held";
    // The pointer passes over item 2 before stopping on 3, so the highlight is seen to follow
    // rather than jump.
    moveMouse(listItemCentre(combo, 2));
    pump();
    moveMouse(listItemCentre(combo, 3));
    pump();
    EXPECT_EQ(send(listOf(combo), LB_GETCURSEL), 3) << "the highlight follows the pointer";
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty());
    leftButton(false);
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(send(combo, CB_GETCURSEL), 3);
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
}

TEST_F(ComboBoxTest, DraggingPastTheBottomOfTheListScrollsIt) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 0);
    log().clear();
    moveMouse(buttonCentre(combo));
    leftButton(true);
    ASSERT_TRUE(dropped(combo));
    RECT r;
    GetWindowRect(listOf(combo), &r);
    // Dragged down through the list and held below it, the pointer scrolls it down a line at a
    // time, on moves or on a timer.
    moveMouse(listItemCentre(combo, 2));
    pump();
    int first = 0;
    // The pointer is held below the list for at most 40 rounds and stops once the top index
    // reaches 4. The x coordinate moves by i % 4 so that every move is a new position, and the
    // Sleep lets a timer-driven scroll fire between rounds.
    for (int i = 0; i < 40 && first < 4; ++i) {
        moveMouse({(r.left + r.right) / 2, r.bottom + 10 + i % 4});
        pump();
        first = int(send(combo, CB_GETTOPINDEX));
        if (first < 4) Sleep(20);
    }
    EXPECT_GE(first, 4) << "the list scrolled down";
    EXPECT_GT(send(listOf(combo), LB_GETCURSEL), first) << "the highlight is the bottom item";
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty()) << "scrolling chooses nothing";
    // Back up onto the bottom row, where the button comes up and chooses its item.
    int h = int(send(combo, CB_GETITEMHEIGHT));
    // This lands in the middle of the last visible row, left of the list's centre by a scroll bar
    // width and one row plus the border up from the bottom edge.
    moveMouse({(r.left + r.right) / 2 - GetSystemMetrics(SM_CXVSCROLL), r.bottom - 2 - h / 2});
    pump();
    int highlight = int(send(listOf(combo), LB_GETCURSEL));
    EXPECT_GE(highlight, 4) << "an item scrolled into view";
    leftButton(false);
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(send(combo, CB_GETCURSEL), highlight);
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
}

TEST_F(ComboBoxTest, ReleasingOnTheButtonLeavesTheListDownAndASecondClickClosesIt) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 5);
    log().clear();
    clickAt(buttonCentre(combo));
    pump();
    EXPECT_TRUE(dropped(combo));
    // A second click on the button closes the list. It chooses nothing and reports one
    // CBN_CLOSEUP.
    clickAt(buttonCentre(combo));
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(send(combo, CB_GETCURSEL), 5);
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty());
    EXPECT_EQ(notifications(combo, CBN_CLOSEUP).size(), 1u);
}

TEST_F(ComboBoxTest, AClickOutsideClosesTheListWithoutChoosing) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 20);
    log().clear();
    clickAt(buttonCentre(combo));
    pump();
    // Hovering over item 24 moves the highlight without choosing it, so the selection must still
    // be 20 ("80") after the outside click.
    moveMouse(listItemCentre(combo, 24));
    pump();
    ASSERT_TRUE(dropped(combo));
    // The point 300,300 in the parent's client area is right of the 80-pixel-wide control and its
    // list.
    POINT outside{300, 300};
    ClientToScreen(top, &outside);
    clickAt(outside);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(send(combo, CB_GETCURSEL), 20);
    EXPECT_EQ(textOf(combo), "80");
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty());
    EXPECT_TRUE(messages(WM_LBUTTONDOWN, top).empty()) << "the closing click is spent on closing";
    EXPECT_EQ(GetCapture(), nullptr);
}

// The arrow keys change the selection of the dropped list as they do of the closed control; Enter
// and Escape close the list.
TEST_F(ComboBoxTest, KeysOpenMoveAndChoose) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 10);
    SetFocus(combo);
    pump();
    log().clear();
    tapKey(VK_F4);
    pump();
    ASSERT_TRUE(dropped(combo));
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty()) << "opening chooses nothing";
    tapKey(VK_DOWN);
    tapKey(VK_DOWN);
    pump();
    EXPECT_TRUE(dropped(combo));
    // Two Downs from 10 reach 12, which is "120". Each Down changes the selection as well as the
    // highlight.
    EXPECT_EQ(send(listOf(combo), LB_GETCURSEL), 12) << "the highlight moved";
    EXPECT_EQ(send(combo, CB_GETCURSEL), 12) << "and the selection with it";
    EXPECT_EQ(textOf(combo), "120");
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 2u) << "one a key";
    tapKey(VK_RETURN);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(send(combo, CB_GETCURSEL), 12);
    EXPECT_EQ(textOf(combo), "120");

    altDown();
    EXPECT_TRUE(dropped(combo)) << "Alt+Down opens the list";
    log().clear();
    tapKey(VK_NEXT);
    pump();
    int paged = int(send(combo, CB_GETCURSEL));
    // Page Down from the previous selection of 12 must go further than one line would.
    EXPECT_GT(paged, 13) << "Page Down moves a page";
    EXPECT_EQ(send(listOf(combo), LB_GETCURSEL), paged);
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
    log().clear();
    tapKey(VK_ESCAPE);
    pump();
    EXPECT_FALSE(dropped(combo)) << "Escape closes the list";
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty()) << "Escape chooses nothing";
    char item[16] = {};
    // The field is compared with whatever item is selected after Escape, without assuming which
    // item that is.
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(send(combo, CB_GETCURSEL)), reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(textOf(combo), item) << "the field shows the selected item";
}

TEST_F(ComboBoxTest, UpAndDownOnTheClosedControlChangeTheSelection) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 1);
    SetFocus(combo);
    pump();
    struct Case {
        BYTE vk;
        int expected;
        size_t notes;
        const char* text;
    };
    // Each row starts from the previous row's selection of 1, 2, 1 and 0. The last row presses Up
    // at index 0, which must leave "180" in place with no notification.
    const Case cases[] = {
        {VK_DOWN, 2, 1, "170"},
        {VK_UP, 1, 1, "175"},
        {VK_UP, 0, 1, "180"},
        {VK_UP, 0, 0, "180"},
    };
    for (const Case& c : cases) {
        log().clear();
        tapKey(c.vk);
        pump();
        EXPECT_FALSE(dropped(combo));
        EXPECT_EQ(send(combo, CB_GETCURSEL), c.expected);
        // Under Wine a zero-notification row is not counted, so the other rows still run before
        // the skip.
        if (c.notes > 0 || !runningUnderWine()) {
            EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), c.notes) << "to " << c.expected;
        }
        EXPECT_EQ(textOf(combo), c.text);
    }
    if (runningUnderWine())
        GTEST_SKIP() << "Wine notifies a key that leaves the selection where it was; CBN_SELCHANGE: \"Sent when the "
                        "user changes the current selection in the list box of a combo box.\"";
}

TEST_F(ComboBoxTest, TypingInTheFieldIsAnEditChangeNeverASelectionChange) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 3);
    HWND field = info(combo).hwndItem;
    ASSERT_NE(field, combo) << "a drop-down combo box edits its text in an edit field";
    SetFocus(combo);
    pump();
    EXPECT_EQ(GetFocus(), field) << "the focus goes on to the field";
    // Selecting the whole text from 0 to -1 makes the typed "45" replace "165", the text of item
    // 3.
    SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    log().clear();
    tapKey('4');
    tapKey('5');
    pump();
    EXPECT_EQ(textOf(combo), "45");
    EXPECT_EQ(notifications(combo, CBN_EDITCHANGE).size(), 2u);
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty());
    // Code 0 must never come from typing.
    EXPECT_TRUE(notifications(combo, 0).empty());
}

// What a program needs to settle typed text as Windows' combo box tells it: CBN_EDITUPDATE then
// CBN_EDITCHANGE for each edit, nothing for the program's own CB_SETCURSEL, Enter queued for the
// field as WM_KEYDOWN and WM_CHAR of VK_RETURN (the selection stays), and one CBN_KILLFOCUS when
// the focus leaves the control.
TEST_F(ComboBoxTest, TypingEnterAndLeavingAreToldAsOnWindows) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 3);
    HWND field = info(combo).hwndItem;
    HWND other = createChild(top, 2, 200, 200, 50, 50);
    SetFocus(combo);
    pump();
    SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    log().clear();
    tapKey('7');
    pump();
    std::vector<WORD> codes;
    // Only the combo box's codes are kept, in the order they arrived, so both the pair and its
    // order are checked.
    for (const Received& r : messages(WM_COMMAND, top))
        if (reinterpret_cast<HWND>(r.lParam) == combo) codes.push_back(HIWORD(r.wParam));
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE})) << "one typed character";

    log().clear();
    send(combo, CB_SETCURSEL, 5);
    pump();
    EXPECT_TRUE(notifications(combo, CBN_EDITCHANGE).empty()) << "the program's own selection";
    EXPECT_TRUE(notifications(combo, CBN_EDITUPDATE).empty()) << "the program's own selection";

    tapKey(VK_RETURN);
    std::vector<UINT> enterSeen;
    MSG msg;
    // The queue is drained by hand so that each message can be seen before it is dispatched.
    // TranslateMessage posts the WM_CHAR for the WM_KEYDOWN, and the repeated rounds catch
    // messages that are posted while others are dispatched.
    for (int round = 0; round < 3; ++round) {
        GdiFlush();
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if ((msg.message == WM_KEYDOWN || msg.message == WM_CHAR) && msg.wParam == VK_RETURN) {
                EXPECT_EQ(msg.hwnd, field) << "Enter goes to the field";
                enterSeen.push_back(msg.message);
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    EXPECT_EQ(enterSeen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(send(combo, CB_GETCURSEL), 5) << "Enter on the closed control keeps the selection";
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty());

    log().clear();
    SetFocus(other);
    pump();
    EXPECT_EQ(notifications(combo, CBN_KILLFOCUS).size(), 1u) << "leaving the field leaves the control";
}

TEST_F(ComboBoxTest, TheListOpensWithTheCurrentItemInViewAndHighlighted) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 50);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    pump();
    HWND list = listOf(combo);
    int first = int(send(combo, CB_GETTOPINDEX));
    RECT r;
    GetWindowRect(list, &r);
    int h = int(send(combo, CB_GETITEMHEIGHT));
    // Two pixels of border are taken from the list height before dividing by the item height to
    // count the visible rows.
    int rows = (r.bottom - r.top - 2) / h;
    EXPECT_TRUE(50 >= first && 50 < first + rows) << "top index " << first << ", " << rows << " rows";
    EXPECT_EQ(send(list, LB_GETCURSEL), 50);
    POINT p = listItemCentre(combo, 50);
    ScreenToClient(list, &p);
    HDC dc = GetDC(list);
    // The sample is 10 pixels right of the item's centre so that it falls on the row's background
    // and not on its text.
    EXPECT_EQ(GetPixel(dc, p.x + 10, p.y), GetSysColor(COLOR_HIGHLIGHT)) << "the current item is highlighted";
    ReleaseDC(list, dc);
    send(combo, CB_SHOWDROPDOWN, FALSE);
    EXPECT_FALSE(dropped(combo));
}

TEST_F(ComboBoxTest, TheWheelAndTheScrollBarScrollTheDroppedList) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 0);
    SetFocus(combo);
    clickAt(buttonCentre(combo));
    pump();
    ASSERT_TRUE(dropped(combo));
    EXPECT_EQ(send(combo, CB_GETTOPINDEX), 0);
    log().clear();
    wheel(-2);
    // Two notches of three lines each move the top index from 0 to 6.
    EXPECT_EQ(send(combo, CB_GETTOPINDEX), 6) << "two notches, three lines each";
    EXPECT_TRUE(dropped(combo));

    HWND list = listOf(combo);
    RECT r;
    GetWindowRect(list, &r);
    // The x coordinate is the middle of the scroll bar column. The clicks below are half a bar
    // width in from the bottom and top edges, on the arrows.
    int barX = r.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    clickAt({barX, r.bottom - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2});
    pump();
    EXPECT_EQ(send(combo, CB_GETTOPINDEX), 7) << "the down arrow of the list";
    EXPECT_TRUE(dropped(combo)) << "the scroll bar keeps the list down";
    EXPECT_EQ(GetCapture(), list);
    clickAt({barX, r.top + 1 + GetSystemMetrics(SM_CXVSCROLL) / 2});
    pump();
    EXPECT_EQ(send(combo, CB_GETTOPINDEX), 6) << "the up arrow of the list";
    EXPECT_TRUE(notifications(combo, CBN_SELCHANGE).empty());

    clickAt(listItemCentre(combo, 9));
    pump();
    EXPECT_EQ(send(combo, CB_GETCURSEL), 9) << "an item of the scrolled list";
    // Item 9 is "135". It is in view after the top index was moved back to 6.
    EXPECT_EQ(textOf(combo), "135");
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
}

TEST_F(ComboBoxTest, TheWheelOnTheClosedControlStepsThroughItsItems) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SETCURSEL, 5);
    SetFocus(combo);
    moveMouse(buttonCentre(combo));
    pump();
    log().clear();
    wheel(-1);
    EXPECT_EQ(send(combo, CB_GETCURSEL), 6);
    wheel(1);
    wheel(1);
    EXPECT_EQ(send(combo, CB_GETCURSEL), 4);
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 3u) << "one a notch";
}

TEST_F(ComboBoxTest, TheListOpensAboveWhenItWouldPassTheScreenBottom) {
    int screen = GetSystemMetrics(SM_CYSCREEN);
    // The parent's bottom edge is 20 pixels above the screen's bottom, so a list of up to 400
    // pixels cannot open below a field 100 pixels down its client area.
    MoveWindow(top, 100, screen - 200, 420, 180, TRUE);
    pump();
    HWND combo = makeCombo(CBS_DROPDOWN | WS_VSCROLL, 10, 100, 80, 400);
    fillAngles(combo);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    pump();
    RECT field, drop;
    GetWindowRect(combo, &field);
    GetWindowRect(listOf(combo), &drop);
    EXPECT_LE(drop.bottom, field.top) << "the list opens above the field";
    // The list must end within one field height above the field.
    EXPECT_GT(drop.bottom, field.top - (field.bottom - field.top)) << "next to it";
    EXPECT_GE(drop.top, 0);
    send(combo, CB_SHOWDROPDOWN, FALSE);
}

TEST_F(ComboBoxTest, LosingTheFocusClosesTheList) {
    HWND combo = makeCombo();
    fillAngles(combo);
    HWND other = createChild(top, 2, 200, 200, 50, 50);
    SetFocus(combo);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    pump();
    ASSERT_TRUE(dropped(combo));
    log().clear();
    SetFocus(other);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(notifications(combo, CBN_KILLFOCUS).size(), 1u);
}

TEST_F(ComboBoxTest, ColoursAreAskedOfTheParent) {
    // Distinct brush colours, so that a sampled pixel shows which answer painted it.
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    std::vector<HWND> listAskers;
    // The hook answers WM_CTLCOLORLISTBOX with green and WM_CTLCOLOREDIT with blue, and records
    // which window asked for the list colour.
    hook = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
        if (msg == WM_CTLCOLORLISTBOX) {
            listAskers.push_back(reinterpret_cast<HWND>(lParam));
            *result = reinterpret_cast<LRESULT>(green);
            return true;
        }
        if (msg == WM_CTLCOLOREDIT) {
            *result = reinterpret_cast<LRESULT>(blue);
            return true;
        }
        return false;
    };
    HWND combo = makeCombo();
    for (const char* t : {"a", "b", "c"}) send(combo, CB_ADDSTRING, 0, t);
    pump();
    RECT f = info(combo).rcItem;
    HDC dc = GetDC(combo);
    // The sample is 3 pixels in from the right edge of the field, away from its text.
    EXPECT_EQ(GetPixel(dc, f.right - 3, (f.top + f.bottom) / 2), RGB(0, 0, 200)) << "the field in the edit brush";
    ReleaseDC(combo, dc);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    pump();
    HWND list = listOf(combo);
    POINT p = listItemCentre(combo, 1);
    ScreenToClient(list, &p);
    dc = GetDC(list);
    COLORREF item = GetPixel(dc, p.x + 20, p.y);
    ReleaseDC(list, dc);
    send(combo, CB_SHOWDROPDOWN, FALSE);
    // The hook is cleared and the control destroyed before the brushes are deleted, so no window
    // is handed a deleted brush.
    hook = nullptr;
    DestroyWindow(combo);
    DeleteObject(green);
    DeleteObject(blue);
    ASSERT_FALSE(listAskers.empty());
    EXPECT_EQ(listAskers.back(), list) << "the list asks with its own handle";
    // The asking handle is checked before the skip, so under Wine only the painted colour goes
    // unchecked.
    if (runningUnderWine()) GTEST_SKIP() << kListBrushUnderWine;
    EXPECT_EQ(item, RGB(0, 160, 0)) << "the list in the parent's list brush";
}

TEST_F(ComboBoxTest, ADropDownListShowsAndSelectsByItsItems) {
    HWND combo = makeCombo(CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 100, 100);
    for (const char* t : {"lighting", "no lighting"}) send(combo, CB_ADDSTRING, 0, t);
    EXPECT_EQ(editsIn(combo), 0) << "no edit field";
    send(combo, CB_SETCURSEL, 1);
    EXPECT_EQ(textOf(combo), "no lighting") << "the field shows the selected item";
    // A drop-down list has no edit control, so WM_SETTEXT fails and leaves the selection and the
    // field as they were.
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("lighting")), CB_ERR)
        << "no edit control to set the text of";
    EXPECT_EQ(send(combo, CB_GETCURSEL), 1) << "WM_SETTEXT changes no selection";
    EXPECT_EQ(textOf(combo), "no lighting");
    pump();
    log().clear();

    RECT f = info(combo).rcItem;
    clickAt(screenOf(combo, f));
    pump();
    ASSERT_TRUE(dropped(combo)) << "a click on the field opens the list";
    EXPECT_EQ(GetFocus(), combo);
    RECT drop;
    GetWindowRect(listOf(combo), &drop);
    int h = int(send(combo, CB_GETITEMHEIGHT));
    // Two rows plus one pixel of border at the top and one at the bottom.
    EXPECT_EQ(drop.bottom - drop.top, 2 * h + 2) << "a list of two items is two items high";
    clickAt(listItemCentre(combo, 0));
    pump();
    EXPECT_EQ(send(combo, CB_GETCURSEL), 0);
    EXPECT_EQ(textOf(combo), "lighting");
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
    log().clear();
    // 'N' is the first letter of "no lighting", the item at index 1.
    tapKey('N');
    pump();
    EXPECT_EQ(send(combo, CB_GETCURSEL), 1) << "a typed letter selects the item it begins";
    EXPECT_EQ(notifications(combo, CBN_SELCHANGE).size(), 1u);
}

TEST_F(ComboBoxTest, DestroyingTheControlWhileDroppedTakesTheListWithIt) {
    HWND combo = makeCombo();
    fillAngles(combo);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    pump();
    HWND list = listOf(combo);
    ASSERT_TRUE(IsWindowVisible(list));
    // The list is destroyed while it is dropped and holding the mouse. It must go with the control
    // and release the capture.
    DestroyWindow(combo);
    pump();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
