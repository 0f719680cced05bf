// The message box wrapper and key injection of boxwatch.h.
#include "boxwatch.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::vector<ShownBox> shown;

void ontimeout(int)
{
    const char message[] = "a message box waited for an answer that was not queued (more boxes than expected)\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(1);
}

} // namespace

// Takes the place of the platform's MessageBoxA for the whole test program, the library's calls
// included, and passes every call on to it.
extern "C" __attribute__((visibility("default"))) int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    using Real = int (*)(HWND, LPCSTR, LPCSTR, UINT);
    static auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "MessageBoxA"));
    int result = real(owner, text, caption, type);
    shown.push_back({text != nullptr ? text : "", caption != nullptr ? caption : "", type, result, owner != nullptr});
    return result;
}

void queuekeys(std::initializer_list<WORD> keys)
{
    for (WORD key : keys)
        userinput::tapKey(BYTE(key));
}

std::vector<ShownBox> takeboxes()
{
    std::vector<ShownBox> out;
    out.swap(shown);
    return out;
}

void boxwatchdog(unsigned seconds)
{
    signal(SIGALRM, ontimeout);
    alarm(seconds);
}

void BoxTest::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) FAIL() << "message boxes need an X display";
    drainKeyPresses();
    takeboxes();
    boxwatchdog(60);
}

void BoxTest::TearDown() { boxwatchdog(0); }
