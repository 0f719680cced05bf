// Controls: the kinds and their native windows, the list and index conventions of combo and list
// boxes, pictures, places, focus, and operations on names that are not there.
#include "classname.h"
#include "toolkittest.h"

#include <string>

namespace {

using tk::ToolkitTest;
using ControlsTest = ToolkitTest;

int handlerCalls = 0;
void onControl() { ++handlerCalls; }

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

LRESULT send(const std::string& name, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(guigethandle(name), message, wParam, lParam);
}

std::string comboItem(const std::string& name, int position) {
    char text[256] = {};
    send(name, CB_GETLBTEXT, WPARAM(position), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(ControlsTest, EachKindIsCreatedWithItsClassStyleAndText) {
    struct Case {
        const char* name;
        const char* kind;
        DWORD style;
        const char* text;
        bool handler;
    };
    addbutton("w.button", "press", onControl, 10, 10, 60, 24, 0);
    addcheckbox("w.check", "check", onControl, 10, 40, 60, 24);
    addradiobutton("w.radio", "radio", onControl, 10, 70, 60, 24);
    addiconbutton("w.iconbutton", "/nonexistent.ico", onControl, 10, 100, 40, 40);
    addbmpbutton("w.bmpbutton", "/nonexistent.bmp", onControl, 60, 100, 40, 40);
    addstatictext("w.label", "label", 100, 10, 60, 20, 0);
    addstaticicon("w.staticicon", "/nonexistent.ico", 100, 40, 40, 40);
    addstaticbmp("w.staticbmp", "/nonexistent.bmp", 150, 40, 40, 40);
    addeditbox("w.edit", "typed", onControl, 200, 10, 80, 24, 0);
    addcombobox("w.combo", onControl, 200, 40, 80, 120);
    addlistbox("w.list", onControl, 200, 80, 80, 60, 0);
    addgraphicbox("w.graph", 300, 10, 50, 50, "opengl", 0);
    addbutton("w.default", "default", onControl, 300, 80, 60, 24, BS_DEFPUSHBUTTON);
    openwindow("w", "kinds", 10, 10, 400, 200, guiwinstyle, 0);
    // clang-format off
    const Case cases[] = {
        {"w.button", "button", 0x00800000, "press", true},   {"w.check", "button", 0x2, "check", true},
        {"w.radio", "button", 0x4, "radio", true},           {"w.iconbutton", "button", 0x40, "iconbutton", true},
        {"w.bmpbutton", "button", 0x80, "bmpbutton", true},  {"w.label", "static", 0, "label", false},
        {"w.staticicon", "static", 0x203, "staticicon", false}, {"w.staticbmp", "static", 0x20E, "staticbmp", false},
        {"w.edit", "edit", 0x1004, "typed", true},            {"w.combo", "combobox", 0x200002, "combo", true},
        {"w.list", "listbox", 0x200001, "listebox", true},    {"w.graph", "static", 0x7, "graphicbox", false},
        {"w.default", "button", 0x1, "default", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        int row = guifind(c.name);
        ASSERT_NE(row, 0) << c.name;
        const ControlRow& r = guicontrols[row];
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.style, c.style) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.handler != nullptr, c.handler) << c.name;
        HWND hwnd = guigethandle(c.name);
        ASSERT_NE(hwnd, nullptr) << c.name;
        // Class names are compared without case: Windows names its own "Button", "Edit" and so on.
        EXPECT_EQ(classOf(hwnd), c.kind) << c.name;
        // A list box or combo box without LBS_DISABLENOSCROLL hides its scroll bar, WS_VSCROLL with
        // it, while its items fit: the row keeps the style asked for.
        DWORD shown = ~DWORD(WS_DISABLED | WS_VSCROLL);
        EXPECT_EQ(styleOf(hwnd) & shown, (0x54000000u | c.style) & shown) << c.name;
        EXPECT_EQ(GetDlgCtrlID(hwnd), row) << c.name << ": the row is the identifier";
    }
    EXPECT_EQ(styleOf(guigethandle("w.default")) & WS_BORDER, 0u) << "style 1 replaces WS_BORDER";
    EXPECT_EQ(gettext("w.edit"), "typed");
}

TEST_F(ControlsTest, CheckBoxesAreNotAutomatic) {
    addcheckbox("w.check", "check", onControl, 10, 10, 100, 24);
    openwindow("w", "check", 10, 10, 200, 100, guiwinstyle, 0);
    tk::scan();
    handlerCalls = 0;
    tk::clickAt(tk::screenPoint("w", 20, 20));
    tk::scan();
    EXPECT_EQ(handlerCalls, 1) << "a click calls the handler";
    EXPECT_EQ(send("w.check", BM_GETCHECK), BST_UNCHECKED) << "and leaves the mark alone";
    checkbutton("w.check");
    EXPECT_EQ(send("w.check", BM_GETCHECK), BST_CHECKED);
    uncheckbutton("w.check");
    EXPECT_EQ(send("w.check", BM_GETCHECK), BST_UNCHECKED);
}

class ComboTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        addcombobox("w.combo", onControl, 10, 10, 100, 150);
        openwindow("w", "combo", 10, 10, 200, 200, guiwinstyle, 0);
    }
};

TEST_F(ComboTest, ItemsAndIndexes) {
    addcomboitem("w.combo", "one");
    addcomboitem("w.combo", "");
    addcomboitem("w.combo", "two");
    EXPECT_EQ(send("w.combo", CB_GETCOUNT), 2) << "an empty text is not added";
    int index = 7;
    getcomboindex("w.combo", index);
    EXPECT_EQ(index, 0) << "nothing selected";
    setcomboindex("w.combo", 2);
    getcomboindex("w.combo", index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(send("w.combo", CB_GETCURSEL), 1) << "index 2 is native position 1";
    setcomboindex("w.combo", 0);
    getcomboindex("w.combo", index);
    EXPECT_EQ(index, 0) << "index 0 clears the selection";
    delcomboitem("w.combo", 1);
    EXPECT_EQ(send("w.combo", CB_GETCOUNT), 1);
    EXPECT_EQ(comboItem("w.combo", 0), "two");
    clearcombo("w.combo");
    EXPECT_EQ(send("w.combo", CB_GETCOUNT), 0);
}

// Typed text counts when Enter is pressed in the field or the box is left: an item's exact text
// chooses it with the handler as a choice from the list does; other text gives way to the
// selected item's. Entering and leaving without typing calls nothing.
TEST_F(ComboTest, TypedTextChoosesAnItemOrGivesWay) {
    addcombobox("w.other", nullptr, 120, 10, 60, 150);
    closewindow("w");
    openwindow("w", "combo", 10, 10, 200, 200, guiwinstyle, 0);
    for (const char* item : {"one", "two", "three"}) addcomboitem("w.combo", item);
    const struct {
        const char* typed;
        bool enter;    // else the focus leaves the box
        int calls;     // handler calls
        int selected;  // getcomboindex afterwards
        const char* shown;
    } cases[] = {
        {"two", true, 1, 2, "two"}, {"three", false, 1, 3, "three"}, {"one", true, 1, 1, "one"},
        {"Two", true, 0, 1, "one"}, {"tw", false, 0, 1, "one"},      {"", true, 0, 1, "one"},
        {"", false, 0, 1, "one"},
    };
    setcomboindex("w.combo", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + (c.enter ? "\" and Enter" : "\" and left"));
        focuscontrol("w.combo");
        tk::scan();
        tk::tapKey(VK_END);
        for (int i = 0; i < 6; ++i) tk::tapKey(VK_BACK);
        tk::typeText(c.typed);
        tk::scan();
        handlerCalls = 0;
        guilast = 0;
        if (c.enter)
            tk::tapKey(VK_RETURN);
        else
            focuscontrol("w.other");
        tk::scan();
        EXPECT_EQ(handlerCalls, c.calls);
        if (c.calls) {
            EXPECT_EQ(guilastname(), "w.combo");
            EXPECT_EQ(eventcode, CBN_SELCHANGE);
        }
        int index = -1;
        getcomboindex("w.combo", index);
        EXPECT_EQ(index, c.selected);
        EXPECT_EQ(gettext("w.combo"), c.shown);
        focuscontrol("w.other");
        tk::scan();
    }
    handlerCalls = 0;
    focuscontrol("w.combo");
    tk::scan();
    tk::tapKey(VK_RETURN);
    focuscontrol("w.other");
    tk::scan();
    EXPECT_EQ(handlerCalls, 0) << "nothing typed";
}

// Indexes past the list and at the ends of the int range name no item: the selection is cleared,
// nothing is deleted, and the sanitizer build sees no overflow in index - 1.
TEST_F(ComboTest, ExtremeIndexesNameNoItem) {
    addcomboitem("w.combo", "one");
    addcomboitem("w.combo", "two");
    for (int extreme : {INT32_MIN, INT32_MIN + 1, -1, 3, INT32_MAX}) {
        setcomboindex("w.combo", 2);
        setcomboindex("w.combo", extreme);
        EXPECT_EQ(send("w.combo", CB_GETCURSEL), CB_ERR) << "index " << extreme << " clears the selection";
        delcomboitem("w.combo", extreme);
        EXPECT_EQ(send("w.combo", CB_GETCOUNT), 2) << "index " << extreme;
    }
}

TEST_F(ComboTest, ListsWithAnEmptyEntryZero) {
    const GuiList list = {"", "a", "b", "", "c"};
    guilast = 0;
    loadcombo("w.combo", list);
    EXPECT_EQ(guilast, guifind("w.combo")) << "loadcombo leaves the row in guilast";
    ASSERT_EQ(send("w.combo", CB_GETCOUNT), 2) << "the items end at the first empty entry after entry 0";
    EXPECT_EQ(comboItem("w.combo", 0), "a");
    EXPECT_EQ(comboItem("w.combo", 1), "b");
    EXPECT_EQ(getcombotext("w.combo", list), "") << "nothing selected";

    selectcombotext("w.combo", "b", list);
    EXPECT_EQ(send("w.combo", CB_GETCURSEL), 1);
    EXPECT_EQ(getcombotext("w.combo", list), "b");
    selectcombotext("w.combo", "zzz", list);
    EXPECT_EQ(send("w.combo", CB_GETCURSEL), 1) << "a text not in the list changes nothing";
    selectcombotext("w.combo", "", list);
    EXPECT_EQ(send("w.combo", CB_GETCURSEL), CB_ERR) << "\"\" finds entry 0 and clears the selection";

    loadcombo("w.combo", {"x", "y", "z"});
    EXPECT_EQ(send("w.combo", CB_GETCOUNT), 3);
    setcomboindex("w.combo", 3);
    EXPECT_EQ(getcombotext("w.combo", {"x", "y", "z"}), "z");
    EXPECT_EQ(getcombotext("w.combo", {"x", "y"}), "") << "past the list's last entry";
    EXPECT_EQ(getcombotext("w.combo", {}), "");
}

class ListTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        addlistbox("w.list", onControl, 10, 10, 100, 150, 0);
        openwindow("w", "list", 10, 10, 200, 200, guiwinstyle, 0);
    }
};

TEST_F(ListTest, ItemsIndexesAndTexts) {
    const GuiList list = {"x", "y"};
    loadlist("w.list", list);
    EXPECT_EQ(send("w.list", LB_GETCOUNT), 2) << "entry 0 that is not empty is an item";
    selectlisttext("w.list", "x", list);
    EXPECT_EQ(send("w.list", LB_GETCURSEL), 0);
    EXPECT_EQ(getlisttext("w.list"), "x");
    addlistitem("w.list", "");
    EXPECT_EQ(send("w.list", LB_GETCOUNT), 3) << "an empty text is a row of its own";
    EXPECT_EQ(getlistitem("w.list", 2), "y");
    EXPECT_EQ(getlistitem("w.list", 3), "");
    EXPECT_EQ(getlistitem("w.list", 4), "") << "out of range";
    EXPECT_EQ(getlistitem("w.list", 0), "") << "index 0 is no item";
    setlistindex("w.list", 2);
    int index = 0;
    getlistindex("w.list", index);
    EXPECT_EQ(index, 2);
    setlistindex("w.list", 0);
    getlistindex("w.list", index);
    EXPECT_EQ(index, 0);
    for (int extreme : {INT32_MIN, INT32_MAX}) {
        setlistindex("w.list", extreme);
        getlistindex("w.list", index);
        EXPECT_EQ(index, 0) << "index " << extreme << " names no item";
    }
    EXPECT_EQ(getlisttext("w.list"), "") << "nothing selected";

    loadlist("w.list", {"", "p", "q"});
    EXPECT_EQ(send("w.list", LB_GETCOUNT), 2);
    selectlisttext("w.list", "q", {"", "p", "q"});
    EXPECT_EQ(getlisttext("w.list"), "q");
}

TEST_F(ListTest, ItemTextsLongerThanTheSharedBufferAreCut) {
    std::string longItem(5000, 'L');
    addlistitem("w.list", longItem);
    addlistitem("w.list", std::string(3999, 'M'));
    EXPECT_EQ(getlistitem("w.list", 1), longItem.substr(0, 3999));
    EXPECT_EQ(getlistitem("w.list", 2), std::string(3999, 'M'));
    setlistindex("w.list", 1);
    EXPECT_EQ(getlisttext("w.list"), longItem.substr(0, 3999));
}

TEST_F(ControlsTest, OperationsOnMissingControlsDoNothing) {
    addcombobox("w.combo", onControl, 10, 10, 100, 150);  // registered, its window never opened
    for (const char* name : {"w.none", "w.combo"}) {
        int index = 42, x = 1, y = 2, w = 3, h = 4;
        getcomboindex(name, index);
        getlistindex(name, index);
        getposition(name, x, y, w, h);
        EXPECT_EQ(index, 42) << name;
        EXPECT_TRUE(x == 1 && y == 2 && w == 3 && h == 4) << name;
        EXPECT_EQ(getcombotext(name, {"a"}), "") << name;
        EXPECT_EQ(getlistitem(name, 1), "") << name;
        EXPECT_EQ(getlisttext(name), "") << name;
        addcomboitem(name, "a");
        loadlist(name, {"a"});
        setposition(name, 1, 1, 1, 1);
        focuscontrol(name);
    }
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();
}

TEST_F(ControlsTest, PositionsAndMoves) {
    addbutton("w.ok", "ok", onControl, 10, 20, 60, 24, 0);
    addgraphicbox("w.gfx", 100, 20, 40, 30, "gfx", 0);
    openwindow("w", "places", 10, 10, 300, 200, guiwinstyle, 0);
    POINT origin = tk::screenPoint("w", 0, 0);
    hide("w.ok");
    int x = 0, y = 0, w = 0, h = 0;
    getposition("w.ok", x, y, w, h);
    EXPECT_EQ(x, origin.x + 10) << "screen coordinates";
    EXPECT_EQ(y, origin.y + 20);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 24);
    EXPECT_TRUE(IsWindowVisible(guigethandle("w.ok"))) << "getposition shows the control";

    setposition("w.ok", 30, 40, 70, 25);
    getposition("w.ok", x, y, w, h);
    EXPECT_TRUE(x == origin.x + 30 && y == origin.y + 40 && w == 70 && h == 25)
        << x << "," << y << " " << w << "x" << h;
    int row = guifind("w.ok");
    EXPECT_TRUE(guicontrols[row].x == 10 && guicontrols[row].w == 60) << "setposition leaves the row";

    movecontrol("w.ok", 50, 60, 0, 0);
    getposition("w.ok", x, y, w, h);
    EXPECT_TRUE(x == origin.x + 50 && y == origin.y + 60 && w == 60 && h == 24)
        << "0 keeps the row's size: " << x << "," << y << " " << w << "x" << h;
    EXPECT_TRUE(guicontrols[row].x == 50 && guicontrols[row].y == 60) << "movecontrol moves the row";

    GuiImage* image = graphicboximage("w.gfx");
    image->pixels[0] = 0xFF123456;
    movecontrol("w.gfx", 110, 30, 0, 0);
    EXPECT_EQ(graphicboximage("w.gfx"), image) << "a move alone keeps the image";
    EXPECT_EQ(image->pixels[0], 0xFF123456u);
    movecontrol("w.gfx", 110, 30, 50, 0);
    image = graphicboximage("w.gfx");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->w == 50 && image->h == 30) << image->w << "x" << image->h;
    EXPECT_EQ(image->pixels[0], 0xFF000000u) << "a resize makes a new black image";

    RECT before;
    GetWindowRect(guigethandle("w"), &before);
    movecontrol("w", 0, 0, 10, 10);
    RECT after;
    GetWindowRect(guigethandle("w"), &after);
    EXPECT_TRUE(before.left == after.left && before.top == after.top && before.right == after.right &&
                before.bottom == after.bottom)
        << "movecontrol leaves windows alone";
}

TEST_F(ControlsTest, FocusAndWindowOpened) {
    addeditbox("w.edit", "", nullptr, 10, 10, 80, 24, 0);
    addbutton("w.ok", "ok", nullptr, 10, 40, 80, 24, 0);
    EXPECT_EQ(windowopened("w"), 0) << "never opened";
    openwindow("w", "focus", 10, 10, 200, 100, guiwinstyle, 0);
    focuscontrol("w.edit");
    EXPECT_EQ(GetFocus(), guigethandle("w.edit"));
    focushandle(guigethandle("w.ok"));
    EXPECT_EQ(GetFocus(), guigethandle("w.ok"));
    EXPECT_EQ(guihwnd, guigethandle("w.ok"));
    focushandle(nullptr);
    EXPECT_EQ(guihwnd, nullptr);
    EXPECT_EQ(GetFocus(), guigethandle("w.ok")) << "a handle of 0 moves no focus";

    EXPECT_EQ(windowopened("w"), 1);
    EXPECT_EQ(windowopened("w.edit"), 0) << "a control name is no open window";
    EXPECT_EQ(windowopened("nothing"), 0);
    closewindow("w");
    EXPECT_EQ(windowopened("w"), 0);
}

TEST_F(ControlsTest, PicturesAreTakenAtDeclarationAndGivenAtOpening) {
    std::string folder = tk::scratchFolder();
    tk::writeIconFile(folder + "/good.ico");
    tk::writeTextFile(folder + "/text.ico", "plain text");
    guireleaseimageloader();
    guibindimageloaderfrom(FAKE_JPEG_FOLDER);
    tk::writeTextFile(folder + "/picture.bmp", "decoded by the stand-in module");

    addiconbutton("w.icon", folder + "/good.ico", onControl, 10, 10, 40, 40);
    addstaticicon("w.sicon", folder + "/good.ico", 60, 10, 40, 40);
    addiconbutton("w.texticon", folder + "/text.ico", onControl, 110, 10, 40, 40);
    addstaticbmp("w.bmp", folder + "/picture.bmp", 160, 10, 40, 40);
    HICON icon = guicontrols[guifind("w.icon")].icon;
    EXPECT_NE(icon, nullptr);
    EXPECT_NE(guicontrols[guifind("w.sicon")].icon, nullptr);
    EXPECT_EQ(guicontrols[guifind("w.texticon")].icon, nullptr) << "a text file holds no icon";
    HBITMAP bitmap = guicontrols[guifind("w.bmp")].bitmap;
    EXPECT_NE(bitmap, nullptr);

    addiconbutton("w.icon", folder + "/missing.ico", onControl, 10, 10, 40, 40);
    EXPECT_EQ(guicontrols[guifind("w.icon")].icon, icon) << "a missing file keeps the slot";

    openwindow("w", "pictures", 10, 10, 300, 100, guiwinstyle, 0);
    EXPECT_EQ(send("w.icon", BM_GETIMAGE, IMAGE_ICON), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(send("w.bmp", STM_GETIMAGE, IMAGE_BITMAP), reinterpret_cast<LRESULT>(bitmap));
    closewindow("w");
    openwindow("w", "pictures", 10, 10, 300, 100, guiwinstyle, 0);
    EXPECT_EQ(send("w.icon", BM_GETIMAGE, IMAGE_ICON), reinterpret_cast<LRESULT>(icon)) << "given again at reopening";
    EXPECT_TRUE(tk::boxesShown().empty()) << tk::boxesText();

    guiclose("nomsg");
    EXPECT_EQ(guicontrols[guifind("w.icon")].icon, nullptr) << "guiclose destroys the pictures";
    EXPECT_EQ(guicontrols[guifind("w.bmp")].bitmap, nullptr);
}

}  // namespace
