// The "combobox" class and its drop-down list class "ComboLBox".
//
// Styles: CBS_DROPDOWN (an "edit" child is the field), CBS_DROPDOWNLIST (the field shows the
// selected item), CBS_SORT, CBS_AUTOHSCROLL, WS_VSCROLL (the list's scroll bar).
// Messages: CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_SETCURSEL,
// CB_GETCURSEL, CB_GETCOUNT, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_FINDSTRING, CB_FINDSTRINGEXACT,
// CB_SELECTSTRING, CB_SHOWDROPDOWN, CB_GETDROPPEDSTATE, CB_GETTOPINDEX, CB_GETITEMHEIGHT,
// CB_GETEDITSEL, CB_SETEDITSEL, CB_LIMITTEXT, CB_GETCOMBOBOXINFO, WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH, WM_SETFONT, WM_GETFONT.
// Notifications: CBN_SELCHANGE when the user chooses an item (a click or Enter in the dropped
// list) or moves the selection (Up, Down, Page Up, Page Down, open or closed, or the wheel on the
// closed control), CBN_EDITUPDATE and CBN_EDITCHANGE when the user edits the field, CBN_DROPDOWN,
// CBN_SELENDOK or CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_SETFOCUS, CBN_KILLFOCUS. Messages from the
// program notify nothing.
//
// The control is one field high: the height given at creation is the field and the dropped list
// together. The list is a popup of the control's width below the field (above it when it would
// pass the bottom of the screen) that never takes activation or the focus; while it is down it
// holds the mouse capture, so that a click anywhere else closes it. The items live in the list.
// While the list is down, the pointer moves its highlight and the selection changes when an item is
// chosen; the keys move the selection itself, as on the closed control.
#include "control.h"
#include "window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

const char listClass[] = "ComboLBox";
const int editId = 1001;      // the id Windows gives the edit field of a combo box
const int edge = 2;           // the sunken 3D edge around the field
const int fieldPadding = 8;   // field height over the font's height, edges included
const int narrowButton = 12;  // the drop-down button of a narrow control

struct Combo {
    HWND list = nullptr;         // the drop-down list, a ComboLBox popup
    HWND edit = nullptr;         // the edit field of CBS_DROPDOWN; 0 when the field is drawn here
    WNDPROC editProc = nullptr;  // the edit's own window procedure, under ours
    HFONT font = nullptr;        // from WM_SETFONT
    int fieldHeight = 0;         // height of the closed control
    int droppedHeight = 0;       // height given at creation: field and list together
    bool dropped = false;
    int committed = -1;        // the selection while the list is down (the list shows the highlight)
    bool buttonDown = false;   // drawn pushed while the mouse holds the drop-down button
    bool scrolling = false;    // the mouse holds the list's scroll bar
    bool settingText = false;  // the field's text is being set by the control, not typed
    bool focused = false;      // the focus is on the control or its field
    int wheelRest = 0;         // wheel delta not yet turned into steps
};

std::map<HWND, Combo> combos;
std::map<HWND, HWND> comboOfList;

Combo* stateOf(HWND hwnd) {
    auto it = combos.find(hwnd);
    return it == combos.end() ? nullptr : &it->second;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

bool isDropDownList(HWND hwnd) { return (styleOf(hwnd) & 3) == CBS_DROPDOWNLIST; }

LRESULT toList(const Combo& c, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return c.list ? SendMessageA(c.list, msg, wParam, lParam) : LRESULT(CB_ERR);
}

int itemCount(const Combo& c) { return c.list ? int(toList(c, LB_GETCOUNT)) : 0; }

std::string itemText(const Combo& c, int index) {
    LRESULT n = toList(c, LB_GETTEXTLEN, WPARAM(index));
    if (n < 0) return "";
    std::string s(size_t(n) + 1, '\0');
    toList(c, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(size_t(n));
    return s;
}

// The selection as the program sees it: while the list is down, the list shows the highlight.
int selectionOf(const Combo& c) {
    if (c.dropped) return c.committed;
    LRESULT s = toList(c, LB_GETCURSEL);
    return s < 0 ? -1 : int(s);
}

// Layout of the closed control.

int buttonWidth(int width) {
    int w = GetSystemMetrics(SM_CXVSCROLL);
    // A narrow control keeps room for its text with a slimmer button.
    return width < 4 * w ? std::min(w, std::max(narrowButton, width / 4)) : w;
}

RECT buttonRect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    int w = buttonWidth(r.right);
    return {std::max(edge, int(r.right) - edge - w), edge, r.right - edge, std::max(edge, int(r.bottom) - edge)};
}

RECT fieldRect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    RECT b = buttonRect(hwnd);
    return {edge, edge, b.left, std::max(edge, int(r.bottom) - edge)};
}

// Height of the closed control from the font the field is drawn in.
int measureFieldHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    plat::askControlColors(hwnd, GetParent(hwnd), dc, font, WM_CTLCOLOREDIT);
    TEXTMETRICA tm{};
    int height = GetTextMetricsA(dc, &tm) ? int(tm.tmHeight) : 16;
    ReleaseDC(hwnd, dc);
    return height + fieldPadding;
}

// Keeps the window one field high; a taller height asked for becomes the dropped height.
void fitFieldHeight(HWND hwnd) {
    Combo* c = stateOf(hwnd);
    plat::WindowRec* w = plat::findWindow(hwnd);
    if (!c || !w || c->fieldHeight == 0) return;
    RECT r = w->rect;
    int height = r.bottom - r.top;
    if (height == c->fieldHeight) return;
    if (height > c->fieldHeight) c->droppedHeight = height;
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, c->fieldHeight, TRUE);
}

// The edit sits a pixel inside the field, which centres its line in the field's height.
void placeEdit(HWND hwnd, const Combo& c) {
    if (!c.edit) return;
    RECT f = fieldRect(hwnd);
    MoveWindow(c.edit, f.left + 1, f.top + 1, f.right - f.left - 1, f.bottom - f.top - 2, TRUE);
}

// The field.

void setFieldText(HWND hwnd, const std::string& text) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    if (c->edit) {
        c->settingText = true;
        SetWindowTextA(c->edit, text.c_str());
        if ((c = stateOf(hwnd))) {
            c->settingText = false;
            SendMessageA(c->edit, EM_SETSEL, text.size(), 0);
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void showSelection(HWND hwnd) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    int s = selectionOf(*c);
    setFieldText(hwnd, s >= 0 ? itemText(*c, s) : "");
}

// Sets the selection without telling anyone.
void setSelection(HWND hwnd, int index) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    if (c->dropped) c->committed = index;
    toList(*c, LB_SETCURSEL, WPARAM(index));
    showSelection(hwnd);
}

// A selection the user made: the field shows it, then the parent hears of it.
void selectByUser(HWND hwnd, int index) {
    setSelection(hwnd, index);
    plat::notifyParent(hwnd, CBN_SELCHANGE);
}

// Dropping down and closing up.

RECT listPlace(HWND hwnd, const Combo& c) {
    RECT field;
    GetWindowRect(hwnd, &field);
    int itemHeight = std::max(1, int(toList(c, LB_GETITEMHEIGHT)));
    int room = std::max(0, c.droppedHeight - c.fieldHeight - 2);
    int rows = std::max(1, std::min(std::max(1, itemCount(c)), room / itemHeight));
    int height = rows * itemHeight + 2;
    int y = field.bottom;
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0) y = field.top - height;
    return {field.left, y, field.right, y + height};
}

void dropDown(HWND hwnd) {
    Combo* c = stateOf(hwnd);
    if (!c || c->dropped || !c->list || !IsWindowEnabled(hwnd)) return;
    plat::notifyParent(hwnd, CBN_DROPDOWN);
    if (!(c = stateOf(hwnd)) || c->dropped) return;
    // The list measures its items again: the parent may have chosen another font since.
    toList(*c, WM_SETFONT, reinterpret_cast<WPARAM>(c->font), FALSE);
    RECT r = listPlace(hwnd, *c);
    MoveWindow(c->list, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    c->committed = selectionOf(*c);
    c->dropped = true;
    c->scrolling = false;
    // The current item opens at the top of the list, or as near it as the end allows.
    toList(*c, LB_SETTOPINDEX, WPARAM(std::max(0, c->committed)));
    toList(*c, LB_SETCURSEL, WPARAM(c->committed));
    ShowWindow(c->list, SW_SHOWNOACTIVATE);
    UpdateWindow(c->list);
    SetCapture(c->list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Closes the list; with `choose`, the highlighted item becomes the selection and the parent is
// told (`always`: even when it is the item that was already selected).
void closeUp(HWND hwnd, bool choose, bool always) {
    Combo* c = stateOf(hwnd);
    if (!c || !c->dropped) return;
    int highlight = int(toList(*c, LB_GETCURSEL));
    int before = c->committed;
    c->dropped = false;
    c->buttonDown = false;
    c->scrolling = false;
    HWND list = c->list;
    if (GetCapture() == list) ReleaseCapture();
    ShowWindow(list, SW_HIDE);
    if (!(c = stateOf(hwnd))) return;
    bool chosen = choose && highlight >= 0 && (always || highlight != before);
    toList(*c, LB_SETCURSEL, WPARAM(chosen ? highlight : before));
    InvalidateRect(hwnd, nullptr, FALSE);
    if (chosen) showSelection(hwnd);
    plat::notifyParent(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(hwnd)) return;
    plat::notifyParent(hwnd, CBN_CLOSEUP);
    if (chosen && IsWindow(hwnd)) plat::notifyParent(hwnd, CBN_SELCHANGE);
}

// A key moves the selection, the dropped list's highlight with it, and the parent hears of it.
void step(HWND hwnd, int target) {
    Combo* c = stateOf(hwnd);
    int count = c ? itemCount(*c) : 0;
    if (!c || count == 0) return;
    target = std::clamp(target, 0, count - 1);
    if (target != selectionOf(*c))
        selectByUser(hwnd, target);
    else if (c->dropped)
        toList(*c, LB_SETCURSEL, WPARAM(target));  // the highlight the pointer moved comes back
}

int pageOf(const Combo& c) {
    int itemHeight = std::max(1, int(toList(c, LB_GETITEMHEIGHT)));
    return std::max(1, (c.droppedHeight - c.fieldHeight - 2) / itemHeight - 1);
}

// Keys the control acts on, wherever the focus is inside it; false leaves the key to the field.
bool comboKey(HWND hwnd, WPARAM vk) {
    Combo* c = stateOf(hwnd);
    if (!c) return false;
    int current = c->dropped ? int(toList(*c, LB_GETCURSEL)) : selectionOf(*c);
    bool ownsField = isDropDownList(hwnd) || !c->edit;
    switch (vk) {
    case VK_F4:
        if (c->dropped)
            closeUp(hwnd, true, false);
        else
            dropDown(hwnd);
        return true;
    case VK_UP: step(hwnd, current < 0 ? 0 : current - 1); return true;
    case VK_DOWN: step(hwnd, current + 1); return true;
    case VK_PRIOR: step(hwnd, current < 0 ? 0 : current - pageOf(*c)); return true;
    case VK_NEXT: step(hwnd, current < 0 ? 0 : current + pageOf(*c)); return true;
    case VK_HOME:
        if (!ownsField) return false;
        step(hwnd, 0);
        return true;
    case VK_END:
        if (!ownsField) return false;
        step(hwnd, itemCount(*c) - 1);
        return true;
    case VK_RETURN:
        if (!c->dropped) return false;
        closeUp(hwnd, true, true);
        return true;
    case VK_ESCAPE:
        if (!c->dropped) return false;
        closeUp(hwnd, false, false);
        return true;
    }
    return false;
}

// Alt+Down and Alt+Up open and close the list.
bool comboSysKey(HWND hwnd, WPARAM vk) {
    if (vk != VK_DOWN && vk != VK_UP) return false;
    Combo* c = stateOf(hwnd);
    if (c && c->dropped)
        closeUp(hwnd, true, false);
    else
        dropDown(hwnd);
    return true;
}

// A character typed on a drop-down list control selects the next item starting with it.
void comboChar(HWND hwnd, WPARAM ch) {
    Combo* c = stateOf(hwnd);
    if (!c || ch < ' ') return;
    char prefix[2] = {char(ch), 0};
    int from = c->dropped ? int(toList(*c, LB_GETCURSEL)) : selectionOf(*c);
    LRESULT found = toList(*c, LB_FINDSTRING, WPARAM(from), reinterpret_cast<LPARAM>(prefix));
    if (found >= 0) step(hwnd, int(found));
}

void wheel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    if (c->dropped) {
        toList(*c, WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    // The closed control steps through its items, one a notch, as on Windows.
    c->wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
    int notches = c->wheelRest / WHEEL_DELTA;
    c->wheelRest -= notches * WHEEL_DELTA;
    int current = selectionOf(*c);
    if (notches) step(hwnd, current < 0 ? 0 : current - notches);
}

// Sends CBN_SETFOCUS or CBN_KILLFOCUS when the focus enters or leaves the control and its field.
void focusMoved(HWND hwnd) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    HWND focus = GetFocus();
    bool inside = focus && (focus == hwnd || focus == c->edit);
    if (inside == c->focused) return;
    c->focused = inside;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (!inside && c->dropped) closeUp(hwnd, false, false);
    if (IsWindow(hwnd)) plat::notifyParent(hwnd, inside ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// What the edit field tells the control.
void editCommand(HWND hwnd, WORD code) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    switch (code) {
    case EN_SETFOCUS:
    case EN_KILLFOCUS: focusMoved(hwnd); break;
    case EN_UPDATE:
        if (!c->settingText) plat::notifyParent(hwnd, CBN_EDITUPDATE);
        break;
    case EN_CHANGE: {
        if (c->settingText) break;
        if (c->dropped) {
            // The dropped list highlights the first item the typed text begins.
            char text[256];
            GetWindowTextA(c->edit, text, sizeof text);
            LRESULT found = text[0] ? toList(*c, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text)) : -1;
            if (found >= 0) toList(*c, LB_SETCURSEL, WPARAM(found));
        }
        plat::notifyParent(hwnd, CBN_EDITCHANGE);
        break;
    }
    }
}

// The edit field's keys pass through the control first.
LRESULT CALLBACK fieldProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = GetParent(edit);
    Combo* c = stateOf(hwnd);
    if (!c || !c->editProc) return DefWindowProcA(edit, msg, wParam, lParam);
    WNDPROC base = c->editProc;
    switch (msg) {
    case WM_KEYDOWN:
        if (comboKey(hwnd, wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        if (comboSysKey(hwnd, wParam)) return 0;
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\n' || wParam == 27) return 0;
        break;
    case WM_MOUSEWHEEL: wheel(hwnd, wParam, lParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return CallWindowProcA(base, edit, msg, wParam, lParam);
}

// Drawing the closed control.

void drawDownArrow(HDC dc, RECT box, bool enabled) {
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 4; ++i) {
        RECT row{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
        FillRect(dc, &row, ink);
    }
}

void drawButton(HDC dc, RECT r, bool pushed, bool enabled) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (pushed) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        OffsetRect(&r, 1, 1);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    drawDownArrow(dc, r, enabled);
}

// The ring of the field around the edit, in the edit's brush.
void fillField(HWND hwnd, HDC dc, const Combo& c) {
    HBRUSH brush = plat::askControlColors(hwnd, GetParent(hwnd), dc, c.font, WM_CTLCOLOREDIT);
    RECT f = fieldRect(hwnd);
    FillRect(dc, &f, brush);
}

// The field of a drop-down list control: the selected item, highlighted while focused.
void drawField(HWND hwnd, HDC dc, const Combo& c) {
    HBRUSH brush = plat::askControlColors(hwnd, GetParent(hwnd), dc, c.font, WM_CTLCOLOREDIT);
    Combo* now = stateOf(hwnd);
    if (!now) return;
    RECT f = fieldRect(hwnd);
    FillRect(dc, &f, brush);
    int s = selectionOf(*now);
    std::string text = s >= 0 ? itemText(*now, s) : "";
    RECT inner{f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
    bool lit = now->focused && !now->dropped;
    if (lit) {
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT t{inner.left + 2, inner.top, inner.right, inner.bottom};
    DrawTextA(dc, text.c_str(), int(text.size()), &t, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (lit) DrawFocusRect(dc, &inner);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Combo* c = stateOf(hwnd);
    if (c) {
        RECT client;
        GetClientRect(hwnd, &client);
        DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
        bool enabled = IsWindowEnabled(hwnd);
        drawButton(dc, buttonRect(hwnd), c->buttonDown && c->dropped, enabled);
        if (c->edit)
            fillField(hwnd, dc, *c);
        else
            drawField(hwnd, dc, *c);
    }
    EndPaint(hwnd, &ps);
}

// Mouse on the closed control and in the dropped list.

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void comboButtonDown(HWND hwnd, LPARAM lParam) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    SetFocus(c->edit ? c->edit : hwnd);
    if (!(c = stateOf(hwnd))) return;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    bool onButton = inside(buttonRect(hwnd), p);
    if (!onButton && c->edit) return;
    if (c->dropped) {
        closeUp(hwnd, false, false);
        return;
    }
    c->buttonDown = onButton;
    dropDown(hwnd);
}

HWND comboOf(HWND list) {
    auto it = comboOfList.find(list);
    return it == comboOfList.end() ? nullptr : it->second;
}

// The item under a point of the list, or -1 off the items.
int itemUnder(HWND list, LPARAM lParam) {
    LRESULT r = SendMessageA(list, LB_ITEMFROMPOINT, 0, lParam);
    return HIWORD(r) ? -1 : int(LOWORD(r));
}

bool onScrollBar(HWND list, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(list, &p);
    return SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTVSCROLL;
}

WNDPROC listBoxProc() {
    static WNDPROC proc = nullptr;
    WNDCLASSEXA wc{};
    if (!proc && GetClassInfoExA(nullptr, "listbox", &wc)) proc = wc.lpfnWndProc;
    return proc;
}

LRESULT toListBox(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC base = listBoxProc();
    return base ? CallWindowProcA(base, list, msg, wParam, lParam) : DefWindowProcA(list, msg, wParam, lParam);
}

void listPress(HWND list, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Combo* c = stateOf(hwnd);
    if (!c || !c->dropped) return;
    RECT client;
    GetClientRect(list, &client);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (inside(client, p)) {
        if (onScrollBar(list, lParam)) {
            c->scrolling = true;
            toListBox(list, msg, wParam, lParam);
        } else if (int item = itemUnder(list, lParam); item >= 0) {
            toList(*c, LB_SETCURSEL, WPARAM(item));
        }
        return;
    }
    // A press outside the list closes it; the press is spent on that, as on Windows.
    closeUp(hwnd, false, false);
}

// Dragged above or below the list (not over the control) with the button held, the highlight goes
// one item past the edge, which scrolls the list a line a move.
int itemPastEdge(HWND list, HWND hwnd, const Combo& c, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(list, &p);
    RECT field;
    GetWindowRect(hwnd, &field);
    if (inside(field, p)) return -1;
    RECT client;
    GetClientRect(list, &client);
    int y = GET_Y_LPARAM(lParam);
    int first = int(toList(c, LB_GETTOPINDEX));
    int rows = std::max(1, int(client.bottom - 2) / std::max(1, int(toList(c, LB_GETITEMHEIGHT))));
    if (y < 0) return first > 0 ? first - 1 : -1;
    if (y >= client.bottom) return first + rows < itemCount(c) ? first + rows : -1;
    return -1;
}

void listMove(HWND list, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Combo* c = stateOf(hwnd);
    if (!c || !c->dropped) return;
    if (c->scrolling) {
        toListBox(list, WM_MOUSEMOVE, wParam, lParam);
        return;
    }
    int item = itemUnder(list, lParam);
    if (item < 0 && (wParam & MK_LBUTTON)) item = itemPastEdge(list, hwnd, *c, lParam);
    if (item >= 0 && item != int(toList(*c, LB_GETCURSEL))) toList(*c, LB_SETCURSEL, WPARAM(item));
}

void listRelease(HWND list, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Combo* c = stateOf(hwnd);
    if (!c || !c->dropped) return;
    if (c->scrolling) {
        c->scrolling = false;
        toListBox(list, WM_LBUTTONUP, wParam, lParam);
        return;
    }
    if (c->buttonDown) {
        c->buttonDown = false;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    int item = itemUnder(list, lParam);
    if (item < 0) return;
    toList(*c, LB_SETCURSEL, WPARAM(item));
    closeUp(hwnd, true, true);
}

LRESULT listColours(HWND list, HWND hwnd, WPARAM wParam) {
    HWND parent = hwnd ? GetParent(hwnd) : nullptr;
    LRESULT brush = parent ? SendMessageA(parent, WM_CTLCOLORLISTBOX, wParam, reinterpret_cast<LPARAM>(list)) : 0;
    return brush ? brush : DefWindowProcA(list, WM_CTLCOLORLISTBOX, wParam, reinterpret_cast<LPARAM>(list));
}

// The drop-down list: a list box whose mouse serves the combo box that owns it.
LRESULT CALLBACK dropListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = comboOf(list);
    switch (msg) {
    case WM_CTLCOLORLISTBOX: return listColours(list, hwnd, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: listPress(list, hwnd, msg, wParam, lParam); return 0;
    case WM_MOUSEMOVE: listMove(list, hwnd, wParam, lParam); return 0;
    case WM_LBUTTONUP: listRelease(list, hwnd, wParam, lParam); return 0;
    case WM_CAPTURECHANGED:
        toListBox(list, msg, wParam, lParam);
        if (reinterpret_cast<HWND>(lParam) != list && hwnd) closeUp(hwnd, false, false);
        return 0;
    case WM_NCDESTROY: comboOfList.erase(list); break;
    }
    return toListBox(list, msg, wParam, lParam);
}

// Creation and the messages of the class.

void create(HWND hwnd, const CREATESTRUCTA* cs) {
    Combo& c = combos[hwnd];
    c.droppedHeight = cs->cy;
    DWORD listStyle =
        WS_POPUP | LBS_NOINTEGRALHEIGHT | (cs->style & WS_VSCROLL) | ((cs->style & CBS_SORT) ? LBS_SORT : 0);
    HWND list = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, listClass, "", listStyle, 0, 0,
                                cs->cx, 1, nullptr, nullptr, cs->hInstance, nullptr);
    comboOfList[list] = hwnd;
    combos[hwnd].list = list;
    if ((cs->style & 3) != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ((cs->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        HWND edit = CreateWindowExA(0, "edit", "", editStyle, 0, 0, 1, 1, hwnd,
                                    reinterpret_cast<HMENU>(intptr_t(editId)), cs->hInstance, nullptr);
        if (edit) {
            Combo& now = combos[hwnd];
            now.edit = edit;
            now.editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
            SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fieldProc));
        }
    }
    combos[hwnd].fieldHeight = measureFieldHeight(hwnd, nullptr);
    fitFieldHeight(hwnd);
    if (Combo* now = stateOf(hwnd)) {
        placeEdit(hwnd, *now);
        if (cs->lpszName && now->edit) setFieldText(hwnd, cs->lpszName);
    }
}

void destroy(HWND hwnd) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    HWND list = c->list;
    c->list = nullptr;
    c->dropped = false;
    if (list) DestroyWindow(list);
}

void setFont(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Combo* c = stateOf(hwnd);
    if (!c) return;
    c->font = reinterpret_cast<HFONT>(wParam);
    if (c->edit) SendMessageA(c->edit, WM_SETFONT, wParam, lParam);
    if (c->list) SendMessageA(c->list, WM_SETFONT, wParam, FALSE);
    if (!(c = stateOf(hwnd))) return;
    c->fieldHeight = measureFieldHeight(hwnd, c->font);
    fitFieldHeight(hwnd);
    if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT setCurSel(HWND hwnd, Combo& c, WPARAM wParam) {
    int index = int(wParam);
    if (index < 0 || index >= itemCount(c)) {
        setSelection(hwnd, -1);
        return CB_ERR;
    }
    setSelection(hwnd, index);
    return index;
}

// Keeps the selection remembered while the list is down on its item when items come and go.
void shiftCommitted(Combo& c, int index, bool inserted) {
    if (!c.dropped || c.committed < 0 || index < 0) return;
    if (inserted && index <= c.committed) ++c.committed;
    if (!inserted && index < c.committed) --c.committed;
    if (!inserted && index == c.committed) c.committed = -1;
}

LRESULT addItem(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT index = toList(c, msg, wParam, lParam);
    if (Combo* now = stateOf(hwnd)) shiftCommitted(*now, int(index), true);
    return index;
}

LRESULT deleteItem(HWND hwnd, Combo& c, WPARAM wParam) {
    LRESULT left = toList(c, LB_DELETESTRING, wParam);
    if (Combo* now = stateOf(hwnd); now && left >= 0) shiftCommitted(*now, int(wParam), false);
    return left;
}

LRESULT selectString(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam) {
    LRESULT found = toList(c, LB_FINDSTRING, wParam, lParam);
    if (found >= 0) setSelection(hwnd, int(found));
    return found;
}

LRESULT comboInfo(HWND hwnd, const Combo& c, LPARAM lParam) {
    auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    info->rcItem = fieldRect(hwnd);
    info->rcButton = buttonRect(hwnd);
    info->stateButton = c.buttonDown && c.dropped ? STATE_SYSTEM_PRESSED : 0;
    info->hwndCombo = hwnd;
    info->hwndItem = c.edit ? c.edit : hwnd;
    info->hwndList = c.list;
    return TRUE;
}

// The text of the field: the edit's, or the selected item's for a drop-down list control, which
// has no edit to set: its WM_SETTEXT answers CB_ERR and changes nothing.
LRESULT fieldText(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (c.edit) {
        if (msg != WM_SETTEXT) return SendMessageA(c.edit, msg, wParam, lParam);
        setFieldText(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    }
    if (msg == WM_SETTEXT) return CB_ERR;
    int s = selectionOf(c);
    std::string text = s >= 0 ? itemText(c, s) : "";
    if (msg == WM_GETTEXTLENGTH) return LRESULT(text.size());
    if (wParam == 0 || !lParam) return 0;
    size_t n = std::min(text.size(), size_t(wParam) - 1);
    memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
    reinterpret_cast<char*>(lParam)[n] = 0;
    return LRESULT(n);
}

LRESULT comboMessage(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CB_ADDSTRING: return addItem(hwnd, c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return addItem(hwnd, c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return deleteItem(hwnd, c, wParam);
    case CB_RESETCONTENT:
        c.committed = -1;
        toList(c, LB_RESETCONTENT);
        setFieldText(hwnd, "");
        return CB_OKAY;
    case CB_SETCURSEL: return setCurSel(hwnd, c, wParam);
    case CB_GETCURSEL: return selectionOf(c) >= 0 ? selectionOf(c) : CB_ERR;
    case CB_GETCOUNT: return itemCount(c);
    case CB_GETLBTEXT: return toList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return toList(c, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING: return toList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return toList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: return selectString(hwnd, c, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            dropDown(hwnd);
        else
            closeUp(hwnd, false, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    case CB_GETTOPINDEX: return toList(c, LB_GETTOPINDEX);
    case CB_GETITEMHEIGHT: return int(wParam) == -1 ? c.fieldHeight - 2 * edge : toList(c, LB_GETITEMHEIGHT);
    case CB_GETEDITSEL: return c.edit ? SendMessageA(c.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!c.edit) return CB_ERR;
        SendMessageA(c.edit, EM_SETSEL, WPARAM(int(short(LOWORD(lParam)))), LPARAM(int(short(HIWORD(lParam)))));
        return TRUE;
    case CB_LIMITTEXT:
        if (c.edit) SendMessageA(c.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETCOMBOBOXINFO: return comboInfo(hwnd, c, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool isComboMessage(UINT msg) { return msg >= CB_GETEDITSEL && msg <= CB_GETCOMBOBOXINFO; }

LRESULT CALLBACK comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isComboMessage(msg)) {
        Combo* c = stateOf(hwnd);
        return c ? comboMessage(hwnd, *c, msg, wParam, lParam) : CB_ERR;
    }
    switch (msg) {
    case WM_CREATE: create(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_DESTROY: destroy(hwnd); return 0;
    case WM_NCDESTROY: combos.erase(hwnd); return 0;
    case WM_SIZE:
        fitFieldHeight(hwnd);
        if (Combo* c = stateOf(hwnd)) placeEdit(hwnd, *c);
        return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: setFont(hwnd, wParam, lParam); return 0;
    case WM_GETFONT: {
        Combo* c = stateOf(hwnd);
        return reinterpret_cast<LRESULT>(c ? c->font : nullptr);
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        Combo* c = stateOf(hwnd);
        return c ? fieldText(hwnd, *c, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HWND parent = GetParent(hwnd);
        LRESULT brush = parent ? SendMessageA(parent, msg, wParam, lParam) : 0;
        return brush ? brush : DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_COMMAND:
        if (Combo* c = stateOf(hwnd); c && c->edit && reinterpret_cast<HWND>(lParam) == c->edit)
            editCommand(hwnd, HIWORD(wParam));
        return 0;
    case WM_SETFOCUS:
        if (Combo* c = stateOf(hwnd); c && c->edit) {
            SetFocus(c->edit);
            return 0;
        }
        focusMoved(hwnd);
        return 0;
    case WM_KILLFOCUS: focusMoved(hwnd); return 0;
    case WM_ENABLE:
        if (Combo* c = stateOf(hwnd)) {
            if (!wParam) closeUp(hwnd, false, false);
            if ((c = stateOf(hwnd)) && c->edit) EnableWindow(c->edit, BOOL(wParam));
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: comboButtonDown(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
        if (Combo* c = stateOf(hwnd); c && c->buttonDown) {
            c->buttonDown = false;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_MOUSEWHEEL: wheel(hwnd, wParam, lParam); return 0;
    case WM_KEYDOWN: comboKey(hwnd, wParam); return 0;
    case WM_SYSKEYDOWN:
        if (comboSysKey(hwnd, wParam)) return 0;
        break;
    case WM_CHAR: comboChar(hwnd, wParam); return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool registered =
    plat::addBuiltinClass({.name = "combobox", .proc = comboProc, .style = CS_DBLCLKS, .cursor = IDC_ARROW}) &&
    plat::addBuiltinClass({.name = listClass, .proc = dropListProc, .cursor = IDC_ARROW});

}  // namespace

extern "C" BOOL WINAPI GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
    return SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) == TRUE;
}
