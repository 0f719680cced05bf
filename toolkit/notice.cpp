// Notices and confirmations over MessageBoxA. The boxes have no icon and no owner: the owner
// would be the window of the graphics page, and the toolkit's page is off-screen.
#include "notice.h"

#include "escapekey.h"

#include <windows.h>

static const DWORD kAfterModalPause = 200;  // milliseconds after a task-modal box closes

// Shows the box and notes an Escape that closed it. A box without owner leaves no window active
// when it closes on some systems; the window that was active gets the keyboard back.
static int showBox(const std::string& text, const std::string& caption, UINT style) {
    HWND active = GetActiveWindow();
    int button = MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
    guiboxclosed();
    if (active && IsWindow(active) && GetActiveWindow() == nullptr) SetActiveWindow(active);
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
