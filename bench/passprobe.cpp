// Preloaded into the editor by editor_bench.sh: every glXSwapBuffers ends one pass of the main
// loop, so the probe notes the wall clock and the process's CPU time at each swap and writes them
// to $GESTURA_PASSPROBE_LOG when the program ends. The program itself carries no timing code.
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct Swap {
    long long wallNs;  // CLOCK_REALTIME, comparable with the driver's `date +%s%N`
    long long cpuNs;   // CPU time of the whole process, every thread included (the GL's too)
    long long mainNs;  // CPU time of the thread that swaps: the main loop's own work
};

long long nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct SwapLog {
    std::vector<Swap> swaps;
    SwapLog() { swaps.reserve(1 << 16); }
    ~SwapLog() {
        const char* path = std::getenv("GESTURA_PASSPROBE_LOG");
        FILE* f = path ? std::fopen(path, "w") : nullptr;
        if (!f) return;
        for (const Swap& s : swaps) std::fprintf(f, "swap %lld %lld %lld\n", s.wallNs, s.cpuNs, s.mainNs);
        std::fclose(f);
    }
};

SwapLog swapLog;

}  // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using SwapFn = void (*)(Display*, GLXDrawable);
    static SwapFn real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (real) real(display, drawable);
    swapLog.swaps.push_back(
        {nanoseconds(CLOCK_REALTIME), nanoseconds(CLOCK_PROCESS_CPUTIME_ID), nanoseconds(CLOCK_THREAD_CPUTIME_ID)});
}
