// The message box watcher of boxwatch.h, on a CBT hook of the program's thread.
#include "boxwatch.h"

#include "classname.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

const UINT answerMessage = WM_USER + 17;
const UINT actionMessage = WM_USER + 18;

HHOOK hook = nullptr;
HWND answerWindow = nullptr;  // a hidden window whose messages the box's loop dispatches
HWND programWindow = nullptr;
bool answering = true;
std::deque<WORD> answers;
std::vector<SeenBox> seen;
std::function<void(const SeenBox&)> lookAtBox;

// What to do inside the next window to open, each with the windows known when it was asked for
// (active then, or seen becoming active before): one of those active again is not one that opened.
struct WindowAction {
    std::function<void()> action;
    std::vector<HWND> before;
};
std::vector<WindowAction> windowActions;
std::vector<std::function<void()>> actionsNow;
std::vector<HWND> knownWindows;

void know(HWND hwnd) {
    if (hwnd && std::find(knownWindows.begin(), knownWindows.end(), hwnd) == knownWindows.end())
        knownWindows.push_back(hwnd);
}

// Posts the actions for which hwnd is a window that opened since they were asked for.
void actInOpenedWindow(HWND hwnd) {
    if (hwnd == answerWindow || hwnd == programWindow) return;
    bool any = false;
    for (auto it = windowActions.begin(); it != windowActions.end();) {
        if (std::find(it->before.begin(), it->before.end(), hwnd) != it->before.end()) {
            ++it;
            continue;
        }
        actionsNow.push_back(std::move(it->action));
        it = windowActions.erase(it);
        any = true;
    }
    know(hwnd);
    if (!any) return;
    // Run from the window's own loop, once it has taken the keyboard.
    PostMessageA(answerWindow, actionMessage, 0, 0);
}

std::string windowText(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

BOOL CALLBACK takeControl(HWND control, LPARAM lParam) {
    BoxControls& c = *reinterpret_cast<BoxControls*>(lParam);
    if (GetParent(control) != c.box) return TRUE;
    std::string name = classOf(control);
    if (name == "button") {
        c.buttons.push_back(GetDlgCtrlID(control));
    } else if (name == "static") {
        if ((GetWindowLongPtrA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            c.icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
        } else {
            // Wine's boxes hold an empty static besides the one with the text.
            std::string text = windowText(control);
            if (!c.hasText || c.text.empty()) c.text = text;
            c.hasText = true;
        }
    } else {
        c.onlyStaticsAndButtons = false;
    }
    return TRUE;
}

// A window of the dialog class holding text, buttons and nothing else; the other dialogs (the
// file dialogs of Windows) are of the same class.
bool isMessageBox(HWND hwnd, const BoxControls& c) {
    return classOf(hwnd) == "#32770" && c.onlyStaticsAndButtons && c.hasText && !c.buttons.empty();
}

bool has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

UINT typeOf(const BoxControls& c) {
    UINT buttons = MB_OK;
    if (has(c.buttons, IDYES) && has(c.buttons, IDNO))
        buttons = has(c.buttons, IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    else if (has(c.buttons, IDOK) && has(c.buttons, IDCANCEL))
        buttons = MB_OKCANCEL;
    bool information = c.icon && c.icon == LoadIconA(nullptr, IDI_INFORMATION);
    return buttons | (information ? MB_ICONINFORMATION : 0);
}

SeenBox look(HWND box, const BoxControls& c, const CBTACTIVATESTRUCT* how) {
    SeenBox b;
    b.box = box;
    b.caption = windowText(box);
    b.text = c.text;
    b.type = typeOf(c);
    b.owned = GetParent(box) != nullptr;
    b.programEnabled = !how || !how->hWndActive || IsWindowEnabled(how->hWndActive);
    return b;
}

LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    BoxControls controls = code == HCBT_ACTIVATE ? controlsOf(hwnd) : BoxControls{};
    if (code == HCBT_ACTIVATE) actInOpenedWindow(hwnd);
    if (code == HCBT_ACTIVATE && isMessageBox(hwnd, controls)) {
        seen.push_back(look(hwnd, controls, reinterpret_cast<const CBTACTIVATESTRUCT*>(lParam)));
        WORD key = 0;
        if (answering) {
            key = VK_RETURN;
            if (!answers.empty()) {
                key = answers.front();
                answers.pop_front();
            }
        }
        // The box may be activated before its dialog is filled in (Wine's boxes are, from the
        // disabling of the task's windows), and takes the keyboard only once it is active: its
        // text is read and the key sent from its loop.
        PostMessageA(answerWindow, answerMessage, wParam, MAKELPARAM(key, seen.size() - 1));
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

LRESULT CALLBACK answerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == actionMessage) {
        std::vector<std::function<void()>> actions;
        actions.swap(actionsNow);
        for (auto& action : actions) action();
        return 0;
    }
    if (msg != answerMessage) return DefWindowProcA(hwnd, msg, wParam, lParam);
    HWND box = reinterpret_cast<HWND>(wParam);
    WORD key = LOWORD(lParam);
    size_t index = HIWORD(lParam);
    if (!IsWindow(box)) return 0;
    if (index < seen.size() && seen[index].box == box) {
        BoxControls controls = controlsOf(box);
        seen[index].text = controls.text;
        seen[index].type = typeOf(controls);
        if (lookAtBox) lookAtBox(seen[index]);
    }
    if (key == 0) return 0;
    HWND focus = GetFocus();
    HWND target = focus && (focus == box || IsChild(box, focus)) ? focus : box;
    PostMessageA(target, WM_KEYDOWN, WPARAM(key), 1);
    PostMessageA(target, WM_KEYUP, WPARAM(key), LPARAM(0xC0000001u));
    return 0;
}

const char watchClass[] = "gestura_box_watch";

void startWatching() {
    if (hook) return;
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

BoxControls controlsOf(HWND box) {
    BoxControls c;
    c.box = box;
    EnumChildWindows(box, takeControl, reinterpret_cast<LPARAM>(&c));
    return c;
}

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

size_t boxAnswersLeft() { return answers.size(); }

const std::vector<SeenBox>& seenBoxes() { return seen; }

std::vector<SeenBox> takeBoxes() {
    std::vector<SeenBox> out;
    out.swap(seen);
    return out;
}

void clearBoxes() { seen.clear(); }

std::string boxesText() {
    std::string out;
    for (const SeenBox& b : seen) out += b.caption + ": " + b.text + "\n";
    return out.empty() ? "(no box)\n" : out;
}

void inNextWindow(std::function<void()> action) {
    startWatching();
    know(GetActiveWindow());
    windowActions.push_back(WindowAction{std::move(action), knownWindows});
}

void dropWindowActions() {
    windowActions.clear();
    actionsNow.clear();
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
    if (programWindow) ShowWindow(programWindow, SW_HIDE);
}
