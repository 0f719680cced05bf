// What a leaked GL context or device context would hold, counted before and after a test: open
// files, threads and heap (a software context takes megabytes).
#pragma once

#include <cstddef>

struct ProcessResources {
    int files, threads;
    size_t heap;
};

ProcessResources processResources();
