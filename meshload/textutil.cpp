// Text helpers of meshload: ring buffers, word scanning, numbers from text, and char$.
#include "textutil.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

char cbuffer$[icbuffermax][cbufferlen];
int icbuffer = 0;

namespace {

constexpr int maxtext = cbufferlen - 1;

bool isblank32(char c) { return c == ' '; }

// Copies at most n bytes of text (and at most 399) into the next ring buffer. A local copy first,
// because the text may itself live in the buffer about to be handed out.
const char* ringcopy(const char* text, int n) {
    char tmp[cbufferlen];
    if (n < 0) n = 0;
    if (n > maxtext) n = maxtext;
    int i = 0;
    while (i < n && text[i] != 0) {
        tmp[i] = text[i];
        ++i;
    }
    tmp[i] = 0;
    char* out = icbuffer$();
    std::memcpy(out, tmp, i + 1);
    return out;
}

const char* skipblanks(const char* p) {
    while (isblank32(*p)) ++p;
    return p;
}

const char* skipword(const char* p) {
    while (*p != 0 && !isblank32(*p)) ++p;
    return p;
}

}  // namespace

char* icbuffer$() {
    ++icbuffer;
    if (icbuffer >= icbuffermax) icbuffer = 1;
    return cbuffer$[icbuffer];
}

int min(int a, int b) { return a <= b ? a : b; }
int max(int a, int b) { return a >= b ? a : b; }

int len(const char* text) { return static_cast<int>(std::strlen(text)); }

const char* str$(int n) {
    char* out = icbuffer$();
    std::snprintf(out, cbufferlen, "%d", n);
    return out;
}

const char* str$(unsigned n) {
    char* out = icbuffer$();
    std::snprintf(out, cbufferlen, "%u", n);
    return out;
}

const char* str$(long n) {
    char* out = icbuffer$();
    std::snprintf(out, cbufferlen, "%ld", n);
    return out;
}

const char* str$(float x) { return str$(static_cast<double>(x)); }

const char* str$(double x) {
    char* out = icbuffer$();
    std::snprintf(out, cbufferlen, "%f", x);
    return out;
}

const char* str$(char c) {
    char text[2] = {c, 0};
    return ringcopy(text, 1);
}

const char* strc$(const char* a, const char* b, const char* c, const char* d) {
    char tmp[cbufferlen];
    int n = 0;
    for (const char* part : {a, b, c, d}) {
        while (n < maxtext && *part != 0) tmp[n++] = *part++;
    }
    tmp[n] = 0;
    char* out = icbuffer$();
    std::memcpy(out, tmp, n + 1);
    return out;
}

const char* leftc$(const char* text, int n) { return ringcopy(text, n); }

const char* rightc$(const char* text, int n) {
    int length = len(text);
    if (n < 0) n = 0;
    if (n > length) n = length;
    return ringcopy(text + length - n, n);
}

const char* midc$(const char* text, int start, int length) {
    int total = len(text);
    if (start < 1) start = 1;
    if (length < 0) length = 0;
    if (start > total) return ringcopy("", 0);
    return ringcopy(text + start - 1, length);
}

const char* spacec$(int n) { return spacec$(n, ' '); }

const char* spacec$(int n, char c) {
    char tmp[cbufferlen];
    if (n < 0) n = 0;
    if (n > maxtext) n = maxtext;
    std::memset(tmp, c, n);
    tmp[n] = 0;
    return ringcopy(tmp, n);
}

const char* spacec$(int n, const char* text) { return spacec$(n, text[0]); }

const char* trimc$(const char* text) {
    const char* start = skipblanks(text);
    const char* end = start + std::strlen(start);
    while (end > start && isblank32(end[-1])) --end;
    return ringcopy(start, static_cast<int>(end - start));
}

const char* lowerc$(const char* text) {
    char* out = const_cast<char*>(ringcopy(text, maxtext));
    for (char* p = out; *p != 0; ++p) {
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    }
    return out;
}

const char* upperc$(const char* text) {
    char* out = const_cast<char*>(ringcopy(text, maxtext));
    for (char* p = out; *p != 0; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    }
    return out;
}

const char* wordc$(const char* text, int n) {
    if (n <= 0) return ringcopy("", 0);
    const char* p = skipblanks(text);
    for (int i = 1; i < n && *p != 0; ++i) p = skipblanks(skipword(p));
    return ringcopy(p, static_cast<int>(skipword(p) - p));
}

const char* wordc$(const char* text, int n, const char* separator) {
    int seplen = len(separator);
    if (n <= 0 || seplen == 0) return ringcopy("", 0);
    const char* p = text;
    for (int i = 1; i < n; ++i) {
        p = std::strstr(p, separator);
        if (p == nullptr) return ringcopy("", 0);
        p += seplen;
    }
    const char* end = std::strstr(p, separator);
    return ringcopy(p, end != nullptr ? static_cast<int>(end - p) : len(p));
}

const char* wordc$(const char* text, int n, char separator) {
    char sep[2] = {separator, 0};
    return wordc$(text, n, sep);
}

const char* firstwordc$(const char* text) { return wordc$(text, 1); }

const char* nextwordc$(const char* text) { return skipblanks(skipword(skipblanks(text))); }

const char* instr$(const char* text, const char* pattern, int start) {
    int length = len(text);
    if (start < 1) start = 1;
    if (start > length + 1) start = length + 1;
    return std::strstr(text + start - 1, pattern);
}

const char* instr$(const char* text, char pattern, int start) {
    char p[2] = {pattern, 0};
    return instr$(text, p, start);
}

int instr(const char* text, const char* pattern, int start) {
    const char* found = instr$(text, pattern, start);
    return found != nullptr ? static_cast<int>(found - text) + 1 : 0;
}

int instr(const char* text, char pattern, int start) {
    char p[2] = {pattern, 0};
    return instr(text, p, start);
}

const char* instrrev$(const char* text, char c) {
    const char* last = std::strrchr(text, c);
    if (last == nullptr || c == 0) return text;
    return ringcopy(last + 1, maxtext);
}

const char* instrrev$(const char* text, const char* c) { return instrrev$(text, c[0]); }

int val(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long v = 0;
    // Saturates instead of overflowing: a text is no promise of a representable number.
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int ival(const char* text) { return val(text); }
long lval(const char* text) { return std::strtol(text, nullptr, 10); }
float fval(const char* text) { return std::strtof(text, nullptr); }
double dval(const char* text) { return std::strtod(text, nullptr); }

signed char asc(char c) { return static_cast<signed char>(c); }
signed char asc(const char* text) { return static_cast<signed char>(text[0]); }

const char* chr$(int code) {
    char text[2] = {static_cast<char>(code), 0};
    return ringcopy(text, 1);
}

char$ chr$(const char* text) { return char$(text); }

char$::char$(const char* text) { *this = text; }

char$& char$::operator=(const char* text) {
    // memmove: the text may point into this very buffer.
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(maxtext)) n = maxtext;
    std::memmove(s, text, n);
    s[n] = 0;
    return *this;
}

bool char$::operator==(const char$& other) const { return std::strcmp(s, other.s) == 0; }
bool char$::operator==(const char* text) const { return std::strcmp(s, text) == 0; }
bool char$::operator!=(const char$& other) const { return !(*this == other); }
bool char$::operator!=(const char* text) const { return !(*this == text); }

char$ char$::operator+(const char* text) const {
    char$ out = *this;
    size_t n = std::strlen(out.s);
    size_t room = static_cast<size_t>(maxtext) - n;
    size_t m = std::strlen(text);
    if (m > room) m = room;
    std::memmove(out.s + n, text, m);
    out.s[n + m] = 0;
    return out;
}
