// MessageBoxA: a modal top-level window of the dialog class, run by a nested message loop, built
// as Windows builds it: a static control with the text (id 0xFFFF), a static with the icon, and a
// push button per answer whose id is the answer. The keyboard is at the default button; Enter
// presses the focused button, Space presses it on release, a button's letter presses it, Tab and
// the arrows move along the row; Escape and the close box give Cancel, or No, or OK where that is
// the only button. The box is owned by hWnd and disables it while up; without an owner, a
// task-modal box disables every window of the program.
#include "modal.h"
#include "window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char boxClass[] = "#32770";
const int buttonWidth = 75, buttonHeight = 23, gap = 8, margin = 12;
const int textId = 0xFFFF, iconId = 20;

struct BoxButton {
    int result;
    const char* label;
    char mnemonic;
    RECT rect;
    HWND hwnd;
};

struct BoxState {
    std::string text;
    HICON icon;
    std::vector<BoxButton> buttons;
    int focused;       // index of the focused button
    int escapeResult;  // what Escape and the close box answer, 0 when they do nothing
    int result;        // 0 until the box is answered
    RECT textRect;
};

std::vector<BoxButton> buttonsOf(UINT type) {
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, "OK", 'O', {}, nullptr}, {IDCANCEL, "Cancel", 'C', {}, nullptr}};
    case MB_YESNO: return {{IDYES, "&Yes", 'Y', {}, nullptr}, {IDNO, "&No", 'N', {}, nullptr}};
    case MB_YESNOCANCEL:
        return {
            {IDYES, "&Yes", 'Y', {}, nullptr}, {IDNO, "&No", 'N', {}, nullptr}, {IDCANCEL, "Cancel", 'C', {}, nullptr}};
    }
    return {{IDOK, "OK", 'O', {}, nullptr}};
}

// Escape answers Cancel, or OK when it is the only button; a Yes/No box ignores it.
int escapeResultOf(const std::vector<BoxButton>& buttons) {
    for (const BoxButton& b : buttons)
        if (b.result == IDCANCEL) return IDCANCEL;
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

BoxState* stateOf(HWND hwnd) { return reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

void answer(BoxState* s, int result) {
    if (result) s->result = result;
}

// Moves the keyboard to a button, which becomes the default one as in a dialog.
void focusButton(BoxState* s, int index) {
    s->focused = index;
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        HWND b = s->buttons[i].hwnd;
        LONG_PTR style = GetWindowLongPtrA(b, GWL_STYLE) & ~LONG_PTR(BS_TYPEMASK);
        SetWindowLongPtrA(b, GWL_STYLE, style | (int(i) == index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
        InvalidateRect(b, nullptr, FALSE);
    }
    SetFocus(s->buttons[size_t(index)].hwnd);
}

// The keys the box takes before its controls do, as a dialog's loop does; false leaves the
// message to its window (Space to the focused button, which presses it on release).
bool boxKey(HWND box, BoxState* s, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.hwnd != box && !IsChild(box, msg.hwnd)) return false;
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) return false;
    int count = int(s->buttons.size());
    switch (msg.wParam) {
    case VK_SPACE:
        if (msg.hwnd != box) return false;
        answer(s, s->buttons[size_t(s->focused)].result);
        return true;
    case VK_RETURN: answer(s, s->buttons[size_t(s->focused)].result); return true;
    case VK_ESCAPE: answer(s, s->escapeResult); return true;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN: focusButton(s, (s->focused + 1) % count); return true;
    case VK_LEFT:
    case VK_UP: focusButton(s, (s->focused + count - 1) % count); return true;
    }
    for (const BoxButton& b : s->buttons)
        if (WPARAM(b.mnemonic) == msg.wParam && count > 1) answer(s, b.result);
    return true;
}

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BoxState* s = stateOf(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) answer(s, LOWORD(wParam));
        return 0;
    case WM_CLOSE: answer(s, s->escapeResult); return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool registered =
    plat::addBuiltinClass({.name = boxClass, .proc = boxProc, .background = COLOR_BTNFACE});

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

HWND addControl(HWND box, const char* cls, const char* text, DWORD style, const RECT& r, int id) {
    HWND control = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, box, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

// The icon, the text and the buttons, where layoutBox placed them.
void addControls(HWND box, BoxState* s) {
    if (s->icon) {
        HWND icon = addControl(box, "Static", "", SS_ICON, RECT{margin, margin, margin + 32, margin + 32}, iconId);
        SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(s->icon), 0);
    }
    addControl(box, "Static", s->text.c_str(), SS_LEFT | SS_NOPREFIX, s->textRect, textId);
    for (BoxButton& b : s->buttons)
        b.hwnd = addControl(box, "Button", b.label, WS_TABSTOP | BS_PUSHBUTTON, b.rect, b.result);
}

}  // namespace

extern "C" {

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    BoxState state{};
    state.text = text ? text : "";
    state.icon = iconOfType(type);
    state.buttons = buttonsOf(type);
    state.focused = (type & MB_DEFBUTTON2) && state.buttons.size() > 1 ? 1 : 0;
    state.escapeResult = escapeResultOf(state.buttons);
    SIZE client = layoutBox(&state);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT in = plat::nonClientInsets(style, true, 0);
    int w = client.cx + in.left + in.right, h = client.cy + in.top + in.bottom;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;

    plat::ModalScope modal = plat::beginModal(owner, type & (MB_TASKMODAL | MB_SYSTEMMODAL));
    HWND box =
        CreateWindowExA(0, boxClass, caption ? caption : "Error", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
    int result = IDCANCEL;
    if (box) {
        SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        addControls(box, &state);
        plat::holdModalWindow(modal, box);
        ShowWindow(box, SW_SHOWNORMAL);
        focusButton(&state, state.focused);
        UpdateWindow(box);
        MSG msg;
        while (!state.result && IsWindow(box)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                // A quit message ends the box and goes on to the program's own loop.
                PostQuitMessage(int(msg.wParam));
                state.result = state.escapeResult ? state.escapeResult : state.buttons[0].result;
                break;
            }
            if (boxKey(box, &state, msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        result = state.result ? state.result : state.escapeResult;
    }
    plat::endModal(modal, box);
    return result;
}

}  // extern "C"
