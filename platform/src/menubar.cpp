// The menu bar of a top-level window and menu mode. The bar is drawn over the top menuHeight
// pixels of the window's X window; drop-down menus are popup windows of class "#32768" (placed by
// us, never activated). Menu mode is a nested message loop with the mouse captured by the owner
// window, as on Windows: it ends when an item is chosen (WM_COMMAND is posted, code 0, lParam 0)
// or when the menu is dismissed (Escape, Alt, F10, a click outside).
//
// Mouse: a click on a bar item drops its menu; while one is down, pointing at another bar item
// switches to its menu; releasing the button over an item chooses it. Keyboard: F10 or Alt alone
// highlights the first bar item; Left and Right move along the bar, Down, Up and Enter open its
// menu, Up and Down move in a menu skipping separators, Right and Left open and close submenus,
// Enter chooses, Escape closes one level, a letter picks the item whose "&" underlines it.
// Greyed and disabled items can be highlighted but neither chosen nor opened.
#include "menu.h"

#include "display.h"
#include "gdiobj.h"
#include "pixels.h"
#include "window.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace plat {

namespace {

const char popupClass[] = "#32768";
const int barItemPadding = 7;   // each side of a bar item's text
const int popupBorder = 3;      // raised edge and one pixel of margin
const int checkColumn = 20;     // left of an item's text: room for the check mark
const int arrowColumn = 16;     // right of an item's text: room for the submenu arrow
const int acceleratorGap = 16;  // between an item's text and its accelerator text
const int separatorHeight = 9;

struct OpenMenu {
    HMENU menu;
    HWND window;   // popup window of a drop-down menu; 0 for the bar
    int selected;  // highlighted item, -1 for none
};

// How menu mode starts on a bar item.
enum class Start {
    Highlight,  // only highlighted (F10, Alt)
    Open,       // its menu dropped, nothing highlighted in it (a click)
    Activate,   // opened with its first item highlighted, or chosen when it is a command (Alt+letter)
};

struct Tracking {
    HWND owner;
    HMENU bar;
    std::vector<OpenMenu> open;  // the bar first, then each drop-down menu shown
    bool done;
    bool chosen;
    UINT command;
};

// The one menu in menu mode; Windows allows one per thread.
Tracking* tracking;

// Alt pressed with no other key since, and F10 pressed: their release enters menu mode.
bool altAlone;
bool f10Down;

struct PopupLayout {
    std::vector<RECT> items;  // in the popup window's client coordinates
    SIZE size;
};

struct Hit {
    int level;  // index into Tracking::open; -1 outside the bar and every drop-down menu
    int item;   // -1 for no item (a border, the empty end of the bar)
};

HFONT menuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HDC measuringDC() {
    HDC dc = GetDC(nullptr);
    SelectObject(dc, menuFont());
    return dc;
}

// A caption is a label, then optionally a tab and the accelerator text ("&Open\tCtrl+O").
std::string labelOf(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string acceleratorOf(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? "" : text.substr(tab + 1);
}

// The character a single "&" underlines, upper-cased, or 0.
int mnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return std::toupper(static_cast<unsigned char>(text[i + 1]));
        ++i;
    }
    return 0;
}

int textWidth(HDC dc, const std::string& text) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right;
}

bool isSeparator(const MenuItem& item) { return item.type & MFT_SEPARATOR; }

const MenuItem* itemOf(HMENU menu, int index) {
    MenuRec* m = findMenu(menu);
    return m && index >= 0 && size_t(index) < m->items.size() ? &m->items[size_t(index)] : nullptr;
}

// The next item after `from` going by `step` that is not a separator, wrapping around; -1 when
// there is none. From no item (-1) the first step lands on the first or the last item.
int nextSelectable(HMENU menu, int from, int step) {
    MenuRec* m = findMenu(menu);
    if (!m || m->items.empty()) return -1;
    int n = int(m->items.size());
    int i = from >= 0 ? from : (step > 0 ? -1 : 0);
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (!isSeparator(m->items[size_t(i)])) return i;
    }
    return -1;
}

int itemAt(const std::vector<RECT>& rects, POINT p) {
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return int(i);
    return -1;
}

// Screen position of the top-left corner of a top-level window's X window, where the bar starts.
POINT barOrigin(const WindowRec* w) {
    POINT o = clientOriginOnScreen(w);
    return {o.x - w->clientInX.left, o.y - w->clientInX.top};
}

bool overBar(const WindowRec* w, POINT p) {
    POINT o = barOrigin(w);
    return p.x >= o.x && p.x < o.x + w->clientInX.right && p.y >= o.y && p.y < o.y + w->menuHeight;
}

// Item rectangles of a window's menu bar in X-window coordinates, left to right in one row.
std::vector<RECT> barLayout(HWND hwnd) {
    std::vector<RECT> rects;
    WindowRec* w = findWindow(hwnd);
    MenuRec* m = w && !w->parent ? findMenu(w->menu) : nullptr;
    if (!m || w->menuHeight <= 0) return rects;
    HDC dc = measuringDC();
    int x = 0;
    for (const MenuItem& item : m->items) {
        int width = isSeparator(item) ? barItemPadding : textWidth(dc, labelOf(item.text)) + 2 * barItemPadding;
        rects.push_back({x, 0, x + width, w->menuHeight});
        x += width;
    }
    ReleaseDC(nullptr, dc);
    return rects;
}

PopupLayout popupLayout(HMENU menu) {
    PopupLayout layout{};
    MenuRec* m = findMenu(menu);
    HDC dc = measuringDC();
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int itemHeight = tm.tmHeight + 6;
    int labelWidth = 0, acceleratorWidth = 0;
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        if (isSeparator(m->items[i])) continue;
        labelWidth = std::max(labelWidth, textWidth(dc, labelOf(m->items[i].text)));
        acceleratorWidth = std::max(acceleratorWidth, textWidth(dc, acceleratorOf(m->items[i].text)));
    }
    ReleaseDC(nullptr, dc);
    int width = checkColumn + labelWidth + (acceleratorWidth ? acceleratorGap + acceleratorWidth : 0) + arrowColumn;
    int y = popupBorder;
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        int height = isSeparator(m->items[i]) ? separatorHeight : itemHeight;
        layout.items.push_back({popupBorder, y, popupBorder + width, y + height});
        y += height;
    }
    layout.size = {width + 2 * popupBorder, y + popupBorder};
    return layout;
}

bool barItemScreenRect(HWND owner, int index, RECT* out) {
    std::vector<RECT> rects = barLayout(owner);
    if (index < 0 || size_t(index) >= rects.size()) return false;
    POINT o = barOrigin(findWindow(owner));
    *out = rects[size_t(index)];
    OffsetRect(out, o.x, o.y);
    return true;
}

bool itemScreenRect(const Tracking& t, size_t level, int index, RECT* out) {
    if (level == 0) return barItemScreenRect(t.owner, index, out);
    PopupLayout layout = popupLayout(t.open[level].menu);
    RECT window;
    if (index < 0 || size_t(index) >= layout.items.size() || !GetWindowRect(t.open[level].window, &window))
        return false;
    *out = layout.items[size_t(index)];
    OffsetRect(out, window.left, window.top);
    return true;
}

const OpenMenu* openMenuOfWindow(HWND hwnd) {
    if (!tracking) return nullptr;
    for (const OpenMenu& m : tracking->open)
        if (m.window == hwnd) return &m;
    return nullptr;
}

int textColorIndex(const MenuItem& item, bool selected) {
    if (item.state & MF_GRAYED) return COLOR_GRAYTEXT;
    return selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
}

void fillColor(HDC dc, RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A tick seven pixels wide, its low point third from the left.
void drawCheckMark(HDC dc, int x, int midY, COLORREF color) {
    const int tops[] = {-1, 0, 1, 0, -1, -2, -3};
    for (int i = 0; i < 7; ++i) fillColor(dc, {x + i, midY + tops[i], x + i + 1, midY + tops[i] + 3}, color);
}

// A small triangle pointing right: the item opens a submenu.
void drawSubmenuArrow(HDC dc, int x, int midY, COLORREF color) {
    for (int i = 0; i < 4; ++i) fillColor(dc, {x + i, midY - 3 + i, x + i + 1, midY + 4 - i}, color);
}

void drawBarItem(HDC dc, const MenuItem& item, RECT r, bool selected) {
    if (isSeparator(item)) return;
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(textColorIndex(item, selected)));
    std::string label = labelOf(item.text);
    DrawTextA(dc, label.c_str(), int(label.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void drawPopupItem(HDC dc, const MenuItem& item, RECT r, bool selected) {
    if (isSeparator(item)) {
        int y = (r.top + r.bottom) / 2 - 1;
        fillColor(dc, {r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_BTNSHADOW));
        fillColor(dc, {r.left + 1, y + 1, r.right - 1, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF color = GetSysColor(textColorIndex(item, selected));
    SetTextColor(dc, color);
    RECT text{r.left + checkColumn, r.top, r.right - arrowColumn, r.bottom};
    std::string label = labelOf(item.text), accelerator = acceleratorOf(item.text);
    DrawTextA(dc, label.c_str(), int(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawTextA(dc, accelerator.c_str(), int(accelerator.size()), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    int midY = (r.top + r.bottom) / 2;
    if (item.state & MF_CHECKED) drawCheckMark(dc, r.left + 6, midY, color);
    if (item.submenu) drawSubmenuArrow(dc, r.right - 10, midY, color);
}

void paintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    const OpenMenu* shown = openMenuOfWindow(hwnd);
    MenuRec* m = shown ? findMenu(shown->menu) : nullptr;
    if (m) {
        SelectObject(dc, menuFont());
        SetBkMode(dc, TRANSPARENT);
        PopupLayout layout = popupLayout(shown->menu);
        for (size_t i = 0; i < m->items.size() && i < layout.items.size(); ++i)
            drawPopupItem(dc, m->items[i], layout.items[i], int(i) == shown->selected);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: paintPopup(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool popupClassAdded = addBuiltinClass({.name = popupClass, .proc = popupProc});

// Puts a bitmap on an X window at (0, 0).
void putOnWindow(::Window xid, HGDIOBJ bitmap) {
    GdiObject* o = gdiObjectOfKind(bitmap, GdiKind::Bitmap);
    if (!o) return;
    Bitmap& b = o->bitmap;
    Display* d = display();
    XVisualInfo* vi = visualInfo();
    XImage* img = XCreateImage(d, vi->visual, unsigned(vi->depth), ZPixmap, 0, nullptr, unsigned(b.width),
                               unsigned(b.height), 32, 0);
    if (!img) return;
    img->data = static_cast<char*>(malloc(size_t(img->bytes_per_line) * size_t(b.height)));
    if (!img->data) {
        XDestroyImage(img);
        return;
    }
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) XPutPixel(img, x, y, pixelOf(colorFromPixel(*b.at(x, y))));
    GC gc = XCreateGC(d, xid, 0, nullptr);
    XPutImage(d, xid, gc, img, 0, 0, 0, 0, unsigned(b.width), unsigned(b.height));
    XFreeGC(d, gc);
    XDestroyImage(img);
    XFlush(d);
}

void redrawLevel(const Tracking& t, size_t level) {
    if (level == 0) {
        paintMenuBar(t.owner);
    } else if (HWND window = t.open[level].window) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
}

void select(Tracking& t, size_t level, int index) {
    if (t.open[level].selected == index) return;
    t.open[level].selected = index;
    redrawLevel(t, level);
}

// Closes the drop-down menus from `level` inward; the bar stays.
void closeFrom(Tracking& t, size_t level) {
    while (t.open.size() > std::max<size_t>(level, 1)) {
        HWND window = t.open.back().window;
        t.open.pop_back();
        if (window) DestroyWindow(window);
    }
}

// Below a bar item, or beside an item of a drop-down menu; moved back onto the screen.
POINT placePopup(RECT anchor, SIZE size, bool fromBar) {
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    POINT p = fromBar ? POINT{anchor.left, anchor.bottom} : POINT{anchor.right - popupBorder, anchor.top - popupBorder};
    if (p.x + size.cx > screenW) p.x = fromBar ? screenW - size.cx : anchor.left - size.cx + popupBorder;
    if (p.y + size.cy > screenH) p.y = fromBar && anchor.top >= size.cy ? anchor.top - size.cy : screenH - size.cy;
    return {std::max<LONG>(0, p.x), std::max<LONG>(0, p.y)};
}

// Drops the menu of the highlighted item of `level`. `highlight` picks what is highlighted in
// it: 0 nothing, 1 the first item, -1 the last.
void openSelected(Tracking& t, size_t level, int highlight) {
    closeFrom(t, level + 1);
    int index = t.open[level].selected;
    const MenuItem* item = itemOf(t.open[level].menu, index);
    if (!item || !item->submenu || !itemEnabled(*item)) return;
    HMENU submenu = item->submenu;
    RECT anchor;
    if (!itemScreenRect(t, level, index, &anchor)) return;
    // The owner may still change the menu, as on Windows.
    SendMessageA(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(index, FALSE));
    if (!findMenu(submenu) || !IsWindow(t.owner)) return;
    PopupLayout layout = popupLayout(submenu);
    POINT at = placePopup(anchor, layout.size, level == 0);
    HWND window = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST, popupClass, "", WS_POPUP, at.x, at.y,
                                  layout.size.cx, layout.size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!window) return;
    int selected = highlight > 0   ? nextSelectable(submenu, -1, 1)
                   : highlight < 0 ? nextSelectable(submenu, -1, -1)
                                   : -1;
    t.open.push_back({submenu, window, selected});
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
}

bool opensSubmenu(const Tracking& t, size_t level) {
    const MenuItem* item = itemOf(t.open[level].menu, t.open[level].selected);
    return item && item->submenu && itemEnabled(*item);
}

void choose(Tracking& t, UINT command) {
    t.chosen = true;
    t.command = command;
    t.done = true;
}

// Enter on the highlighted item: opens its menu or chooses it.
void activate(Tracking& t, size_t level) {
    const MenuItem* item = itemOf(t.open[level].menu, t.open[level].selected);
    if (!item || !itemEnabled(*item)) return;
    if (item->submenu)
        openSelected(t, level, 1);
    else
        choose(t, item->id);
}

void switchBarItem(Tracking& t, int index) {
    closeFrom(t, 1);
    select(t, 0, index);
    openSelected(t, 0, 0);
}

// Left and Right on the bar; a menu that was open opens again on the new item, its first item
// highlighted.
void moveAlongBar(Tracking& t, int step) {
    bool wasOpen = t.open.size() > 1;
    int next = nextSelectable(t.bar, t.open[0].selected, step);
    if (next < 0) return;
    closeFrom(t, 1);
    select(t, 0, next);
    if (wasOpen) openSelected(t, 0, 1);
}

void moveInMenu(Tracking& t, size_t level, int step) {
    int next = nextSelectable(t.open[level].menu, t.open[level].selected, step);
    if (next < 0) return;
    closeFrom(t, level + 1);
    select(t, level, next);
}

// A letter: the only item it underlines is activated; when several share it, each press
// highlights the next of them.
void pickByMnemonic(Tracking& t, size_t level, int key) {
    MenuRec* m = findMenu(t.open[level].menu);
    if (!m) return;
    std::vector<int> matches;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!isSeparator(m->items[i]) && mnemonicOf(m->items[i].text) == key) matches.push_back(int(i));
    if (matches.empty()) return;
    closeFrom(t, level + 1);
    if (matches.size() == 1) {
        select(t, level, matches[0]);
        activate(t, level);
        return;
    }
    auto after = std::upper_bound(matches.begin(), matches.end(), t.open[level].selected);
    select(t, level, after == matches.end() ? matches[0] : *after);
}

void onKeyDown(Tracking& t, WPARAM vk) {
    size_t inner = t.open.size() - 1;
    switch (vk) {
    case VK_ESCAPE:
        if (inner > 0)
            closeFrom(t, inner);
        else
            t.done = true;
        return;
    case VK_MENU:
    case VK_F10: t.done = true; return;
    case VK_LEFT:
        if (inner > 1)
            closeFrom(t, inner);
        else
            moveAlongBar(t, -1);
        return;
    case VK_RIGHT:
        if (inner > 0 && opensSubmenu(t, inner))
            openSelected(t, inner, 1);
        else
            moveAlongBar(t, 1);
        return;
    case VK_DOWN:
    case VK_UP: {
        int step = vk == VK_DOWN ? 1 : -1;
        if (inner == 0)
            openSelected(t, 0, step);
        else
            moveInMenu(t, inner, step);
        return;
    }
    case VK_RETURN: activate(t, inner); return;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) pickByMnemonic(t, inner, int(vk));
}

Hit hitTest(const Tracking& t, POINT p) {
    for (size_t k = t.open.size(); k-- > 1;) {
        RECT window;
        if (!GetWindowRect(t.open[k].window, &window) || !PtInRect(&window, p)) continue;
        PopupLayout layout = popupLayout(t.open[k].menu);
        return {int(k), itemAt(layout.items, {p.x - window.left, p.y - window.top})};
    }
    WindowRec* w = findWindow(t.owner);
    if (w && overBar(w, p)) {
        POINT o = barOrigin(w);
        return {0, itemAt(barLayout(t.owner), {p.x - o.x, p.y - o.y})};
    }
    return {-1, -1};
}

// The pointer is over an item of a drop-down menu (or its border, index -1): it is highlighted
// and its submenu, if any, drops.
void pointAtPopupItem(Tracking& t, size_t level, int index) {
    const MenuItem* item = itemOf(t.open[level].menu, index);
    if (!item || isSeparator(*item)) {
        index = -1;
        item = nullptr;
    }
    if (index == t.open[level].selected) return;
    // Off the items, the item whose submenu is open stays highlighted.
    if (index < 0 && level + 1 < t.open.size()) return;
    bool opens = item && item->submenu;
    closeFrom(t, level + 1);
    select(t, level, index);
    if (opens) openSelected(t, level, 0);
}

void onMouseMove(Tracking& t, POINT p, bool buttonDown) {
    Hit h = hitTest(t, p);
    if (h.level == 0) {
        if (h.item >= 0 && h.item != t.open[0].selected && (t.open.size() > 1 || buttonDown)) switchBarItem(t, h.item);
        return;
    }
    if (h.level > 0) {
        pointAtPopupItem(t, size_t(h.level), h.item);
        return;
    }
    size_t inner = t.open.size() - 1;
    if (inner > 0) select(t, inner, -1);
}

void onLeftDown(Tracking& t, POINT p) {
    Hit h = hitTest(t, p);
    if (h.level == 0 && h.item >= 0) {
        // A click on the bar item whose menu is down closes it.
        if (h.item == t.open[0].selected && t.open.size() > 1)
            t.done = true;
        else
            switchBarItem(t, h.item);
        return;
    }
    if (h.level > 0) {
        pointAtPopupItem(t, size_t(h.level), h.item);
        return;
    }
    t.done = true;
}

// Releasing the button over a command chooses it; greyed items and separators do nothing.
void onLeftUp(Tracking& t, POINT p) {
    Hit h = hitTest(t, p);
    if (h.level < 0 || h.item < 0 || (h.level == 0 && h.item != t.open[0].selected)) return;
    const MenuItem* item = itemOf(t.open[size_t(h.level)].menu, h.item);
    if (item && !item->submenu && itemEnabled(*item)) choose(t, item->id);
}

void handleMessage(Tracking& t, const MSG& msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: onMouseMove(t, msg.pt, GetKeyState(VK_LBUTTON) < 0); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: onLeftDown(t, msg.pt); return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: onLeftUp(t, msg.pt); return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
        if (hitTest(t, msg.pt).level < 0) t.done = true;
        return;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: onKeyDown(t, msg.wParam); return;
    }
    DispatchMessageA(&msg);
}

// Menu mode goes on while the owner lives, holds the capture and still shows the same live bar;
// drop-down menus destroyed meanwhile are closed.
bool stillTracking(Tracking& t) {
    if (t.done || !IsWindow(t.owner) || GetCapture() != t.owner || GetMenu(t.owner) != t.bar || !findMenu(t.bar))
        return false;
    for (size_t k = 1; k < t.open.size(); ++k)
        if (!findMenu(t.open[k].menu) || !IsWindow(t.open[k].window)) {
            closeFrom(t, k);
            break;
        }
    return true;
}

void runMenuLoop(Tracking& t) {
    bool idleSent = false;
    MSG msg;
    while (stillTracking(t)) {
        if (!idleSent && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            idleSent = true;
            HWND shown = t.open.back().window ? t.open.back().window : t.owner;
            SendMessageA(t.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(shown));
            continue;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // A quit message ends menu mode and goes on to the program's own loop.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        idleSent = false;
        handleMessage(t, msg);
    }
}

void trackMenuBar(HWND owner, int item, Start start) {
    HMENU bar = GetMenu(owner);
    const MenuItem* first = itemOf(bar, item);
    if (tracking || !first || isSeparator(*first)) return;
    Tracking t{owner, bar, {{bar, nullptr, -1}}, false, false, 0};
    tracking = &t;
    altAlone = f10Down = false;
    SetCapture(owner);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    if (stillTracking(t)) {
        select(t, 0, item);
        if (start == Start::Open) openSelected(t, 0, 0);
        if (start == Start::Activate) activate(t, 0);
        runMenuLoop(t);
    }
    closeFrom(t, 1);
    tracking = nullptr;
    if (GetCapture() == owner) ReleaseCapture();
    paintMenuBar(owner);
    if (t.chosen && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(t.command, 0), 0);
}

int barMnemonicItem(HWND owner, int key) {
    MenuRec* m = findMenu(GetMenu(owner));
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (!isSeparator(m->items[i]) && mnemonicOf(m->items[i].text) == key) return int(i);
    return -1;
}

}  // namespace

int menuBarHeight() { return GetSystemMetrics(SM_CYMENU); }

void paintMenuBar(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->parent || w->menuHeight <= 0 || w->clientInX.right <= 0) return;
    int width = w->clientInX.right, height = w->menuHeight;
    ::Window xid = w->xid;
    std::vector<RECT> rects = barLayout(hwnd);
    MenuRec* m = findMenu(w->menu);
    int selected = tracking && tracking->owner == hwnd ? tracking->open[0].selected : -1;
    // Drawn on a bitmap first, the bar goes to the screen in one piece.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    SelectObject(dc, menuFont());
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; m && i < m->items.size() && i < rects.size(); ++i)
        drawBarItem(dc, m->items[i], rects[i], int(i) == selected);
    putOnWindow(xid, bitmap);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

UINT menuBarMouseMessage(HWND target, POINT screen, MouseAction action) {
    WindowRec* w = findWindow(target);
    if (!w || w->parent || w->menuHeight <= 0 || !overBar(w, screen)) return 0;
    switch (action) {
    case MouseAction::Move: return WM_NCMOUSEMOVE;
    case MouseAction::LeftDown: return WM_NCLBUTTONDOWN;
    case MouseAction::LeftUp: return WM_NCLBUTTONUP;
    case MouseAction::RightDown: return WM_NCRBUTTONDOWN;
    case MouseAction::RightUp: return WM_NCRBUTTONUP;
    case MouseAction::MiddleDown: return WM_NCMBUTTONDOWN;
    case MouseAction::MiddleUp: return WM_NCMBUTTONUP;
    case MouseAction::Wheel: return 0;
    }
    return 0;
}

LRESULT menuBarClicked(HWND hwnd, WPARAM hitTest, LPARAM screenPoint) {
    WindowRec* w = findWindow(hwnd);
    if (hitTest != HTMENU || !w || w->parent) return 0;
    POINT o = barOrigin(w);
    POINT p{GET_X_LPARAM(screenPoint) - o.x, GET_Y_LPARAM(screenPoint) - o.y};
    int item = itemAt(barLayout(hwnd), p);
    if (item >= 0) trackMenuBar(hwnd, item, Start::Open);
    return 0;
}

void menuSysKey(HWND hwnd, UINT msg, WPARAM vk, LPARAM lParam) {
    HWND top = topLevelOf(hwnd);
    if (msg == WM_SYSKEYDOWN) {
        bool repeat = lParam & (LPARAM(1) << 30), alt = lParam & (LPARAM(1) << 29);
        if (vk != VK_MENU)
            altAlone = false;
        else if (!repeat)
            altAlone = true;
        f10Down = vk == VK_F10 && GetKeyState(VK_SHIFT) >= 0;
        bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        if (letter && alt && top) {
            int item = barMnemonicItem(top, int(vk));
            if (item >= 0) trackMenuBar(top, item, Start::Activate);
        }
        return;
    }
    if (msg != WM_SYSKEYUP) return;
    bool enter = (vk == VK_MENU && altAlone) || (vk == VK_F10 && f10Down);
    altAlone = f10Down = false;
    if (enter && top) {
        int first = nextSelectable(GetMenu(top), -1, 1);
        if (first >= 0) trackMenuBar(top, first, Start::Highlight);
    }
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
    if (!rect || !menu) return FALSE;
    if (hwnd && GetMenu(hwnd) == menu) return barItemScreenRect(hwnd, int(item), rect);
    if (!tracking) return FALSE;
    for (size_t k = 1; k < tracking->open.size(); ++k)
        if (tracking->open[k].menu == menu) return itemScreenRect(*tracking, k, int(item), rect);
    return FALSE;
}

}  // extern "C"
