// The "static" class: text labels, icons and bitmaps, filled rectangles and frames.
//
// Styles: SS_LEFT, SS_CENTER, SS_RIGHT (word-wrapped), SS_LEFTNOWORDWRAP, SS_SIMPLE, SS_NOPREFIX;
// SS_ICON, SS_BITMAP with SS_CENTERIMAGE (without it the control takes the size of its picture);
// SS_BLACKRECT, SS_GRAYRECT, SS_WHITERECT and the three frames, which draw only their outline
// and leave the inside to whoever draws there (a GL view); SS_NOTIFY.
// Messages: STM_SETIMAGE, STM_GETIMAGE, STM_SETICON, STM_GETICON, WM_SETTEXT, WM_SETFONT,
// WM_GETFONT, WM_NCHITTEST (HTTRANSPARENT unless SS_NOTIFY, so the mouse reaches the parent).
// Notifications (SS_NOTIFY only): STN_CLICKED, STN_DBLCLK, STN_ENABLE, STN_DISABLE.
#include "control.h"
#include "icon.h"
#include "window.h"

#include <map>
#include <string>

namespace plat {

namespace {

struct StaticState {
    HANDLE image;  // icon of SS_ICON, bitmap of SS_BITMAP
    HFONT font;    // from WM_SETFONT; 0 draws with the system font
};

std::map<HWND, StaticState> statics;

// The plain shapes, drawn in the colour they are named for without asking the parent.
struct Shape {
    DWORD type;
    bool frame;      // only the outline is drawn: the inside is left as it is
    int stockBrush;  // colour of the fill or the frame
};

const Shape shapes[] = {
    {SS_BLACKRECT, false, BLACK_BRUSH}, {SS_GRAYRECT, false, GRAY_BRUSH}, {SS_WHITERECT, false, WHITE_BRUSH},
    {SS_BLACKFRAME, true, BLACK_BRUSH}, {SS_GRAYFRAME, true, GRAY_BRUSH}, {SS_WHITEFRAME, true, WHITE_BRUSH},
};

StaticState* stateOf(HWND hwnd) {
    auto it = statics.find(hwnd);
    return it == statics.end() ? nullptr : &it->second;
}

DWORD typeOf(DWORD style) { return style & SS_TYPEMASK; }

bool isText(DWORD type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

const Shape* shapeOf(DWORD type) {
    for (const Shape& s : shapes)
        if (s.type == type) return &s;
    return nullptr;
}

bool isNullBrush(HBRUSH brush) {
    LOGBRUSH lb{};
    return GetObjectA(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_NULL;
}

// A hollow brush lets the parent's background show: the parent erases into the static's DC, as
// its own painting would show under the static on Windows.
void fillBackground(HWND hwnd, HDC dc, RECT r, HBRUSH brush) {
    if (!isNullBrush(brush)) {
        FillRect(dc, &r, brush);
        return;
    }
    if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
}

// DrawText flags of each text style; SS_CENTERIMAGE centres a single line vertically.
UINT textFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (typeOf(style)) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE) format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void paintText(HWND hwnd, HDC dc, RECT r, DWORD style) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return;
    std::string text = w->text;
    // Text is drawn with the colours and background mode the parent left in the DC.
    if (style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), int(text.size()), &r, textFormat(style));
}

// Where a picture of this size goes: centred with SS_CENTERIMAGE, else in the top-left corner.
POINT picturePlace(RECT r, DWORD style, SIZE size) {
    if (!(style & SS_CENTERIMAGE)) return {r.left, r.top};
    return {r.left + (r.right - r.left - size.cx) / 2, r.top + (r.bottom - r.top - size.cy) / 2};
}

// The size of an icon (or cursor) or of a bitmap; false for no picture.
bool pictureSize(bool icon, HANDLE image, SIZE* size) {
    if (icon) {
        const Icon* i = iconOf(static_cast<HICON>(image));
        if (i) *size = {i->width, i->height};
        return i != nullptr;
    }
    BITMAP bm{};
    if (!image || !GetObjectA(image, sizeof bm, &bm)) return false;
    *size = {bm.bmWidth, bm.bmHeight};
    return true;
}

void paintIcon(HDC dc, RECT r, DWORD style, HICON icon) {
    SIZE size;
    if (!pictureSize(true, icon, &size)) return;
    POINT at = picturePlace(r, style, size);
    DrawIconEx(dc, at.x, at.y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

// A centred bitmap smaller than the control has the rest of the control filled with the colour of
// its top-left pixel, as Windows does.
void paintBitmap(HDC dc, RECT r, DWORD style, HBITMAP bitmap) {
    SIZE size;
    if (!pictureSize(false, bitmap, &size)) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (style & SS_CENTERIMAGE) {
        HBRUSH corner = CreateSolidBrush(GetPixel(memory, 0, 0));
        FillRect(dc, &r, corner);
        DeleteObject(corner);
    }
    POINT at = picturePlace(r, style, size);
    BitBlt(dc, at.x, at.y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void paintStatic(HWND hwnd, HDC dc) {
    StaticState* found = stateOf(hwnd);
    if (!found) return;
    StaticState s = *found;
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD type = typeOf(style);
    RECT r;
    GetClientRect(hwnd, &r);
    if (const Shape* shape = shapeOf(type)) {
        HBRUSH brush = static_cast<HBRUSH>(GetStockObject(shape->stockBrush));
        if (shape->frame)
            FrameRect(dc, &r, brush);
        else
            FillRect(dc, &r, brush);
        return;
    }
    HBRUSH brush = askControlColors(hwnd, GetParent(hwnd), dc, s.font, WM_CTLCOLORSTATIC);
    fillBackground(hwnd, dc, r, brush);
    if (type == SS_ICON) paintIcon(dc, r, style, static_cast<HICON>(s.image));
    if (type == SS_BITMAP) paintBitmap(dc, r, style, static_cast<HBITMAP>(s.image));
    if (isText(type)) paintText(hwnd, dc, r, style);
}

// ---- Messages ----

// The image type a static of this style can hold: icons (and cursors) for SS_ICON, bitmaps for
// SS_BITMAP; -1 for the other styles.
int imageTypeOf(HWND hwnd) {
    DWORD type = typeOf(DWORD(GetWindowLongA(hwnd, GWL_STYLE)));
    return type == SS_ICON ? IMAGE_ICON : type == SS_BITMAP ? IMAGE_BITMAP : -1;
}

bool acceptsImage(HWND hwnd, WPARAM type) {
    int accepted = imageTypeOf(hwnd);
    if (type == IMAGE_CURSOR) type = IMAGE_ICON;
    return accepted >= 0 && WPARAM(accepted) == type;
}

// Returns the image held before, as Windows does; a type the style cannot show changes nothing.
// Without SS_CENTERIMAGE the control sizes itself to the picture, as the system's static does.
LRESULT setImage(HWND hwnd, WPARAM type, HANDLE image) {
    StaticState* s = stateOf(hwnd);
    if (!s || !acceptsImage(hwnd, type)) return 0;
    HANDLE previous = s->image;
    s->image = image;
    SIZE size;
    WindowRec* w = findWindow(hwnd);
    if (w && !(w->style & SS_CENTERIMAGE) && pictureSize(imageTypeOf(hwnd) == IMAGE_ICON, image, &size))
        MoveWindow(hwnd, w->rect.left, w->rect.top, size.cx, size.cy, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT getImage(HWND hwnd, WPARAM type) {
    StaticState* s = stateOf(hwnd);
    return s && acceptsImage(hwnd, type) ? reinterpret_cast<LRESULT>(s->image) : 0;
}

bool notifies(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }

LRESULT onPaint(HWND hwnd, WPARAM wParam) {
    if (wParam) {
        paintStatic(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) paintStatic(hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: statics[hwnd] = StaticState{}; break;
    case WM_NCDESTROY: statics.erase(hwnd); break;
    case WM_PAINT: return onPaint(hwnd, wParam);
    case WM_ERASEBKGND: return 1;  // WM_PAINT draws what the style asks for and nothing else
    case WM_NCHITTEST: return notifies(hwnd) ? HTCLIENT : HTTRANSPARENT;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        if (StaticState* s = stateOf(hwnd)) s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: {
        StaticState* s = stateOf(hwnd);
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        if (notifies(hwnd)) notifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_LBUTTONDOWN:
        if (notifies(hwnd)) notifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (notifies(hwnd)) notifyParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE: return setImage(hwnd, wParam, reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE: return getImage(hwnd, wParam);
    case STM_SETICON: return setImage(hwnd, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON: return getImage(hwnd, IMAGE_ICON);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool registered =
    addBuiltinClass({.name = "static", .proc = staticProc, .style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW});

}  // namespace

}  // namespace plat
