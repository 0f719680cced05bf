// Start-up makes some 20 MB of small blocks, most of them the GL driver's as it compiles shaders
// and display lists. Touched a page at a time, that is thousands of page faults, which on a
// virtual machine cost more than all of the program's own start-up work. So the heap takes one
// large step of address space, gives nothing back below a high mark, takes blocks up to 32 MB
// (pictures, vertex stores) too, and asks for its step in huge pages. Untouched address space
// costs no memory.
#include "heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plat {

namespace {

constexpr int kHeapStep = 64 << 20;
constexpr int kLargestHeapBlock = 32 << 20;  // glibc's ceiling for the mapping threshold
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::uintptr_t breakAddress() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}  // namespace

void growHeapInLargeSteps() {
    mallopt(M_TOP_PAD, kHeapStep);
    mallopt(M_TRIM_THRESHOLD, 2 * kHeapStep);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    const std::uintptr_t before = breakAddress();
    // A block larger than the heap's free top makes the heap take its step now; volatile keeps
    // the compiler from dropping the pair.
    void* volatile step = std::malloc(1 << 20);
    std::free(step);
    const std::uintptr_t after = breakAddress();
    // Only whole huge pages inside the step; without a break heap (another allocator, or brk
    // refused) the step is not there and nothing is asked.
    const std::uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = after & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace plat
