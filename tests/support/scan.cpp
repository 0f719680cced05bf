#include "scan.h"

#include "toolkit.h"

#include <windows.h>

void scan(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        GdiFlush();
        guiscan();
    }
}
