#include "testwindow.h"

#include <unistd.h>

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

void pump() {
    MSG msg;
    // Give the X server time to answer requests (exposures) before the queue is judged empty.
    for (int round = 0; round < 3; ++round) {
        usleep(20000);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void reset() {
    pump();
    log().clear();
    hook = nullptr;
}

void sendKey(BYTE vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
}

void tapKey(BYTE vk) {
    sendKey(vk, true);
    sendKey(vk, false);
}

void moveMouse(POINT p) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = LONG((int64_t(p.x) * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = LONG((int64_t(p.y) * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void clickAt(POINT p, bool right) {
    moveMouse(p);
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
}

}  // namespace testwin
