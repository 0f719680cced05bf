// The text helpers: ring buffers, word scanning, numbers from text and char$.
#include "textutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <string>

TEST(TextUtil, RingHandsOutBuffers1To19InTurn) {
    icbuffer = 0;
    EXPECT_EQ(cbuffer$[1], icbuffer$());
    for (int i = 2; i < icbuffermax; ++i) EXPECT_EQ(cbuffer$[i], icbuffer$()) << "call " << i;
    EXPECT_EQ(cbuffer$[1], icbuffer$()) << "after buffer 19 comes buffer 1, never 0";
}

TEST(TextUtil, TwentiethNestedResultOverwritesTheFirst) {
    const char* results[20];
    results[0] = strc$("a");
    for (int i = 1; i < 20; ++i) results[i] = strc$(results[i - 1], "a");
    EXPECT_EQ(results[0], results[19]) << "the 20th strc$ reuses the first one's buffer";
    EXPECT_EQ(std::string(20, 'a'), results[0]);
    EXPECT_EQ(std::string(2, 'a'), results[1]) << "the second result is still alive";
}

TEST(TextUtil, NestedCallsMayReadTheBufferTheyWriteTo) {
    const char* text = strc$("abc", "def");
    for (int i = 0; i < 17; ++i) str$(i);
    // text lives in the buffer that the next-but-one result takes over.
    const char* joined = strc$(str$(1), text, text);
    EXPECT_STREQ("1abcdefabcdef", joined);
}

TEST(TextUtil, ResultsAreCutAt399Characters) {
    std::string longtext(500, 'x');
    EXPECT_EQ(399, len(strc$(longtext.c_str())));
    EXPECT_EQ(399, len(strc$("ab", longtext.c_str())));
    EXPECT_EQ(399, len(leftc$(longtext.c_str(), 450)));
    EXPECT_EQ(399, len(spacec$(1000)));
    char$ value = longtext.c_str();
    EXPECT_EQ(399, len(value));
    EXPECT_EQ(399, len(value + "more"));
}

TEST(TextUtil, Words) {
    struct Case {
        const char* text;
        int n;
        const char* word;
        // clang-format off
    } cases[] = {
        {"  alpha  beta", 2, "beta"}, {"  alpha  beta", 3, ""},       {"  alpha  beta", 0, ""},
        {"  alpha  beta", 1, "alpha"}, {"a\tb c", 1, "a\tb"},          {"", 1, ""},
        {"   ", 1, ""},                {"one two three", -1, ""},     {"x\ny z", 2, "z"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_STREQ(c.word, wordc$(c.text, c.n)) << "word " << c.n << " of '" << c.text << "'";
    EXPECT_STREQ("alpha", firstwordc$("  alpha  beta"));
}

TEST(TextUtil, NextWordSkipsAWordAndTheBlanksAfterIt) {
    const char* list = "name 12 other 7";
    EXPECT_EQ(list + 5, nextwordc$(list));
    EXPECT_EQ(list + 8, nextwordc$(nextwordc$(list)));
    const char* tail = "  last  ";
    EXPECT_EQ(tail + 8, nextwordc$(tail)) << "the end of the text when no word follows";
    EXPECT_EQ(tail + 8, nextwordc$(nextwordc$(tail)));
}

TEST(TextUtil, FieldsBetweenSeparators) {
    struct Case {
        const char* text;
        int n;
        const char* separator;
        const char* field;
    } cases[] = {
        {"a,b,,d", 3, ",", ""},    {"a,b,,d", 4, ",", "d"}, {"a,b,,d", 5, ",", ""}, {"a::b::c", 2, "::", "b"},
        {"a::b::c", 3, "::", "c"}, {"abc", 1, ",", "abc"},  {"abc", 1, "", ""},     {"a,b", 0, ",", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.field, wordc$(c.text, c.n, c.separator)) << "field " << c.n << " of '" << c.text << "'";
    }
    EXPECT_STREQ("b", wordc$("a;b;c", 2, ';'));
}

TEST(TextUtil, Slices) {
    EXPECT_STREQ("body1", leftc$("body1.3ds", 5));
    EXPECT_STREQ("", leftc$("body1.3ds", -1));
    EXPECT_STREQ("body1.3ds", leftc$("body1.3ds", 50));
    EXPECT_STREQ(".3ds", rightc$("body1.3ds", 4));
    EXPECT_STREQ("body1.3ds", rightc$("body1.3ds", 40));
    EXPECT_STREQ("", rightc$("body1.3ds", -2));
    EXPECT_STREQ("dy1", midc$("body1.3ds", 3, 3));
    EXPECT_STREQ("bo", midc$("body1.3ds", -4, 2));
    EXPECT_STREQ("", midc$("body1.3ds", 3, -1));
    EXPECT_STREQ("", midc$("body1.3ds", 10, 2));
    EXPECT_STREQ("3ds", midc$("body1.3ds", 7, 100));
    EXPECT_STREQ("   ", spacec$(3));
    EXPECT_STREQ("", spacec$(-3));
    EXPECT_STREQ("**", spacec$(2, '*'));
    EXPECT_STREQ("xx", spacec$(2, "xyz"));
    EXPECT_STREQ("a b", trimc$("  a b  "));
    EXPECT_STREQ("\ta\t", trimc$(" \ta\t "));
    EXPECT_STREQ("abc1!", lowerc$("AbC1!"));
    EXPECT_STREQ("ABC1!", upperc$("AbC1!"));
}

TEST(TextUtil, Search) {
    const char* path = "C:\\models\\body1.3ds";
    EXPECT_STREQ("body1.3ds", instrrev$(path, '\\'));
    const char* plain = "objects/warrior.3ds";
    EXPECT_EQ(plain, instrrev$(plain, '\\')) << "the text itself when the character does not occur";
    EXPECT_STREQ("3ds", instrrev$(path, "."));
    EXPECT_EQ(path + 9, instr$(path, "\\b"));
    EXPECT_EQ(nullptr, instr$(path, "xyz"));
    EXPECT_EQ(3, instr(path, '\\'));
    EXPECT_EQ(10, instr(path, '\\', 4));
    EXPECT_EQ(0, instr(path, '\\', 11));
    EXPECT_EQ(1, instr(path, 'C', -5)) << "start clamped to 1";
    EXPECT_EQ(0, instr(path, 'C', 500)) << "start clamped to the end";
}

TEST(TextUtil, Numbers) {
    struct Case {
        const char* text;
        int value;
        // clang-format off
    } cases[] = {
        {"12abc", 12}, {"abc", 0},   {"  -34", -34},  {"+7 8", 7}, {"\t\n5", 5},         {"", 0},
        {"-", 0},      {"0012", 12}, {"99999999999", INT_MAX},    {"-99999999999", INT_MIN}, {"1 2", 1},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(c.value, val(c.text)) << "val of '" << c.text << "'";
    EXPECT_EQ(-3, ival("-3x"));
    EXPECT_EQ(123456L, lval(" 123456"));
    EXPECT_FLOAT_EQ(2.5f, fval("2.5e0"));
    EXPECT_DOUBLE_EQ(-0.125, dval("-0.125"));
    EXPECT_STREQ("-42", str$(-42));
    EXPECT_STREQ("4000000000", str$(4000000000u));
    // A long holds it where long has 64 bits; on Windows it has 32.
    const long long big = -5000000000LL;
    if (sizeof(long) == sizeof big) {
        EXPECT_STREQ("-5000000000", str$(static_cast<long>(big)));
    }
    EXPECT_STREQ("1.500000", str$(1.5f));
    EXPECT_STREQ("0.250000", str$(0.25));
    EXPECT_STREQ("q", str$('q'));
}

TEST(TextUtil, MinAndMax) {
    EXPECT_EQ(2, min(2, 3));
    EXPECT_EQ(3, max(2, 3));
    EXPECT_EQ(-1.5f, min(-1.5f, 2.0f));
    EXPECT_EQ(2.0f, max(-1.5f, 2.0f));
    EXPECT_TRUE(std::isnan(max(1.0f, NAN))) << "b when either is not a number";
    EXPECT_EQ(1.0f, max(NAN, 1.0f)) << "b when either is not a number";
}

TEST(TextUtil, Characters) {
    EXPECT_EQ(-23, asc(static_cast<char>(233)));
    EXPECT_EQ('A', asc("ABC"));
    EXPECT_EQ(0, asc(""));
    EXPECT_STREQ("A", chr$(65));
    EXPECT_STREQ("body1", chr$("body1"));
}

TEST(TextUtil, CharValueComparesAndJoinsByValue) {
    char$ a = "body1";
    char$ b = a;
    char$ c = chr$("Box01");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a == "body1");
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a != "body");
    char$ key = a + static_cast<const char*>(c);
    EXPECT_STREQ("body1Box01", key);
    b = "other";
    EXPECT_STREQ("body1", a) << "copies are independent";
    a = static_cast<const char*>(a) + 2;
    EXPECT_STREQ("dy1", a) << "assignment from its own text";
    char* raw = key;
    raw[0] = 'B';
    EXPECT_STREQ("Body1Box01", key) << "the conversion hands out the buffer itself";
}
