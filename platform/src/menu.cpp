// Menus and their items: CreateMenu, CreatePopupMenu, AppendMenuA, DestroyMenu, the item state
// and info calls, and SetMenu, which gives a top-level window its menu bar.
// Items are found by position, or by command id searching drop-down menus depth first.
#include "menu.h"

#include "display.h"
#include "gdiobj.h"
#include "window.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace plat {

namespace {

std::map<uintptr_t, MenuRec> menus;

uintptr_t keyOf(HMENU menu) { return reinterpret_cast<uintptr_t>(menu); }

// Destroys a menu and every drop-down menu below it.
void destroyTree(HMENU menu) {
    std::vector<HMENU> pending{menu};
    while (!pending.empty()) {
        HMENU m = pending.back();
        pending.pop_back();
        auto it = menus.find(keyOf(m));
        if (it == menus.end()) continue;
        for (const MenuItem& item : it->second.items)
            if (item.submenu) pending.push_back(item.submenu);
        menus.erase(it);
    }
}

// Windows destroys a window's menu bar with the window. Bars of windows gone since are destroyed
// here, before any menu call can see them.
void destroyMenusOfGoneWindows() {
    std::vector<HMENU> gone;
    for (const auto& [handle, m] : menus)
        if (m.window && !findWindow(m.window)) gone.push_back(reinterpret_cast<HMENU>(handle));
    for (HMENU m : gone) destroyTree(m);
}

// True when `target` is `from` or lies below it; inserting `from` into `target` would then make
// a loop of menus.
bool reaches(HMENU from, HMENU target) {
    std::vector<HMENU> pending{from};
    std::vector<HMENU> seen;
    while (!pending.empty()) {
        HMENU m = pending.back();
        pending.pop_back();
        if (m == target) return true;
        if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
        seen.push_back(m);
        if (MenuRec* rec = findMenu(m))
            for (const MenuItem& item : rec->items)
                if (item.submenu) pending.push_back(item.submenu);
    }
    return false;
}

// Menus nest no deeper than this in a search; deeper ones are not searched.
const int maxMenuDepth = 64;

// An item and the menu that holds it.
struct ItemRef {
    HMENU menu;
    MenuItem* item;
};

ItemRef itemByCommand(HMENU menu, UINT id, int depth) {
    MenuRec* m = findMenu(menu);
    if (!m || depth > maxMenuDepth) return {};
    for (MenuItem& item : m->items) {
        if (item.submenu) {
            if (ItemRef found = itemByCommand(item.submenu, id, depth + 1); found.item) return found;
        }
        if (item.id == id) return {menu, &item};
    }
    return {};
}

ItemRef findItem(HMENU menu, UINT item, bool byPosition) {
    destroyMenusOfGoneWindows();
    MenuRec* m = findMenu(menu);
    if (!m) return {};
    if (byPosition) return item < m->items.size() ? ItemRef{menu, &m->items[item]} : ItemRef{};
    return itemByCommand(menu, item, 0);
}

HMENU newMenu() {
    destroyMenusOfGoneWindows();
    HMENU handle = reinterpret_cast<HMENU>(newHandleValue());
    menus[keyOf(handle)] = MenuRec{};
    return handle;
}

bool textItem(UINT type) { return !(type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)); }

bool validInfoSize(UINT size) {
    // The structure as declared, or without its last member as older callers declare it.
    return size == sizeof(MENUITEMINFOA) || size == offsetof(MENUITEMINFOA, hbmpItem);
}

// The text part of GetMenuItemInfoA: with no buffer only the length; otherwise as much as fits
// with its NUL, and cch becomes the number of characters copied.
void copyItemText(const MenuItem& item, MENUITEMINFOA* info) {
    if (!textItem(item.type)) {
        info->cch = 0;
        return;
    }
    UINT length = UINT(item.text.size());
    if (!info->dwTypeData || info->cch == 0) {
        info->cch = length;
        return;
    }
    UINT n = std::min(length, info->cch - 1);
    memcpy(info->dwTypeData, item.text.data(), n);
    info->dwTypeData[n] = 0;
    info->cch = n;
}

// The client area after the menu bar took or gave back its height: the X window keeps its size,
// so the window rectangle stays; the child windows move with the client origin.
void setMenuBarHeight(HWND hwnd, int height) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->menuHeight == height) return;
    RECT in = nonClientInsets(w->style, true, 0);
    int xWidth = std::max(0, int(w->rect.right - w->rect.left) - in.left - in.right);
    int xHeight = std::max(0, int(w->rect.bottom - w->rect.top) - in.top - in.bottom);
    w->menuHeight = height;
    w->clientInX = {0, height, xWidth, std::max(height, xHeight)};
    for (HWND child : w->children)
        if (WindowRec* c = findWindow(child))
            XMoveWindow(display(), c->xid, w->clientInX.left + c->rect.left, w->clientInX.top + c->rect.top);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(w->clientInX.right - w->clientInX.left, w->clientInX.bottom - w->clientInX.top));
}

}  // namespace

MenuRec* findMenu(HMENU menu) {
    auto it = menus.find(keyOf(menu));
    return it == menus.end() ? nullptr : &it->second;
}

bool itemEnabled(const MenuItem& item) {
    return !(item.state & (MF_GRAYED | MF_DISABLED)) && !(item.type & MFT_SEPARATOR);
}

}  // namespace plat

using namespace plat;

extern "C" {

HMENU WINAPI CreateMenu(void) { return newMenu(); }

HMENU WINAPI CreatePopupMenu(void) { return newMenu(); }

// Destroys the drop-down menus of the menu too. A menu still set on a window is destroyed as
// well; the window keeps the stale handle, as on Windows, and shows an empty bar.
BOOL WINAPI DestroyMenu(HMENU menu) {
    destroyMenusOfGoneWindows();
    if (!findMenu(menu)) return FALSE;
    destroyTree(menu);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
    destroyMenusOfGoneWindows();
    return findMenu(menu) != nullptr;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    destroyMenusOfGoneWindows();
    if (!findMenu(menu) || (flags & (MF_BITMAP | MF_OWNERDRAW))) return FALSE;
    MenuItem item{};
    item.type = flags & (MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    item.id = UINT(idOrPopup);
    if (flags & MF_POPUP) {
        HMENU submenu = reinterpret_cast<HMENU>(idOrPopup);
        if (!findMenu(submenu) || reaches(submenu, menu)) return FALSE;
        item.submenu = submenu;
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    findMenu(menu)->items.push_back(item);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    destroyMenusOfGoneWindows();
    MenuRec* m = findMenu(menu);
    return m ? int(m->items.size()) : -1;
}

// The item's type and state flags; for an item opening a drop-down menu, MF_POPUP with the flags
// in the low byte and the drop-down's item count in the high byte.
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = findItem(menu, item, flags & MF_BYPOSITION).item;
    if (!it) return UINT(-1);
    UINT f = it->type | it->state;
    if (!it->submenu) return f;
    MenuRec* sub = findMenu(it->submenu);
    UINT count = sub ? UINT(sub->items.size()) : 0;
    return (count << 8) | ((f | MF_POPUP) & 0xFF);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuItem* it = findItem(menu, item, check & MF_BYPOSITION).item;
    if (!it) return DWORD(-1);
    DWORD previous = it->state & MF_CHECKED;
    it->state = (it->state & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* it = findItem(menu, item, enable & MF_BYPOSITION).item;
    if (!it) return -1;
    BOOL previous = BOOL(it->state & (MF_GRAYED | MF_DISABLED));
    it->state = (it->state & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (!info || !validInfoSize(info->cbSize)) return FALSE;
    MenuItem* it = findItem(menu, item, byPosition).item;
    if (!it) return FALSE;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
    if (info->fMask & MIIM_STATE) info->fState = it->state;
    if (info->fMask & MIIM_ID) info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->submenu;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) copyItemText(*it, info);
    return TRUE;
}

// Changes what the mask names. MIIM_TYPE sets the type and, for a text item, the text;
// MIIM_STRING only the text. The bar is not redrawn until DrawMenuBar, as on Windows.
BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!info || !validInfoSize(info->cbSize)) return FALSE;
    ItemRef ref = findItem(menu, item, byPosition);
    MenuItem* it = ref.item;
    if (!it) return FALSE;
    UINT mask = info->fMask;
    if ((mask & (MIIM_TYPE | MIIM_FTYPE)) && (info->fType & (MFT_BITMAP | MFT_OWNERDRAW))) return FALSE;
    if (mask & MIIM_SUBMENU) {
        if (info->hSubMenu && (!findMenu(info->hSubMenu) || reaches(info->hSubMenu, ref.menu))) return FALSE;
        it->submenu = info->hSubMenu;
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) it->type = info->fType;
    if (mask & MIIM_TYPE) it->text = textItem(info->fType) && info->dwTypeData ? info->dwTypeData : "";
    if (mask & MIIM_STRING) it->text = info->dwTypeData ? info->dwTypeData : "";
    if (mask & MIIM_STATE) it->state = info->fState;
    if (mask & MIIM_ID) it->id = info->wID;
    return TRUE;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    destroyMenusOfGoneWindows();
    WindowRec* w = findWindow(hwnd);
    if (!w || w->parent || (menu && !findMenu(menu))) return FALSE;
    if (MenuRec* old = findMenu(w->menu); old && old->window == hwnd) old->window = nullptr;
    w->menu = menu;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    if (MenuRec* m = findMenu(menu)) m->window = hwnd;
    setMenuBarHeight(hwnd, menu ? menuBarHeight() : 0);
    paintMenuBar(hwnd);
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    return w && !w->parent ? w->menu : nullptr;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
    WindowRec* w = findWindow(hwnd);
    if (!w || w->parent) return FALSE;
    paintMenuBar(hwnd);
    return TRUE;
}

}  // extern "C"
