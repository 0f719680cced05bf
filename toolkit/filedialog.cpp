// nthfield and filedialog over GetOpenFileNameA and GetSaveFileNameA.
#include "filedialog.h"

#include "files.h"
#include "lifecycle.h"
#include "escapekey.h"
#include "notice.h"

#include <windows.h>

#include <commdlg.h>

static const size_t kTitleLength = 31;  // characters kept of a title
static const size_t kTextLength = 255;  // characters kept of a folder, type list or entry
static const size_t kFilterBuffer = 256;
static const size_t kFileBuffer = 261;
static const DWORD kDialogFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

std::string nthfield(const std::string& text, uint32_t n, const std::string& separator) {
    // An empty separator is found everywhere and cuts every field to "": answering at once spares
    // a walk that would make no progress.
    if (n == 0 || separator.empty()) return "";
    std::string rest = text;
    for (uint32_t i = 1; i < n && !rest.empty(); ++i) {
        size_t at = rest.find(separator);
        rest = at == std::string::npos ? "" : rest.substr(at + separator.size());
    }
    size_t at = rest.find(separator);
    if (at != std::string::npos) rest.resize(at);
    return rest;
}

static std::string cut(const std::string& text, size_t length) { return text.substr(0, length); }

// Appends text and its NUL; false when a character of the text would pass the limit.
static bool appendText(std::string& filter, const std::string& text) {
    if (filter.size() + text.size() > size_t(guifilterlimit)) return false;
    filter += text;
    filter += '\0';
    return true;
}

std::string guifilterof(const std::string& types) {
    std::string filter;
    for (uint32_t k = 1;; ++k) {
        std::string entry = cut(nthfield(types, k, ";"), kTextLength);
        if (entry.empty()) break;
        std::string pattern = cut(nthfield(entry, 1, ","), kTextLength);
        std::string description = cut(nthfield(entry, 2, ","), kTextLength);
        if (!appendText(filter, cut(description + " (" + pattern + ")", kTextLength)) || !appendText(filter, pattern))
            return "";
    }
    if (!appendText(filter, "All  (*.*)") || !appendText(filter, "*.*")) return "";
    filter += '\0';
    return filter;
}

std::string filedialog(const std::string& title, const std::string& filterspec) {
    std::string shownTitle = cut(title, kTitleLength);
    // Only a backslash ends the folder part: a type's description may hold "/" ("3DS/MAX files"),
    // while a "/" before the last backslash stays a separator of the folder.
    size_t split = filterspec.rfind('\\');
    std::string folder = split == std::string::npos ? "" : cut(filterspec.substr(0, split + 1), kTextLength);
    std::string types = cut(split == std::string::npos ? filterspec : filterspec.substr(split + 1), kTextLength);
    if (folder.empty()) folder = guicurrentdirectory();

    std::string filter = guifilterof(types);
    if (filter.empty()) return "";
    char filterBuffer[kFilterBuffer] = {};
    filter.copy(filterBuffer, kFilterBuffer - 1);
    char file[kFileBuffer] = {};

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = guiboxowner();
    ofn.hInstance = guiinstance;
    ofn.lpstrFilter = filterBuffer;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kFileBuffer;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = shownTitle.c_str();
    ofn.Flags = kDialogFlags;
    bool save = title.find("save") != std::string::npos;
    BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    guiboxclosed();
    if (!chosen) return "";
    file[kFileBuffer - 1] = '\0';
    return file;
}
