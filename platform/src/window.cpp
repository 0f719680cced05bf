// Windows: creation and destruction, stacking, visibility, enabling, texts and window data. Every HWND is an X window; child windows are X subwindows.
#include "window.h"

#include "display.h"
#include "gdiobj.h"
#include "input.h"
#include "menu.h"
#include "message.h"
#include "icon.h"
#include "paint.h"
#include "wgl.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace plat {

namespace {

std::map<uintptr_t, WindowRec> windows;
std::vector<HWND> creationOrder;
std::vector<HWND> topLevels;     // bottom first
std::vector<HWND> modalWindows;  // message boxes and file dialogs up, oldest first
std::map<::Window, HWND> byXid;

void setTitle(WindowRec* w) {
    Display* d = display();
    XStoreName(d, w->xid, w->text.c_str());
    XChangeProperty(d, w->xid, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(w->text.data()), int(w->text.size()));
}

// Window manager hints of a top-level window: its place, a fixed size unless it has a sizing
// border, the close protocol.
}  // namespace

void setTopLevelHints(WindowRec* w, int clientW, int clientH) {
    Display* d = display();
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | PPosition | USSize | PSize;
    hints->x = w->rect.left;
    hints->y = w->rect.top;
    hints->width = clientW;
    hints->height = clientH;
    if (!(w->style & WS_THICKFRAME)) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = clientW;
        hints->min_height = hints->max_height = clientH;
    }
    XSetWMNormalHints(d, w->xid, hints);
    XFree(hints);
    Atom protocols[] = {atom("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, w->xid, protocols, 1);
    XClassHint classHint{const_cast<char*>("gestura"), const_cast<char*>("gestura")};
    XSetClassHint(d, w->xid, &classHint);
}

namespace {

// The hidden window that leads the group of the program's top-level windows, as the window
// manager knows them: a box without owner stays above the whole group.
::Window groupLeader() {
    static ::Window leader = 0;
    if (!leader)
        leader = XCreateWindow(display(), rootWindow(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    return leader;
}

// A window manager keeps a window above the one it is transient for, as Windows keeps an owned
// window above its owner.
void setOwnerHints(WindowRec* w) {
    XWMHints* hints = XAllocWMHints();
    hints->flags = WindowGroupHint;
    hints->window_group = groupLeader();
    XSetWMHints(display(), w->xid, hints);
    XFree(hints);
    if (WindowRec* owner = findWindow(w->owner)) XSetTransientForHint(display(), w->xid, owner->xid);
}

void createXWindow(WindowRec* w, WindowRec* parent) {
    Display* d = display();
    XSetWindowAttributes attrs{};
    attrs.background_pixmap = None;
    attrs.border_pixel = 0;
    attrs.colormap = colormap();
    attrs.bit_gravity = NorthWestGravity;
    attrs.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | StructureNotifyMask | FocusChangeMask;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity;
    // Drop-down lists and menus are placed by us, not by a window manager.
    if (!parent && (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION) {
        attrs.override_redirect = True;
        mask |= CWOverrideRedirect;
    }
    int x, y, width, height;
    ::Window parentX;
    if (parent) {
        parentX = parent->xid;
        x = parent->clientInX.left + w->rect.left;
        y = parent->clientInX.top + w->rect.top;
        width = w->rect.right - w->rect.left;
        height = w->rect.bottom - w->rect.top;
    } else {
        RECT in = nonClientInsets(w->style, true, 0);
        parentX = rootWindow();
        x = w->rect.left + in.left;
        y = w->rect.top + in.top;
        width = (w->rect.right - w->rect.left) - in.left - in.right;
        height = (w->rect.bottom - w->rect.top) - in.top - in.bottom;
    }
    w->xid = XCreateWindow(d, parentX, x, y, std::max(width, 1), std::max(height, 1), 0, visualInfo()->depth,
                           InputOutput, visualInfo()->visual, mask, &attrs);
    byXid[w->xid] = w->handle;
    if (!parent) {
        setTopLevelHints(w, std::max(width, 1), std::max(height, 1));
        setOwnerHints(w);
        setTitle(w);
    }
}

LRESULT sendCreate(WindowRec* w, DWORD exStyle, LPCSTR className, LPCSTR name, HMENU menu, LPVOID param) {
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = w->instance;
    cs.hMenu = menu;
    cs.hwndParent = w->parent;
    cs.x = w->rect.left;
    cs.y = w->rect.top;
    cs.cx = w->rect.right - w->rect.left;
    cs.cy = w->rect.bottom - w->rect.top;
    cs.style = LONG(w->style);
    cs.lpszName = name;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    HWND h = w->handle;
    if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return -1;
    if (!findWindow(h)) return -1;
    return SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
}

void sendSizeAndMove(HWND h) {
    WindowRec* w = findWindow(h);
    if (!w) return;
    RECT c;
    GetClientRect(h, &c);
    SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    if ((w = findWindow(h))) {
        POINT p{w->rect.left, w->rect.top};
        SendMessageA(h, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
    }
}

void collectTree(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    if (WindowRec* w = findWindow(h))
        for (HWND c : w->children) collectTree(c, out);
}

void forgetWindow(HWND h) {
    WindowRec* w = findWindow(h);
    if (!w) return;
    byXid.erase(w->xid);
    creationOrder.erase(std::remove(creationOrder.begin(), creationOrder.end(), h), creationOrder.end());
    topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), h), topLevels.end());
    modalWindows.erase(std::remove(modalWindows.begin(), modalWindows.end(), h), modalWindows.end());
    if (WindowRec* p = findWindow(w->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), h), p->children.end());
    windows.erase(reinterpret_cast<uintptr_t>(h));
}

void fillRectWithClassBrush(HWND h, HDC hdc) {
    WindowRec* w = findWindow(h);
    WindowClass* cls = w ? findClass(w->className.c_str()) : nullptr;
    if (!cls || !cls->background) return;
    RECT r;
    GetClientRect(h, &r);
    FillRect(hdc, &r, cls->background);
}

LRESULT defaultCtlColor(UINT msg, HDC hdc) {
    bool textField = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    int background = textField ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// The window manager shows the big icon, or the small one when there is no big one; an icon not
// given with WM_SETICON is the class's.
void setNetWmIcon(WindowRec* w) {
    WindowClass* cls = findClass(w->className.c_str());
    HICON big = w->iconBig ? w->iconBig : cls ? cls->icon : nullptr;
    HICON small = w->iconSmall ? w->iconSmall : cls ? cls->iconSmall : nullptr;
    HICON icon = big ? big : small;
    std::vector<unsigned long> data = netWmIconData(icon);
    if (data.empty())
        XDeleteProperty(display(), w->xid, atom("_NET_WM_ICON"));
    else
        XChangeProperty(display(), w->xid, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

LRESULT setIcon(WindowRec* w, WPARAM which, HICON icon) {
    HICON& slot = which == ICON_SMALL ? w->iconSmall : w->iconBig;
    HICON previous = slot;
    slot = icon;
    if (!w->parent) setNetWmIcon(w);
    return reinterpret_cast<LRESULT>(previous);
}

}  // namespace

WindowRec* findWindow(HWND hwnd) {
    auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : &it->second;
}

const std::vector<HWND>& allWindows() { return creationOrder; }

const std::vector<HWND>& topLevelStack() { return topLevels; }

HWND windowOfXid(::Window xid) {
    auto it = byXid.find(xid);
    return it == byXid.end() ? nullptr : it->second;
}

HWND topLevelOf(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    while (w && w->parent) {
        hwnd = w->parent;
        w = findWindow(hwnd);
    }
    return w ? hwnd : nullptr;
}

namespace {

bool ownedBy(HWND hwnd, HWND owner) {
    for (WindowRec* w = findWindow(hwnd); w && w->owner; w = findWindow(w->owner))
        if (w->owner == owner) return true;
    return false;
}

bool isTopmost(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

void moveToTop(HWND hwnd) {
    topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), hwnd), topLevels.end());
    topLevels.push_back(hwnd);
}

// A window and the windows it owns, these in their order, above every other.
void moveGroupToTop(HWND hwnd) {
    moveToTop(hwnd);
    std::vector<HWND> owned;
    for (HWND h : topLevels)
        if (ownedBy(h, hwnd)) owned.push_back(h);
    for (HWND h : owned) moveToTop(h);
}

// No window manager is assumed: the X stacking follows the layer's own. The raised window and
// every window above it now (all that moved) are raised in order, bottom first.
void restackX(HWND raised) {
    auto from = std::find(topLevels.begin(), topLevels.end(), raised);
    for (auto it = from; it != topLevels.end(); ++it)
        if (WindowRec* w = findWindow(*it)) XRaiseWindow(display(), w->xid);
}

}  // namespace

void raiseTopLevel(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->parent) return;
    moveGroupToTop(hwnd);
    for (HWND m : modalWindows) moveGroupToTop(m);
    std::vector<HWND> topmost;
    for (HWND h : topLevels)
        if (isTopmost(h)) topmost.push_back(h);
    for (HWND h : topmost) moveToTop(h);
    restackX(hwnd);
}

void setModalWindowUp(HWND hwnd, bool up) {
    modalWindows.erase(std::remove(modalWindows.begin(), modalWindows.end(), hwnd), modalWindows.end());
    if (up && findWindow(hwnd)) modalWindows.push_back(hwnd);
}

void setDialogHints(HWND hwnd, bool modal) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->parent) return;
    Display* d = display();
    Atom type = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(d, w->xid, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    if (modal) {
        Atom state = atom("_NET_WM_STATE_MODAL");
        XChangeProperty(d, w->xid, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&state), 1);
    }
    // Transient for the root window: for the program's whole group.
    if (!w->owner) XSetTransientForHint(d, w->xid, rootWindow());
}

HWND modalWindowInstead(HWND hwnd) {
    if (modalWindows.empty()) return nullptr;
    HWND newest = modalWindows.back();
    return hwnd == newest || ownedBy(hwnd, newest) ? nullptr : newest;
}

}  // namespace plat

using namespace plat;

extern "C" {

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowClass* cls = findClass(className);
    if (!cls) {
        registerAllBuiltinClasses();
        cls = findClass(className);
    }
    if (!cls) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    WindowRec* parentRec = child ? findWindow(parent) : nullptr;
    if (child && !parentRec) return nullptr;
    // Overlapped windows always get a caption and clip their siblings.
    if (!child && !(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    if (x == CW_USEDEFAULT) x = y = 40;
    if (width == CW_USEDEFAULT) width = 640, height = 480;

    HWND h = reinterpret_cast<HWND>(newHandleValue());
    WindowRec& w = windows[reinterpret_cast<uintptr_t>(h)];
    w.handle = h;
    w.className = cls->name;
    w.proc = cls->proc;
    w.instance = instance;
    w.parent = child ? parent : nullptr;
    w.owner = child ? nullptr : topLevelOf(parent);
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.id = reinterpret_cast<LONG_PTR>(menu);
    w.extra.assign(size_t(cls->windowExtra + 7) / 8, 0);
    w.text = windowName ? windowName : "";
    w.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w.iconSmall = w.iconBig = nullptr;  // none given with WM_SETICON yet
    updateClientInX(&w);
    createXWindow(&w, parentRec);
    creationOrder.push_back(h);
    if (child)
        parentRec->children.push_back(h);
    else
        topLevels.push_back(h);

    if (sendCreate(&w, exStyle, className, windowName, menu, param) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!findWindow(h)) return nullptr;
    sendSizeAndMove(h);
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return findWindow(h) ? h : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->destroying) return FALSE;
    // The windows it owns go first.
    if (!w->parent) {
        std::vector<HWND> owned;
        for (HWND h : topLevels)
            if (WindowRec* o = findWindow(h); o && o->owner == hwnd) owned.push_back(h);
        for (HWND h : owned) DestroyWindow(h);
        // A handler of theirs may have destroyed this window meanwhile.
        if (!(w = findWindow(hwnd))) return TRUE;
    }
    std::vector<HWND> tree;
    collectTree(hwnd, tree);
    for (HWND h : tree)
        if (WindowRec* r = findWindow(h)) r->destroying = true;
    bool wasActive = GetActiveWindow() == hwnd;
    ::Window xid = w->xid;
    if (w->style & WS_VISIBLE) ShowWindow(hwnd, SW_HIDE);
    forgetInputOf(tree);
    for (HWND h : tree) SendMessageA(h, WM_DESTROY, 0, 0);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) SendMessageA(*it, WM_NCDESTROY, 0, 0);
    // A handler above may have destroyed an ancestor, and with it this whole tree.
    if (!findWindow(hwnd)) return TRUE;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        discardMessagesFor(*it);
        forgetWindow(*it);
    }
    detachContextFrom(tree);
    XDestroyWindow(display(), xid);
    // Hiding the window has activated the next one already, unless it was not visible.
    HWND active = GetActiveWindow();
    if (wasActive && (!active || std::find(tree.begin(), tree.end(), active) != tree.end())) activateNextTopLevel();
    return TRUE;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: fillRectWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (!w->parent) setTitle(w);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        size_t n = std::min(w->text.size(), size_t(wParam) - 1);
        memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_SETICON: return setIcon(w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_NCHITTEST: return HTCLIENT;
    case WM_MOUSEACTIVATE: return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return defaultCtlColor(msg, reinterpret_cast<HDC>(wParam));
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return defaultSysKey(hwnd, msg, wParam, lParam);
    // An unhandled wheel goes on to the parent, so a list's wheel works from its edit field.
    case WM_MOUSEWHEEL: return w->parent ? SendMessageA(w->parent, msg, wParam, lParam) : 0;
    case WM_NCLBUTTONDOWN: return menuBarClicked(hwnd, wParam, lParam);
    }
    return 0;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = cmd != SW_HIDE;
    if (show == wasVisible) {
        if (show && cmd != SW_SHOWNOACTIVATE && !w->parent) SetActiveWindow(hwnd);
        return wasVisible;
    }
    SendMessageA(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = findWindow(hwnd))) return wasVisible;
    if (show) {
        w->style |= WS_VISIBLE;
        if (w->parent)
            XMapWindow(display(), w->xid);
        else {
            XMapWindow(display(), w->xid);
            raiseTopLevel(hwnd);
        }
        w->mapped = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (!w->parent && cmd != SW_SHOWNOACTIVATE) SetActiveWindow(hwnd);
    } else {
        w->style &= ~WS_VISIBLE;
        XUnmapWindow(display(), w->xid);
        w->mapped = false;
        hideWindowInput(hwnd);
        if (w->parent) {
            RECT r = w->rect;
            InvalidateRect(w->parent, &r, TRUE);
        }
    }
    XFlush(display());
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    if (!findWindow(hwnd)) return FALSE;
    paintNow(hwnd, false);
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else {
        w->style |= WS_DISABLED;
        disableWindowInput(hwnd);
    }
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsWindow(HWND hwnd) { return isDesktop(hwnd) || findWindow(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return FALSE;
    for (; w; w = findWindow(w->parent))
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    for (WindowRec* w = findWindow(hwnd); w && w->parent; w = findWindow(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!findWindow(hwnd)) return FALSE;
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    if (!findWindow(hwnd) || !text || maxCount <= 0) return 0;
    return int(SendMessageA(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!findWindow(hwnd)) return 0;
    return int(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// A child's parent; for a top-level pop-up window, its owner.
HWND WINAPI GetParent(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Only GW_OWNER is answered: the owner of a top-level window, 0 for a child or an unowned one.
HWND WINAPI GetWindow(HWND hwnd, UINT command) {
    WindowRec* w = findWindow(hwnd);
    return w && command == GW_OWNER ? w->owner : nullptr;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    WindowRec* w = findWindow(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children)
        if (WindowRec* cw = findWindow(c); cw && cw->id == id) return c;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    return w && w->parent ? int(w->id) : 0;
}

// Searches the top-level windows from the top of the stacking order down.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
        WindowRec* w = findWindow(*it);
        if (!w || w->destroying) continue;
        if (className && !sameClassName(w->className, className)) continue;
        if (windowName && w->text != windowName) continue;
        return *it;
    }
    return nullptr;
}

HWND WINAPI WindowFromPoint(POINT point) { return windowAtScreenPoint(point, false); }

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    }
    if (index >= 0 && size_t(index) / 8 < w->extra.size() && index % 8 == 0) return w->extra[size_t(index) / 8];
    return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    WindowRec* w = findWindow(hwnd);
    if (!w) return 0;
    LONG_PTR previous = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); break;
    default:
        if (index >= 0 && size_t(index) / 8 < w->extra.size() && index % 8 == 0)
            w->extra[size_t(index) / 8] = value;
        else
            return 0;
    }
    return previous;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) { return LONG(GetWindowLongPtrA(hwnd, index)); }

}  // extern "C"
