// The editor's clock: one monotonic clock in seconds, double precision. Every time value of the
// editor (pass pacing, animation keys, key timers) is read through editorClock, so a test can
// replace the source and step time exactly.
#pragma once

using ClockSource = double (*)();

// Seconds on the editor's clock.
double editorClock();

// Replaces the clock's source; nullptr restores the high-resolution counter.
void setClockSource(ClockSource source);
// The source set last, nullptr for the counter.
ClockSource currentClockSource();

// The high-resolution performance counter in seconds, the default source.
double performanceCounterSeconds();
