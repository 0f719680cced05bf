// Preloaded into the editor by editor_bench.sh: every glXSwapBuffers ends one pass of the main
// loop, so the probe notes the wall clock and the CPU times at each swap and writes them to
// $GESTURA_PASSPROBE_LOG when the program ends. It also sums the main thread's CPU time spent
// inside glXSwapBuffers and glCallList, the two calls through which the GL driver does a pass's
// drawing work on that thread, so that the loop's own CPU time can be told apart from the
// driver's. With GESTURA_PASSPROBE_NODRAW set it draws nothing: clears, list calls, the ground's
// disk and swaps do no work, which leaves the loop's own cost as the floor the figures are set
// against. The program itself carries no timing code.
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct Swap {
    long long wallNs;  // CLOCK_REALTIME, comparable with the driver's `date +%s%N`
    long long cpuNs;   // CPU time of the whole process, every thread included (the GL's too)
    long long mainNs;  // CPU time of the thread that swaps: the main loop with the GL work on it
    long long glNs;    // of mainNs, the time inside glXSwapBuffers and glCallList so far
};

long long nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct SwapLog {
    std::vector<Swap> swaps;
    long long glNs = 0;
    pid_t owner = getpid();
    SwapLog() { swaps.reserve(1 << 16); }
    ~SwapLog() {
        // A child the driver forks ends through exit() too: only the process that swapped writes.
        if (getpid() != owner) return;
        const char* path = std::getenv("GESTURA_PASSPROBE_LOG");
        FILE* f = path ? std::fopen(path, "w") : nullptr;
        if (!f) return;
        for (const Swap& s : swaps) std::fprintf(f, "swap %lld %lld %lld %lld\n", s.wallNs, s.cpuNs, s.mainNs, s.glNs);
        std::fclose(f);
    }
};

SwapLog swapLog;
const bool noDraw = std::getenv("GESTURA_PASSPROBE_NODRAW") != nullptr;

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using SwapFn = void (*)(Display*, GLXDrawable);
    static SwapFn real = next<SwapFn>("glXSwapBuffers");
    long long before = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    if (real && !noDraw) real(display, drawable);
    long long after = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    swapLog.glNs += after - before;
    swapLog.swaps.push_back({nanoseconds(CLOCK_REALTIME), nanoseconds(CLOCK_PROCESS_CPUTIME_ID), after, swapLog.glNs});
}

extern "C" __attribute__((visibility("default"))) void glCallList(GLuint list) {
    using CallListFn = void (*)(GLuint);
    static CallListFn real = next<CallListFn>("glCallList");
    long long before = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    if (real && !noDraw) real(list);
    swapLog.glNs += nanoseconds(CLOCK_THREAD_CPUTIME_ID) - before;
}

extern "C" __attribute__((visibility("default"))) void glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    using CallListsFn = void (*)(GLsizei, GLenum, const GLvoid*);
    static CallListsFn real = next<CallListsFn>("glCallLists");
    if (real && !noDraw) real(n, type, lists);
}

extern "C" __attribute__((visibility("default"))) void glClear(GLbitfield mask) {
    using ClearFn = void (*)(GLbitfield);
    static ClearFn real = next<ClearFn>("glClear");
    if (real && !noDraw) real(mask);
}

extern "C" __attribute__((visibility("default"))) void gluDisk(void* quadric, double inner, double outer, int slices,
                                                               int loops) {
    using DiskFn = void (*)(void*, double, double, int, int);
    static DiskFn real = next<DiskFn>("gluDisk");
    if (real && !noDraw) real(quadric, inner, outer, slices, loops);
}
