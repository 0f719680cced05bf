// SetWindowsHookExA for the computer-based-training hook of the program's thread: the hooks form
// a chain, the newest installed called first, each passing on with CallNextHookEx. Windows
// refuses a hook on every thread without the module that holds the procedure, and a hook type
// it does not know.
#include "hook.h"

#include <algorithm>
#include <vector>

namespace {

constexpr DWORD errorInvalidHookFilter = 1426, errorHookNeedsModule = 1428;

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

std::vector<Hook> cbtHooks;  // oldest first
uintptr_t lastHandle = 0;

// The hook after hook in the chain (the next older one), or none.
const Hook* nextHook(HHOOK hook) {
    auto at = std::find_if(cbtHooks.begin(), cbtHooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (at == cbtHooks.end() || at == cbtHooks.begin()) return nullptr;
    return &*(at - 1);
}

}  // namespace

namespace plat {

LRESULT callCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (cbtHooks.empty()) return 0;
    Hook newest = cbtHooks.back();
    return newest.proc(code, wParam, lParam);
}

}  // namespace plat

extern "C" {

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    if (idHook != WH_CBT || !proc) {
        SetLastError(errorInvalidHookFilter);
        return nullptr;
    }
    if (threadId == 0 && !module) {
        SetLastError(errorHookNeedsModule);
        return nullptr;
    }
    HHOOK handle = reinterpret_cast<HHOOK>(++lastHandle);
    cbtHooks.push_back({handle, proc});
    return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
    auto at = std::find_if(cbtHooks.begin(), cbtHooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (at == cbtHooks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    cbtHooks.erase(at);
    return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const Hook* next = nextHook(hook);
    if (!next) return 0;
    HOOKPROC proc = next->proc;
    return proc(code, wParam, lParam);
}

}  // extern "C"
