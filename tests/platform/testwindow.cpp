#include "testwindow.h"

#include "messagepump.h"

namespace testwin {

std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;

std::vector<Received>& log() {
    static std::vector<Received> entries;
    return entries;
}

std::vector<Received> messages(UINT message, HWND hwnd) {
    std::vector<Received> out;
    for (const Received& r : log())
        if (r.message == message && (!hwnd || r.hwnd == hwnd)) out.push_back(r);
    return out;
}

std::vector<Received> notifications(HWND parent, int id, HWND control, WORD code) {
    std::vector<Received> out;
    for (const Received& r : messages(WM_COMMAND, parent))
        if (HIWORD(r.wParam) == code && LOWORD(r.wParam) == id && r.lParam == reinterpret_cast<LPARAM>(control))
            out.push_back(r);
    return out;
}

POINT screenPoint(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

namespace {

LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    log().push_back({hwnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (hook && hook(hwnd, msg, wParam, lParam, &result)) return result;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

const char* className() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = recordingProc;
        wc.hbrBackground = CreateSolidBrush(RGB(10, 20, 30));
        wc.lpszClassName = "PlatformTest";
        registered = RegisterClassExA(&wc) != 0;
    }
    return "PlatformTest";
}

HWND createTopLevel(const char* title, int x, int y, int w, int h, DWORD style) {
    HWND hwnd = CreateWindowExA(0, className(), title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return hwnd;
}

HWND createChild(HWND parent, int id, int x, int y, int w, int h, DWORD style) {
    return CreateWindowExA(0, className(), "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

HWND createControl(HWND parent, const char* windowClass, const char* text, DWORD style, RECT r, int id) {
    return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                           nullptr);
}

void pump() { pumpMessages(); }

void reset() {
    pump();
    log().clear();
    hook = nullptr;
}

}  // namespace testwin
