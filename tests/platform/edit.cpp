// The "edit" control driven as a person would: keys and clicks through SendInput, then the text,
// the selection, the notifications to the parent and the pixels.
#include "testfont.h"
#include "testwindow.h"
#include "wine.h"

#include <windowsx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testwin;

namespace {

// Control id given to each edit through the HMENU argument of CreateWindowExA; notified() matches
// it against the low word of WM_COMMAND's wParam.
const int editId = 7;

// One key tap. shift and control are held around it, so {VK_RIGHT, true} is shift+right and
// {VK_RETURN, false, true} is ctrl+enter.
struct Stroke {
    BYTE vk;
    bool shift = false;
    bool control = false;
};

// Each test gets a fresh top-level parent. Every edit is made as its child, so the edit's
// notifications arrive as WM_COMMAND at this parent.
class EditTest : public ::testing::Test {
protected:
    // reset() runs before the parent is created and again after it is destroyed, so each test
    // starts from the same state.
    void SetUp() override {
        reset();
        parent = createTopLevel("edit test", 40, 40, 420, 320);
        pump();
    }
    void TearDown() override {
        DestroyWindow(parent);
        reset();
    }
    // Every edit sits at (10,10) in the parent with the same id. Tests that make several edits
    // tell them apart in notified() by handle, not by id.
    HWND makeEdit(const char* text, DWORD style, int w = 240, int h = 24) {
        // The id is widened to intptr_t before the cast, since HMENU is a pointer and the int must
        // reach pointer width first.
        HWND e = CreateWindowExA(0, "edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(editId)), nullptr, nullptr);
        // Lets the messages sent while creating the edit be handled before the test looks at the
        // edit.
        pump();
        return e;
    }
    // A focused edit with a clean message log.
    HWND focusedEdit(const char* text, DWORD style, int w = 240, int h = 24) {
        HWND e = makeEdit(text, style, w, h);
        SetFocus(e);
        pump();
        log().clear();
        return e;
    }
    // Reads the text through the -A call, so the length is in bytes of the code page. The buffer
    // has n + 1 bytes because GetWindowTextA always writes a terminating null. The resize then
    // drops that null; empty text gives a one-byte buffer and an empty string.
    static std::string textOf(HWND e) {
        int n = GetWindowTextLengthA(e);
        std::string s(size_t(n) + 1, '\0');
        GetWindowTextA(e, s.data(), n + 1);
        s.resize(size_t(n));
        return s;
    }
    // EM_GETSEL writes full 32-bit positions through the two pointers, unlike its packed return
    // value (see the 65536 case). 99 marks a value that was never written.
    static std::pair<DWORD, DWORD> selectionOf(HWND e) {
        DWORD a = 99, b = 99;
        SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {a, b};
    }
    // Notifications with this code the parent got from the edit.
    int notified(HWND e, WORD code) {
        int n = 0;
        for (const Received& r : messages(WM_COMMAND, parent))
            if (HIWORD(r.wParam) == code && LOWORD(r.wParam) == editId && r.lParam == reinterpret_cast<LPARAM>(e)) ++n;
        return n;
    }
    // Modifiers go down shift first and come up in reverse order, around each tap. There is a
    // single pump at the end, so every key message is handled before the caller checks anything.
    static void press(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) {
            if (s.shift) sendKey(VK_SHIFT, true);
            if (s.control) sendKey(VK_CONTROL, true);
            tapKey(s.vk);
            if (s.control) sendKey(VK_CONTROL, false);
            if (s.shift) sendKey(VK_SHIFT, false);
        }
        pump();
    }
    // Types lower-case letters, digits and spaces.
    static void type(const std::string& s) {
        for (char c : s) tapKey(BYTE(c >= 'a' && c <= 'z' ? c - 32 : c));
        pump();
    }
    // EM_POSFROMCHAR packs x in the low word and y in the high word. GET_X_LPARAM and GET_Y_LPARAM
    // sign-extend them, so a character scrolled out to the left comes back with a negative x, and
    // the -1 answer gives (-1, -1).
    static POINT charPos(HWND e, size_t index) {
        LRESULT r = SendMessageA(e, EM_POSFROMCHAR, index, 0);
        return {GET_X_LPARAM(r), GET_Y_LPARAM(r)};
    }
    // The mouse helpers are always given screen points, so client points of the edit or parent
    // pass through here first.
    static POINT onScreen(HWND e, POINT p) {
        ClientToScreen(e, &p);
        return p;
    }
    // Created in SetUp and destroyed in TearDown; the hook in the colour test answers messages
    // sent to it.
    HWND parent = nullptr;
};

// Each typed letter is its own edit of the text, so "abc" yields three EN_CHANGE messages, and the
// caret ends after the third character at 3.
TEST_F(EditTest, TypingInsertsAndNotifiesOncePerCharacter) {
    HWND e = focusedEdit("", ES_AUTOHSCROLL);
    type("abc");
    EXPECT_EQ(textOf(e), "abc");
    EXPECT_EQ(notified(e, EN_CHANGE), 3) << "expected one EN_CHANGE per typed character";
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(3), DWORD(3)));
}

// Every case starts from a new focused edit with the given selection. EM_SETSEL's first value is
// the anchor, so (4, 2) leaves the active end at 2: shift+right then moves it to 3, and the
// selection reads back ordered as (3, 4).
TEST_F(EditTest, KeysEditTheTextAndMoveTheSelection) {
    struct Case {
        const char* name;
        const char* text;
        int selStart, selEnd;  // sent with EM_SETSEL before the keys
        std::vector<Stroke> keys;
        const char* expectText;
        DWORD expectStart, expectEnd;
        bool changes;  // whether the parent hears EN_CHANGE
    };
    // clang-format off
    const Case cases[] = {
        {"backspace", "abcdef", 3, 3, {{VK_BACK}}, "abdef", 2, 2, true},
        {"delete", "abcdef", 3, 3, {{VK_DELETE}}, "abcef", 3, 3, true},
        {"backspace at the start", "abcdef", 0, 0, {{VK_BACK}}, "abcdef", 0, 0, false},
        {"delete at the end", "abcdef", 6, 6, {{VK_DELETE}}, "abcdef", 6, 6, false},
        {"home", "abcdef", 3, 3, {{VK_HOME}}, "abcdef", 0, 0, false},
        {"end", "abcdef", 3, 3, {{VK_END}}, "abcdef", 6, 6, false},
        {"left twice", "abcdef", 3, 3, {{VK_LEFT}, {VK_LEFT}}, "abcdef", 1, 1, false},
        {"right", "abcdef", 3, 3, {{VK_RIGHT}}, "abcdef", 4, 4, false},
        {"left at the start", "abcdef", 0, 0, {{VK_LEFT}}, "abcdef", 0, 0, false},
        {"right at the end", "abcdef", 6, 6, {{VK_RIGHT}}, "abcdef", 6, 6, false},
        {"up in a single line is left", "abcdef", 3, 3, {{VK_UP}}, "abcdef", 2, 2, false},
        {"down in a single line is right", "abcdef", 3, 3, {{VK_DOWN}}, "abcdef", 4, 4, false},
        {"shift right twice", "abcdef", 2, 2, {{VK_RIGHT, true}, {VK_RIGHT, true}}, "abcdef", 2, 4, false},
        {"shift left thrice", "abcdef", 4, 4, {{VK_LEFT, true}, {VK_LEFT, true}, {VK_LEFT, true}}, "abcdef", 1, 4, false},
        {"shift home", "abcdef", 3, 3, {{VK_HOME, true}}, "abcdef", 0, 3, false},
        {"shift end", "abcdef", 3, 3, {{VK_END, true}}, "abcdef", 3, 6, false},
        {"backspace deletes the selection", "abcdef", 2, 4, {{VK_BACK}}, "abef", 2, 2, true},
        {"delete deletes the selection", "abcdef", 1, 4, {{VK_DELETE}}, "aef", 1, 1, true},
        {"shift moves the active end", "abcdef", 4, 2, {{VK_RIGHT, true}}, "abcdef", 3, 4, false},
        {"ctrl right to the next word", "ab cd ef", 0, 0, {{VK_RIGHT, false, true}}, "ab cd ef", 3, 3, false},
        {"ctrl left to the word start", "ab cd ef", 8, 8, {{VK_LEFT, false, true}}, "ab cd ef", 6, 6, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        HWND e = focusedEdit(c.text, ES_AUTOHSCROLL);
        SendMessageA(e, EM_SETSEL, WPARAM(c.selStart), LPARAM(c.selEnd));
        press(c.keys);
        EXPECT_EQ(textOf(e), c.expectText);
        EXPECT_EQ(selectionOf(e), std::make_pair(c.expectStart, c.expectEnd));
        // Only whether EN_CHANGE came is compared, not how many times; the count is printed to
        // help when it fails.
        EXPECT_EQ(notified(e, EN_CHANGE) > 0, c.changes) << "EN_CHANGE count " << notified(e, EN_CHANGE);
        // The edit is destroyed so the next case's edit is the only child answering to editId.
        DestroyWindow(e);
    }
    // An arrow without shift drops a selection; where the caret then lands is the system's own.
    for (BYTE vk : {VK_LEFT, VK_RIGHT}) {
        SCOPED_TRACE(vk == VK_LEFT ? "left drops a selection" : "right drops a selection");
        HWND e = focusedEdit("abcdef", ES_AUTOHSCROLL);
        SendMessageA(e, EM_SETSEL, 1, 4);
        press({{vk}});
        auto [start, end] = selectionOf(e);
        EXPECT_EQ(start, end);
        // Accepts either end of the dropped 1..4 selection or one step past its right end. Only
        // the collapse to a caret is fixed.
        EXPECT_TRUE(start >= 1 && start <= 5) << "the caret stays at the selection it dropped, at " << start;
        DestroyWindow(e);
    }
}

// "é" in the code page of the -A functions: two bytes of UTF-8, or one byte of a one-byte code
// page; either way the keys take or pass the whole character.
std::string eAcute() { return GetACP() == CP_UTF8 ? "\xC3\xA9" : "\xE9"; }

// after is the caret just past "é". With UTF-8 that is 1 + 2 = 3, and with a one-byte code page 1
// + 1 = 2. Every case must end at caret 1, having crossed or removed the whole character in one
// key.
TEST_F(EditTest, KeysTakeWholeCharactersOfTheCodePage) {
    const std::string e = eAcute(), text = "a" + e + "b";
    const DWORD after = DWORD(1 + e.size());
    struct Case {
        const char* name;
        DWORD caret;
        BYTE vk;
        std::string expectText;
    } cases[] = {
        {"backspace takes a whole character", after, VK_BACK, "ab"},
        {"left steps over a whole character", after, VK_LEFT, text},
        {"delete takes a whole character", 1, VK_DELETE, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Named edit because e already holds the character's bytes.
        HWND edit = focusedEdit(text.c_str(), ES_AUTOHSCROLL);
        SendMessageA(edit, EM_SETSEL, c.caret, c.caret);
        press({{c.vk}});
        EXPECT_EQ(textOf(edit), c.expectText);
        EXPECT_EQ(selectionOf(edit), std::make_pair(DWORD(1), DWORD(1)));
        DestroyWindow(edit);
    }
}

// Five shift+right taps from 0 select "hello" (0..5). Typing "j" replaces those five characters,
// leaving the caret at 1.
TEST_F(EditTest, TypingReplacesAShiftSelection) {
    HWND e = focusedEdit("hello world", ES_AUTOHSCROLL);
    SendMessageA(e, EM_SETSEL, 0, 0);
    press({{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}});
    type("j");
    EXPECT_EQ(textOf(e), "j world");
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(1), DWORD(1)));
}

// Clicks aim at boundaries found with EM_POSFROMCHAR. A click rounds to the nearest boundary: a
// quarter-width into character 3 from its right edge lands at 4, and a quarter-width into
// character 2 from its left edge lands at 2. The typed "x" shows where the caret went.
TEST_F(EditTest, AClickPlacesTheCaretAtTheNearestBoundary) {
    HWND e = makeEdit("abcdef", ES_AUTOHSCROLL);
    POINT at3 = charPos(e, 3), at4 = charPos(e, 4), at2 = charPos(e, 2);
    // More than 3 pixels per character keeps the ±1 points and the quarter-width points on the
    // intended sides of a boundary.
    ASSERT_GT(at4.x - at3.x, 3) << "the characters are too narrow to aim between";
    RECT client;
    GetClientRect(e, &client);
    struct Case {
        const char* name;
        // The y is 3 pixels below the character's top, inside the line.
        POINT point;
        const char* expectText;  // after typing "x" there
    };
    const Case cases[] = {
        {"just right of the boundary", {at3.x + 1, at3.y + 3}, "abcxdef"},
        {"just left of the boundary", {at3.x - 1, at3.y + 3}, "abcxdef"},
        {"in the right part of a character", {at4.x - (at4.x - at3.x) / 4, at3.y + 3}, "abcdxef"},
        {"in the left part of a character", {at2.x + (at3.x - at2.x) / 4, at3.y + 3}, "abxcdef"},
        {"past the end of the text", {client.right - 3, at3.y + 3}, "abcdefx"},
        {"at the left edge", {0, at3.y + 3}, "xabcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the text, since the previous case typed an "x" into it.
        SetWindowTextA(e, "abcdef");
        // A click on the parent first, so that two clicks on the edit never make a double click.
        clickAt(onScreen(parent, {20, 250}));
        // The parent takes the focus back, so the click must give it to the edit again. That is
        // why exactly one EN_SETFOCUS is expected.
        SetFocus(parent);
        pump();
        // Clears the log so only this click's notifications are counted.
        log().clear();
        clickAt(onScreen(e, c.point));
        pump();
        EXPECT_EQ(GetFocus(), e) << "a click gives the edit the focus";
        EXPECT_EQ(notified(e, EN_SETFOCUS), 1);
        type("x");
        EXPECT_EQ(textOf(e), c.expectText);
    }
}

// Each drag holds the button while the pointer moves. A backward drag from 6 to 1 reads back
// ordered as (1, 6) but keeps its anchor at 6, so shift+click at 4 gives (4, 6). The typed "z"
// then replaces "ef".
TEST_F(EditTest, DraggingShiftClickAndDoubleClickSelect) {
    HWND e = makeEdit("abcdefgh", ES_AUTOHSCROLL);
    POINT p1 = charPos(e, 1), p4 = charPos(e, 4), p6 = charPos(e, 6);
    moveMouse(onScreen(e, {p1.x, p1.y + 3}));
    mouseButton(true);
    moveMouse(onScreen(e, {p4.x, p4.y + 3}));
    mouseButton(false);
    pump();
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(1), DWORD(4))) << "a drag from 1 to 4";

    moveMouse(onScreen(e, {p6.x, p6.y + 3}));
    mouseButton(true);
    moveMouse(onScreen(e, {p1.x, p1.y + 3}));
    mouseButton(false);
    pump();
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(1), DWORD(6))) << "a drag backwards from 6 to 1";

    sendKey(VK_SHIFT, true);
    clickAt(onScreen(e, {p4.x, p4.y + 3}));
    sendKey(VK_SHIFT, false);
    pump();
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(4), DWORD(6))) << "shift+click keeps the anchor at 6";
    type("z");
    EXPECT_EQ(textOf(e), "abcdzgh");

    SetWindowTextA(e, "hello world");
    // In "hello world", index 8 is the "r" of "world", which spans 6..11, so two clicks there
    // select 6..11.
    POINT w = charPos(e, 8);
    clickAt(onScreen(e, {w.x, w.y + 3}));
    clickAt(onScreen(e, {w.x, w.y + 3}));
    pump();
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(6), DWORD(11))) << "a double click selects the word";
}

// Enter counts as one edit: "ab" gives 2, Enter 1 and "cd" 2, five EN_CHANGE in all. The text is
// "ab\r\ncd", so index 4 is "c", the first character of line two.
TEST_F(EditTest, MultilineEnterInsertsALineBreak) {
    HWND e = focusedEdit("", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 240, 120);
    type("ab");
    press({{VK_RETURN}});
    type("cd");
    EXPECT_EQ(textOf(e), "ab\r\ncd");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(notified(e, EN_CHANGE), 5);
    EXPECT_GT(charPos(e, 4).y, charPos(e, 0).y) << "the second line is below the first";
    EXPECT_EQ(charPos(e, 4).x, charPos(e, 0).x) << "both lines start at the left margin";

    // Up from 6, the end of "cd" at column 2, goes to column 2 of the first line, index 2.
    press({{VK_UP}});
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(2), DWORD(2))) << "up from the end of \"cd\"";
    press({{VK_DOWN}, {VK_HOME}});
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(4), DWORD(4))) << "home of the second line";
    // At 4, just after "\r\n", backspace removes both bytes, leaving "abcd" with the caret at 2.
    press({{VK_BACK}});
    EXPECT_EQ(textOf(e), "abcd") << "backspace takes the whole line break";
    // Left moves the caret to 1, so ctrl+enter breaks between "a" and "b"; the caret is then at 3,
    // after the new break.
    press({{VK_LEFT}, {VK_RETURN, false, true}});
    EXPECT_EQ(textOf(e), "a\r\nbcd") << "ctrl+enter breaks the line too";
    press({{VK_LEFT}, {VK_LEFT}});
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(0), DWORD(0))) << "left steps over \"\\r\\n\" at once";
}

TEST_F(EditTest, EnterIsIgnoredByASingleLineEdit) {
    HWND e = focusedEdit("ab", ES_AUTOHSCROLL);
    press({{VK_END}, {VK_RETURN}});
    EXPECT_EQ(textOf(e), "ab");
    EXPECT_EQ(notified(e, EN_CHANGE), 0);
}

TEST_F(EditTest, AMultilineEditWithoutAutoVScrollRefusesALineItCannotShow) {
    // The toolkit's default edit: ES_MULTILINE | ES_WANTRETURN, one line high.
    HWND e = focusedEdit("ab", ES_MULTILINE | ES_WANTRETURN, 50, 20);
    press({{VK_END}, {VK_RETURN}});
    // Whether EN_CHANGE follows is the system's: it tells of an action that "may have altered" the text.
    EXPECT_EQ(textOf(e), "ab") << "no room for a second line";
    EXPECT_EQ(notified(e, EN_MAXTEXT), 1);

    // The same style at 60 pixels holds a second line, and Enter is taken.
    HWND tall = focusedEdit("ab", ES_MULTILINE | ES_WANTRETURN, 50, 60);
    press({{VK_END}, {VK_RETURN}});
    EXPECT_EQ(textOf(tall), "ab\r\n") << "a box with room for two lines takes it";
}

TEST_F(EditTest, WrapsWordsWithoutAutoHScroll) {
    HWND e = makeEdit("", ES_MULTILINE | ES_AUTOVSCROLL, 240, 200);
    HDC dc = GetDC(e);
    // Measured in SYSTEM_FONT on the test's assumption that the edit draws in it while no font was
    // set.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE word;
    GetTextExtentPoint32A(dc, "wwww wwww ", 10, &word);
    ReleaseDC(e, dc);
    // The width is two words and a space plus 8 pixels, so two words fit on each line and a third
    // does not. "wwww wwww " is 10 bytes, so index 10 begins the third word.
    MoveWindow(e, 10, 10, word.cx + 8, 200, TRUE);
    SetWindowTextA(e, "wwww wwww wwww wwww");
    pump();
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(charPos(e, 10).x, charPos(e, 0).x) << "the third word starts the second line";
    EXPECT_GT(charPos(e, 10).y, charPos(e, 0).y);

    SetWindowTextA(e, "wwwwwwwwwwwwwwwwwwwwwwwwwwww");
    EXPECT_GT(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1) << "a word longer than the box breaks inside";
    // The same width with ES_AUTOHSCROLL keeps all four words on one line.
    HWND scrolling = makeEdit("wwww wwww wwww wwww", ES_MULTILINE | ES_AUTOHSCROLL, word.cx + 8, 200);
    EXPECT_EQ(SendMessageA(scrolling, EM_GETLINECOUNT, 0, 0), 1) << "ES_AUTOHSCROLL never wraps";
}

TEST_F(EditTest, SetTextAndGetTextWithASmallBuffer) {
    HWND e = makeEdit("start", ES_AUTOHSCROLL);
    SendMessageA(e, EM_SETSEL, 2, 4);
    log().clear();
    // The selection starts at 2..4 so that the reset to (0, 0) can be seen.
    EXPECT_TRUE(SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello world")));
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(0), DWORD(0))) << "WM_SETTEXT resets the selection";
    EXPECT_EQ(notified(e, EN_CHANGE), 1) << "a single-line edit reports WM_SETTEXT as a change";
    EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0), 11);

    char buffer[10];
    memset(buffer, '#', sizeof buffer);
    // A 6-byte limit copies 5 characters plus the null and returns 5. buffer[5] gets the null, and
    // buffer[6] must still hold '#'.
    EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, "hello") << "cut to the buffer and terminated";
    EXPECT_EQ(buffer[6], '#') << "nothing written past the buffer";
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], '#') << "a buffer of 0 bytes is left alone";
    // One byte leaves room only for the terminating null, so nothing is copied and 0 is returned.
    EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], '\0');

    HWND multi = makeEdit("", ES_MULTILINE | ES_AUTOVSCROLL, 240, 100);
    log().clear();
    SetWindowTextA(multi, "one\r\ntwo");
    EXPECT_EQ(notified(multi, EN_CHANGE), 0) << "a multiline edit sends no EN_CHANGE for WM_SETTEXT";
    EXPECT_EQ(textOf(multi), "one\r\ntwo");
}

TEST_F(EditTest, LongTextsAndManyLinesStayWhole) {
    std::string longText;
    // 100000 letters cycling a to z.
    for (int i = 0; i < 100000; ++i) longText.push_back(char('a' + i % 26));
    HWND e = focusedEdit("", ES_AUTOHSCROLL, 200, 24);
    SetWindowTextA(e, longText.c_str());
    EXPECT_EQ(textOf(e), longText);
    // 0 asks for the largest limit; without it the default limit, far below this length, would
    // refuse the typed "z".
    SendMessageA(e, EM_LIMITTEXT, 0, 0);
    press({{VK_END}});
    type("z");
    EXPECT_EQ(textOf(e), longText + "z");
    // longText.size() is now the index of the typed "z". A character 1000 from the end is a few
    // thousand pixels left of view, within a signed 16-bit x; the very start would be too far left
    // to fit.
    POINT last = charPos(e, longText.size());
    RECT client;
    GetClientRect(e, &client);
    EXPECT_GE(last.x, 0) << "scrolled so that the end of the text is in view";
    EXPECT_LT(last.x, client.right);
    // Positions come back as 16-bit numbers, as on Windows: look at a character 1000 from the end.
    EXPECT_LT(charPos(e, longText.size() - 1000).x, 0) << "the start is scrolled out to the left";

    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "line " + std::to_string(i) + "\r\n";
    HWND multi = focusedEdit(lines.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 200, 100);
    EXPECT_EQ(SendMessageA(multi, EM_GETLINECOUNT, 0, 0), 1001);
    press({{VK_END, false, true}, {VK_UP}});
    POINT p = charPos(multi, lines.size() - 10);
    EXPECT_EQ(selectionOf(multi).first, lines.size() - 10)
        << "up from the empty last line to the start of \"line 999\"";
    // 100 is the edit's height, so p.y must fall within the client area.
    EXPECT_GE(p.y, 0) << "the caret's line is scrolled into view";
    EXPECT_LT(p.y, 100);
}

TEST_F(EditTest, SetSelAndGetSelClampAsWindowsDoes) {
    struct Case {
        const char* name;
        int start, end;
        DWORD expectStart, expectEnd;
    };
    // Each case starts from the selection 2..4, so the -1 case collapses to the caret at that
    // selection's end, 4.
    const Case cases[] = {
        {"0 to -1 selects all", 0, -1, 0, 6},
        {"in range", 2, 4, 2, 4},
        {"reversed comes back ordered", 4, 2, 2, 4},
        {"end past the text", 2, 100, 2, 6},
        {"start past the text", 100, 2, 2, 6},
        {"-1 drops the selection at the caret", -1, 0, 4, 4},
        {"empty", 3, 3, 3, 3},
    };
    HWND e = makeEdit("abcdef", ES_AUTOHSCROLL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(e, EM_SETSEL, 2, 4);
        SendMessageA(e, EM_SETSEL, WPARAM(c.start), LPARAM(c.end));
        EXPECT_EQ(selectionOf(e), std::make_pair(c.expectStart, c.expectEnd));
        // The return value packs start in the low word and end in the high word.
        EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), LRESULT(MAKELONG(c.expectStart, c.expectEnd)));
    }
    // The edit needs the focus so the shift+right keystroke reaches it.
    SetFocus(e);
    SendMessageA(e, EM_SETSEL, 4, 2);
    press({{VK_RIGHT, true}});
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(3), DWORD(4))) << "the start is the anchor, the end moves";

    std::string big(70000, 'x');
    SetWindowTextA(e, big.c_str());
    // 65536 and 65540 need more than 16 bits; the pointer form of EM_GETSEL still reports them
    // whole.
    SendMessageA(e, EM_SETSEL, 65536, 65540);
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(65536), DWORD(65540)));
    if (runningUnderWine())
        GTEST_SKIP() << "Under Wine EM_GETSEL answers positions past 65535 cut to 16 bits; EM_GETSEL: \"If either of "
                        "these values exceeds 65,535, the return value is -1.\"";
    EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), -1) << "positions past 65535 do not fit the return value";
}

TEST_F(EditTest, ReplaceSelAndTheTextLimit) {
    HWND e = makeEdit("abcdef", ES_AUTOHSCROLL);
    SendMessageA(e, EM_SETSEL, 1, 3);
    log().clear();
    // "bc" (1..3) becomes "XYZ", giving 7 bytes with the caret after the Z at 4.
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(textOf(e), "aXYZdef");
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(4), DWORD(4))) << "the caret follows the inserted text";
    EXPECT_EQ(notified(e, EN_CHANGE), 1);

    SendMessageA(e, EM_LIMITTEXT, 9, 0);
    SendMessageA(e, EM_SETSEL, 7, 7);
    log().clear();
    // With a limit of 9 and 7 bytes present, only "12" of "1234" fits, and the parent hears
    // EN_MAXTEXT once.
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("1234"));
    EXPECT_EQ(textOf(e), "aXYZdef12") << "cut at the limit of 9";
    EXPECT_EQ(notified(e, EN_MAXTEXT), 1);

    SetFocus(e);
    log().clear();
    type("q");
    EXPECT_EQ(textOf(e), "aXYZdef12") << "no typing past the limit";
    EXPECT_EQ(notified(e, EN_MAXTEXT), 1);

    // 13 bytes go in despite the limit of 9.
    SetWindowTextA(e, "0123456789abc");
    EXPECT_EQ(textOf(e), "0123456789abc") << "WM_SETTEXT is not limited";
    SendMessageA(e, EM_SETSEL, 0, 5);
    // Selecting 0..5 and typing one character leaves 13 - 5 + 1 = 9 bytes, within the limit, so
    // the "k" is taken.
    type("k");
    EXPECT_EQ(textOf(e), "k56789abc") << "typing over a selection within a text longer than the limit";
}

TEST_F(EditTest, ReadOnlyRefusesTyping) {
    HWND e = focusedEdit("abc", ES_READONLY | ES_AUTOHSCROLL);
    type("x");
    // Backspace and delete change nothing, while home still moves the caret to 0.
    press({{VK_BACK}, {VK_HOME}, {VK_DELETE}});
    EXPECT_EQ(textOf(e), "abc");
    EXPECT_EQ(notified(e, EN_CHANGE), 0);
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(0), DWORD(0))) << "the caret still moves";
    // Colours are asked for as the control paints.
    InvalidateRect(e, nullptr, TRUE);
    UpdateWindow(e);
    EXPECT_FALSE(messages(WM_CTLCOLORSTATIC, parent).empty()) << "a read-only edit asks for static colours";
    EXPECT_TRUE(messages(WM_CTLCOLOREDIT, parent).empty());

    // Inserts at the caret, which home left at 0.
    SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(">"));
    EXPECT_EQ(textOf(e), ">abc") << "the program may still change the text";

    EXPECT_TRUE(SendMessageA(e, EM_SETREADONLY, FALSE, 0));
    // The caret is at 1, after the ">", so "x" goes there.
    type("x");
    EXPECT_EQ(textOf(e), ">xabc");
}

TEST_F(EditTest, ParentColoursAndFontArePainted) {
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HFONT big = createSansFont(30);
    HWND asker = nullptr;
    // Answers only WM_CTLCOLOREDIT: it selects the large font and red-on-green text into the
    // edit's DC, records which window asked, and hands back the blue brush through result.
    hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (msg != WM_CTLCOLOREDIT) return false;
        asker = reinterpret_cast<HWND>(lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        SelectObject(dc, big);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, RGB(0, 255, 0));
        *result = reinterpret_cast<LRESULT>(blue);
        return true;
    };
    // The edit asks while it paints during creation and the pump in makeEdit, so asker is set by
    // the time makeEdit returns.
    HWND e = makeEdit("HH", ES_AUTOHSCROLL, 200, 44);
    EXPECT_EQ(asker, e);
    HDC dc = GetDC(e);
    // The large font is selected into a fresh DC so "H" is measured the way the edit measured it.
    SelectObject(dc, big);
    SIZE h;
    GetTextExtentPoint32A(dc, "H", 1, &h);
    POINT p0 = charPos(e, 0), p1 = charPos(e, 1);
    EXPECT_EQ(p1.x - p0.x, h.cx) << "the text is measured in the font the parent selected";

    // (196, 40) is near the bottom-right of the 200 by 44 edit, away from the two characters.
    EXPECT_EQ(GetPixel(dc, 196, 40), RGB(0, 0, 255)) << "the parent's brush fills the background";
    int red = 0, green = 0;
    // Scans the cell of both "H"s. Exact green counts background, and a loose red test allows for
    // edges that blend glyph and background.
    for (int y = p0.y; y < p0.y + h.cy; ++y)
        for (int x = p0.x; x < p0.x + 2 * h.cx; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (c == RGB(0, 255, 0)) ++green;
            if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60) ++red;
        }
    EXPECT_GT(red, 20) << "glyphs in the parent's text colour";
    EXPECT_GT(green, 20) << "the text cell in the parent's background colour";
    ReleaseDC(e, dc);
    DestroyWindow(e);
    // The hook is cleared before the font and brush are deleted, because the lambda holds
    // references to them and to asker.
    hook = nullptr;
    DeleteObject(big);
    DeleteObject(blue);
}

TEST_F(EditTest, TheSelectionIsHighlightedWhileFocused) {
    // Letters without ascenders leave the highlight whole along a row near the top of the line.
    HWND e = focusedEdit("aaaaaa", ES_AUTOHSCROLL);
    SendMessageA(e, EM_SETSEL, 2, 4);
    pump();
    POINT p0 = charPos(e, 0), p2 = charPos(e, 2), p4 = charPos(e, 4);
    HDC dc = GetDC(e);
    // Every pixel between the boundaries at 2 and 4, on the row 2 pixels below the line's top,
    // must be exactly this colour.
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto highlighted = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            if (GetPixel(dc, x, p0.y + 2) == highlight) ++n;
        return n;
    };
    EXPECT_EQ(highlighted(p2.x, p4.x), p4.x - p2.x) << "the selected characters lie on the highlight";
    EXPECT_EQ(highlighted(p0.x, p2.x), 0) << "nothing before the selection";
    EXPECT_EQ(highlighted(p4.x, p4.x + 30), 0) << "nothing after it";

    // Moving the focus away repaints the edit, and the selection then has no highlight.
    SetFocus(parent);
    pump();
    EXPECT_EQ(highlighted(p2.x, p4.x), 0) << "hidden without the focus";
    ReleaseDC(e, dc);
}

TEST_F(EditTest, AutoHScrollKeepsTheCaretInViewAndItsAbsenceRefusesWideText) {
    // 60 pixels shows only a few letters, so typing must scroll to keep the caret in view.
    HWND e = focusedEdit("", ES_AUTOHSCROLL, 60, 24);
    type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(textOf(e), "abcdefghijklmnopqrstuvwxyz");
    POINT z = charPos(e, 25);
    EXPECT_GE(z.x, 0);
    EXPECT_LT(z.x, 60) << "the last character is in view";
    press({{VK_HOME}});
    EXPECT_GE(charPos(e, 0).x, 0) << "home scrolls back to the start";

    // The same width with no style bits refuses characters once the line is full and sends
    // EN_MAXTEXT.
    HWND fixed = focusedEdit("", 0, 60, 24);
    type("abcdefghijklmnopqrstuvwxyz");
    std::string kept = textOf(fixed);
    EXPECT_LT(kept.size(), 26u) << "a single-line edit without ES_AUTOHSCROLL stops at its width";
    EXPECT_FALSE(kept.empty());
    EXPECT_GT(notified(fixed, EN_MAXTEXT), 0);
}

TEST_F(EditTest, FocusNotificationsAndDialogCodes) {
    HWND e = makeEdit("abc", ES_AUTOHSCROLL);
    HWND multi = makeEdit("abc", ES_MULTILINE);
    log().clear();
    // No pump sits between or after these calls; the checks expect both notifications delivered
    // within the SetFocus calls.
    SetFocus(e);
    SetFocus(parent);
    EXPECT_EQ(notified(e, EN_SETFOCUS), 1);
    EXPECT_EQ(notified(e, EN_KILLFOCUS), 1);
    EXPECT_EQ(SendMessageA(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
    EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1);
    // "abc" has characters 0 to 2, so asking for 3 yields -1.
    EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 3, 0), -1) << "no position past the last character";
}

// What TranslateMessage posts for a key that types "é": one WM_CHAR per byte of the character in
// the code page, which together make one character.
TEST_F(EditTest, TypedUtf8BytesMakeOneCharacter) {
    HWND e = focusedEdit("", ES_AUTOHSCROLL);
    const std::string typed = eAcute();
    // Each byte is widened through unsigned char, so 0xC3 or 0xE9 reaches wParam as a value below
    // 256 rather than a negative one.
    for (char byte : typed) PostMessageA(e, WM_CHAR, static_cast<unsigned char>(byte), 0);
    pump();
    EXPECT_EQ(textOf(e), typed);
    EXPECT_EQ(notified(e, EN_CHANGE), 1);
    press({{VK_LEFT}});
    EXPECT_EQ(selectionOf(e), std::make_pair(DWORD(0), DWORD(0)));
}

TEST_F(EditTest, PasswordAndCaseStyles) {
    HWND e = focusedEdit("", ES_PASSWORD | ES_AUTOHSCROLL);
    type("ab");
    EXPECT_EQ(textOf(e), "ab") << "the text stays as typed";
    HDC dc = GetDC(e);
    // Measured in SYSTEM_FONT on the assumption that the edit draws in it while no font was set.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE star, w;
    GetTextExtentPoint32A(dc, "*", 1, &star);
    GetTextExtentPoint32A(dc, "a", 1, &w);
    ReleaseDC(e, dc);
    ASSERT_NE(star.cx, w.cx) << "the test needs '*' and 'a' of different widths";
    // The distance between the first two boundaries is one drawn character, and it must be a '*',
    // not an 'a'.
    EXPECT_EQ(charPos(e, 1).x - charPos(e, 0).x, star.cx) << "each character shows as a '*'";

    HWND upper = focusedEdit("", ES_UPPERCASE | ES_AUTOHSCROLL);
    type("ab1");
    EXPECT_EQ(textOf(upper), "AB1");
    HWND lower = focusedEdit("", ES_LOWERCASE | ES_AUTOHSCROLL);
    // Shift is held so the keys produce "AB", which ES_LOWERCASE must turn into "ab".
    sendKey(VK_SHIFT, true);
    type("ab");
    sendKey(VK_SHIFT, false);
    pump();
    EXPECT_EQ(textOf(lower), "ab");
}

TEST_F(EditTest, SideMarginsComeWithTheFontSet) {
    HWND e = makeEdit("abc", ES_AUTOHSCROLL);
    EXPECT_EQ(charPos(e, 0).x, 0) << "no margin while no font was set";
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    // TRUE asks the edit to redraw with the new font at once.
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_GT(charPos(e, 0).x, 0) << "a narrow margin with a font";
}

}  // namespace
