// The "listbox" class: a single-selection list of texts with a vertical scroll bar.
//
// Styles: LBS_NOTIFY, LBS_SORT, LBS_NOINTEGRALHEIGHT, WS_VSCROLL (the bar shows when the items
// do not fit), WS_BORDER.
// Messages: LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_SETCURSEL,
// LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETCOUNT, LB_SELECTSTRING, LB_FINDSTRING,
// LB_FINDSTRINGEXACT, LB_GETTOPINDEX, LB_SETTOPINDEX, LB_GETITEMRECT, LB_GETITEMHEIGHT,
// LB_ITEMFROMPOINT, WM_VSCROLL, WM_MOUSEWHEEL, WM_SETFONT, WM_GETFONT.
// Notifications: with LBS_NOTIFY, LBN_SELCHANGE when the user changes the selection with the
// mouse or the keys, and LBN_DBLCLK; whatever the style, LBN_SETFOCUS and LBN_KILLFOCUS.
//
// The scroll bar is drawn inside the client area, at its right edge. A list without a parent (the
// drop-down of a combo box) draws its own one-pixel frame, since nothing draws one around popups,
// and asks itself for its colours; the combo box's list class answers that question.
#include "control.h"
#include "window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

const int wheelLines = 3;  // lines scrolled per wheel notch, the system's default
const int minThumb = 8;    // shortest scroll box, in pixels
const int textMargin = 2;  // space left of an item's text

enum class BarPart { Nowhere, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ListBox {
    std::vector<std::string> items;
    int selection = -1;    // selected item, -1 for none
    int caret = 0;         // item that carries the focus rectangle
    int top = 0;           // first item shown
    int itemHeight = 0;    // height of one item in the font in effect; 0 until measured
    HFONT font = nullptr;  // from WM_SETFONT
    bool focused = false;
    bool tracking = false;  // left button held over the items: the selection follows it
    int selectionAtPress = -1;
    BarPart pressed = BarPart::Nowhere;  // part of the scroll bar held by the mouse
    bool pressedInside = false;          // the pointer is still over the held part
    int thumbGrab = 0;                   // pointer's offset inside the scroll box while dragged
    bool hadCapture = false;             // the capture was already ours when the press began
    int wheelRest = 0;                   // wheel delta not yet turned into lines
};

std::map<HWND, ListBox> lists;

// Where everything lies in the client area.
struct Layout {
    RECT content;  // inside the frame, if any
    RECT items;    // content without the scroll bar
    int rows;      // items that fit wholly, at least 1
    int maxTop;    // largest first item
    bool bar;      // the scroll bar shows
    RECT up, down, track, thumb;
    bool hasThumb;
};

ListBox* stateOf(HWND hwnd) {
    auto it = lists.find(hwnd);
    return it == lists.end() ? nullptr : &it->second;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

bool isPopup(HWND hwnd) { return GetParent(hwnd) == nullptr; }

// The parent answers WM_CTLCOLORLISTBOX; a list without one asks itself.
HWND colourTarget(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    return parent ? parent : hwnd;
}

// Item height as the font in effect gives it: the control's font, or the one the parent selects
// when asked for colours.
int measureItemHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    plat::askControlColors(hwnd, colourTarget(hwnd), dc, font, WM_CTLCOLORLISTBOX);
    TEXTMETRICA tm{};
    int height = GetTextMetricsA(dc, &tm) ? int(tm.tmHeight) : 16;
    ReleaseDC(hwnd, dc);
    return std::max(1, height);
}

int itemHeightOf(HWND hwnd) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return 1;
    if (lb->itemHeight == 0) {
        int h = measureItemHeight(hwnd, lb->font);
        if ((lb = stateOf(hwnd))) lb->itemHeight = h;
        return h;
    }
    return lb->itemHeight;
}

Layout layoutOf(HWND hwnd, const ListBox& lb) {
    Layout l{};
    GetClientRect(hwnd, &l.content);
    if (isPopup(hwnd)) InflateRect(&l.content, -1, -1);
    int h = std::max(1, lb.itemHeight);
    int count = int(lb.items.size());
    l.rows = std::max(1, int(l.content.bottom - l.content.top) / h);
    l.maxTop = std::max(0, count - l.rows);
    l.bar = (styleOf(hwnd) & WS_VSCROLL) && count > l.rows;
    l.items = l.content;
    if (!l.bar) return l;
    int barWidth = std::min(GetSystemMetrics(SM_CXVSCROLL), int(l.content.right - l.content.left));
    l.items.right = l.content.right - barWidth;
    int height = l.content.bottom - l.content.top;
    int arrow = std::min(GetSystemMetrics(SM_CXVSCROLL), height / 2);
    l.up = {l.items.right, l.content.top, l.content.right, l.content.top + arrow};
    l.down = {l.items.right, l.content.bottom - arrow, l.content.right, l.content.bottom};
    l.track = {l.items.right, l.up.bottom, l.content.right, l.down.top};
    int trackHeight = l.track.bottom - l.track.top;
    int thumbHeight = std::max(minThumb, trackHeight * l.rows / std::max(1, count));
    l.hasThumb = l.maxTop > 0 && trackHeight >= thumbHeight;
    if (l.hasThumb) {
        int y = l.track.top + (trackHeight - thumbHeight) * lb.top / l.maxTop;
        l.thumb = {l.track.left, y, l.track.right, y + thumbHeight};
    }
    return l;
}

Layout layoutOf(HWND hwnd) {
    itemHeightOf(hwnd);
    ListBox* lb = stateOf(hwnd);
    return lb ? layoutOf(hwnd, *lb) : Layout{};
}

RECT itemRect(const Layout& l, const ListBox& lb, int index) {
    int h = std::max(1, lb.itemHeight);
    int y = l.items.top + (index - lb.top) * h;
    return {l.items.left, y, l.items.right, y + h};
}

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

BarPart barPartAt(const Layout& l, POINT p) {
    if (!l.bar) return BarPart::Nowhere;
    if (inside(l.up, p)) return BarPart::LineUp;
    if (inside(l.down, p)) return BarPart::LineDown;
    if (!inside(l.track, p) || !l.hasThumb) return BarPart::Nowhere;
    if (p.y < l.thumb.top) return BarPart::PageUp;
    if (p.y >= l.thumb.bottom) return BarPart::PageDown;
    return BarPart::Thumb;
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Scrolls so that `first` is the top item, within the scroll range.
void setTop(HWND hwnd, ListBox& lb, int first) {
    Layout l = layoutOf(hwnd, lb);
    first = std::clamp(first, 0, l.maxTop);
    if (first == lb.top) return;
    lb.top = first;
    redraw(hwnd);
}

// Scrolls the least needed to show the whole item.
void scrollIntoView(HWND hwnd, ListBox& lb, int index) {
    if (index < 0 || index >= int(lb.items.size())) return;
    Layout l = layoutOf(hwnd, lb);
    if (index < lb.top)
        setTop(hwnd, lb, index);
    else if (index >= lb.top + l.rows)
        setTop(hwnd, lb, index - l.rows + 1);
}

void select(HWND hwnd, ListBox& lb, int index) {
    if (index == lb.selection && (index < 0 || index == lb.caret)) return;
    lb.selection = index;
    if (index >= 0) {
        lb.caret = index;
        scrollIntoView(hwnd, lb, index);
    }
    redraw(hwnd);
}

void notify(HWND hwnd, WORD code) {
    if (styleOf(hwnd) & LBS_NOTIFY) plat::notifyParent(hwnd, code);
}

// A selection the user made: tells the parent when it changed.
void selectByUser(HWND hwnd, ListBox& lb, int index) {
    if (index < 0 || index >= int(lb.items.size())) return;
    bool changed = index != lb.selection;
    select(hwnd, lb, index);
    if (changed) notify(hwnd, LBN_SELCHANGE);
}

int compareText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

bool startsWith(const std::string& text, const char* prefix) {
    size_t n = strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// Searches the items after `start` (all of them from the top when it is -1 or out of range),
// wrapping around, for a prefix or a whole text, without regard to case.
int findText(const ListBox& lb, WPARAM start, const char* text, bool exact) {
    int count = int(lb.items.size());
    if (!text || count == 0) return LB_ERR;
    int first = int(start);
    if (first < 0 || first >= count) first = -1;
    for (int k = 1; k <= count; ++k) {
        const std::string& item = lb.items[size_t((first + k) % count)];
        if (exact ? compareText(item, text) == 0 : startsWith(item, text)) return (first + k) % count;
    }
    return LB_ERR;
}

// Inserts at `index` (-1: at the end; sorted lists find their own place).
LRESULT insertItem(HWND hwnd, ListBox& lb, int index, const char* text, bool sorted) {
    int count = int(lb.items.size());
    std::string s = text ? text : "";
    if (sorted) {
        index = 0;
        while (index < count && compareText(lb.items[size_t(index)], s) <= 0) ++index;
    } else if (index < 0) {
        index = count;
    } else if (index > count) {
        return LB_ERR;
    }
    lb.items.insert(lb.items.begin() + index, s);
    if (lb.selection >= index) ++lb.selection;
    if (lb.caret >= index && count > 0) ++lb.caret;
    redraw(hwnd);
    return index;
}

LRESULT deleteItem(HWND hwnd, ListBox& lb, WPARAM wParam) {
    int index = int(wParam);
    if (index < 0 || index >= int(lb.items.size())) return LB_ERR;
    lb.items.erase(lb.items.begin() + index);
    if (lb.selection == index)
        lb.selection = -1;
    else if (lb.selection > index)
        --lb.selection;
    if (lb.caret > index) --lb.caret;
    lb.caret = std::clamp(lb.caret, 0, std::max(0, int(lb.items.size()) - 1));
    setTop(hwnd, lb, lb.top);
    redraw(hwnd);
    return LRESULT(lb.items.size());
}

LRESULT getText(const ListBox& lb, WPARAM wParam, LPARAM lParam) {
    int index = int(wParam);
    if (index < 0 || index >= int(lb.items.size()) || !lParam) return LB_ERR;
    const std::string& s = lb.items[size_t(index)];
    char* out = reinterpret_cast<char*>(lParam);
    memcpy(out, s.c_str(), s.size() + 1);
    return LRESULT(s.size());
}

LRESULT setCurSel(HWND hwnd, ListBox& lb, WPARAM wParam) {
    int index = int(wParam);
    if (index < 0 || index >= int(lb.items.size())) {
        select(hwnd, lb, -1);
        return LB_ERR;
    }
    select(hwnd, lb, index);
    return index;
}

LRESULT itemFromPoint(HWND hwnd, LPARAM lParam) {
    ListBox* lb = stateOf(hwnd);
    Layout l = layoutOf(hwnd);
    if (!lb) return MAKELRESULT(0, 1);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int count = int(lb->items.size());
    int h = std::max(1, lb->itemHeight);
    int index = lb->top + int(std::max(0L, long(p.y - l.items.top))) / h;
    bool outside = !inside(l.items, p) || index >= count;
    index = std::clamp(index, 0, std::max(0, count - 1));
    return MAKELRESULT(index, outside ? 1 : 0);
}

// Height of the window when its items area holds a whole number of items.
void fitIntegralHeight(HWND hwnd) {
    if ((styleOf(hwnd) & LBS_NOINTEGRALHEIGHT) || isPopup(hwnd)) return;
    int h = itemHeightOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    int excess = int(client.bottom) % h;
    if (excess == 0 || client.bottom <= h) return;
    plat::WindowRec* w = plat::findWindow(hwnd);
    if (!w) return;
    RECT r = w->rect;
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top - excess, TRUE);
}

// Drawing.

void drawItem(HDC dc, const ListBox& lb, int index, RECT r, HBRUSH brush, bool enabled) {
    bool selected = index == lb.selection;
    COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        FillRect(dc, &r, brush);
    }
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string& s = lb.items[size_t(index)];
    RECT t{r.left + textMargin, r.top, r.right, r.bottom};
    DrawTextA(dc, s.c_str(), int(s.size()), &t, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

// A small filled triangle pointing up or down, centred in the box.
void drawArrow(HDC dc, RECT box, bool up, bool enabled) {
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 4; ++i) {
        int y = up ? cy - 2 + i : cy + 1 - i;
        RECT row{cx - i, y, cx + i + 1, y + 1};
        FillRect(dc, &row, ink);
    }
}

void drawBarButton(HDC dc, RECT r, bool pushed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (pushed)
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    else
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

void drawScrollBar(HDC dc, const Layout& l, const ListBox& lb, bool enabled) {
    bool held = lb.pressedInside;
    drawBarButton(dc, l.up, held && lb.pressed == BarPart::LineUp);
    drawBarButton(dc, l.down, held && lb.pressed == BarPart::LineDown);
    int shift = held && lb.pressed == BarPart::LineUp ? 1 : 0;
    drawArrow(dc, {l.up.left + shift, l.up.top + shift, l.up.right + shift, l.up.bottom + shift}, true, enabled);
    shift = held && lb.pressed == BarPart::LineDown ? 1 : 0;
    drawArrow(dc, {l.down.left + shift, l.down.top + shift, l.down.right + shift, l.down.bottom + shift}, false,
              enabled);
    FillRect(dc, &l.track, GetSysColorBrush(COLOR_SCROLLBAR));
    if (!l.hasThumb) return;
    // The part of the track held down shows dark, as on the classic scroll bar.
    HBRUSH dark = GetSysColorBrush(COLOR_3DDKSHADOW);
    RECT above{l.track.left, l.track.top, l.track.right, l.thumb.top};
    RECT below{l.track.left, l.thumb.bottom, l.track.right, l.track.bottom};
    if (held && lb.pressed == BarPart::PageUp) FillRect(dc, &above, dark);
    if (held && lb.pressed == BarPart::PageDown) FillRect(dc, &below, dark);
    RECT thumb = l.thumb;
    drawBarButton(dc, thumb, false);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    ListBox* lb = stateOf(hwnd);
    HFONT font = lb ? lb->font : nullptr;
    HBRUSH brush = plat::askControlColors(hwnd, colourTarget(hwnd), dc, font, WM_CTLCOLORLISTBOX);
    lb = stateOf(hwnd);
    if (!lb) {
        EndPaint(hwnd, &ps);
        return;
    }
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm)) lb->itemHeight = std::max(1, int(tm.tmHeight));
    Layout l = layoutOf(hwnd, *lb);
    lb->top = std::clamp(lb->top, 0, l.maxTop);
    bool enabled = IsWindowEnabled(hwnd);
    int count = int(lb->items.size());
    int bottom = l.items.top;
    for (int i = lb->top; i < count && bottom < l.items.bottom; ++i) {
        RECT r = itemRect(l, *lb, i);
        drawItem(dc, *lb, i, r, brush, enabled);
        bottom = r.bottom;
    }
    RECT rest{l.items.left, bottom, l.items.right, l.items.bottom};
    FillRect(dc, &rest, brush);
    if (l.bar) drawScrollBar(dc, l, *lb, enabled);
    if (isPopup(hwnd)) {
        RECT frame;
        GetClientRect(hwnd, &frame);
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (lb->focused && lb->caret >= lb->top && lb->caret < lb->top + l.rows + 1) {
        RECT f = itemRect(l, *lb, lb->caret);
        DrawFocusRect(dc, &f);
    }
    EndPaint(hwnd, &ps);
}

// Mouse and keys.

void scrollBy(HWND hwnd, ListBox& lb, BarPart part) {
    Layout l = layoutOf(hwnd, lb);
    switch (part) {
    case BarPart::LineUp: setTop(hwnd, lb, lb.top - 1); break;
    case BarPart::LineDown: setTop(hwnd, lb, lb.top + 1); break;
    case BarPart::PageUp: setTop(hwnd, lb, lb.top - l.rows); break;
    case BarPart::PageDown: setTop(hwnd, lb, lb.top + l.rows); break;
    default: break;
    }
}

// Moves the scroll box so that it follows the pointer's y, and the list with it.
void dragThumb(HWND hwnd, ListBox& lb, int y) {
    Layout l = layoutOf(hwnd, lb);
    if (!l.hasThumb) return;
    int travel = (l.track.bottom - l.track.top) - (l.thumb.bottom - l.thumb.top);
    int offset = std::clamp(y - lb.thumbGrab - int(l.track.top), 0, std::max(0, travel));
    int first = travel > 0 ? (offset * l.maxTop + travel / 2) / travel : 0;
    setTop(hwnd, lb, first);
}

void pressScrollBar(HWND hwnd, ListBox& lb, const Layout& l, POINT p) {
    lb.pressed = barPartAt(l, p);
    lb.pressedInside = true;
    lb.hadCapture = GetCapture() == hwnd;
    if (lb.pressed == BarPart::Thumb)
        lb.thumbGrab = p.y - l.thumb.top;
    else
        scrollBy(hwnd, lb, lb.pressed);
    if (!lb.hadCapture) SetCapture(hwnd);
    redraw(hwnd);
}

void releaseScrollBar(HWND hwnd, ListBox& lb) {
    bool release = !lb.hadCapture;
    lb.pressed = BarPart::Nowhere;
    lb.pressedInside = false;
    redraw(hwnd);
    if (release && GetCapture() == hwnd) ReleaseCapture();
}

// The item under a point of the items area, following the pointer past the top or bottom edge.
int itemAtY(const Layout& l, const ListBox& lb, int y) {
    int h = std::max(1, lb.itemHeight);
    int count = int(lb.items.size());
    if (y < l.items.top) return std::max(0, lb.top - 1);
    if (y >= l.items.bottom) return std::min(count - 1, lb.top + l.rows);
    return std::min(count - 1, lb.top + (y - int(l.items.top)) / h);
}

void leftButtonDown(HWND hwnd, LPARAM lParam, bool doubleClick) {
    // A drop-down list leaves the focus with its combo box.
    if (!isPopup(hwnd)) SetFocus(hwnd);
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    Layout l = layoutOf(hwnd);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (barPartAt(l, p) != BarPart::Nowhere) {
        pressScrollBar(hwnd, *lb, l, p);
        return;
    }
    if (!inside(l.items, p) || lb->items.empty()) return;
    int index = lb->top + (p.y - int(l.items.top)) / std::max(1, lb->itemHeight);
    if (index >= int(lb->items.size())) return;
    if (!lb->tracking) lb->selectionAtPress = lb->selection;
    lb->tracking = true;
    select(hwnd, *lb, index);
    SetCapture(hwnd);
    if (doubleClick) notify(hwnd, LBN_DBLCLK);
}

void mouseMove(HWND hwnd, LPARAM lParam) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Layout l = layoutOf(hwnd, *lb);
    if (lb->pressed == BarPart::Thumb) {
        dragThumb(hwnd, *lb, p.y);
    } else if (lb->pressed != BarPart::Nowhere) {
        bool over = barPartAt(l, p) == lb->pressed;
        if (over != lb->pressedInside) {
            lb->pressedInside = over;
            redraw(hwnd);
        }
    } else if (lb->tracking && !lb->items.empty()) {
        select(hwnd, *lb, itemAtY(l, *lb, p.y));
    }
}

void leftButtonUp(HWND hwnd) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    if (lb->pressed != BarPart::Nowhere) {
        releaseScrollBar(hwnd, *lb);
        return;
    }
    if (!lb->tracking) return;
    lb->tracking = false;
    bool changed = lb->selection != lb->selectionAtPress;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (changed) notify(hwnd, LBN_SELCHANGE);
}

void captureLost(HWND hwnd) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    if (lb->pressed != BarPart::Nowhere) {
        lb->pressed = BarPart::Nowhere;
        lb->pressedInside = false;
        redraw(hwnd);
    }
    if (lb->tracking) {
        lb->tracking = false;
        if (lb->selection != lb->selectionAtPress) notify(hwnd, LBN_SELCHANGE);
    }
}

void wheel(HWND hwnd, WPARAM wParam) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    lb->wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
    int notches = lb->wheelRest / WHEEL_DELTA;
    lb->wheelRest -= notches * WHEEL_DELTA;
    if (notches) setTop(hwnd, *lb, lb->top - notches * wheelLines);
}

// The item a navigation key moves the selection to, or -2 when the key does not navigate.
int keyTarget(HWND hwnd, const ListBox& lb, WPARAM vk) {
    int count = int(lb.items.size());
    if (count == 0) return -2;
    int rows = layoutOf(hwnd, lb).rows;
    int from = lb.selection >= 0 ? lb.selection : -1;
    int target;
    switch (vk) {
    case VK_UP: target = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: target = from + 1; break;
    case VK_PRIOR: target = from < 0 ? 0 : from - std::max(1, rows - 1); break;
    case VK_NEXT: target = from < 0 ? 0 : from + std::max(1, rows - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return -2;
    }
    return std::clamp(target, 0, count - 1);
}

void keyDown(HWND hwnd, WPARAM vk) {
    ListBox* lb = stateOf(hwnd);
    if (!lb || lb->tracking) return;
    int target = keyTarget(hwnd, *lb, vk);
    if (target >= 0) selectByUser(hwnd, *lb, target);
}

// A typed character selects the next item that starts with it.
void typedChar(HWND hwnd, WPARAM ch) {
    ListBox* lb = stateOf(hwnd);
    if (!lb || ch < ' ' || lb->tracking) return;
    char prefix[2] = {char(ch), 0};
    int found = findText(*lb, WPARAM(lb->selection >= 0 ? lb->selection : -1), prefix, false);
    if (found >= 0) selectByUser(hwnd, *lb, found);
}

void focusChanged(HWND hwnd, bool focused) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    lb->focused = focused;
    redraw(hwnd);
    // The focus is told whatever the style: LBS_NOTIFY governs the selection and double clicks.
    plat::notifyParent(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void setFont(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ListBox* lb = stateOf(hwnd);
    if (!lb) return;
    lb->font = reinterpret_cast<HFONT>(wParam);
    lb->itemHeight = 0;
    fitIntegralHeight(hwnd);
    if (lParam) redraw(hwnd);
}

LRESULT vscroll(HWND hwnd, ListBox& lb, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case SB_LINEUP: scrollBy(hwnd, lb, BarPart::LineUp); break;
    case SB_LINEDOWN: scrollBy(hwnd, lb, BarPart::LineDown); break;
    case SB_PAGEUP: scrollBy(hwnd, lb, BarPart::PageUp); break;
    case SB_PAGEDOWN: scrollBy(hwnd, lb, BarPart::PageDown); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: setTop(hwnd, lb, HIWORD(wParam)); break;
    case SB_TOP: setTop(hwnd, lb, 0); break;
    case SB_BOTTOM: setTop(hwnd, lb, int(lb.items.size())); break;
    }
    return 0;
}

LRESULT hitTest(HWND hwnd, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT window;
    GetWindowRect(hwnd, &window);
    if (!inside(window, p)) return HTNOWHERE;
    ScreenToClient(hwnd, &p);
    return barPartAt(layoutOf(hwnd), p) != BarPart::Nowhere ? HTVSCROLL : HTCLIENT;
}

// The list messages proper, with Windows' answers.
LRESULT listMessage(HWND hwnd, ListBox& lb, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool sorted = styleOf(hwnd) & LBS_SORT;
    const char* text = reinterpret_cast<const char*>(lParam);
    int count = int(lb.items.size());
    switch (msg) {
    case LB_ADDSTRING: return insertItem(hwnd, lb, -1, text, sorted);
    case LB_INSERTSTRING: return insertItem(hwnd, lb, int(wParam), text, false);
    case LB_DELETESTRING: return deleteItem(hwnd, lb, wParam);
    case LB_RESETCONTENT:
        lb.items.clear();
        lb.selection = -1;
        lb.caret = lb.top = 0;
        redraw(hwnd);
        return 0;
    case LB_SETCURSEL: return setCurSel(hwnd, lb, wParam);
    case LB_GETCURSEL: return lb.selection >= 0 ? lb.selection : LB_ERR;
    case LB_GETTEXT: return getText(lb, wParam, lParam);
    case LB_GETTEXTLEN: {
        int index = int(wParam);
        return index >= 0 && index < count ? LRESULT(lb.items[size_t(index)].size()) : LB_ERR;
    }
    case LB_GETCOUNT: return count;
    case LB_FINDSTRING: return findText(lb, wParam, text, false);
    case LB_FINDSTRINGEXACT: return findText(lb, wParam, text, true);
    case LB_SELECTSTRING: {
        int found = findText(lb, wParam, text, false);
        if (found >= 0) select(hwnd, lb, found);
        return found;
    }
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX:
        if (int(wParam) < 0 || (int(wParam) >= count && wParam != 0)) return LB_ERR;
        setTop(hwnd, lb, int(wParam));
        return 0;
    case LB_GETITEMHEIGHT: return lb.itemHeight;
    case LB_GETITEMRECT: {
        if (int(wParam) < 0 || int(wParam) >= std::max(count, 1) || !lParam) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = itemRect(layoutOf(hwnd, lb), lb, int(wParam));
        return 1;
    }
    case WM_VSCROLL: return vscroll(hwnd, lb, wParam);
    }
    return 0;
}

bool isListMessage(UINT msg) { return (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) || msg == WM_VSCROLL; }

LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isListMessage(msg)) {
        itemHeightOf(hwnd);
        ListBox* lb = stateOf(hwnd);
        return lb ? listMessage(hwnd, *lb, msg, wParam, lParam) : LB_ERR;
    }
    switch (msg) {
    case WM_NCCREATE: lists[hwnd] = ListBox{}; break;
    case WM_NCDESTROY: lists.erase(hwnd); break;
    case WM_SIZE: fitIntegralHeight(hwnd); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: setFont(hwnd, wParam, lParam); return 0;
    case WM_GETFONT: {
        ListBox* lb = stateOf(hwnd);
        return reinterpret_cast<LRESULT>(lb ? lb->font : nullptr);
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NCHITTEST: return hitTest(hwnd, lParam);
    case LB_ITEMFROMPOINT: return itemFromPoint(hwnd, lParam);
    case WM_LBUTTONDOWN: leftButtonDown(hwnd, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: leftButtonDown(hwnd, lParam, true); return 0;
    case WM_MOUSEMOVE: mouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP: leftButtonUp(hwnd); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) captureLost(hwnd);
        return 0;
    case WM_MOUSEWHEEL: wheel(hwnd, wParam); return 0;
    case WM_KEYDOWN: keyDown(hwnd, wParam); return 0;
    case WM_CHAR: typedChar(hwnd, wParam); return 0;
    case WM_SETFOCUS: focusChanged(hwnd, true); return 0;
    case WM_KILLFOCUS: focusChanged(hwnd, false); return 0;
    case WM_ENABLE: redraw(hwnd); return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool registered =
    plat::addBuiltinClass({.name = "listbox", .proc = listBoxProc, .style = CS_DBLCLKS, .cursor = IDC_ARROW});

}  // namespace
