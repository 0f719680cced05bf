// Reader and writer of the pose file.
//
// Numbers are written and read without the C locale functions, so a locale set by a library
// never turns the decimal point into a comma.
#include "posefile.h"

#include "filebytes.h"
#include "frametable.h"

#include <algorithm>
#include <charconv>  // to_chars for "%.7g", from_chars for the numeric value of a line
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

// The file a path names, through a symbolic link, so that replacing it keeps the link.
static fs::path resolveLink(const std::string& path) {
    std::error_code error;
    fs::path target = path;
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::canonical(target, error);
        if (!error) return resolved;
    }
    return target;
}

// The table goes to a temporary file beside the target, which then replaces the target in one
// step: a failed or interrupted write leaves the previous file whole.
bool writePoseFile(const std::string& path) {
    const std::string bytes = poseFileText();
    const fs::path target = resolveLink(path);
    const std::string targetName = target.string();
    std::error_code error;

    // A file that can't be opened for writing (read-only, a folder) is left alone.
    bool targetExists = fs::exists(target, error);
    if (targetExists) {
        FILE* probe = std::fopen(targetName.c_str(), "ab");
        if (!probe) return false;
        std::fclose(probe);
    }

    const std::string temporaryName = targetName + ".tmp";
    FILE* temporary = std::fopen(temporaryName.c_str(), "wb");
    if (!temporary) {
        // The folder takes no new file but the file itself may be writable: write it in place.
        FILE* file = std::fopen(targetName.c_str(), "wb");
        return file && writeAndCloseFile(file, bytes);
    }
    if (writeAndCloseFile(temporary, bytes)) {
        if (targetExists) fs::permissions(temporaryName, fs::status(target, error).permissions(), error);
        fs::rename(temporaryName, target, error);
        if (!error) return true;
    }
    fs::remove(temporaryName, error);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reading

// Lines of a text in memory; a line ends at LF or at the end of the text, a CR before it dropped.
struct LineCursor {
    std::string_view text;
    size_t position = 0;  // start of the next line
};

static bool atEnd(const LineCursor& lines) { return lines.position >= lines.text.size(); }

static std::string_view nextLine(LineCursor& lines) {
    size_t start = lines.position;
    size_t feed = lines.text.find('\n', start);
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

// The numeric value of a line: blanks skipped, then sign, digits, point, digits and exponent as
// far as they go; 0 when the line holds no such number. No hexadecimal, infinity or NaN.
static double lineValue(std::string_view line) {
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
    if (mantissaDigits == 0) return 0.0;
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
    return negative ? -value : value;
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

void readPoseText(std::string_view text) {
    LineCursor lines{text};
    currentFrame = 1;
    if (!atEnd(lines)) currentFrame = frameFromLine(nextLine(lines));
    // At the end of the text a name stays as it was and the remaining angles stay 0.
    for (int slot = 1; slot <= kFrameCount; slot++) {
        if (!atEnd(lines)) frameTable.name[slot] = trimBlanks(nextLine(lines));
        for (float& angle : frameTable.frame[slot].angle) {
            angle = 0.0f;
            if (!atEnd(lines)) angle = static_cast<float>(lineValue(nextLine(lines)));
        }
    }
    // The lines after frame 70, up to and including "finlist", carry nothing; they are not read.
}

// The data of a pose file is its first 1 + 70 x 37 lines; reading stops once they are in, or at
// 16 MiB, so a huge file or a device chosen by mistake never fills the memory.
static constexpr int kDataLines = 1 + kFrameCount * (1 + kFrameAngles);
static constexpr size_t kMaxReadBytes = size_t(16) << 20;

void readPoseFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[16384];
        size_t count;
        long lineEnds = 0;
        while (lineEnds < kDataLines && text.size() < kMaxReadBytes &&
               (count = std::fread(chunk, 1, std::min(sizeof chunk, kMaxReadBytes - text.size()), file)) > 0) {
            text.append(chunk, count);
            lineEnds += std::count(chunk, chunk + count, '\n');
        }
        std::fclose(file);
    }
    readPoseText(text);
}
