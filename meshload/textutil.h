// Text helpers of meshload: results live in a ring of fixed-size buffers so that calls can be
// nested in expressions without freeing anything; positions are 1-based; words are separated by
// blanks (code 32 only); char$ is a fixed-size text value.
#pragma once

// Every text result that lives in a ring buffer holds at most 399 characters and its zero.
constexpr int icbuffermax = 20;
constexpr int cbufferlen = 400;

extern char cbuffer$[icbuffermax][cbufferlen];
extern int icbuffer;

// A text value of one 400-byte buffer: copies copy the whole text, longer texts are cut to 399.
class char$ {
public:
    char$() = default;
    char$(const char* text);
    char$& operator=(const char* text);
    operator char*() { return s; }
    operator const char*() const { return s; }
    bool operator==(const char$& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const char$& other) const;
    bool operator!=(const char* text) const;
    char$ operator+(const char* text) const;

private:
    char s[cbufferlen];
};

// The next ring buffer; buffer 0 is never handed out, so 19 results can be alive at once.
char* icbuffer$();

int min(int a, int b);
int max(int a, int b);
// b when either is not a number. Inline: the drawing takes the model's extent with max, three
// times per vertex.
inline float min(float a, float b) { return a <= b ? a : b; }
inline float max(float a, float b) { return a >= b ? a : b; }

int len(const char* text);
const char* str$(int n);
const char* str$(unsigned n);
const char* str$(long n);
const char* str$(float x);
const char* str$(double x);
const char* str$(char c);
const char* strc$(const char* a, const char* b = "", const char* c = "", const char* d = "");
const char* leftc$(const char* text, int n);
const char* rightc$(const char* text, int n);
const char* midc$(const char* text, int start, int length);
const char* spacec$(int n);
const char* spacec$(int n, char c);
const char* spacec$(int n, const char* text);
const char* trimc$(const char* text);
const char* lowerc$(const char* text);
const char* upperc$(const char* text);

// The n-th blank-separated word (1-based); empty when n <= 0 or there are fewer words.
const char* wordc$(const char* text, int n);
// The n-th field between separators; empty fields count, the last runs to the end of the text.
const char* wordc$(const char* text, int n, const char* separator);
const char* wordc$(const char* text, int n, char separator);
const char* firstwordc$(const char* text);
// Points into text just past its first word and the blanks after it (no copy).
const char* nextwordc$(const char* text);

// The first occurrence of pattern at or after the 1-based start (clamped), or nullptr.
const char* instr$(const char* text, const char* pattern, int start = 1);
const char* instr$(const char* text, char pattern, int start = 1);
// The same as a 1-based position, 0 when not found.
int instr(const char* text, const char* pattern, int start = 1);
int instr(const char* text, char pattern, int start = 1);
// A copy of what follows the last c; the text itself (no copy) when c does not occur.
const char* instrrev$(const char* text, char c);
const char* instrrev$(const char* text, const char* c);

// Optional leading white space and sign, then decimal digits; 0 when there are none.
int val(const char* text);
int ival(const char* text);
long lval(const char* text);
float fval(const char* text);
double dval(const char* text);
signed char asc(char c);
signed char asc(const char* text);
char$ chr$(const char* text);
const char* chr$(int code);
