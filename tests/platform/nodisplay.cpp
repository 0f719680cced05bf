// The layer without an X display: calls that need one end the program with one line on stderr
// and exit code 1; calls that need none never open a connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "childprocess.h"

namespace {

TEST(NoDisplay, WindowCallEndsWithOneLineAndCodeOne) {
    struct Case {
        const char* what;
        std::vector<std::string> set;
    };
    const Case cases[] = {
        {"DISPLAY unset", {}},
        {"DISPLAY naming no server", {"DISPLAY=:4999"}},
    };
    for (const Case& c : cases) {
        ChildResult child = runChild(PLATFORM_PROBE, {"window"}, {"DISPLAY"}, c.set);
        EXPECT_EQ(child.signal, 0) << c.what;
        EXPECT_EQ(child.exitCode, 1) << c.what << ", stderr: " << child.err;
        EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << c.what << ", stderr: " << child.err;
        EXPECT_TRUE(!child.err.empty() && child.err.back() == '\n') << c.what << ", stderr: " << child.err;
        EXPECT_EQ(child.out, "") << c.what;
    }
}

TEST(NoDisplay, CallsThatNeedNoDisplayOpenNone) {
    ChildResult child = runChild(PLATFORM_PROBE, {"nodisplay"}, {"DISPLAY"});
    EXPECT_EQ(child.exitCode, 0) << "signal " << child.signal << ", stderr: " << child.err;
    EXPECT_EQ(child.out, "ok\n");
    EXPECT_EQ(child.err, "");
}

}  // namespace
