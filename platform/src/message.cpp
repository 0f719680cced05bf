// The message queue: PeekMessage, GetMessage, TranslateMessage, DispatchMessage, SendMessage,
// PostMessage, and the X events that feed it.
#include "message.h"

#include "display.h"
#include "paint.h"
#include "window.h"

#include <X11/Xutil.h>

#include <deque>
#include <poll.h>

namespace plat {

namespace {

struct QueueItem {
    bool isInput;
    MSG msg;           // a posted message
    InputEvent input;  // an input event, turned into a message when it is looked at
};

std::deque<QueueItem> queue;
bool quitPosted;
int quitCode;

void onExpose(XExposeEvent& e) {
    HWND h = windowOfXid(e.window);
    WindowRec* w = findWindow(h);
    if (!w) return;
    RECT r{e.x - w->clientInX.left, e.y - w->clientInX.top, e.x + e.width - w->clientInX.left,
           e.y + e.height - w->clientInX.top};
    if (e.x < w->clientInX.left || e.y < w->clientInX.top || e.x + e.width > w->clientInX.right ||
        e.y + e.height > w->clientInX.bottom)
        nonClientExposed(h);
    InvalidateRect(h, &r, TRUE);
}

// A window manager resized or moved a top-level window.
void onConfigure(XConfigureEvent& e) {
    HWND h = windowOfXid(e.window);
    WindowRec* w = findWindow(h);
    if (!w || w->parent) return;
    int cw = w->clientInX.right - w->clientInX.left, ch = w->clientInX.bottom - w->clientInX.top;
    int newH = e.height - w->menuHeight;
    ::Window child;
    int rootX = e.x, rootY = e.y;
    XTranslateCoordinates(display(), e.window, rootWindow(), 0, 0, &rootX, &rootY, &child);
    RECT in = nonClientInsets(w->style, true, 0);
    w->rect = {rootX - in.left, rootY - in.top, rootX + e.width + in.right, rootY + e.height + in.bottom};
    w->clientInX = {0, w->menuHeight, e.width, w->menuHeight + std::max(newH, 0)};
    if (cw != e.width || ch != newH) SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(e.width, newH));
}

void onClientMessage(XClientMessageEvent& e) {
    HWND h = windowOfXid(e.window);
    if (!h || e.message_type != atom("WM_PROTOCOLS") || Atom(e.data.l[0]) != atom("WM_DELETE_WINDOW")) return;
    // The close box of a disabled window does nothing, as with a modal box up.
    if (IsWindowEnabled(h)) PostMessageA(h, WM_CLOSE, 0, 0);
}

// Another client destroyed one of our windows: the window is gone for the program too, with its
// WM_DESTROY, as when a window's owner ends on Windows. Windows the layer destroyed itself are
// forgotten by the time their event arrives.
void onDestroyNotify(XDestroyWindowEvent& e) {
    HWND h = windowOfXid(e.window);
    WindowRec* w = findWindow(h);
    if (w && !w->destroying) DestroyWindow(h);
}

void handleXEvent(XEvent& e) {
    switch (e.type) {
    case Expose: onExpose(e.xexpose); break;
    case ConfigureNotify: onConfigure(e.xconfigure); break;
    case MapNotify: syncXFocus(); break;
    case MappingNotify: XRefreshKeyboardMapping(&e.xmapping); break;  // a new keyboard layout
    case ClientMessage: onClientMessage(e.xclient); break;
    case DestroyNotify: onDestroyNotify(e.xdestroywindow); break;
    case FocusIn:
        if (HWND h = windowOfXid(e.xfocus.window);
            h && topLevelOf(h) == h && focusChangedByOthers(e.xfocus) && GetActiveWindow() != h && IsWindowEnabled(h))
            SetActiveWindow(h);
        break;
    case KeyPress:
    case KeyRelease: {
        if (!windowOfXid(e.xkey.window)) break;
        InputEvent in = keyEventFromX(&e.xkey);
        if (in.vk || !in.text.empty()) enqueueInput(in);
        break;
    }
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify: {
        InputEvent in;
        if (windowOfXid(e.xany.window) && mouseEventFromX(&e, &in)) enqueueInput(in);
        break;
    }
    }
}

bool matchesFilter(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// Motion events pile up while the program is busy; only the newest position matters.
bool coalescesWithLast(const InputEvent& e) {
    if (e.isKey || e.action != MouseAction::Move || queue.empty()) return false;
    QueueItem& last = queue.back();
    if (!last.isInput || last.input.isKey || last.input.action != MouseAction::Move) return false;
    last.input = e;
    return true;
}

HWND paintCandidate(HWND hwnd) {
    for (HWND h : allWindows()) {
        WindowRec* w = findWindow(h);
        if (w && w->hasUpdate && IsWindowVisible(h) && (!hwnd || h == hwnd || IsChild(hwnd, h))) return h;
    }
    return nullptr;
}

// The first queued message of one kind (posted or input) that passes the filter.
bool takeQueued(bool input, LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->isInput != input) {
            ++it;
            continue;
        }
        MSG m = it->msg;
        if (input && !resolveInput(it->input, &m)) {
            // Input nobody takes (a disabled window, no window under the pointer) is dropped
            // when it is taken, still counting for the key state.
            if (flags & PM_REMOVE) {
                InputEvent dropped = it->input;
                it = queue.erase(it);
                applyInputRemoved(dropped, m);
            } else {
                ++it;
            }
            continue;
        }
        if (!matchesFilter(m, hwnd, first, last)) {
            ++it;
            continue;
        }
        *msg = m;
        if (flags & PM_REMOVE) {
            QueueItem item = *it;
            queue.erase(it);
            if (item.isInput) applyInputRemoved(item.input, m);
        }
        return true;
    }
    return false;
}

void waitForXEvent() {
    Display* d = display();
    XFlush(d);
    if (XPending(d)) return;
    pollfd pfd{ConnectionNumber(d), POLLIN, 0};
    poll(&pfd, 1, -1);
}

}  // namespace

void enqueueInput(const InputEvent& e) {
    noteInputArrived(e);
    if (coalescesWithLast(e)) return;
    QueueItem item{};
    item.isInput = true;
    item.input = e;
    queue.push_back(item);
}

void discardMessagesFor(HWND hwnd) {
    for (auto it = queue.begin(); it != queue.end();)
        it = !it->isInput && it->msg.hwnd == hwnd ? queue.erase(it) : it + 1;
}

void pumpXEvents() {
    Display* d = display();
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        handleXEvent(e);
    }
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    if (!msg) return FALSE;
    pumpXEvents();
    // Posted messages come before input, whenever each arrived; then WM_QUIT, then WM_PAINT.
    for (bool input : {false, true})
        if (takeQueued(input, msg, hwnd, first, last, flags)) return TRUE;
    if (quitPosted && (first == 0 && last == 0 ? true : WM_QUIT >= first && WM_QUIT <= last)) {
        *msg = MSG{nullptr, WM_QUIT, WPARAM(quitCode), 0, currentTime(), {0, 0}};
        if (flags & PM_REMOVE) quitPosted = false;
        return TRUE;
    }
    if (first == 0 && last == 0 ? true : WM_PAINT >= first && WM_PAINT <= last) {
        if (HWND h = paintCandidate(hwnd)) {
            *msg = MSG{h, WM_PAINT, 0, 0, currentTime(), {0, 0}};
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return -1;
    while (!PeekMessageA(msg, hwnd, first, last, PM_REMOVE)) waitForXEvent();
    return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    std::string chars;
    if (!charsOfRemovedKey(*msg, &chars) || chars.empty()) return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Posted, as Windows posts them: behind the messages posted before, ahead of waiting input.
    for (char c : chars) {
        QueueItem item{};
        item.msg = MSG{msg->hwnd, charMessage, WPARAM(static_cast<unsigned char>(c)), msg->lParam, msg->time, msg->pt};
        queue.push_back(item);
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    WindowRec* w = findWindow(msg->hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = findWindow(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !findWindow(hwnd)) return FALSE;
    QueueItem item{};
    item.msg = MSG{hwnd, msg, wParam, lParam, currentTime(), {0, 0}};
    GetCursorPos(&item.msg.pt);
    queue.push_back(item);
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

}  // extern "C"
