// The window manager of windowmanager.h: openbox as a child process, looked at through an X
// connection of the tests' own.
#include "windowmanager.h"

#include "messagepump.h"

#include <windows.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace windowmanager {

namespace {

Display* display = nullptr;
pid_t openbox = 0;
::Window foreign = 0;

Atom atom(const char* name) { return XInternAtom(display, name, False); }

::Window root() { return DefaultRootWindow(display); }

// The atoms, or window ids, of a property of 32-bit items.
std::vector<unsigned long> listProperty(::Window w, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, w, atom(name), 0, 1024, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

std::string titleOf(::Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// The first window below `from`, depth first, with the title.
::Window findTitled(::Window from, const std::string& title) {
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, from, &rootReturn, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = titleOf(children[i]) == title ? children[i] : findTitled(children[i], title);
    if (children) XFree(children);
    return found;
}

::Window windowTitled(const std::string& title) {
    XSync(display, False);
    return findTitled(root(), title);
}

// A window manager that follows the EWMH says it runs by a window of its own that
// _NET_SUPPORTING_WM_CHECK names, on the root and on that window itself.
bool windowManagerRuns() {
    std::vector<unsigned long> check = listProperty(root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !check.empty() && !listProperty(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

// Runs a program with its output dropped; its process id, 0 when it could not start.
pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// Whether openbox has ended; it is reaped then, and forgotten.
bool openboxEnded() {
    int status = 0;
    if (openbox && waitpid(openbox, &status, WNOHANG) == openbox) openbox = 0;
    return openbox == 0;
}

size_t stackingIndex(const std::vector<unsigned long>& stack, ::Window w) {
    return size_t(std::find(stack.begin(), stack.end(), w) - stack.begin());
}

}  // namespace

bool start(std::string* why) {
    // The layer's display comes first: its X error handler, which ignores the errors of windows
    // that vanish while they are looked at, serves this connection too.
    GetSystemMetrics(SM_CXSCREEN);
    if (!display && !(display = XOpenDisplay(nullptr))) {
        *why = "no X display";
        return false;
    }
    if (windowManagerRuns()) {
        *why = "a window manager already runs on the display";
        return false;
    }
    openbox = spawn({"openbox", "--sm-disable"});
    if (!openbox) {
        *why = "openbox is not installed";
        return false;
    }
    // Openbox names itself before it takes the windows mapped meanwhile: a window of the tests'
    // own, listed among those it manages, shows that it is at work.
    ::Window probe = XCreateSimpleWindow(display, root(), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, probe);
    bool managing = waitUntil([probe] {
        std::vector<unsigned long> clients = listProperty(root(), "_NET_CLIENT_LIST", XA_WINDOW);
        return std::find(clients.begin(), clients.end(), probe) != clients.end() || openboxEnded();
    });
    XDestroyWindow(display, probe);
    if (!managing || openboxEnded()) {
        stop();
        *why = "openbox did not take the display";
        return false;
    }
    return true;
}

void stop() {
    if (openbox) {
        kill(openbox, SIGTERM);
        int status = 0;
        waitpid(openbox, &status, 0);
        openbox = 0;
    }
    if (display) XCloseDisplay(display);
    display = nullptr;
}

bool openForeignWindow(const std::string& title, int x, int y, int width, int height) {
    if (!display) return false;
    foreign = XCreateSimpleWindow(display, root(), x, y, unsigned(width), unsigned(height), 0, 0, 0xFFFFFF);
    XStoreName(display, foreign, title.c_str());
    XSizeHints* place = XAllocSizeHints();
    place->flags = USPosition | USSize;
    place->x = x;
    place->y = y;
    place->width = width;
    place->height = height;
    XSetWMNormalHints(display, foreign, place);
    XFree(place);
    XMapWindow(display, foreign);
    return waitUntil([&] { return manages(title); });
}

void closeForeignWindow() {
    if (!display || !foreign) return;
    XDestroyWindow(display, foreign);
    XSync(display, False);
    foreign = 0;
}

Hints hintsOf(const std::string& title) {
    Hints h;
    ::Window w = windowTitled(title);
    if (!w) return h;
    h.found = true;
    ::Window owner = 0;
    if (XGetTransientForHint(display, w, &owner)) h.transientFor = owner == root() ? "(root)" : titleOf(owner);
    std::vector<unsigned long> state = listProperty(w, "_NET_WM_STATE", XA_ATOM);
    h.modal = std::find(state.begin(), state.end(), atom("_NET_WM_STATE_MODAL")) != state.end();
    std::vector<unsigned long> type = listProperty(w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    h.dialog = !type.empty() && type[0] == atom("_NET_WM_WINDOW_TYPE_DIALOG");
    if (XWMHints* wm = XGetWMHints(display, w)) {
        if (wm->flags & WindowGroupHint) h.group = wm->window_group;
        XFree(wm);
    }
    return h;
}

bool manages(const std::string& title) {
    ::Window w = windowTitled(title);
    std::vector<unsigned long> clients = listProperty(root(), "_NET_CLIENT_LIST", XA_WINDOW);
    return w && std::find(clients.begin(), clients.end(), w) != clients.end();
}

bool stacksAbove(const std::string& above, const std::string& below) {
    ::Window a = windowTitled(above), b = windowTitled(below);
    std::vector<unsigned long> stack = listProperty(root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    size_t ia = stackingIndex(stack, a), ib = stackingIndex(stack, b);
    return a && b && ia < stack.size() && ib < stack.size() && ia > ib;
}

bool clickTitleBar(const std::string& title) {
    ::Window w = windowTitled(title);
    if (!w) return false;
    // The frame is the window manager's window that holds the client, right below the root.
    ::Window frame = w, rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    while (XQueryTree(display, frame, &rootReturn, &parent, &children, &count) && parent != root()) {
        if (children) XFree(children);
        children = nullptr;
        frame = parent;
    }
    if (children) XFree(children);
    XWindowAttributes client{}, outer{};
    if (frame == w || !XGetWindowAttributes(display, w, &client) || !XGetWindowAttributes(display, frame, &outer))
        return false;
    int cx = 0, cy = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, w, root(), 0, 0, &cx, &cy, &child);
    if (cy <= outer.y) return false;
    int x = cx + client.width / 2, y = (outer.y + cy) / 2;
    pid_t pid = spawn({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    int status = 0;
    return pid && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool raiseByTitleBar(const std::string& title, const std::string& below) {
    return clickTitleBar(title) && waitUntil([&] { return stacksAbove(title, below); });
}

bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (display) XSync(display, False);
        if (condition()) return true;
        pumpMessages();
        usleep(10000);
    }
    return condition();
}

}  // namespace windowmanager
