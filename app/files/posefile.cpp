// Reader and writer of the pose file.
//
// Numbers are written and read without the C locale functions, so a locale set by a library
// never turns the decimal point into a comma.
#include "files/posefile.h"

#include "files/filebytes.h"
#include "core/frametable.h"

#include <algorithm>
#include <charconv>  // to_chars for "%.7g", from_chars for the numeric value of a line
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

static const char* const kLineEnd = "\r\n";
static const std::string_view kEndMark = "finlist";

// ---------------------------------------------------------------------------------------------
// Writing

// An angle widened to double with 7 significant digits ("%.7g"), a blank before a non-negative one.
static void appendAngleLine(std::string& out, float angle) {
    char digits[40];
    std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, static_cast<double>(angle), std::chars_format::general, 7);
    if (result.ptr == digits || digits[0] != '-') out += ' ';
    out.append(digits, result.ptr);
    out += kLineEnd;
}

// An integer with a blank before it when it is not negative.
static void appendIntegerLine(std::string& out, int value) {
    if (value >= 0) out += ' ';
    out += std::to_string(value);
    out += kLineEnd;
}

std::string poseFileText() {
    std::string out;
    out.reserve(32 * 1024);
    appendIntegerLine(out, currentFrame);
    for (int slot = 1; slot <= kFrameCount; slot++) {
        out += frameTable.name[slot];
        out += kLineEnd;
        for (float angle : frameTable.frame[slot].angle) appendAngleLine(out, angle);
    }
    out += kEndMark;
    out += kLineEnd;
    return out;
}

bool writePoseFile(const std::string& path, std::string* reason) {
    std::string ignored;
    return replaceFile(nativePath(path), poseFileText(), reason ? reason : &ignored);
}

// ---------------------------------------------------------------------------------------------
// Reading

// Lines of a text in memory; a line ends at its end character (LF, or CR in a text without any
// LF) or at the end of the text, a CR before an LF dropped.
struct LineCursor {
    std::string_view text;
    size_t position = 0;  // start of the next line
    char end = '\n';
};

static bool atEnd(const LineCursor& lines) { return lines.position >= lines.text.size(); }

static std::string_view nextLine(LineCursor& lines) {
    size_t start = lines.position;
    size_t feed = lines.text.find(lines.end, start);
    size_t stop = feed == std::string_view::npos ? lines.text.size() : feed;
    lines.position = feed == std::string_view::npos ? lines.text.size() : feed + 1;
    std::string_view line = lines.text.substr(start, stop - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string_view trimBlanks(std::string_view line) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1);
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the digits at position and moves past them.
static size_t skipDigits(std::string_view text, size_t& position) {
    size_t start = position;
    while (position < text.size() && isDigit(text[position])) position++;
    return position - start;
}

// Decimal magnitude of a number from_chars found out of range: above 0 it overflowed, else it
// underflowed. The number is sign-less digits, an optional point and digits, an optional exponent.
static long long decimalMagnitude(std::string_view number) {
    size_t position = 0;
    while (position < number.size() && number[position] == '0') position++;
    long long magnitude = static_cast<long long>(skipDigits(number, position));
    if (magnitude == 0 && position < number.size() && number[position] == '.') {
        position++;
        while (position < number.size() && number[position] == '0') {
            magnitude--;
            position++;
        }
    }
    size_t exponentMark = number.find_first_of("eE");
    if (exponentMark == std::string_view::npos) return magnitude;
    position = exponentMark + 1;
    bool negative = false;
    if (position < number.size() && (number[position] == '+' || number[position] == '-'))
        negative = number[position++] == '-';
    long long exponent = 0;
    // Saturates long before overflow: that far out only the sign matters.
    for (; position < number.size() && isDigit(number[position]); position++) {
        if (exponent < 1000000) exponent = exponent * 10 + (number[position] - '0');
    }
    return magnitude + (negative ? -exponent : exponent);
}

// The number at the start of a line: blanks skipped, then sign, digits, point, digits and
// exponent as far as they go. Its value (0 when the line holds no such number), and where it ends.
struct LineNumber {
    double value;
    size_t end;  // index just past the number, or 0 when there is none
};

static LineNumber leadingNumber(std::string_view line) {
    size_t position = 0;
    while (position < line.size() && line[position] == ' ') position++;
    bool negative = false;
    if (position < line.size() && (line[position] == '+' || line[position] == '-')) negative = line[position++] == '-';

    size_t start = position;
    size_t mantissaDigits = skipDigits(line, position);
    if (position < line.size() && line[position] == '.') {
        position++;
        mantissaDigits += skipDigits(line, position);
    }
    if (mantissaDigits == 0) return {0.0, 0};
    if (position < line.size() && (line[position] == 'e' || line[position] == 'E')) {
        size_t exponentEnd = position + 1;
        if (exponentEnd < line.size() && (line[exponentEnd] == '+' || line[exponentEnd] == '-')) exponentEnd++;
        if (skipDigits(line, exponentEnd) > 0) position = exponentEnd;
    }

    std::string_view number = line.substr(start, position - start);
    double value = 0.0;
    std::from_chars_result result =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = decimalMagnitude(number) > 0 ? HUGE_VAL : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    return {negative ? -value : value, position};
}

// The numeric value of a line; 0 when the line holds no number. No hexadecimal, infinity or NaN.
static double lineValue(std::string_view line) { return leadingNumber(line).value; }

// An angle as the table keeps it: a number beyond the range of a float is the largest float of
// its sign, so no angle is ever infinite.
static float angleValue(std::string_view line) {
    return static_cast<float>(std::clamp(lineValue(line), -double(FLT_MAX), double(FLT_MAX)));
}

// Whether the whole line is one number, blanks allowed around it.
static bool isNumberLine(std::string_view line) {
    LineNumber number = leadingNumber(line);
    return number.end > 0 && line.find_first_not_of(' ', number.end) == std::string_view::npos;
}

// Rounds to the nearest integer, halves to the even neighbour, whatever the rounding mode.
static double roundHalfEven(double value) {
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) return lower + 1.0;
    return lower;
}

// The current frame from the first line; a value outside 1 to 70 would select no frame, so it
// becomes 1.
static int frameFromLine(std::string_view line) {
    double slot = roundHalfEven(lineValue(line));
    if (slot >= 1.0 && slot <= kFrameCount) return static_cast<int>(slot);
    return 1;
}

// A pose file's text as the reader takes it: a UTF-8 byte-order mark skipped, and CR as the line
// end of a text that holds no LF (as an old Mac editor saves it).
static LineCursor linesOf(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool crOnly = text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos;
    return {text, 0, crOnly ? '\r' : '\n'};
}

void readPoseText(std::string_view text) {
    LineCursor lines = linesOf(text);
    currentFrame = 1;
    if (!atEnd(lines)) currentFrame = frameFromLine(nextLine(lines));
    // At the end of the text a name stays as it was and the remaining angles stay 0.
    for (int slot = 1; slot <= kFrameCount; slot++) {
        if (!atEnd(lines)) frameTable.name[slot] = trimBlanks(nextLine(lines));
        for (float& angle : frameTable.frame[slot].angle) {
            angle = 0.0f;
            if (!atEnd(lines)) angle = angleValue(nextLine(lines));
        }
    }
    // The lines after frame 70, up to and including "finlist", carry nothing; they are not read.
}

// ---------------------------------------------------------------------------------------------
// Checking

// A line as a notice quotes it: at most 30 characters, control characters shown as '?'.
static std::string quoted(std::string_view line) {
    std::string shown(line.substr(0, 30));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return "\"" + shown + (line.size() > 30 ? "...\"" : "\"");
}

static std::string lineProblem(long number, std::string_view line, const char* what) {
    return "line " + std::to_string(number) + " " + quoted(line) + " " + what;
}

std::string poseTextProblem(std::string_view text) {
    if (text.empty()) return "it is empty";
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return "it is UTF-16 (\"Unicode\") text; save it as ANSI or UTF-8 text";
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        return "it holds binary data (a NUL byte at byte " + std::to_string(nul + 1) + ")";
    LineCursor lines = linesOf(text);
    long number = 0;
    auto ended = [&](int slot) {
        return "it ends at line " + std::to_string(number) + ", in frame " + std::to_string(slot) + " of " +
               std::to_string(kFrameCount);
    };
    number++;
    std::string_view first = nextLine(lines);
    if (!isNumberLine(first)) return lineProblem(number, first, "is not a frame number");
    for (int slot = 1; slot <= kFrameCount; slot++) {
        for (int line = 0; line <= kFrameAngles; line++) {
            if (atEnd(lines)) return ended(slot);
            number++;
            std::string_view angle = nextLine(lines);
            if (line > 0 && !isNumberLine(angle)) return lineProblem(number, angle, "is not an angle");
        }
    }
    if (atEnd(lines)) return "it ends without its last line \"" + std::string(kEndMark) + "\"";
    number++;
    std::string_view last = nextLine(lines);
    if (trimBlanks(last) != kEndMark) return lineProblem(number, last, "should be \"finlist\"");
    return "";
}

// ---------------------------------------------------------------------------------------------
// Files

// A pose file is read up to the line after its data (1 + 70 x 37 lines, then "finlist"), or at
// most 16 MiB, so a huge file never fills the memory.
static constexpr long kCheckedLines = 1 + kFrameCount * (1 + kFrameAngles) + 1;
static constexpr size_t kMaxReadBytes = size_t(16) << 20;

PoseFileRead readPoseFileText(const std::string& path, std::string* text) {
    text->clear();
    const fs::path file = nativePath(path);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error))) return {PoseFileRead::missing, ""};
    std::string reason;
    FILE* stream = openRegularFile(file, &reason);
    if (!stream)
        return {PoseFileRead::refused, reason.starts_with("is ") ? "it " + reason : "it cannot be opened: " + reason};
    char chunk[16384];
    size_t count;
    long lineEnds = 0;
    bool cut = false;
    while (lineEnds < kCheckedLines && (count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        if (text->size() + count > kMaxReadBytes) {
            cut = true;
            break;
        }
        text->append(chunk, count);
        lineEnds += std::max(std::count(chunk, chunk + count, '\n'), std::count(chunk, chunk + count, '\r'));
    }
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) return {PoseFileRead::refused, "it cannot be read"};
    if (cut) return {PoseFileRead::read, "it is over 16 MiB long before its last frame"};
    return {PoseFileRead::read, poseTextProblem(*text)};
}

PoseFileRead readPoseFile(const std::string& path) {
    std::string text;
    PoseFileRead outcome = readPoseFileText(path, &text);
    readPoseText(text);
    return outcome;
}
