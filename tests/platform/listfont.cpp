// The layer's list boxes, a combo box's dropped list among them, measure their items in the font
// the parent selects in WM_CTLCOLORLISTBOX, which is how the toolkit's list font reaches a combo
// box's list. The list boxes of Windows measure in their WM_SETFONT font.
#include "testfont.h"
#include "testwindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace testwin;

namespace {

class ListFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        top = createTopLevel("list font", 40, 40, 420, 480);
        big = createSansFont(30);
        hook = [this](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
            if (msg == WM_CTLCOLORLISTBOX && selectBig) SelectObject(reinterpret_cast<HDC>(wParam), big);
            return false;
        };
    }
    void TearDown() override {
        hook = nullptr;
        DestroyWindow(top);
        DeleteObject(big);
        reset();
    }
    HWND top = nullptr;
    HFONT big = nullptr;
    bool selectBig = true;
};

TEST_F(ListFontTest, ListItemsAreMeasuredInTheFontTheParentSelects) {
    HWND list =
        createControl(top, "listbox", "", LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, {10, 10, 170, 210}, 1);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWW"));
    InvalidateRect(list, nullptr, TRUE);
    pump();
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), lineHeight(big));
}

TEST_F(ListFontTest, TheDroppedListMeasuresItsItemsInTheFontTheParentSelects) {
    selectBig = false;
    HWND combo =
        createControl(top, "combobox", "combo", WS_CLIPSIBLINGS | CBS_DROPDOWN | WS_VSCROLL, {10, 10, 90, 410}, 2);
    for (int a = 180; a >= -180; a -= 5)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(a).c_str()));
    pump();
    int before = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    selectBig = true;
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    int h = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(h, lineHeight(big)) << "measured in the parent's font when the list opens, not " << before;
    COMBOBOXINFO ci{};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetComboBoxInfo(combo, &ci));
    RECT r;
    GetWindowRect(ci.hwndList, &r);
    EXPECT_EQ((r.bottom - r.top - 2) % h, 0) << "a whole number of the larger items";
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
