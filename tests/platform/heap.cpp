// The heap of a program on the layer: its first step, taken as the display opens, is memory the
// kernel may back with huge pages, and a block as large as a picture comes from that step rather
// than from a mapping of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "childprocess.h"

namespace {

std::string hugePageMode() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(HeapTest, BlocksOfAProgramAreEligibleForHugePages) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps no break heap";
#endif
    const std::string mode = hugePageMode();
    if (mode.empty() || mode.find("[never]") != std::string::npos)
        GTEST_SKIP() << "this system offers no transparent huge pages";
    ChildResult child = runChild(PLATFORM_PROBE, {"heap"});
    ASSERT_EQ(child.exitCode, 0) << child.err;
    ASSERT_EQ(child.out.rfind("THPeligible:", 0), 0u) << "no line for the block: " << child.out;
    EXPECT_EQ(std::stoi(child.out.substr(12)), 1);
}

}  // namespace
