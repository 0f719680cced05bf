// Colours and fonts: the answers to the WM_CTLCOLOR messages, what controls show with them, the
// window background, the stock font numbers and the brushes' lifetime.
#include "toolkittest.h"
#include "wine.h"

#include <string>

namespace {

using tk::ToolkitTest;

// Restores the colours, which outlive guiinit and guiclose.
class ColorsTest : public ToolkitTest {
protected:
    void TearDown() override {
        ToolkitTest::TearDown();
        windowcolor = 0;
        editbackcolor = listbackcolor = 0xFFFFFF;
        edittextcolor = listtextcolor = statictextcolor = 0;
        guiinit();
    }
};

COLORREF brushColor(LRESULT brush) {
    LOGBRUSH lb = {};
    GetObjectA(reinterpret_cast<HGDIOBJ>(brush), sizeof lb, &lb);
    return lb.lbColor;
}

// Sends a WM_CTLCOLOR message to window "w" with a fresh memory DC; the answer and the DC's state.
struct Answer {
    LRESULT brush;
    COLORREF text, back;
    int mode;
    HGDIOBJ font;
};

Answer ask(UINT message) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetBkColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, OPAQUE);
    HGDIOBJ startFont = GetCurrentObject(dc, OBJ_FONT);
    Answer a;
    a.brush = SendMessageA(guigethandle("w"), message, reinterpret_cast<WPARAM>(dc), 0);
    a.text = GetTextColor(dc);
    a.back = GetBkColor(dc);
    a.mode = GetBkMode(dc);
    a.font = GetCurrentObject(dc, OBJ_FONT) == startFont ? nullptr : GetCurrentObject(dc, OBJ_FONT);
    DeleteDC(dc);
    return a;
}

void openPlainWindow() { openwindow("w", "colours", 10, 10, 300, 200, guiwinstyle, 0); }

TEST_F(ColorsTest, DefaultAnswers) {
    openPlainWindow();
    Answer edit = ask(WM_CTLCOLOREDIT);
    EXPECT_EQ(edit.brush, reinterpret_cast<LRESULT>(editbrush));
    EXPECT_EQ(brushColor(edit.brush), 0xFFFFFFu) << "white edit brush";
    EXPECT_EQ(edit.text, 0u);
    EXPECT_EQ(edit.back, 0xFFFFFFu);
    Answer list = ask(WM_CTLCOLORLISTBOX);
    EXPECT_EQ(brushColor(list.brush), 0xFFFFFFu) << "white list brush";
    EXPECT_EQ(list.text, 0u);
    EXPECT_EQ(list.mode, TRANSPARENT);
    Answer label = ask(WM_CTLCOLORSTATIC);
    EXPECT_EQ(label.brush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH))) << "the hollow brush";
    EXPECT_EQ(label.text, 0u);
    EXPECT_EQ(label.back, RGB(1, 2, 3)) << "the DC's own text background";
    Answer button = ask(WM_CTLCOLORBTN);
    EXPECT_EQ(button.font, nullptr) << "no font set, none selected";
}

TEST_F(ColorsTest, SettersChangeTheAnswers) {
    openPlainWindow();
    seteditbackcolor(10, 20, 30);
    setedittextcolor(40, 50, 60);
    setlistbackcolor(70, 80, 90);
    setlisttextcolor(100, 110, 120);
    setstatictextcolor(130, 140, 150);
    setwindowcolor(160, 170, 180);
    EXPECT_EQ(editbackcolor, COLORREF(10 + 20 * 256 + 30 * 65536));
    Answer edit = ask(WM_CTLCOLOREDIT);
    EXPECT_EQ(brushColor(edit.brush), RGB(10, 20, 30));
    EXPECT_EQ(edit.back, RGB(10, 20, 30));
    EXPECT_EQ(edit.text, RGB(40, 50, 60));
    Answer list = ask(WM_CTLCOLORLISTBOX);
    EXPECT_EQ(brushColor(list.brush), RGB(70, 80, 90));
    EXPECT_EQ(list.text, RGB(100, 110, 120));
    Answer label = ask(WM_CTLCOLORSTATIC);
    EXPECT_EQ(label.text, RGB(130, 140, 150));
    EXPECT_EQ(label.back, RGB(160, 170, 180)) << "statics take the window colour as text background";
}

TEST_F(ColorsTest, ControlsShowTheirBackgrounds) {
    addeditbox("w.edit", "", nullptr, 10, 10, 100, 40, 0);
    addlistbox("w.list", nullptr, 10, 60, 100, 60, 0);
    openPlainWindow();
    seteditbackcolor(200, 10, 10);
    setlistbackcolor(10, 200, 10);
    tk::scan();
    HDC edit = GetDC(guigethandle("w.edit"));
    EXPECT_EQ(GetPixel(edit, 50, 30), RGB(200, 10, 10)) << "inside the edit field";
    ReleaseDC(guigethandle("w.edit"), edit);
    if (runningUnderWine()) GTEST_SKIP() << kListBrushUnderWine;
    HDC list = GetDC(guigethandle("w.list"));
    EXPECT_EQ(GetPixel(list, 30, 45), RGB(10, 200, 10)) << "inside the list";
    ReleaseDC(guigethandle("w.list"), list);
}

// One control's own colours answer its messages, whichever it sends (a read-only field asks with
// WM_CTLCOLORSTATIC) and show in it; the others keep their kind's; clearing and guiclose end them.
TEST_F(ColorsTest, AControlsOwnColoursAnswerItsMessagesOnly) {
    addeditbox("w.marked", "marked", nullptr, 10, 10, 100, 40, 0);
    addeditbox("w.plain", "plain", nullptr, 10, 60, 100, 40, 0);
    openPlainWindow();
    SendMessageA(guigethandle("w.marked"), EM_SETREADONLY, TRUE, 0);
    setcontrolcolors("w.marked", RGB(255, 255, 255), RGB(0, 0, 128));
    setcontrolcolors("w.nothere", RGB(1, 1, 1), RGB(2, 2, 2));  // changes nothing
    tk::scan();
    auto answer = [](const char* control, UINT message) {
        HDC dc = CreateCompatibleDC(nullptr);
        Answer a;
        a.brush = SendMessageA(guigethandle("w"), message, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(guigethandle(control)));
        a.text = GetTextColor(dc);
        a.back = GetBkColor(dc);
        DeleteDC(dc);
        return a;
    };
    for (UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}) {
        SCOPED_TRACE("message " + std::to_string(message));
        Answer marked = answer("w.marked", message);
        EXPECT_EQ(brushColor(marked.brush), RGB(0, 0, 128));
        EXPECT_EQ(marked.text, RGB(255, 255, 255));
        EXPECT_EQ(marked.back, RGB(0, 0, 128));
    }
    EXPECT_EQ(answer("w.plain", WM_CTLCOLOREDIT).brush, reinterpret_cast<LRESULT>(editbrush)) << "the kind's brush";
    HDC dc = GetDC(guigethandle("w.marked"));
    EXPECT_EQ(GetPixel(dc, 95, 30), RGB(0, 0, 128)) << "inside the marked field";
    ReleaseDC(guigethandle("w.marked"), dc);

    clearcontrolcolors("w.marked");
    EXPECT_EQ(answer("w.marked", WM_CTLCOLOREDIT).brush, reinterpret_cast<LRESULT>(editbrush)) << "cleared";
    setcontrolcolors("w.marked", RGB(255, 255, 255), RGB(0, 0, 128));
    guiclose("nomsg");
    guiinit();
    addeditbox("w.marked", "marked", nullptr, 10, 10, 100, 40, 0);
    openPlainWindow();
    EXPECT_EQ(answer("w.marked", WM_CTLCOLOREDIT).brush, reinterpret_cast<LRESULT>(editbrush)) << "after guiclose";
}

TEST_F(ColorsTest, WindowColourReachesTheBackgroundAtTheNextRegistration) {
    openPlainWindow();
    setwindowcolor(0, 240, 240);
    RedrawWindow(guigethandle("w"), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    tk::scan();
    HDC dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 150, 100), GetSysColor(COLOR_BTNFACE)) << "the class brush was made before";
    ReleaseDC(guigethandle("w"), dc);

    guiclose("nomsg");
    guiinit();
    openPlainWindow();
    tk::scan();
    dc = GetDC(guigethandle("w"));
    EXPECT_EQ(GetPixel(dc, 150, 100), RGB(0, 240, 240)) << "registered again after guiclose";
    ReleaseDC(guigethandle("w"), dc);
}

TEST_F(ColorsTest, FontsAreSelectedIntoTheControlsDc) {
    openPlainWindow();
    seteditfont(DEFAULT_GUI_FONT, 20, 1);
    setstaticfont(ANSI_VAR_FONT, 0, 0);
    setlistfont(SYSTEM_FONT, 12, 0);
    setbuttonfont(ANSI_FIXED_FONT, 14, 0);
    EXPECT_EQ(ask(WM_CTLCOLOREDIT).font, editfont);
    EXPECT_EQ(ask(WM_CTLCOLORSTATIC).font, staticfont);
    EXPECT_EQ(ask(WM_CTLCOLORLISTBOX).font, listfont);
    EXPECT_EQ(ask(WM_CTLCOLORBTN).font, buttonfont);
    LOGFONTA lf = {};
    GetObjectA(editfont, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfItalic, 1);
}

// Every control is given the font of its kind with WM_SETFONT, when its window opens and when a
// setter changes the font, so a list box measures its rows in the list font.
TEST_F(ColorsTest, ControlsAreGivenTheFontOfTheirKind) {
    seteditfont(DEFAULT_GUI_FONT, 20, 1);
    setstaticfont(ANSI_VAR_FONT, 0, 0);
    setlistfont(SYSTEM_FONT, 30, 0);
    setbuttonfont(ANSI_FIXED_FONT, 14, 0);
    addeditbox("w.edit", "typed", nullptr, 10, 10, 80, 24, 0);
    addstatictext("w.label", "label", 10, 40, 80, 20, 0);
    addlistbox("w.list", nullptr, 100, 10, 120, 150, 0);
    addbutton("w.button", "press", nullptr, 10, 70, 80, 24, 0);
    addcheckbox("w.check", "check", nullptr, 10, 100, 80, 24);
    openPlainWindow();
    loadlist("w.list", {"", "one", "two"});
    pumpMessages();
    const struct {
        const char* name;
        HFONT* font;
    } cases[] = {{"w.edit", &editfont},
                 {"w.label", &staticfont},
                 {"w.list", &listfont},
                 {"w.button", &buttonfont},
                 {"w.check", &buttonfont}};
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(guigethandle(c.name), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(*c.font)) << c.name;
    HWND list = guigethandle("w.list");
    LRESULT tall = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(tall, 30) << "rows measured in the 30-pixel list font";

    setlistfont(SYSTEM_FONT, 12, 0);
    pumpMessages();
    EXPECT_EQ(SendMessageA(list, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(listfont))
        << "a new font reaches the list";
    LRESULT small = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_LT(small, tall) << "rows measured again in the 12-pixel font";
}

TEST_F(ColorsTest, GuifontTakesTheStockFontNumbers) {
    HGDIOBJ defaultFont = GetStockObject(DEFAULT_GUI_FONT);
    for (int number : {10, 11, 12, 13, 14, 16, 17}) {
        LOGFONTA stock = {}, made = {};
        GetObjectA(GetStockObject(number), sizeof stock, &stock);
        HFONT font = guifont(number, 0, 1);
        ASSERT_NE(font, nullptr) << number;
        EXPECT_NE(font, defaultFont) << number << " makes a font of its own";
        GetObjectA(font, sizeof made, &made);
        EXPECT_EQ(made.lfHeight, stock.lfHeight) << number << ": height 0 keeps the stock height";
        EXPECT_EQ(std::string(made.lfFaceName), stock.lfFaceName) << number;
        EXPECT_EQ(made.lfItalic, 1) << number;
        DeleteObject(font);
    }
    for (int number : {15, 0, 9, 18, -1}) EXPECT_EQ(guifont(number, 12, 0), defaultFont) << number << " is refused";
    HFONT tall = guifont(SYSTEM_FIXED_FONT, 30, 0);
    LOGFONTA lf = {};
    GetObjectA(tall, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -30) << "a character height without internal leading";
    DeleteObject(tall);
}

TEST_F(ColorsTest, GuicloseReleasesBrushesAndFontsGuiinitRemakesTheBrushes) {
    openPlainWindow();
    seteditbackcolor(1, 2, 3);
    seteditfont(DEFAULT_GUI_FONT, 16, 0);
    guiclose("nomsg");
    EXPECT_EQ(editbrush, nullptr);
    EXPECT_EQ(listbrush, nullptr);
    EXPECT_EQ(windowbrush, nullptr);
    EXPECT_EQ(editfont, nullptr);
    EXPECT_EQ(editbackcolor, RGB(1, 2, 3)) << "colours stay";

    openPlainWindow();
    EXPECT_EQ(ask(WM_CTLCOLOREDIT).brush, reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)))
        << "without a brush edits fall back to the stock white brush";
    guiclose("nomsg");
    guiinit();
    openPlainWindow();
    EXPECT_EQ(brushColor(ask(WM_CTLCOLOREDIT).brush), RGB(1, 2, 3)) << "guiinit remakes the brush from the colour";
}

}  // namespace
