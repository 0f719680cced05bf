// GetOpenFileNameA and GetSaveFileNameA: a modal dialog made of the layer's own controls. It shows
// the folder, its subfolders and the files matching the chosen filter, takes a typed name or
// path, and answers with the full path. It is owned by hwndOwner and disables it while up;
// without an owner, every window of the program.
#include "modal.h"
#include "window.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char dialogClass[] = "GesturaFileDialog";
const int upButtonId = psh1;
const int clientWidth = 520, clientHeight = 340;

struct Filter {
    std::string description;
    std::string patterns;  // one or more patterns separated by ";"
};

struct Entry {
    std::string name;
    bool folder;
};

struct DialogState {
    OPENFILENAMEA* ofn;
    bool save;
    std::string folder;  // absolute, without a trailing "/" except for the root
    std::vector<Filter> filters;
    size_t filter;  // index into filters
    std::vector<Entry> entries;
    HWND dialog, folderLabel, list, name, types;
    bool done;
    bool accepted;
};

DWORD lastError;

std::string slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string("/");
}

// An absolute path with "." and ".." resolved and no trailing slash.
std::string normalise(const std::string& path) {
    std::string full = path.empty() || path[0] != '/' ? currentFolder() + "/" + path : path;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::vector<Filter> parseFilters(const char* list) {
    std::vector<Filter> out;
    // The list is pairs of texts, each ended by a NUL, and an empty text at the end.
    while (list && *list) {
        Filter f;
        f.description = list;
        list += f.description.size() + 1;
        f.patterns = list;
        list += f.patterns.size() + 1;
        out.push_back(f);
        if (f.patterns.empty()) break;
    }
    if (out.empty()) out.push_back({"", "*.*"});
    return out;
}

// Windows matches without case, and "*.*" also takes names without a dot.
bool matchesFilter(const std::string& name, const std::string& patterns) {
    size_t i = 0;
    while (i <= patterns.size()) {
        size_t j = patterns.find(';', i);
        if (j == std::string::npos) j = patterns.size();
        std::string p = patterns.substr(i, j - i);
        while (!p.empty() && p.front() == ' ') p.erase(p.begin());
        if (p == "*.*" || p == "*") return true;
        if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        i = j + 1;
    }
    return false;
}

void fillList(DialogState* s) {
    s->entries.clear();
    if (DIR* dir = opendir(s->folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            bool folder = isFolder(joinPath(s->folder, name));
            if (folder || matchesFilter(name, s->filters[s->filter].patterns)) s->entries.push_back({name, folder});
        }
        closedir(dir);
    }
    std::sort(s->entries.begin(), s->entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    if (s->folder != "/") s->entries.insert(s->entries.begin(), {"..", true});
    SendMessageA(s->list, LB_RESETCONTENT, 0, 0);
    for (const Entry& e : s->entries) {
        std::string shown = e.folder ? "[" + e.name + "]" : e.name;
        SendMessageA(s->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetWindowTextA(s->folderLabel, s->folder.c_str());
}

void openFolder(DialogState* s, const std::string& folder) {
    s->folder = normalise(folder);
    fillList(s);
}

HWND addControl(DialogState* s, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, s->dialog,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return c;
}

void buildControls(DialogState* s) {
    const int m = 10, labelW = 80, rowH = 22;
    addControl(s, "static", "Look in:", SS_LEFT, m, m + 3, labelW, 18, -1);
    s->folderLabel =
        addControl(s, "static", "", SS_LEFT, m + labelW, m + 3, clientWidth - 2 * m - labelW - 40, 18, stc1);
    addControl(s, "button", "Up", BS_PUSHBUTTON, clientWidth - m - 34, m, 34, rowH, upButtonId);
    int listTop = m + rowH + 8, listBottom = clientHeight - m - 2 * (rowH + 8);
    s->list = addControl(s, "listbox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, m, listTop, clientWidth - 2 * m,
                         listBottom - listTop, lst1);
    int row1 = listBottom + 8, row2 = row1 + rowH + 8, fieldW = clientWidth - 2 * m - labelW - 90;
    addControl(s, "static", "File name:", SS_LEFT, m, row1 + 3, labelW, 18, -1);
    s->name = addControl(s, "edit", "", WS_BORDER | ES_AUTOHSCROLL, m + labelW, row1, fieldW, rowH, edt1);
    addControl(s, "button", s->save ? "Save" : "Open", BS_DEFPUSHBUTTON, clientWidth - m - 80, row1, 80, rowH, IDOK);
    addControl(s, "static", "Files of type:", SS_LEFT, m, row2 + 3, labelW, 18, -1);
    s->types = addControl(s, "combobox", "", CBS_DROPDOWNLIST | WS_VSCROLL, m + labelW, row2, fieldW, 160, cmb1);
    addControl(s, "button", "Cancel", BS_PUSHBUTTON, clientWidth - m - 80, row2, 80, rowH, IDCANCEL);
    for (const Filter& f : s->filters)
        SendMessageA(s->types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    SendMessageA(s->types, CB_SETCURSEL, WPARAM(s->filter), 0);
}

std::string editText(HWND edit) {
    int n = GetWindowTextLengthA(edit);
    std::string text(size_t(n) + 1, '\0');
    GetWindowTextA(edit, text.data(), n + 1);
    text.resize(strlen(text.c_str()));
    return text;
}

bool hasExtension(const std::string& path) {
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

void complain(DialogState* s, const std::string& text) {
    MessageBoxA(s->dialog, text.c_str(), s->save ? "Save As" : "Open", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(s->name);
}

// Writes the chosen path into the caller's buffer with the offsets of the file name and its
// extension. A buffer too small for it ends the dialog without an answer, the size it needs in
// its first two bytes: a cut path would name another file.
void answer(DialogState* s, const std::string& path) {
    OPENFILENAMEA* ofn = s->ofn;
    s->done = true;
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        lastError = FNERR_BUFFERTOOSMALL;
        size_t needed = std::min(path.size() + 1, size_t(0xFFFF));
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            ofn->lpstrFile[0] = char(needed & 0xFF);
            ofn->lpstrFile[1] = char(needed >> 8);
        }
        return;
    }
    memcpy(ofn->lpstrFile, path.data(), path.size() + 1);
    size_t slash = path.rfind('/');
    ofn->nFileOffset = WORD(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = path.rfind('.');
    ofn->nFileExtension = WORD(dot != std::string::npos && dot > ofn->nFileOffset ? dot + 1 : 0);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = path.substr(ofn->nFileOffset);
        size_t n = std::min(title.size(), size_t(ofn->nMaxFileTitle) - 1);
        memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    ofn->nFilterIndex = DWORD(s->filter + 1);
    s->accepted = true;
}

// The OK button, or Enter: a folder opens; a file name is checked and answers the dialog.
void accept(DialogState* s) {
    std::string typed = slashes(editText(s->name));
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) {
        int sel = int(SendMessageA(s->list, LB_GETCURSEL, 0, 0));
        if (sel < 0 || size_t(sel) >= s->entries.size()) return;
        typed = s->entries[size_t(sel)].name;
    }
    std::string path = normalise(typed[0] == '/' ? typed : joinPath(s->folder, typed));
    if (isFolder(path)) {
        SetWindowTextA(s->name, "");
        openFolder(s, path);
        return;
    }
    if (s->ofn->lpstrDefExt && *s->ofn->lpstrDefExt && !hasExtension(path) && !isFile(path))
        path += std::string(".") + s->ofn->lpstrDefExt;
    std::string folder = path.substr(0, std::max<size_t>(path.rfind('/'), 1));
    if ((s->ofn->Flags & OFN_PATHMUSTEXIST) && !isFolder(folder)) {
        complain(s, path + "\rThe folder does not exist.");
        return;
    }
    // The Save dialog takes new names: the file need only exist for the Open dialog.
    if (!s->save && (s->ofn->Flags & OFN_FILEMUSTEXIST) && !isFile(path)) {
        complain(s, path + "\rFile not found.\rCheck the file name and try again.");
        return;
    }
    answer(s, path);
}

void onListCommand(DialogState* s, WORD code) {
    int sel = int(SendMessageA(s->list, LB_GETCURSEL, 0, 0));
    if (sel < 0 || size_t(sel) >= s->entries.size()) return;
    const Entry& e = s->entries[size_t(sel)];
    if (code == LBN_SELCHANGE && !e.folder) SetWindowTextA(s->name, e.name.c_str());
    if (code == LBN_DBLCLK) {
        if (e.folder)
            openFolder(s, joinPath(s->folder, e.name));
        else
            accept(s);
    }
}

void onCommand(DialogState* s, WORD id, WORD code) {
    switch (id) {
    case IDOK: accept(s); break;
    case IDCANCEL: s->done = true; break;
    case upButtonId: openFolder(s, joinPath(s->folder, "..")); break;
    case lst1: onListCommand(s, code); break;
    case cmb1:
        if (code == CBN_SELCHANGE) {
            LRESULT sel = SendMessageA(s->types, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && size_t(sel) < s->filters.size()) s->filter = size_t(sel);
            fillList(s);
        }
        break;
    }
}

// The folder is copied only into a buffer that holds it whole.
LRESULT copyFolder(const DialogState* s, char* buffer, size_t size) {
    size_t needed = s->folder.size() + 1;
    if (buffer && needed <= size) std::memcpy(buffer, s->folder.c_str(), needed);
    return LRESULT(needed);
}

LRESULT CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (s) {
        switch (msg) {
        case WM_COMMAND: onCommand(s, LOWORD(wParam), HIWORD(wParam)); return 0;
        case WM_CLOSE: s->done = true; return 0;
        case CDM_GETFOLDERPATH: return copyFolder(s, reinterpret_cast<char*>(lParam), size_t(wParam));
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[maybe_unused]] const bool registered =
    plat::addBuiltinClass({.name = dialogClass, .proc = dialogProc, .background = COLOR_BTNFACE});

// Moves the focus to the next (or previous) control that takes it.
void tabFocus(DialogState* s, bool back) {
    std::vector<HWND> order{s->name,
                            IsWindowEnabled(s->list) ? s->list : nullptr,
                            s->types,
                            GetDlgItem(s->dialog, IDOK),
                            GetDlgItem(s->dialog, IDCANCEL),
                            GetDlgItem(s->dialog, upButtonId)};
    order.erase(std::remove(order.begin(), order.end(), nullptr), order.end());
    HWND focus = GetFocus();
    auto it = std::find_if(order.begin(), order.end(), [&](HWND h) { return h == focus || IsChild(h, focus); });
    size_t i = it == order.end() ? 0 : size_t(it - order.begin());
    i = back ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
    SetFocus(order[i]);
}

// The dialog's own keys, taken before the focused control sees them, as a dialog box does.
bool dialogKey(DialogState* s, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.hwnd != s->dialog && !IsChild(s->dialog, msg.hwnd))) return false;
    switch (msg.wParam) {
    case VK_ESCAPE:
        if (SendMessageA(s->types, CB_GETDROPPEDSTATE, 0, 0)) return false;
        s->done = true;
        return true;
    case VK_RETURN:
        if (SendMessageA(s->types, CB_GETDROPPEDSTATE, 0, 0)) return false;
        if (msg.hwnd == s->list) {
            onListCommand(s, LBN_DBLCLK);
        } else if (msg.hwnd == GetDlgItem(s->dialog, IDCANCEL)) {
            s->done = true;
        } else {
            accept(s);
        }
        return true;
    case VK_TAB: tabFocus(s, GetKeyState(VK_SHIFT) < 0); return true;
    }
    return false;
}

std::string initialFolder(const OPENFILENAMEA* ofn) {
    if (ofn->lpstrFile && ofn->lpstrFile[0]) {
        std::string file = slashes(ofn->lpstrFile);
        size_t slash = file.rfind('/');
        if (slash != std::string::npos && isFolder(normalise(file.substr(0, slash + 1))))
            return file.substr(0, slash + 1);
    }
    if (ofn->lpstrInitialDir && ofn->lpstrInitialDir[0]) {
        std::string dir = slashes(ofn->lpstrInitialDir);
        if (isFolder(normalise(dir))) return dir;
    }
    return currentFolder();
}

BOOL runDialog(OPENFILENAMEA* ofn, bool save) {
    lastError = 0;
    if (!ofn || ofn->lStructSize < OPENFILENAME_SIZE_VERSION_400A) {
        lastError = 0xFFFF;
        return FALSE;
    }
    DialogState s{};
    s.ofn = ofn;
    s.save = save;
    s.filters = parseFilters(ofn->lpstrFilter);
    s.filter = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size() ? ofn->nFilterIndex - 1 : 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT in = plat::nonClientInsets(style, true, 0);
    int w = clientWidth + in.left + in.right, h = clientHeight + in.top + in.bottom;
    const char* title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");

    plat::ModalScope modal = plat::beginModal(ofn->hwndOwner, true);

    s.dialog =
        CreateWindowExA(0, dialogClass, title, style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, ofn->hwndOwner, nullptr, nullptr, nullptr);
    if (s.dialog) {
        SetWindowLongPtrA(s.dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
        buildControls(&s);
        openFolder(&s, slashes(initialFolder(ofn)));
        if (ofn->lpstrFile && ofn->lpstrFile[0]) {
            std::string file = slashes(ofn->lpstrFile);
            SetWindowTextA(s.name, file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1).c_str());
        }
        plat::holdModalWindow(modal, s.dialog);
        ShowWindow(s.dialog, SW_SHOWNORMAL);
        SetFocus(s.name);
        MSG msg;
        while (!s.done && IsWindow(s.dialog)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                PostQuitMessage(int(msg.wParam));
                break;
            }
            if (dialogKey(&s, msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    plat::endModal(modal, s.dialog);
    return s.accepted;
}

}  // namespace

extern "C" {

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) { return runDialog(ofn, false); }

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) { return runDialog(ofn, true); }

DWORD WINAPI CommDlgExtendedError(void) { return lastError; }

}  // extern "C"
