// Process and file helpers of the library's utility set.
#include "sysutil.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "notice.h"
#include "textutil.h"

namespace {

// rand() reduced to the 15 bits the helpers were written for (RAND_MAX 32767 on Windows).
int rand15() { return std::rand() & 0x7FFF; }

}  // namespace

void wait(int milliseconds) { Sleep(static_cast<DWORD>(waitlength(milliseconds))); }

int waitlength(int milliseconds) { return milliseconds < 0 ? 0 : milliseconds > 20000 ? 20000 : milliseconds; }

int rnd(int n) {
    // The product wraps like the 32-bit integer product it always was.
    auto product = static_cast<int32_t>(static_cast<uint32_t>(rand15()) * static_cast<uint32_t>(n));
    return static_cast<int>(static_cast<double>(product) / 32767.0);
}

double rnd(double x) { return rand15() * x / 32767.0; }

double time() { return static_cast<double>(std::clock()); }

void print(const char* a, const char* b, const char* c, const char* d) {
    for (const char* text : {a, b, c, d}) std::fputs(text, stdout);
}

void println(const char* a, const char* b, const char* c, const char* d) {
    print(a, b, c, d);
    std::fputc('\n', stdout);
}

FILE* open(const char* path, const char* mode) {
    FILE* file = std::fopen(path, mode);
    if (file == nullptr) notice(strc$("error open file ", "\r", path));
    return file;
}

const char* input$(FILE* file, int size) {
    char* out = icbuffer$();
    out[0] = 0;
    if (size > cbufferlen) size = cbufferlen;
    if (size < 2 || file == nullptr) return out;
    if (std::fgets(out, size, file) == nullptr) out[0] = 0;
    return out;
}

void close(FILE* file) {
    if (file != nullptr) std::fclose(file);
}

bool eof(FILE* file) { return file == nullptr || std::feof(file) != 0; }
bool error(FILE* file) { return file == nullptr || std::ferror(file) != 0; }
