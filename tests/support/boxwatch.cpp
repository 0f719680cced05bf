// The message box watcher of boxwatch.h, on a CBT hook of the program's thread.
#include "boxwatch.h"

#include <cstdlib>
#include <deque>

namespace {

const UINT answerMessage = WM_USER + 17;
const int boxTextId = 0xFFFF, boxIconId = 20;

HHOOK hook = nullptr;
HWND answerWindow = nullptr;  // a hidden window whose messages the box's loop dispatches
HWND programWindow = nullptr;
bool answering = true;
std::deque<WORD> answers;
std::vector<SeenBox> seen;
std::function<void(const SeenBox&)> lookAtBox;

std::string windowText(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// A window of the dialog class holding a message box's text; other dialogs (the file dialogs of
// Windows) are of the same class.
bool isMessageBox(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return std::string(name) == "#32770" && GetDlgItem(hwnd, boxTextId) != nullptr;
}

// The buttons a box shows, told by their ids, which are the answers they give.
UINT buttonsOf(HWND box) {
    bool yes = GetDlgItem(box, IDYES), no = GetDlgItem(box, IDNO), cancel = GetDlgItem(box, IDCANCEL);
    if (yes && no) return cancel ? MB_YESNOCANCEL : MB_YESNO;
    return cancel && GetDlgItem(box, IDOK) ? MB_OKCANCEL : MB_OK;
}

UINT iconOf(HWND box) {
    HWND icon = GetDlgItem(box, boxIconId);
    if (!icon) return 0;
    HICON shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
    return shown && shown == LoadIconA(nullptr, IDI_INFORMATION) ? MB_ICONINFORMATION : 0;
}

SeenBox look(HWND box, const CBTACTIVATESTRUCT* how) {
    SeenBox b;
    b.caption = windowText(box);
    b.text = windowText(GetDlgItem(box, boxTextId));
    b.type = buttonsOf(box) | iconOf(box);
    b.owned = GetParent(box) != nullptr;
    b.programEnabled = !how || !how->hWndActive || IsWindowEnabled(how->hWndActive);
    return b;
}

LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && isMessageBox(hwnd)) {
        seen.push_back(look(hwnd, reinterpret_cast<const CBTACTIVATESTRUCT*>(lParam)));
        if (lookAtBox)
            lookAtBox(seen.back());
        if (answering) {
            WORD key = VK_RETURN;
            if (!answers.empty()) {
                key = answers.front();
                answers.pop_front();
            }
            // The box takes the keyboard only once it is active: the key is sent from its loop.
            PostMessageA(answerWindow, answerMessage, wParam, key);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

LRESULT CALLBACK answerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != answerMessage)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    HWND box = reinterpret_cast<HWND>(wParam);
    if (!IsWindow(box))
        return 0;
    HWND focus = GetFocus();
    HWND target = focus && (focus == box || IsChild(box, focus)) ? focus : box;
    PostMessageA(target, WM_KEYDOWN, WPARAM(lParam), 1);
    PostMessageA(target, WM_KEYUP, WPARAM(lParam), LPARAM(0xC0000001u));
    return 0;
}

const char watchClass[] = "gestura_box_watch";

void startWatching() {
    if (hook)
        return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = answerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = watchClass;
    RegisterClassExA(&wc);
    answerWindow = CreateWindowExA(0, watchClass, "box watch", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    hook = SetWindowsHookExA(WH_CBT, watch, nullptr, GetCurrentThreadId());
}

}  // namespace

bool haveDisplay() {
#ifdef _WIN32
    return true;
#else
    const char* display = std::getenv("DISPLAY");
    return display && *display;
#endif
}

void answerBoxesWith(const std::vector<WORD>& keys) {
    startWatching();
    answers.assign(keys.begin(), keys.end());
    answering = true;
}

void answerBoxes(bool on) {
    startWatching();
    answering = on;
}

size_t boxAnswersLeft() {
    return answers.size();
}

const std::vector<SeenBox>& seenBoxes() {
    return seen;
}

std::vector<SeenBox> takeBoxes() {
    std::vector<SeenBox> out;
    out.swap(seen);
    return out;
}

void clearBoxes() {
    seen.clear();
}

std::string boxesText() {
    std::string out;
    for (const SeenBox& b : seen)
        out += b.caption + ": " + b.text + "\n";
    return out.empty() ? "(no box)\n" : out;
}

void onBoxShown(std::function<void(const SeenBox&)> look) {
    startWatching();
    lookAtBox = std::move(look);
}

void showProgramWindow() {
    startWatching();
    if (!programWindow)
        programWindow = CreateWindowExA(0, watchClass, "box watch program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                        120, 80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // With none of the program's windows in front (a box just closed and the system activated
    // nothing), the box would follow no window of the program.
    SetForegroundWindow(programWindow);
}

void hideProgramWindow() {
    if (programWindow)
        ShowWindow(programWindow, SW_HIDE);
}
