// Preloaded into the editor by editor_bench.sh: every glXSwapBuffers ends one pass of the main
// loop, so the probe notes the wall clock and the CPU times at each swap and writes them to
// $GESTURA_PASSPROBE_LOG when the program ends. It also sums the main thread's CPU time spent
// inside glXSwapBuffers and glCallList, the two calls through which the GL driver does a pass's
// drawing work on that thread, so that the loop's own CPU time can be told apart from the
// driver's. With GESTURA_PASSPROBE_NODRAW set it draws nothing: clears, list calls, the ground's
// disk and swaps do no work, which leaves the loop's own cost as the floor the figures are set
// against. The program itself carries no timing code.
//
// Up to the first swap it also marks where the start-up goes, by the calls every GLX program
// makes in the same order: the display opened, the GL driver loaded (the visual chosen), the
// first context made current, and the first clear (the first frame begins). It counts the code
// the software GL generates before that swap by kind ("setup", "fs", "draw_llvm_vs" and so on)
// and how much it compiled, against what it took from its shader cache.
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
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

struct Mark {
    const char* name;
    long long wallNs;
    long long cpuNs;
};

// A piece of code the software GL generated, and the CPU time it took to make it machine code (a
// piece taken from the shader cache takes a fraction of a millisecond).
struct Generated {
    std::string name;
    long long jitNs;
};

struct SwapLog {
    std::vector<Swap> swaps;
    std::vector<Mark> marks;
    std::vector<Generated> generated;  // the software GL's code, before the first swap
    long long glNs = 0;
    pid_t owner = getpid();
    SwapLog() {
        swaps.reserve(1 << 16);
        marks.reserve(16);
        generated.reserve(256);
    }
    ~SwapLog() {
        // A child the driver forks ends through exit() too: only the process that swapped writes.
        if (getpid() != owner) return;
        const char* path = std::getenv("GESTURA_PASSPROBE_LOG");
        FILE* f = path ? std::fopen(path, "w") : nullptr;
        if (!f) return;
        for (const Mark& m : marks) std::fprintf(f, "mark %s %lld %lld\n", m.name, m.wallNs, m.cpuNs);
        for (const Generated& g : generated) std::fprintf(f, "code %s %lld\n", g.name.c_str(), g.jitNs);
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

bool beforeFirstSwap() { return swapLog.swaps.empty(); }

// Notes the first time a start-up step is reached, before the first swap.
void markOnce(const char* name) {
    if (!beforeFirstSwap()) return;
    for (const Mark& m : swapLog.marks)
        if (std::strcmp(m.name, name) == 0) return;
    swapLog.marks.push_back({name, nanoseconds(CLOCK_REALTIME), nanoseconds(CLOCK_PROCESS_CPUTIME_ID)});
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
    markOnce("frame");
    if (real && !noDraw) real(mask);
}

extern "C" __attribute__((visibility("default"))) void gluDisk(void* quadric, double inner, double outer, int slices,
                                                               int loops) {
    using DiskFn = void (*)(void*, double, double, int, int);
    static DiskFn real = next<DiskFn>("gluDisk");
    if (real && !noDraw) real(quadric, inner, outer, slices, loops);
}

extern "C" __attribute__((visibility("default"))) Display* XOpenDisplay(const char* name) {
    using OpenFn = Display* (*)(const char*);
    static OpenFn real = next<OpenFn>("XOpenDisplay");
    Display* display = real ? real(name) : nullptr;
    markOnce("display");
    return display;
}

extern "C" __attribute__((visibility("default"))) XVisualInfo* glXChooseVisual(Display* display, int screen,
                                                                               int* attributes) {
    using ChooseFn = XVisualInfo* (*)(Display*, int, int*);
    static ChooseFn real = next<ChooseFn>("glXChooseVisual");
    XVisualInfo* visual = real ? real(display, screen, attributes) : nullptr;
    markOnce("driver");
    return visual;
}

extern "C" __attribute__((visibility("default"))) Bool glXMakeCurrent(Display* display, GLXDrawable drawable,
                                                                      GLXContext context) {
    using MakeCurrentFn = Bool (*)(Display*, GLXDrawable, GLXContext);
    static MakeCurrentFn real = next<MakeCurrentFn>("glXMakeCurrent");
    Bool made = real ? real(display, drawable, context) : False;
    if (context) markOnce("context");
    return made;
}

// The software GL names each piece of code it generates and then asks for its machine code; a
// piece found in its shader cache is loaded instead of compiled.
extern "C" __attribute__((visibility("default"))) void* LLVMModuleCreateWithNameInContext(const char* name,
                                                                                          void* context) {
    using CreateFn = void* (*)(const char*, void*);
    static CreateFn real = next<CreateFn>("LLVMModuleCreateWithNameInContext");
    if (beforeFirstSwap() && name) swapLog.generated.push_back({name, 0});
    return real ? real(name, context) : nullptr;
}

extern "C" __attribute__((visibility("default"))) void* LLVMGetPointerToGlobal(void* engine, void* global) {
    using PointerFn = void* (*)(void*, void*);
    static PointerFn real = next<PointerFn>("LLVMGetPointerToGlobal");
    long long before = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    void* pointer = real ? real(engine, global) : nullptr;
    if (beforeFirstSwap() && !swapLog.generated.empty())
        swapLog.generated.back().jitNs += nanoseconds(CLOCK_THREAD_CPUTIME_ID) - before;
    return pointer;
}
