// The editor's clock: the performance counter in seconds, and a source tests can replace.
#include "core/clock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

double fixedNow = 0.0;
double fixedClock() { return fixedNow; }

}  // namespace

TEST(ClockTest, ReplacedSourceIsReadEverywhereUntilRestored) {
    fixedNow = 1234.5;
    setClockSource(fixedClock);
    EXPECT_EQ(editorClock(), 1234.5);
    fixedNow = -3.25;
    EXPECT_EQ(editorClock(), -3.25);
    setClockSource(nullptr);
    double real = editorClock();
    EXPECT_NE(real, -3.25);
    EXPECT_GE(editorClock(), real);
}

TEST(ClockTest, CounterFollowsTheSteadyClock) {
    setClockSource(nullptr);
    auto steadyStart = std::chrono::steady_clock::now();
    double start = editorClock();
    Sleep(50);
    double elapsed = editorClock() - start;
    double steadyElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - steadyStart).count();
    EXPECT_GE(elapsed, 0.045) << "after sleeping 50 ms";
    EXPECT_LE(elapsed, steadyElapsed + 1e-6) << "the steady clock around it measured " << steadyElapsed;
}

TEST(ClockTest, CounterNeverGoesBack) {
    setClockSource(nullptr);
    double previous = editorClock();
    for (int i = 0; i < 100000; i++) {
        double now = editorClock();
        ASSERT_GE(now, previous) << "read " << i;
        previous = now;
    }
}
