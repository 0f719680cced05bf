// MessageBoxA: a modal top-level window with the text, an optional icon and its buttons, run by
// a nested message loop. Enter presses the focused (at first the default) button; Escape and the
// close box give Cancel, or No, or OK where that is the only button.
#include "modal.h"
#include "window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char boxClass[] = "#32770";
const int buttonWidth = 75, buttonHeight = 23, gap = 8, margin = 12;

struct BoxButton {
    int result;
    const char* label;
    char mnemonic;
    RECT rect;
};

struct BoxState {
    std::string text;
    HICON icon;
    std::vector<BoxButton> buttons;
    int focused;       // index of the focused button
    int pressed;       // index of the button held down by the mouse, -1 for none
    int escapeResult;  // what Escape and the close box answer, 0 when they do nothing
    int result;        // 0 until the box is answered
    RECT textRect;
};

std::vector<BoxButton> buttonsOf(UINT type) {
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, "OK", 'O', {}}, {IDCANCEL, "Cancel", 'C', {}}};
    case MB_YESNO: return {{IDYES, "&Yes", 'Y', {}}, {IDNO, "&No", 'N', {}}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes", 'Y', {}}, {IDNO, "&No", 'N', {}}, {IDCANCEL, "Cancel", 'C', {}}};
    }
    return {{IDOK, "OK", 'O', {}}};
}

int escapeResultOf(const std::vector<BoxButton>& buttons) {
    for (const BoxButton& b : buttons)
        if (b.result == IDCANCEL) return IDCANCEL;
    for (const BoxButton& b : buttons)
        if (b.result == IDNO) return IDNO;
    return buttons.size() == 1 ? buttons[0].result : 0;
}

HICON iconOfType(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONINFORMATION: return LoadIconA(nullptr, IDI_INFORMATION);
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION: return LoadIconA(nullptr, IDI_APPLICATION);
    }
    return nullptr;
}

BoxState* stateOf(HWND hwnd) {
    return reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void drawButton(HDC dc, const BoxButton& b, bool focused, bool pressed) {
    RECT r = b.rect;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (focused) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT label = r;
    if (pressed) OffsetRect(&label, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, b.label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        RECT f{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        DrawFocusRect(dc, &f);
    }
}

void paintBox(HWND hwnd, BoxState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    if (s->icon) DrawIconEx(dc, margin, margin, s->icon, 32, 32, 0, nullptr, DI_NORMAL);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT t = s->textRect;
    DrawTextA(dc, s->text.c_str(), -1, &t, DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS);
    for (size_t i = 0; i < s->buttons.size(); ++i)
        drawButton(dc, s->buttons[i], int(i) == s->focused, int(i) == s->pressed);
    EndPaint(hwnd, &ps);
}

int buttonAt(BoxState* s, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const RECT& r = s->buttons[i].rect;
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return int(i);
    }
    return -1;
}

void answer(HWND hwnd, BoxState* s, int result) {
    if (result) s->result = result;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void onKey(HWND hwnd, BoxState* s, WPARAM vk) {
    int count = int(s->buttons.size());
    switch (vk) {
    case VK_RETURN:
    case VK_SPACE: answer(hwnd, s, s->buttons[size_t(s->focused)].result); return;
    case VK_ESCAPE: answer(hwnd, s, s->escapeResult); return;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN: s->focused = (s->focused + 1) % count; break;
    case VK_LEFT:
    case VK_UP: s->focused = (s->focused + count - 1) % count; break;
    default:
        for (const BoxButton& b : s->buttons)
            if (WPARAM(b.mnemonic) == vk && count > 1) answer(hwnd, s, b.result);
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BoxState* s = stateOf(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: paintBox(hwnd, s); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg == WM_KEYDOWN || wParam != VK_F4) onKey(hwnd, s, wParam);
        return 0;
    case WM_CLOSE: answer(hwnd, s, s->escapeResult); return 0;
    case WM_LBUTTONDOWN:
        s->pressed = buttonAt(s, lParam);
        if (s->pressed >= 0) {
            s->focused = s->pressed;
            SetCapture(hwnd);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        int released = buttonAt(s, lParam);
        int held = s->pressed;
        s->pressed = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
        if (held >= 0 && held == released) answer(hwnd, s, s->buttons[size_t(held)].result);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void registerBoxClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = boxProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1));
    wc.lpszClassName = boxClass;
    plat::registerBuiltinClass(wc);
}

// Sizes the text, the icon and the button row; returns the client size.
SIZE layoutBox(BoxState* s) {
    HDC dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int maxText = GetSystemMetrics(SM_CXSCREEN) * 2 / 3;
    RECT t{0, 0, maxText, 0};
    DrawTextA(dc, s->text.c_str(), -1, &t, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS);
    ReleaseDC(nullptr, dc);
    int iconSpace = s->icon ? 32 + margin : 0;
    int textHeight = std::max<int>(t.bottom, s->icon ? 32 : 0);
    int rowWidth = int(s->buttons.size()) * (buttonWidth + gap) - gap;
    int width = std::max<int>(iconSpace + t.right, rowWidth) + 2 * margin;
    width = std::max(width, 160);
    s->textRect = {margin + iconSpace, margin, margin + iconSpace + t.right, margin + t.bottom};
    if (s->icon && t.bottom < 32) OffsetRect(&s->textRect, 0, (32 - t.bottom) / 2);
    int buttonsTop = margin + textHeight + margin;
    int x = (width - rowWidth) / 2;
    for (BoxButton& b : s->buttons) {
        b.rect = {x, buttonsTop, x + buttonWidth, buttonsTop + buttonHeight};
        x += buttonWidth + gap;
    }
    return {width, buttonsTop + buttonHeight + margin};
}

}  // namespace

extern "C" {

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    registerBoxClass();
    BoxState state{};
    state.text = text ? text : "";
    state.icon = iconOfType(type);
    state.buttons = buttonsOf(type);
    state.focused = (type & MB_DEFBUTTON2) && state.buttons.size() > 1 ? 1 : 0;
    state.pressed = -1;
    state.escapeResult = escapeResultOf(state.buttons);
    SIZE client = layoutBox(&state);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT in = plat::nonClientInsets(style, true, 0);
    int w = client.cx + in.left + in.right, h = client.cy + in.top + in.bottom;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;

    plat::ModalScope modal = plat::beginModal(owner, type & (MB_TASKMODAL | MB_SYSTEMMODAL));
    HWND box = CreateWindowExA(0, boxClass, caption ? caption : "Error", style, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    int result = IDCANCEL;
    if (box) {
        SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        plat::holdModalWindow(box);
        ShowWindow(box, SW_SHOWNORMAL);
        UpdateWindow(box);
        MSG msg;
        while (!state.result && IsWindow(box)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                // A quit message ends the box and goes on to the program's own loop.
                PostQuitMessage(int(msg.wParam));
                state.result = state.escapeResult ? state.escapeResult : state.buttons[0].result;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        result = state.result ? state.result : state.escapeResult;
    }
    plat::endModal(modal, box);
    return result;
}

}  // extern "C"
