// The library's modal boxes, on MessageBoxA.
#include "notice.h"

#include <windows.h>

void notice(const char* text) { MessageBoxA(nullptr, text, "notice", MB_OK | MB_ICONINFORMATION); }

void confirm(const char* text, const char*& answer) {
    answer = MessageBoxA(nullptr, text, "confirm", MB_YESNO) == IDYES ? "yes" : "no";
}
