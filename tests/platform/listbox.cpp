// The "listbox" class driven as a person would: the LB_ messages with Windows' answers, clicks,
// keys, double clicks, the wheel and the scroll bar, and the colours asked of the parent.
#include "testwindow.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testwin;

namespace {

const int listId = 7;

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        top = createTopLevel("listbox test", 100, 100, 420, 320);
        pump();
    }
    void TearDown() override {
        DestroyWindow(top);
        reset();
    }
    HWND makeList(DWORD style = LBS_NOTIFY | WS_VSCROLL, int height = 200) {
        HWND h = createControl(top, "listbox", "", style, {10, 10, 170, 10 + height}, listId);
        pump();
        return h;
    }
    void fill(HWND list, int count) {
        for (int i = 0; i < count; ++i) {
            std::string text = "item " + std::to_string(i);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        pump();
    }
    // The 73 angles of the editor's selectors: "180", "175", ... "-180".
    void fillAngles(HWND list) {
        for (int a = 180; a >= -180; a -= 5)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(a).c_str()));
        pump();
    }
    POINT itemCentre(HWND list, int index) {
        RECT r{};
        EXPECT_NE(SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        return p;
    }
    // Notifications of one code the list sent to its parent.
    std::vector<Received> notifications(HWND list, WORD code) {
        return testwin::notifications(top, listId, list, code);
    }
    LRESULT send(HWND list, UINT msg, WPARAM wParam = 0, const char* text = nullptr) {
        return SendMessageA(list, msg, wParam, reinterpret_cast<LPARAM>(text));
    }
    void wheel(int notches) {
        turnWheel(notches);
        pump();
    }
    void press(POINT p) {
        moveMouse(p);
        mouseButton(true);
        pump();
    }
    void release() {
        mouseButton(false);
        pump();
    }
    // The screen point at client height y in the middle of the vertical scroll bar, which runs down
    // the right side inside the list's border (beside the client area on Windows).
    POINT barPoint(HWND list, int y) {
        RECT w;
        GetWindowRect(list, &w);
        POINT origin{0, y};
        ClientToScreen(list, &origin);
        int border = origin.x - w.left;
        return {w.right - border - GetSystemMetrics(SM_CXVSCROLL) / 2, origin.y};
    }
    // What shows at a screen point over the list, read through its parent's DC: the scroll bar may
    // lie outside the list's client area and so outside its own DC.
    COLORREF shownAt(POINT p) {
        ScreenToClient(top, &p);
        HDC dc = GetDC(top);
        COLORREF c = GetPixel(dc, p.x, p.y);
        ReleaseDC(top, dc);
        return c;
    }
    // Drags with the left button, queued whole: a press on a scroll bar holds the system in its
    // tracking loop until the button comes up.
    void drag(POINT from, POINT to) {
        moveMouse(from);
        mouseButton(true);
        moveMouse(to);
        mouseButton(false);
        pump();
    }
    HWND top = nullptr;
};

TEST_F(ListBoxTest, MessagesAnswerAsWindowsDoes) {
    HWND list = makeList();
    struct Case {
        UINT msg;
        WPARAM wParam;
        const char* text;
        LRESULT expected;
        const char* what;
    };
    const WPARAM none = WPARAM(-1);
    const Case cases[] = {
        {LB_GETCOUNT, 0, nullptr, 0, "an empty list"},
        {LB_GETCURSEL, 0, nullptr, LB_ERR, "no selection at first"},
        {LB_ADDSTRING, 0, "alpha", 0, "the first item goes to index 0"},
        {LB_ADDSTRING, 0, "", 1, "an empty text is an item too"},
        {LB_ADDSTRING, 0, "beta", 2, "appended"},
        {LB_INSERTSTRING, 1, "gamma", 1, "inserted before index 1"},
        {LB_INSERTSTRING, none, "delta", 4, "-1 inserts at the end"},
        {LB_INSERTSTRING, 9, "far", LB_ERR, "an index past the end"},
        {LB_GETCOUNT, 0, nullptr, 5, "alpha gamma '' beta delta"},
        {LB_GETTEXTLEN, 1, nullptr, 5, "gamma"},
        {LB_GETTEXTLEN, 2, nullptr, 0, "the empty item"},
        {LB_GETTEXTLEN, 5, nullptr, LB_ERR, "past the end"},
        {LB_GETTEXTLEN, none, nullptr, LB_ERR, "-1"},
        {LB_SETCURSEL, 3, nullptr, 3, "selects beta"},
        {LB_GETCURSEL, 0, nullptr, 3, "beta is selected"},
        {LB_SETCURSEL, 5, nullptr, LB_ERR, "past the end"},
        {LB_SETCURSEL, 0, nullptr, 0, "selects alpha"},
        {LB_SETCURSEL, none, nullptr, LB_ERR, "-1 answers LB_ERR"},
        {LB_GETCURSEL, 0, nullptr, LB_ERR, "-1 cleared the selection"},
        {LB_FINDSTRING, none, "GA", 1, "a prefix, whatever its case"},
        {LB_FINDSTRING, 1, "a", 0, "the search wraps around past the end"},
        {LB_FINDSTRING, none, "zeta", LB_ERR, "not there"},
        {LB_FINDSTRINGEXACT, none, "BETA", 3, "a whole text, whatever its case"},
        {LB_FINDSTRINGEXACT, none, "bet", LB_ERR, "a prefix is not a whole text"},
        {LB_SELECTSTRING, none, "del", 4, "selects the item found"},
        {LB_GETCURSEL, 0, nullptr, 4, "delta is selected"},
        {LB_SELECTSTRING, none, "zeta", LB_ERR, "nothing found"},
        {LB_GETCURSEL, 0, nullptr, 4, "a failed search keeps the selection"},
        {LB_INSERTSTRING, 0, "first", 0, "inserted before the selection"},
        {LB_GETCURSEL, 0, nullptr, 5, "the selection moved with its item"},
        {LB_DELETESTRING, 6, nullptr, LB_ERR, "past the end"},
        {LB_DELETESTRING, 0, nullptr, 5, "answers the count left"},
        {LB_GETCURSEL, 0, nullptr, 4, "the selection moved back with its item"},
        {LB_DELETESTRING, 4, nullptr, 4, "deletes the selected item"},
        {LB_GETCURSEL, 0, nullptr, LB_ERR, "a deleted selection is gone"},
        {LB_RESETCONTENT, 0, nullptr, 0, "empties the list"},
        {LB_GETCOUNT, 0, nullptr, 0, "nothing left"},
        {LB_GETTEXTLEN, 0, nullptr, LB_ERR, "nothing to measure"},
        {LB_DELETESTRING, 0, nullptr, LB_ERR, "nothing to delete"},
        {LB_SETCURSEL, 0, nullptr, LB_ERR, "nothing to select"},
    };
    for (const Case& c : cases) {
        LRESULT got = send(list, c.msg, c.wParam, c.text);
        EXPECT_EQ(got, c.expected) << "message 0x" << std::hex << c.msg << std::dec << " (" << c.what << "): expected "
                                   << c.expected << ", got " << got;
    }
    EXPECT_TRUE(notifications(list, LBN_SELCHANGE).empty()) << "messages never notify";

    send(list, LB_ADDSTRING, 0, "alpha");
    send(list, LB_ADDSTRING, 0, "");
    if (runningUnderWine())
        GTEST_SKIP() << "Wine finds no item for an empty text; LB_FINDSTRINGEXACT: \"Finds the first list box "
                        "string that exactly matches the specified string\"";
    EXPECT_EQ(send(list, LB_FINDSTRINGEXACT, none, ""), 1) << "the empty item is the whole of an empty text";
}

TEST_F(ListBoxTest, GetTextWritesTheItemAndAnswersItsLength) {
    HWND list = makeList();
    send(list, LB_ADDSTRING, 0, "walk10");
    send(list, LB_ADDSTRING, 0, "");
    char buffer[32];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 6);
    EXPECT_STREQ(buffer, "walk10");
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_STREQ(buffer, "") << "an empty item writes an empty text";
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(buffer[0], 'x') << "an index out of range writes nothing";
}

TEST_F(ListBoxTest, SortedListsPlaceTheirItems) {
    HWND list = makeList(LBS_NOTIFY | WS_VSCROLL | LBS_SORT);
    const char* texts[] = {"walk", "Attack", "run", "defend"};
    const LRESULT places[] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(send(list, LB_ADDSTRING, 0, texts[i]), places[i]) << "adding " << texts[i];
    char buffer[16];
    SendMessageA(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "walk");
}

TEST_F(ListBoxTest, AClickSelectsTheItemAndNotifiesOnce) {
    HWND list = makeList();
    fill(list, 10);
    log().clear();
    clickAt(itemCentre(list, 4));
    pump();
    EXPECT_EQ(send(list, LB_GETCURSEL), 4);
    EXPECT_EQ(notifications(list, LBN_SELCHANGE).size(), 1u);
    EXPECT_EQ(GetFocus(), list) << "a click gives the list the focus";
    log().clear();
    clickAt(itemCentre(list, 6));
    pump();
    EXPECT_EQ(send(list, LB_GETCURSEL), 6);
    EXPECT_EQ(notifications(list, LBN_SELCHANGE).size(), 1u);
    log().clear();
    send(list, LB_SETCURSEL, 2);
    pump();
    EXPECT_TRUE(notifications(list, LBN_SELCHANGE).empty()) << "LB_SETCURSEL sends nothing";
}

TEST_F(ListBoxTest, AClickBelowTheItemsChangesNothing) {
    HWND list = makeList();
    fill(list, 3);
    send(list, LB_SETCURSEL, 1);
    log().clear();
    clickAt(screenPoint(list, 40, 150));
    pump();
    EXPECT_EQ(send(list, LB_GETCURSEL), 1);
    EXPECT_TRUE(notifications(list, LBN_SELCHANGE).empty());
}

// LBS_NOTIFY governs the notifications of the selection and of double clicks, not of the focus.
TEST_F(ListBoxTest, WithoutNotifyStyleOnlyTheFocusIsTold) {
    HWND list = makeList(WS_VSCROLL);
    fill(list, 5);
    log().clear();
    POINT p = itemCentre(list, 2);
    clickAt(p);
    clickAt(p);
    tapKey(VK_DOWN);
    pump();
    EXPECT_EQ(send(list, LB_GETCURSEL), 3);
    EXPECT_TRUE(notifications(list, LBN_SELCHANGE).empty());
    EXPECT_TRUE(notifications(list, LBN_DBLCLK).empty());
    EXPECT_EQ(notifications(list, LBN_SETFOCUS).size(), 1u) << "the focus came with the click";
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotify) {
    HWND list = makeList();
    fillAngles(list);
    int rows = int(200 / send(list, LB_GETITEMHEIGHT));
    clickAt(itemCentre(list, 0));
    pump();
    struct Case {
        BYTE vk;
        int expected;
        size_t notes;
    };
    const Case cases[] = {
        {VK_DOWN, 1, 1}, {VK_DOWN, 2, 1},  {VK_UP, 1, 1},
        {VK_HOME, 0, 1}, {VK_UP, 0, 0},    {VK_NEXT, rows - 1, 1},
        {VK_END, 72, 1}, {VK_DOWN, 72, 0}, {VK_PRIOR, 72 - (rows - 1), 1},
        {VK_HOME, 0, 1},
    };
    for (const Case& c : cases) {
        log().clear();
        tapKey(c.vk);
        pump();
        EXPECT_EQ(send(list, LB_GETCURSEL), c.expected) << "after key 0x" << std::hex << int(c.vk);
        if (c.notes > 0 || !runningUnderWine()) {
            EXPECT_EQ(notifications(list, LBN_SELCHANGE).size(), c.notes) << "after key 0x" << std::hex << int(c.vk);
        }
        int first = int(send(list, LB_GETTOPINDEX));
        EXPECT_TRUE(c.expected >= first && c.expected < first + rows)
            << "the selected item " << c.expected << " is in view; the top index is " << first;
    }
    if (runningUnderWine())
        GTEST_SKIP() << "Wine notifies a key that leaves the selection where it was; LBN_SELCHANGE: \"Notifies the "
                        "application that the selection in a list box has changed as a result of user input\" and "
                        "only \"For a multiple-selection list box, the LBN_SELCHANGE notification code is sent "
                        "whenever the user presses an arrow key, even if the selection does not change.\"";
}

TEST_F(ListBoxTest, TypingACharacterSelectsTheNextItemStartingWithIt) {
    HWND list = makeList();
    for (const char* t : {"attack1", "walk1", "attack2", "run1"}) send(list, LB_ADDSTRING, 0, t);
    send(list, LB_SETCURSEL, 1);
    SetFocus(list);
    pump();
    log().clear();
    tapKey('A');
    pump();
    EXPECT_EQ(send(list, LB_GETCURSEL), 2) << "the next item after the selection";
    tapKey('A');
    pump();
    EXPECT_EQ(send(list, LB_GETCURSEL), 0) << "the search wraps around past the end";
    EXPECT_EQ(notifications(list, LBN_SELCHANGE).size(), 2u);
}

TEST_F(ListBoxTest, DoubleClickNotifiesDoubleClick) {
    HWND list = makeList();
    fill(list, 5);
    log().clear();
    POINT p = itemCentre(list, 3);
    clickAt(p);
    clickAt(p);
    pump();
    EXPECT_EQ(notifications(list, LBN_DBLCLK).size(), 1u);
    EXPECT_EQ(notifications(list, LBN_SELCHANGE).size(), 1u) << "the second click selects nothing new";
    EXPECT_EQ(send(list, LB_GETCURSEL), 3);
}

TEST_F(ListBoxTest, DraggingWithTheButtonHeldSelectsWhereItIsReleased) {
    HWND list = makeList();
    fill(list, 8);
    log().clear();
    press(itemCentre(list, 1));
    moveMouse(itemCentre(list, 3));
    pump();
    moveMouse(itemCentre(list, 5));
    pump();
    release();
    EXPECT_EQ(send(list, LB_GETCURSEL), 5);
    EXPECT_EQ(notifications(list, LBN_SELCHANGE).size(), 1u) << "one notification when the button comes up";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxTest, TheWheelScrollsThreeLinesANotch) {
    HWND list = makeList();
    fillAngles(list);
    clickAt(itemCentre(list, 0));
    pump();
    wheel(-1);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 3);
    wheel(-2);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 9);
    wheel(1);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 6);
    wheel(10);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 0) << "no scrolling above the first item";
    wheel(-40);
    int rows = int(200 / send(list, LB_GETITEMHEIGHT));
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 73 - rows) << "no scrolling past the last item";
    EXPECT_EQ(send(list, LB_GETCURSEL), 0) << "scrolling does not select";
}

TEST_F(ListBoxTest, TheScrollBarWorksWithTheMouse) {
    HWND list = makeList();
    fillAngles(list);
    RECT client;
    GetClientRect(list, &client);
    int rows = int(client.bottom / send(list, LB_GETITEMHEIGHT));
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    log().clear();

    clickAt(barPoint(list, client.bottom - arrow / 2));
    pump();
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 1) << "the down arrow scrolls one line";
    clickAt(barPoint(list, arrow / 2));
    pump();
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 0) << "the up arrow scrolls one line back";
    clickAt(barPoint(list, client.bottom - arrow - 2));
    pump();
    EXPECT_EQ(send(list, LB_GETTOPINDEX), rows) << "the track below the scroll box scrolls a page";
    clickAt(barPoint(list, arrow + 1));
    pump();
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 0) << "the track above the scroll box scrolls a page back";

    // The scroll box starts at the top of the track; drag it to the bottom of the bar, then from the
    // bottom of the track back to the middle.
    drag(barPoint(list, arrow + 2), barPoint(list, client.bottom - 1));
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 73 - rows) << "the scroll box dragged to the end";
    drag(barPoint(list, client.bottom - arrow - 2), barPoint(list, client.bottom / 2));
    int middle = int(send(list, LB_GETTOPINDEX));
    EXPECT_GT(middle, 73 / 4) << "the scroll box dragged to the middle";
    EXPECT_LT(middle, 3 * 73 / 4) << "the scroll box dragged to the middle";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR) << "scrolling does not select";
    EXPECT_TRUE(notifications(list, LBN_SELCHANGE).empty());
}

TEST_F(ListBoxTest, SetCurSelAndSetTopIndexScroll) {
    HWND list = makeList();
    fillAngles(list);
    int rows = int(200 / send(list, LB_GETITEMHEIGHT));
    EXPECT_EQ(send(list, LB_SETCURSEL, 60), 60);
    int first = int(send(list, LB_GETTOPINDEX));
    EXPECT_TRUE(60 >= first && 60 < first + rows) << "item 60 scrolled into view; top index " << first;
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 10), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 10);
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 72), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 73 - rows) << "the top index stops where the last item shows";
    send(list, LB_SETTOPINDEX, 73);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 73 - rows) << "an index past the end scrolls no further";
}

TEST_F(ListBoxTest, HeightIsAWholeNumberOfItemsUnlessAskedOtherwise) {
    HWND integral = makeList(LBS_NOTIFY | WS_VSCROLL, 203);
    int h = int(send(integral, LB_GETITEMHEIGHT));
    ASSERT_GT(h, 0);
    RECT r;
    GetClientRect(integral, &r);
    EXPECT_EQ(r.bottom % h, 0) << "client height " << r.bottom << " for items of " << h;
    EXPECT_GT(r.bottom, 203 - h);
    HWND free = makeList(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 203);
    GetClientRect(free, &r);
    EXPECT_EQ(r.bottom, 203);
}

TEST_F(ListBoxTest, ColoursComeFromTheParent) {
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    std::vector<HWND> askedBy;
    hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (msg != WM_CTLCOLORLISTBOX) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        askedBy.push_back(reinterpret_cast<HWND>(lParam));
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, RGB(0, 0, 255));
        SetBkMode(dc, TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(green);
        return true;
    };
    HWND list = makeList(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
    send(list, LB_ADDSTRING, 0, "WWWW");
    send(list, LB_ADDSTRING, 0, "MMMM");
    send(list, LB_SETCURSEL, 1);
    InvalidateRect(list, nullptr, TRUE);
    pump();
    hook = nullptr;
    ASSERT_FALSE(askedBy.empty());
    EXPECT_EQ(askedBy.back(), list) << "the list handle comes in lParam";

    int h = int(send(list, LB_GETITEMHEIGHT));
    HDC dc = GetDC(list);
    EXPECT_EQ(GetPixel(dc, 150, h + h / 2), GetSysColor(COLOR_HIGHLIGHT)) << "the selected item";
    int red = 0, blue = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 100; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90) ++red;
            if (c == RGB(0, 0, 255)) ++blue;
        }
    COLORREF below = GetPixel(dc, 80, 3 * h), beside = GetPixel(dc, 150, h / 2);
    ReleaseDC(list, dc);
    DestroyWindow(list);
    DeleteObject(green);
    EXPECT_GT(red, 20) << "the text in the parent's text colour";
    if (runningUnderWine()) GTEST_SKIP() << kListBrushUnderWine;
    EXPECT_EQ(below, RGB(0, 160, 0)) << "below the items: the parent's brush";
    EXPECT_EQ(beside, RGB(0, 160, 0)) << "beside the first item's text: the parent's brush";
    EXPECT_EQ(blue, 0) << "the parent left the background mode transparent";
}

TEST_F(ListBoxTest, TheScrollBarShowsOnlyWhenTheItemsDoNotFit) {
    HWND list = makeList();
    fill(list, 3);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(shownAt(barPoint(list, client.bottom / 2)), GetSysColor(COLOR_WINDOW)) << "three items fit";
    fill(list, 70);
    EXPECT_NE(shownAt(barPoint(list, client.bottom - 30)), GetSysColor(COLOR_WINDOW)) << "the track of the bar";
}

}  // namespace
