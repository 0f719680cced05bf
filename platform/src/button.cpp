// The "button" class: push buttons, check boxes and radio buttons showing a text or a picture.
//
// Styles: BS_PUSHBUTTON, BS_DEFPUSHBUTTON (an extra dark frame), BS_CHECKBOX, BS_3STATE,
// BS_RADIOBUTTON (a click only notifies; the owner sets the mark), BS_AUTOCHECKBOX and BS_AUTO3STATE
// (a click also moves the mark on), BS_AUTORADIOBUTTON (drawn and notified like BS_RADIOBUTTON),
// BS_LEFTTEXT, BS_ICON, BS_BITMAP, BS_NOTIFY; WS_BORDER (drawn by the window layer), WS_DISABLED.
// Messages: BM_GETCHECK, BM_SETCHECK, BM_GETSTATE, BM_SETSTATE, BM_CLICK, BM_GETIMAGE, BM_SETIMAGE,
// WM_SETTEXT, WM_SETFONT, WM_GETFONT; the left mouse button and the Space key.
// Colours asked of the parent: WM_CTLCOLORBTN for push buttons (which keep the system colours),
// WM_CTLCOLORSTATIC for check boxes and radio buttons.
// Notifications (WM_COMMAND to the parent): BN_CLICKED, BN_DOUBLECLICKED for radio buttons and
// BS_NOTIFY buttons.
#include "control.h"
#include "icon.h"
#include "window.h"

#include <cmath>
#include <map>
#include <string>

namespace plat {

namespace {

enum class ButtonKind { Push, Check, Radio };

struct ButtonState {
    UINT check;      // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
    bool pushed;     // drawn pressed in
    bool focused;    // holds the keyboard focus: a focus rectangle is drawn
    bool mouseDown;  // the left button went down on it; it holds the capture until the button is up
    bool spaceDown;  // Space went down while it had the focus
    HANDLE image;    // picture of BS_ICON / BS_BITMAP buttons
    UINT imageType;  // IMAGE_ICON or IMAGE_BITMAP
    HFONT font;      // from WM_SETFONT; 0 draws with the system font
};

std::map<HWND, ButtonState> buttons;

const int boxSize = 13;  // side of the check box and of the radio circle
const int boxGap = 4;    // between the box and the text

ButtonState* stateOf(HWND hwnd) {
    auto it = buttons.find(hwnd);
    return it == buttons.end() ? nullptr : &it->second;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

ButtonKind kindOf(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    }
    return ButtonKind::Push;
}

bool isThreeState(DWORD style) {
    DWORD type = style & BS_TYPEMASK;
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// State changes show at once, as the pressed look must follow the mouse while the button is held.
void repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

void setPushed(HWND hwnd, bool pushed) {
    ButtonState* s = stateOf(hwnd);
    if (!s || s->pushed == pushed) return;
    s->pushed = pushed;
    repaint(hwnd);
}

void setCheck(HWND hwnd, WPARAM check) {
    ButtonState* s = stateOf(hwnd);
    DWORD style = styleOf(hwnd);
    if (!s || kindOf(style) == ButtonKind::Push) return;
    UINT value = check == BST_INDETERMINATE && isThreeState(style) ? BST_INDETERMINATE
                 : check                                           ? BST_CHECKED
                                                                   : BST_UNCHECKED;
    if (s->check == value) return;
    s->check = value;
    repaint(hwnd);
}

void fillColor(HDC dc, RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// ---- Pictures and texts ----

SIZE pictureSize(HANDLE image, UINT type) {
    if (type == IMAGE_ICON) {
        const Icon* icon = iconOf(static_cast<HICON>(image));
        return icon ? SIZE{icon->width, icon->height} : SIZE{0, 0};
    }
    BITMAP bm{};
    if (!image || !GetObjectA(image, sizeof bm, &bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

void drawPicture(HDC dc, HANDLE image, UINT type, int x, int y) {
    SIZE size = pictureSize(image, type);
    if (size.cx <= 0 || size.cy <= 0) return;
    if (type == IMAGE_ICON) {
        DrawIconEx(dc, x, y, static_cast<HICON>(image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, image);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

bool showsPicture(DWORD style) { return (style & (BS_ICON | BS_BITMAP)) != 0; }

// The picture a BS_ICON or BS_BITMAP button shows: only one of the type its style asks for.
HANDLE pictureOf(const ButtonState& s, DWORD style, UINT* type) {
    *type = (style & BS_ICON) ? IMAGE_ICON : IMAGE_BITMAP;
    return s.image && s.imageType == *type ? s.image : nullptr;
}

// Size of what the button shows: its picture, or its text without the "&" prefixes.
SIZE contentSize(HDC dc, const ButtonState& s, DWORD style, const std::string& text) {
    if (showsPicture(style)) {
        UINT type;
        HANDLE image = pictureOf(s, style, &type);
        return pictureSize(image, type);
    }
    RECT calc{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), int(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    return {calc.right - calc.left, calc.bottom - calc.top};
}

// Draws the picture or the single-line text, placed in `area` as `format` says (DT_LEFT or
// DT_CENTER, always centred vertically).
void drawContent(HDC dc, RECT area, UINT format, const ButtonState& s, DWORD style, const std::string& text) {
    if (!showsPicture(style)) {
        DrawTextA(dc, text.c_str(), int(text.size()), &area, format | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    UINT type;
    HANDLE image = pictureOf(s, style, &type);
    SIZE size = pictureSize(image, type);
    int x = (format & DT_CENTER) ? area.left + (area.right - area.left - size.cx) / 2 : area.left;
    int y = area.top + (area.bottom - area.top - size.cy) / 2;
    drawPicture(dc, image, type, x, y);
}

// ---- Painting ----

void paintPush(HDC dc, RECT r, const ButtonState& s, DWORD style, const std::string& text) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    DrawEdge(dc, &r, s.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT content = r;
    InflateRect(&content, -2, -2);
    if (s.pushed) OffsetRect(&content, 1, 1);
    // Push buttons keep the system colours whatever the parent set; only its font is used.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!(style & WS_DISABLED) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    drawContent(dc, content, DT_CENTER, s, style, text);
    if (s.focused) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

// A tick of seven one-pixel columns, three pixels tall, lowest in the third column.
void drawTick(HDC dc, RECT box, COLORREF color) {
    for (int i = 0; i < 7; ++i) {
        int drop = i < 3 ? i : 4 - i;
        fillColor(dc, {box.left + 3 + i, box.top + 5 + drop, box.left + 4 + i, box.top + 8 + drop}, color);
    }
}

// A filled disc drawn as one span per pixel row.
void fillDisc(HDC dc, double cx, double cy, double radius, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    for (int y = int(std::floor(cy - radius)); y < int(std::ceil(cy + radius)); ++y) {
        double dy = y + 0.5 - cy;
        if (std::fabs(dy) >= radius) continue;
        double half = std::sqrt(radius * radius - dy * dy);
        RECT row{int(std::lround(cx - half)), y, int(std::lround(cx + half)), y + 1};
        FillRect(dc, &row, brush);
    }
    DeleteObject(brush);
}

void drawCheckBox(HDC dc, RECT box, const ButtonState& s, bool enabled, COLORREF ink) {
    RECT inside = box;
    InflateRect(&inside, -2, -2);
    bool plain = enabled && !s.pushed && s.check != BST_INDETERMINATE;
    FillRect(dc, &inside, GetSysColorBrush(plain ? COLOR_WINDOW : COLOR_BTNFACE));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (s.check == BST_CHECKED) drawTick(dc, box, ink);
    if (s.check == BST_INDETERMINATE) drawTick(dc, box, GetSysColor(COLOR_BTNSHADOW));
}

void drawRadio(HDC dc, RECT box, const ButtonState& s, bool enabled, COLORREF ink) {
    double cx = box.left + boxSize / 2.0, cy = box.top + boxSize / 2.0;
    fillDisc(dc, cx, cy, boxSize / 2.0, GetSysColor(COLOR_BTNSHADOW));
    fillDisc(dc, cx, cy, boxSize / 2.0 - 1, GetSysColor(enabled && !s.pushed ? COLOR_WINDOW : COLOR_BTNFACE));
    if (s.check) fillDisc(dc, cx, cy, 2.5, ink);
}

// Check boxes and radio buttons fill with the parent's brush and draw their text in the text
// colour the parent chose; the box and its mark keep the system colours.
void paintCheck(HDC dc, RECT r, HBRUSH brush, const ButtonState& s, DWORD style, const std::string& text) {
    FillRect(dc, &r, brush);
    bool enabled = !(style & WS_DISABLED);
    bool leftText = (style & BS_LEFTTEXT) != 0;
    int top = r.top + (r.bottom - r.top - boxSize) / 2;
    RECT box = leftText ? RECT{r.right - boxSize, top, r.right, top + boxSize}
                        : RECT{r.left, top, r.left + boxSize, top + boxSize};
    RECT area = leftText ? RECT{r.left, r.top, r.right - boxSize - boxGap, r.bottom}
                         : RECT{r.left + boxSize + boxGap, r.top, r.right, r.bottom};
    COLORREF mark = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (kindOf(style) == ButtonKind::Radio)
        drawRadio(dc, box, s, enabled, mark);
    else
        drawCheckBox(dc, box, s, enabled, mark);
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    drawContent(dc, area, DT_LEFT, s, style, text);
    if (s.focused) {
        SIZE size = contentSize(dc, s, style, text);
        int y = area.top + (area.bottom - area.top - size.cy) / 2;
        RECT focus{area.left - 1, y - 1, area.left + size.cx + 1, y + size.cy + 1};
        IntersectRect(&focus, &focus, &r);
        DrawFocusRect(dc, &focus);
    }
}

void paintButton(HWND hwnd, HDC dc) {
    ButtonState* found = stateOf(hwnd);
    WindowRec* w = findWindow(hwnd);
    if (!found || !w) return;
    ButtonState s = *found;
    std::string text = w->text;
    DWORD style = w->style;
    RECT r;
    GetClientRect(hwnd, &r);
    // Since Windows 95 and NT 4 check boxes and radio buttons ask as text on the parent's
    // background does, with WM_CTLCOLORSTATIC.
    UINT ask = kindOf(style) == ButtonKind::Push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    HBRUSH brush = askControlColors(hwnd, GetParent(hwnd), dc, s.font, ask);
    if (kindOf(style) == ButtonKind::Push)
        paintPush(dc, r, s, style, text);
    else
        paintCheck(dc, r, brush, s, style, text);
}

// ---- Input ----

// A click: the auto check boxes move their mark on, then the parent hears of it. The parent may
// destroy the button, so this comes last.
void click(HWND hwnd) {
    ButtonState* s = stateOf(hwnd);
    if (!s) return;
    DWORD type = styleOf(hwnd) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX) setCheck(hwnd, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    if (type == BS_AUTO3STATE) setCheck(hwnd, (s->check + 1) % 3);
    notifyParent(hwnd, BN_CLICKED);
}

bool insideClient(HWND hwnd, LPARAM lParam) {
    RECT r;
    GetClientRect(hwnd, &r);
    return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void onMouseDown(HWND hwnd) {
    if (!IsWindowEnabled(hwnd)) return;
    SetFocus(hwnd);
    ButtonState* s = stateOf(hwnd);
    if (!s) return;
    SetCapture(hwnd);
    s->mouseDown = true;
    setPushed(hwnd, true);
}

// Windows sends BN_DOUBLECLICKED for radio buttons and BS_NOTIFY buttons; any other button takes
// the second click as a click.
void onDoubleClick(HWND hwnd) {
    DWORD style = styleOf(hwnd);
    if (!IsWindowEnabled(hwnd)) return;
    if (kindOf(style) == ButtonKind::Radio || (style & BS_NOTIFY))
        notifyParent(hwnd, BN_DOUBLECLICKED);
    else
        onMouseDown(hwnd);
}

void onMouseMove(HWND hwnd, LPARAM lParam) {
    ButtonState* s = stateOf(hwnd);
    if (s && s->mouseDown) setPushed(hwnd, insideClient(hwnd, lParam));
}

// Released inside, the press is a click; released outside, nothing happens.
void onMouseUp(HWND hwnd, LPARAM lParam) {
    ButtonState* s = stateOf(hwnd);
    if (!s || !s->mouseDown) return;
    s->mouseDown = false;
    bool inside = insideClient(hwnd, lParam);
    setPushed(hwnd, false);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (inside) click(hwnd);
}

// Losing the capture or the focus in the middle of a press ends it without a click.
void cancelPress(HWND hwnd) {
    ButtonState* s = stateOf(hwnd);
    if (!s) return;
    bool hadCapture = s->mouseDown && GetCapture() == hwnd;
    s->mouseDown = false;
    s->spaceDown = false;
    setPushed(hwnd, false);
    if (hadCapture) ReleaseCapture();
}

void onKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
    ButtonState* s = stateOf(hwnd);
    bool repeat = (lParam & (LPARAM(1) << 30)) != 0;
    if (!s || key != VK_SPACE || repeat || s->mouseDown || !IsWindowEnabled(hwnd)) return;
    s->spaceDown = true;
    setPushed(hwnd, true);
}

void onKeyUp(HWND hwnd, WPARAM key) {
    ButtonState* s = stateOf(hwnd);
    if (!s || key != VK_SPACE || !s->spaceDown) return;
    s->spaceDown = false;
    setPushed(hwnd, false);
    click(hwnd);
}

void onFocus(HWND hwnd, bool focused) {
    ButtonState* s = stateOf(hwnd);
    if (!s) return;
    s->focused = focused;
    if (!focused) cancelPress(hwnd);
    repaint(hwnd);
}

// ---- Messages ----

// BM_CLICK: a press and a release in the button's top-left corner, as the user would do it.
void simulateClick(HWND hwnd) {
    if (!IsWindowEnabled(hwnd)) return;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
}

LRESULT setImage(HWND hwnd, WPARAM type, LPARAM image) {
    ButtonState* s = stateOf(hwnd);
    if (!s || (type != IMAGE_ICON && type != IMAGE_BITMAP)) return 0;
    HANDLE previous = s->image;
    s->image = reinterpret_cast<HANDLE>(image);
    s->imageType = UINT(type);
    InvalidateRect(hwnd, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT getImage(HWND hwnd, WPARAM type) {
    ButtonState* s = stateOf(hwnd);
    if (!s || (type != IMAGE_ICON && type != IMAGE_BITMAP) || s->imageType != type) return 0;
    return reinterpret_cast<LRESULT>(s->image);
}

LRESULT getState(HWND hwnd) {
    ButtonState* s = stateOf(hwnd);
    if (!s) return 0;
    return LRESULT(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0));
}

LRESULT onPaint(HWND hwnd, WPARAM wParam) {
    if (wParam) {
        paintButton(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) paintButton(hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: buttons[hwnd] = ButtonState{}; break;
    case WM_NCDESTROY: buttons.erase(hwnd); break;
    case WM_PAINT: return onPaint(hwnd, wParam);
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers the whole button
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_SETFONT:
        if (ButtonState* s = stateOf(hwnd)) s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: {
        ButtonState* s = stateOf(hwnd);
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFOCUS: onFocus(hwnd, true); return 0;
    case WM_KILLFOCUS: onFocus(hwnd, false); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) cancelPress(hwnd);
        return 0;
    case WM_LBUTTONDOWN: onMouseDown(hwnd); return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(hwnd); return 0;
    case WM_MOUSEMOVE: onMouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP: onMouseUp(hwnd, lParam); return 0;
    case WM_KEYDOWN: onKeyDown(hwnd, wParam, lParam); return 0;
    case WM_KEYUP: onKeyUp(hwnd, wParam); return 0;
    case BM_GETCHECK: {
        ButtonState* s = stateOf(hwnd);
        return s ? LRESULT(s->check) : 0;
    }
    case BM_SETCHECK: setCheck(hwnd, wParam); return 0;
    case BM_GETSTATE: return getState(hwnd);
    case BM_SETSTATE: setPushed(hwnd, wParam != 0); return 0;
    case BM_CLICK: simulateClick(hwnd); return 0;
    case BM_SETIMAGE: return setImage(hwnd, wParam, lParam);
    case BM_GETIMAGE: return getImage(hwnd, wParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool registered =
    addBuiltinClass({.name = "button", .proc = buttonProc, .style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW});

}  // namespace

}  // namespace plat
