// The editor's clock over the performance counter, with a replaceable source for tests.
#include "core/clock.h"

#include <windows.h>

static ClockSource clockSource = nullptr;  // nullptr: the performance counter

double performanceCounterSeconds() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    if (frequency.QuadPart <= 0) return 0.0;
    // Whole seconds and the remainder apart, so a large count keeps its sub-second precision.
    long long whole = count.QuadPart / frequency.QuadPart;
    long long rest = count.QuadPart % frequency.QuadPart;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(frequency.QuadPart);
}

double editorClock() { return clockSource ? clockSource() : performanceCounterSeconds(); }

void setClockSource(ClockSource source) { clockSource = source; }

ClockSource currentClockSource() { return clockSource; }
