// Notices and confirmations over MessageBoxA. The boxes have no icon; they belong to the
// program's active window, which a window manager then keeps them above.
#include "notice.h"

#include "escapekey.h"

#include <windows.h>

#include <vector>

static const DWORD kAfterModalPause = 200;  // milliseconds after a task-modal box closes

HWND guiboxowner() { return GetActiveWindow(); }

// The program's enabled visible top-level windows other than a box's owner.
struct TaskWindows {
    HWND owner;
    std::vector<HWND> found;
};

static BOOL CALLBACK takeTaskWindow(HWND hwnd, LPARAM lParam) {
    auto* task = reinterpret_cast<TaskWindows*>(lParam);
    if (hwnd != task->owner && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) task->found.push_back(hwnd);
    return TRUE;
}

// Windows disables only the owner of a task-modal box; the program's other top-level windows are
// disabled here, so that every one of them waits for the box as without an owner.
static std::vector<HWND> disableOtherWindows(HWND owner) {
    TaskWindows task{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), takeTaskWindow, reinterpret_cast<LPARAM>(&task));
    for (HWND h : task.found) EnableWindow(h, FALSE);
    return task.found;
}

// Shows the box owned by the active window and notes an Escape that closed it.
static int showBox(const std::string& text, const std::string& caption, UINT style) {
    HWND owner = guiboxowner();
    std::vector<HWND> disabled = owner && (style & MB_TASKMODAL) ? disableOtherWindows(owner) : std::vector<HWND>{};
    int button = MessageBoxA(owner, text.c_str(), caption.c_str(), style);
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    guiboxclosed();
    return button;
}

static std::string answerOf(int button) { return button == IDOK ? "yes" : "no"; }

void guinotice(const std::string& text, const std::string& caption) {
    showBox(text, caption, MB_OK | MB_TASKMODAL);
    Sleep(kAfterModalPause);
}

std::string guiconfirm(const std::string& text, const std::string& caption) {
    int button = showBox(text, caption, MB_OKCANCEL | MB_TASKMODAL);
    Sleep(kAfterModalPause);
    return answerOf(button);
}

void simplenotice(const std::string& text, const std::string& caption) { showBox(text, caption, MB_OK); }

std::string simpleconfirm(const std::string& text, const std::string& caption) {
    return answerOf(showBox(text, caption, MB_OKCANCEL));
}
