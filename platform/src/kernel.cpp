// Modules, directories, the clock, sleeping, process exit and the last-error value (KERNEL32).
//
// An HMODULE is the dynamic linker's link_map of the module: it stays the same while the module
// is loaded, whichever way the module was found (by name, by address, by loading it), and a
// handle can be checked against the list of loaded modules before it is used.
#include <windows.h>

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <link.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

// The main program's link map, the first of the dynamic linker's list.
link_map* mainModule() {
    static link_map* const main = [] {
        link_map* map = nullptr;
        if (void* self = dlopen(nullptr, RTLD_NOW)) {
            dlinfo(self, RTLD_DI_LINKMAP, &map);
            dlclose(self);
        }
        return map;
    }();
    return main;
}

// The loaded module a handle names, or null when no loaded module has that handle.
link_map* loadedModule(HMODULE module) {
    for (link_map* m = mainModule(); m; m = m->l_next)
        if (reinterpret_cast<HMODULE>(m) == module) return m;
    return nullptr;
}

// A dlopen handle of a module that is already loaded; it holds one reference the caller drops.
void* reopen(link_map* m) { return dlopen(m == mainModule() ? nullptr : m->l_name, RTLD_NOW | RTLD_NOLOAD); }

// Absolute path of a module's file with symbolic links resolved.
std::string modulePath(link_map* m) {
    const char* name = m == mainModule() ? "/proc/self/exe" : m->l_name;
    char resolved[PATH_MAX];
    if (realpath(name, resolved)) return resolved;
    return name;
}

std::string withSlashes(const char* path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

bool endsWithNoCase(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// A module name in this system's form. Windows appends ".dll" to a name without extension and
// takes a trailing "." to mean "no extension"; here the library extension is ".so".
std::string libraryName(const char* name) {
    std::string s = withSlashes(name);
    size_t slash = s.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (!s.empty() && s.back() == '.' && s.size() > start + 1) {
        s.pop_back();
    } else if (s.find('.', start) == std::string::npos) {
        s += ".so";
    } else if (endsWithNoCase(s, ".dll")) {
        s.replace(s.size() - 4, 4, ".so");
    }
    return s;
}

const char* baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// Whether a loaded module answers to a name given to GetModuleHandleA: a path names the file,
// a bare name is compared with the module's file name without case, as Windows does. The
// program itself has no extension, so the name is also tried as given.
bool moduleHasName(link_map* m, const std::string& asGiven, const std::string& mapped) {
    if (m != mainModule() && m->l_name[0] == '\0') return false;
    std::string path = modulePath(m);
    for (const std::string* name : {&mapped, &asGiven}) {
        if (name->find('/') != std::string::npos) {
            char resolved[PATH_MAX];
            if (realpath(name->c_str(), resolved) && path == resolved) return true;
        } else if (strcasecmp(baseName(path), name->c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Copies text with GetModuleFileNameA's rules: when it does not fit, the buffer gets as much as
// fits plus the terminator and the result is the buffer size.
DWORD copyTruncated(const std::string& text, char* buffer, DWORD size) {
    if (text.size() < size) {
        memcpy(buffer, text.c_str(), text.size() + 1);
        return DWORD(text.size());
    }
    if (size > 0) {
        memcpy(buffer, text.c_str(), size - 1);
        buffer[size - 1] = '\0';
    }
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return size;
}

DWORD errorOfErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_DIRECTORY;
    case EACCES: return ERROR_ACCESS_DENIED;
    default: return ERROR_PATH_NOT_FOUND;
    }
}

LONGLONG monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return LONGLONG(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One argument as the runtime's parser reads it back: quoted when empty or holding a blank or a
// quote; inside quotes, backslashes before a quote (or before the closing quote) are doubled and
// the quote itself is escaped.
std::string quotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// The program name is read up to the first blank, or between quotes without escapes, so it is
// only quoted, never escaped.
std::string quotedProgramName(const std::string& name) {
    if (!name.empty() && name.find_first_of(" \t") == std::string::npos) return name;
    return "\"" + name + "\"";
}

// The arguments the kernel recorded for this process, joined as the Windows command line.
std::string commandLineOfProcess() {
    std::string line;
    FILE* file = fopen("/proc/self/cmdline", "rb");
    if (!file) return line;
    std::string argument;
    bool first = true;
    for (int c = fgetc(file); c != EOF; c = fgetc(file)) {
        if (c != 0) {
            argument += char(c);
            continue;
        }
        line += first ? quotedProgramName(argument) : " " + quotedArgument(argument);
        first = false;
        argument.clear();
    }
    fclose(file);
    return line;
}

}  // namespace

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return reinterpret_cast<HMODULE>(mainModule());
    std::string asGiven = withSlashes(moduleName);
    std::string mapped = libraryName(moduleName);
    for (link_map* m = mainModule(); m; m = m->l_next)
        if (moduleHasName(m, asGiven, mapped)) return reinterpret_cast<HMODULE>(m);
    lastError = ERROR_MOD_NOT_FOUND;
    return nullptr;
}

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module) {
    if (!module) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    link_map* m = nullptr;
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
        Dl_info info{};
        if (!dladdr1(moduleName, &info, reinterpret_cast<void**>(&m), RTLD_DL_LINKMAP)) m = nullptr;
    } else {
        m = reinterpret_cast<link_map*>(GetModuleHandleA(moduleName));
    }
    *module = reinterpret_cast<HMODULE>(m);
    if (!m) {
        lastError = ERROR_MOD_NOT_FOUND;
        return FALSE;
    }
    // Without UNCHANGED_REFCOUNT the caller owns a reference, released with FreeLibrary.
    if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) reopen(m);
    return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    link_map* m = module ? loadedModule(module) : mainModule();
    if (!m) {
        lastError = ERROR_MOD_NOT_FOUND;
        return 0;
    }
    if (!fileName && size > 0) {
        lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    return copyTruncated(modulePath(m), fileName, size);
}

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    std::string name = libraryName(fileName);
    // A bare name is looked for in the program's folder first, as Windows does, then where the
    // dynamic linker looks.
    if (name.find('/') == std::string::npos) {
        std::string program = modulePath(mainModule());
        std::string besideProgram = program.substr(0, program.rfind('/') + 1) + name;
        if (access(besideProgram.c_str(), F_OK) == 0) name = besideProgram;
    }
    // A relative path is made absolute now, so the module's name stays right after a change of
    // the current directory.
    if (name.find('/') != std::string::npos) {
        char resolved[PATH_MAX];
        if (!realpath(name.c_str(), resolved)) {
            lastError = ERROR_MOD_NOT_FOUND;
            return nullptr;
        }
        name = resolved;
    }
    void* handle = dlopen(name.c_str(), RTLD_NOW);
    link_map* m = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &m) != 0 || !m) {
        lastError = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(m);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
    link_map* m = loadedModule(module);
    if (!m) {
        lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    // Small values are export ordinals, which shared objects do not have.
    void* symbol = nullptr;
    if (reinterpret_cast<uintptr_t>(procName) > 0xFFFF) {
        if (void* handle = reopen(m)) {
            symbol = dlsym(handle, procName);
            dlclose(handle);
        }
    }
    if (!symbol) lastError = ERROR_PROC_NOT_FOUND;
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    link_map* m = loadedModule(module);
    void* handle = m ? reopen(m) : nullptr;
    if (!handle) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    dlclose(handle);
    return dlclose(handle) == 0;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        lastError = errorOfErrno(errno);
        return 0;
    }
    // A buffer too small for the text and its terminator is left alone; the result is then the
    // size needed, terminator included.
    DWORD length = DWORD(strlen(cwd));
    DWORD result = length + 1;
    if (buffer && length < size) {
        memcpy(buffer, cwd, length + 1);
        result = length;
    }
    free(cwd);
    return result;
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
    if (!path || !*path) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (chdir(withSlashes(path).c_str()) != 0) {
        lastError = errorOfErrno(errno);
        return FALSE;
    }
    return TRUE;
}

void WINAPI Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;) pause();
    }
    // An absolute deadline, so a signal that interrupts the sleep does not lengthen it.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (!counter) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    counter->QuadPart = monotonicNanoseconds();
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}

// Milliseconds of the monotonic clock, wrapping at 2^32 as Windows' tick count does.
DWORD WINAPI GetTickCount(void) { return DWORD(monotonicNanoseconds() / 1000000LL); }

// The texts of X, of the file system and of the fonts are UTF-8, and so are the layer's.
UINT WINAPI GetACP(void) { return CP_UTF8; }

LPSTR WINAPI GetCommandLineA(void) {
    static std::string line = commandLineOfProcess();
    return line.data();
}

// The program's windows live on its main thread; its id is the process's.
DWORD WINAPI GetCurrentThreadId(void) { return DWORD(getpid()); }

void WINAPI ExitProcess(UINT exitCode) {
    fflush(nullptr);
    exit(int(exitCode));
}

DWORD WINAPI GetLastError(void) { return lastError; }

void WINAPI SetLastError(DWORD error) { lastError = error; }

}  // extern "C"
