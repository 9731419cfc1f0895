// Tests of the text and number helpers: number, angle and fraction texts, angle parsing,
// lines, tokens and the bounded string operations.
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "common/test_prefs.h"

namespace {

// Every test runs with the built-in preferences unless it installs its own.
class TextUtils : public ::testing::Test {};

// Building a std::string from a null pointer is undefined, so a null result becomes a visible text
// and fails the comparison normally.
std::string Str(const char* text) { return text ? text : "<null>"; }

// ---- FormatNumber -------------------------------------------------------------------------

struct NumberCase {
    double value;
    // Counts the terminator, so 3 leaves room for a text of two characters.
    int16_t capacity;
    // Nonzero cuts a run of trailing zeros down to one: 1.5000 becomes 1.50, 1.0500 becomes 1.050
    // and 2.000 becomes 2.0. Digits before that run are never touched.
    int16_t trim;
    // 0 takes the preferred number of decimals, and a negative value asks for its amount but at
    // least the preferred one: with 3 preferred, -2 gives 3 and -5 gives 5.
    int16_t precision;
    const char* expected;
};

TEST_F(TextUtils, FormatNumberCases) {
    // For 1.5 with capacity 6 and precision 10, the precision first drops to 6 - 2 = 4. But 1.5000
    // needs seven bytes with its terminator, so one more decimal goes and 1.500 is left.
    const NumberCase cases[] = {
        {1.5, 32, 1, 4, "1.50"},
        {1.5, 32, 0, 4, "1.5000"},
        {2.0, 32, 1, 0, "2.0"},       // precision 0: the preferred 3 decimals
        {2.0, 32, 0, 0, "2.000"},
        {100.0, 32, 1, 4, "100.0"},
        {0.0, 32, 1, 3, "0.0"},
        {-1.25, 32, 1, 2, "-1.25"},
        {-0.0, 32, 1, 3, "0.0"},      // what shows as zero shows no sign
        {-1e-17, 32, 1, 3, "0.0"},
        {-0.0004, 32, 0, 3, "0.000"},
        {-0.0005001, 32, 0, 3, "-0.001"},
        {1.05, 32, 1, 4, "1.050"},    // only the trailing run shrinks
        {2.0, 32, 1, 1, "2.0"},       // fewer than 2 decimals: no trimming
        {1.5, 32, 0, -2, "1.500"},    // negative: at least the preferred 3
        {1.5, 32, 0, -5, "1.50000"},
        {123.456, 32, 0, 204, "123.4560"},       // general mode without exponent -> fixed
        {12345678.9, 32, 0, 204, "1.2346e+07"},  // exponent kept, one digit more
        {1e-20, 32, 0, 204, "1.000e-20"},
        {0.5, 32, 1, 203, "0.50"},
        {1.5, 6, 0, 10, "1.500"},     // precision cut to capacity - 2, decimals cut to fit
        {-1e300, 32, 0, 3, "-1.000e+300"},  // too long for fixed: exponent form
        {12345.0, 3, 0, 0, "#"},      // nothing fits a 2-character text
    };
    for (const NumberCase& c : cases) {
        char buffer[64];
        // The array is larger than any capacity in the table and filled with x, so the byte right
        // behind the capacity reveals a write that went too far.
        std::memset(buffer, 'x', sizeof buffer);
        const char* text = FormatNumber(c.value, buffer, c.capacity, c.trim, c.precision);
        EXPECT_EQ(Str(text), c.expected) << c.value << " cap " << c.capacity << " p "
                                         << c.precision;
        EXPECT_EQ(text, buffer);
        EXPECT_EQ(buffer[c.capacity], 'x') << "written past the capacity";
    }
}

TEST_F(TextUtils, FormatNumberUsesPreferences) {
    zdtest::ScopedBasePrefs prefs;
    // Preferences are read at the time of the call, so changing a member between two calls is
    // enough to change the next text.
    prefs.commaAsDecimal = true;
    char buffer[32];
    EXPECT_EQ(Str(FormatNumber(1.5, buffer, 32, 1, 4)), "1,50");
    prefs.commaAsDecimal = false;
    prefs.decimalDigits = 5;
    EXPECT_EQ(Str(FormatNumber(2.0, buffer, 32, 0, 0)), "2.00000");
    // The -2 asks for at least the preferred decimals, which are now 5, so the larger number wins.
    EXPECT_EQ(Str(FormatNumber(2.0, buffer, 32, 0, -2)), "2.00000");
    // A negative preference counts as no decimals at all, and the point disappears with them.
    prefs.decimalDigits = -4;  // a damaged setting
    EXPECT_EQ(Str(FormatNumber(2.0, buffer, 32, 0, 0)), "2");
}

TEST_F(TextUtils, FormatNumberInternalBuffer) {
    char mine[4] = "abc";
    const char* first = FormatNumber(1.5, nullptr, 0, 0, 2);
    EXPECT_EQ(Str(first), "1.50");
    // A capacity of 1 could hold only the terminator, so the call falls back on the internal
    // buffer, as it does for null, and leaves the caller's array alone.
    const char* second = FormatNumber(2.5, mine, 1, 0, 2);  // capacity below 2
    // Both calls return the same buffer, so the second has overwritten the first text. Use or copy
    // such a result before the next call.
    EXPECT_EQ(first, second);
    EXPECT_EQ(Str(second), "2.50");
    EXPECT_STREQ(mine, "abc");
    // The internal buffer holds 31 characters at most.
    EXPECT_LE(std::strlen(FormatNumber(-1e300, nullptr, 0, 0, 30)), 31u);
}

// ---- FormatTrimmedNumber ------------------------------------------------------------------

TEST_F(TextUtils, FormatTrimmedNumberCases) {
    // The number is first laid out to the width and then loses its trailing zeros, so the padding
    // on the left remains: 1.5 in width 8 with 4 decimals is two blanks and 1.5000, and becomes
    // two blanks and 1.5. With capacity 8, 123456.8 would need nine bytes, so the decimals go and
    // the value rounds to 123457.
    struct Case {
        double value;
        int16_t width, precision, capacity;
        const char* expected;
    } const cases[] = {
        {1.5, 8, 4, 32, "  1.5"},
        {2.0, 8, 4, 32, "  2.0"},
        {-0.25, 4, 4, 32, "-0.25"},
        {1000.0, 0, 0, 32, "1000"},   // no decimals: integer zeros stay
        {10.0, 4, 1, 32, "10.0"},
        {123456.789, 8, 4, 8, "123457"},  // cut to the capacity, never past it
        {1.5, 12, 4, 6, "1.5"},           // padding dropped when it does not fit
    };
    for (const auto& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(FormatTrimmedNumber(c.value, c.width, c.precision, buffer, c.capacity), 1);
        EXPECT_STREQ(buffer, c.expected) << c.value;
        EXPECT_EQ(buffer[c.capacity], 'x');
    }
    char buffer[16] = "keep";
    // Such a request is refused before anything is written, so the old text stays in the buffer.
    EXPECT_EQ(FormatTrimmedNumber(1.5, 2, 4, buffer, 16), 0);  // precision above width
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(FormatTrimmedNumber(1.5, 8, 4, nullptr, 16), 0);

    zdtest::ScopedBasePrefs prefs;
    prefs.commaAsDecimal = true;
    EXPECT_EQ(FormatTrimmedNumber(1.5, 4, 4, buffer, 16), 1);
    EXPECT_STREQ(buffer, "1,5");
}

// ---- angles -------------------------------------------------------------------------------

TEST_F(TextUtils, SplitDegreesCases) {
    // Seconds are rounded to whole numbers and the carry is passed upwards. In the fifth case
    // 59.995 seconds become 60, which makes 60 minutes and so 11 degrees. 20000.5 degrees are
    // 7200180000 hundredths of a second, more than 32 bits can count.
    struct Case {
        double angle, d, m, s;
    } const cases[] = {
        {10.001, 10, 0, 4},   // 3.6 seconds count as 4
        {45.5, 45, 30, 0},
        {-10.25, 10, 15, 0},  // the sign is dropped
        {0.0, 0, 0, 0},
        {10.0 + 59.0 / 60 + 59.995 / 3600, 11, 0, 0},  // carries into minutes and degrees
        {20000.5, 20000, 30, 0},  // beyond a 32-bit count of hundredths
        {1e12, 1e12, 0, 0},
        {INFINITY, INFINITY, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that an output was really written, even where 0 is expected.
        double d = -1, m = -1, s = -1;
        EXPECT_EQ(SplitDegrees(c.angle, &d, &m, &s), c.d) << c.angle;
        EXPECT_EQ(d, c.d) << c.angle;
        EXPECT_EQ(m, c.m) << c.angle;
        EXPECT_EQ(s, c.s) << c.angle;
    }
    // Any of the parts may be left out, and the whole degrees still come back as the return value.
    EXPECT_EQ(SplitDegrees(45.5, nullptr, nullptr, nullptr), 45.0);
    double d = 0, m = 0, s = 0;
    // NaN is unequal to itself, so this case cannot stand in the table above, whose checks use
    // equality.
    EXPECT_TRUE(std::isnan(SplitDegrees(NAN, &d, &m, &s)));
    EXPECT_TRUE(std::isnan(d) && std::isnan(m) && std::isnan(s));
}

TEST_F(TextUtils, FormatAngleTextCases) {
    // The arc cosine of 0 is a quarter turn in radians, the unit that the flag 0x8000 selects. The
    // other cases give degrees.
    const double halfPi = std::acos(0.0);
    struct Case {
        double angle;
        // 0 shows rounded degrees, 1 adds minutes and 2 adds minutes and seconds. Adding 4 drops
        // parts at the end that are zero: 45.5 with 2 ends in 0 seconds, while with 6 it ends
        // after the minutes. The last part shown is the one rounded, so 59.75 minutes appear as
        // 60.
        int flags;
        const char* expected;
    } const cases[] = {
        {45.5, 2, "45\xB0 30' 0\""},
        {45.5, 6, "45\xB0 30'"},
        {45.5, 1, "45\xB0 30'"},
        {10.0, 6, "10\xB0"},
        {10.0, 5, "10\xB0"},
        {10.25, 5, "10\xB0 15'"},
        {-10.25, 0, "-10\xB0"},
        {10.5, 0, "11\xB0"},
        {10.0 + 59.0 / 60 + 45.0 / 3600, 1, "10\xB0 60'"},  // no carry into degrees
        {10.0 + 20.0 / 60 + 30.0 / 3600, 2, "10\xB0 20' 30\""},
        {halfPi, 0x8000, "90\xB0"},
        {1e300, 0, "1.000000e+300\xB0"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        EXPECT_EQ(Str(FormatAngleText(c.angle, c.flags, buffer, 32)), c.expected) << c.angle;
    }
    const char* internal = FormatAngleText(45.5, 6, nullptr, 0);
    // This check has to come before the next call, which writes its own text into the same
    // internal buffer.
    EXPECT_EQ(Str(internal), "45\xB0 30'");
    EXPECT_EQ(FormatAngleText(1.0, 0, nullptr, 0), internal);
    EXPECT_NE(FormatAngleText(NAN, 2, nullptr, 0), nullptr);
    char small[6];
    // The full text needs nine characters and a terminator. A cut angle could be read as a
    // different one, so a single # takes its place.
    EXPECT_EQ(Str(FormatAngleText(45.5, 2, small, 6)), "#");
}

TEST_F(TextUtils, ParseAngleTextCases) {
    struct Case {
        const char* text;
        int16_t result;
        double angle;
    } const cases[] = {
        {"45d30m", 1, 45.5},
        {"-10 30", 1, -10.5},
        {"10 20 30", 1, 10.0 + 20.0 / 60 + 30.0 / 3600},
        {"45\xB0 30' 36\"", 1, 45.51},
        {"12o 6m", 1, 12.1},
        {"30m", 1, 0.5},
        {"10s 5d", 1, 10.0 / 3600},  // the seconds slot ends the reading
        {"12.5", 1, 12.5},
        {" 45d ", 1, 45.0},
        {"90/", 1, 90.0},
        {"123456789012345678901234d", 1, 123456789012345678901234.0},  // beyond a long
        {"1 2 3 4", 1, 1.0 + 2.0 / 60 + 3.0 / 3600},
        // not degrees/minutes/seconds: the installed expression reader decides (the plain
        // number reader here; the evaluator's expressions are tested with it)
        {"1,5", 1, 1.5},
        {"5m 3d", 0, 0},  // degrees after minutes, and no expression either
        {"abc", 0, 0},
        {"d", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // The preset value shows that a text that cannot be read leaves the caller's angle as it
        // was.
        double angle = -99.0;
        EXPECT_EQ(ParseAngleText(c.text, &angle, nullptr, nullptr, nullptr), c.result) << c.text;
        if (c.result)
            EXPECT_NEAR(angle, c.angle, 1e-12) << c.text;
        else
            EXPECT_EQ(angle, -99.0) << c.text;
    }
    EXPECT_EQ(ParseAngleText(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    double angle = 0, d = 0, m = 0, s = 0;
    // The sign applies to the whole angle, minutes and seconds included, but the separate parts
    // come back without it. A caller that needs the direction must take it from the angle.
    ASSERT_EQ(ParseAngleText("-45d30m15s", &angle, &d, &m, &s), 1);
    EXPECT_NEAR(angle, -(45.0 + 30.0 / 60 + 15.0 / 3600), 1e-12);
    EXPECT_EQ(d, 45);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 15);
}

TEST_F(TextUtils, AngleLists) {
    // The two extra elements lie beyond the list limit and serve to notice a write past it.
    double angles[kMaxAngleListItems + 2];
    int16_t count = -1;
    // Semicolon and comma both separate items, and an item may itself be written in degrees and
    // minutes.
    EXPECT_EQ(ParseAngleList("10;20,30d30m", angles, kMaxAngleListItems, &count), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(angles[0], 10.0);
    EXPECT_EQ(angles[1], 20.0);
    EXPECT_EQ(angles[2], 30.5);

    // A bad item fails the list but keeps its slot; later items are still read.
    angles[1] = -7.0;
    EXPECT_EQ(ParseAngleList("10;x;40", angles, kMaxAngleListItems, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(angles[1], -7.0);
    EXPECT_EQ(angles[2], 40.0);

    // Never more items than the caller's array or the list limit.
    angles[2] = -1.0;
    // The third item has no place in an array of two. The call returns 0 although both stored
    // angles are valid, so the count tells how many were read.
    EXPECT_EQ(ParseAngleList("1;2;3", angles, 2, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(angles[2], -1.0);
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += std::to_string(i) + ";";
    angles[kMaxAngleListItems] = -1.0;
    // The array is said to be larger than the list limit, so the limit has to stop the reading and
    // not the caller's size.
    EXPECT_EQ(ParseAngleList(many.c_str(), angles, kMaxAngleListItems + 2, &count), 0);
    EXPECT_EQ(count, kMaxAngleListItems);
    EXPECT_EQ(angles[kMaxAngleListItems], -1.0);
    EXPECT_EQ(ParseAngleList(nullptr, angles, 3, &count), 0);
    EXPECT_EQ(ParseAngleList("1", angles, 3, nullptr), 0);

    const double list[] = {45.5, 10.0, 10.25};
    char buffer[64] = "keep";
    EXPECT_EQ(FormatAngleList(list, 3, buffer, 64), 1);
    EXPECT_STREQ(buffer, "45\xB0 30';10\xB0;10\xB0 15'");
    // The first angle takes seven characters. The separator and the second angle would add four,
    // and with the terminator that makes 12 bytes, one more than the 11 allowed. The text
    // therefore ends after the first angle.
    char small[12];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(FormatAngleList(list, 3, small, 11), 0);  // only whole angles are kept
    EXPECT_STREQ(small, "45\xB0 30'");
    EXPECT_EQ(small[11], 'x');
    std::strcpy(buffer, "keep");
    // Nothing to write counts as success, but the buffer is not emptied either, so it keeps its
    // former text.
    EXPECT_EQ(FormatAngleList(nullptr, 3, buffer, 64), 1);
    EXPECT_EQ(FormatAngleList(list, 0, buffer, 64), 1);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(FormatAngleList(list, 3, nullptr, 64), 0);
}

// ---- fractions ----------------------------------------------------------------------------

TEST_F(TextUtils, FormatFractionCases) {
    struct Case {
        double value;
        // The cases fit a denominator of 2 to the power of this code. With code 4, 0.375 is 6/16
        // and reduces to 3/8. With code 3, 0.99 rounds to 8/8, so the whole number goes up to 3
        // and no fraction is left.
        int16_t code;
        const char* num;
        const char* den;
        const char* frac;
    } const cases[] = {
        {2.375, 4, "3", "8", "3^__ ^8"},
        {2.99, 3, "", "", "3"},          // rounds up to the next whole number
        {2.5, 1, "1", "2", "1^_ ^2"},
        {0.75, 2, "3", "4", "3^_ ^4"},
        {0.0625, 7, " 1", "16", " 1^___ ^16"},
        {5.5, 6, "1", "2", "1^___ ^2"},  // middle part chosen by the code given
        {2.5, 0, "", "", ""},            // denominator 1
        {-2.375, 4, "", "", ""},         // negative fractions stay empty
        {3.0, 4, "", "", ""},
        {2.5, 8, "", "", ""},            // no such code
        {NAN, 4, "", "", ""},
        {INFINITY, 4, "", "", ""},
        {1e12 + 0.999, 3, "", "", "1000000000001"},
    };
    for (const auto& c : cases) {
        // The outputs start with a question mark, so an expected empty text proves that the
        // function cleared them.
        char num[kFractionTextSize] = "?", den[kFractionTextSize] = "?",
             frac[kFractionTextSize] = "?";
        FormatFraction(c.value, c.code, num, den, frac, kFractionTextSize);
        EXPECT_STREQ(num, c.num) << c.value << " code " << c.code;
        EXPECT_STREQ(den, c.den) << c.value << " code " << c.code;
        EXPECT_STREQ(frac, c.frac) << c.value << " code " << c.code;
    }
    // A text that does not fit its output stays empty; no output is overrun.
    char num[8], den[8], frac[8];
    std::memset(frac, 'x', sizeof frac);
    // The whole fraction has ten characters and cannot fit 6 bytes, while numerator and
    // denominator can. The outputs succeed or fail independently of each other.
    FormatFraction(0.0625, 7, num, den, frac, 6);
    EXPECT_STREQ(num, " 1");
    EXPECT_STREQ(den, "16");
    EXPECT_STREQ(frac, "");
    EXPECT_EQ(frac[6], 'x');
    FormatFraction(2.375, 4, nullptr, nullptr, frac, 8);  // null outputs are skipped
    EXPECT_STREQ(frac, "3^__ ^8");
}

TEST_F(TextUtils, ReduceFractionCases) {
    struct Case {
        // 6/16 halves once to 3/8, and 8/128 three times to 1/16. Zero and negative numerators
        // stay as they are, so -4/8 is not reduced.
        int16_t num, den, num2, den2;
    } const cases[] = {{6, 16, 3, 8}, {8, 128, 1, 16}, {2, 4, 1, 2}, {3, 8, 3, 8},
                       {0, 8, 0, 8},  {-4, 8, -4, 8}};
    for (const auto& c : cases) {
        int16_t num = c.num, den = c.den;
        ReduceFraction(&num, &den);
        EXPECT_EQ(num, c.num2);
        EXPECT_EQ(den, c.den2);
    }
    ReduceFraction(nullptr, nullptr);
}

// ---- lines and tokens ---------------------------------------------------------------------

std::vector<std::string> ReadAllLines(const std::string& bytes, int32_t capacity,
                                      std::vector<int>* results = nullptr) {
    std::vector<std::string> lines;
    // fmemopen takes a writable buffer, so the stream works on a copy that has to live until the
    // file is closed.
    std::string data = bytes;
    FILE* file = fmemopen(data.data(), data.size(), "rb");
    if (!file)
        return lines;
    char buffer[64];
    // The limit ends the loop even if ReadLine should never report the end of the data.
    for (int guard = 0; guard < 20; ++guard) {
        int16_t result = ReadLine(file, buffer, capacity);
        // The result is recorded before the loop stops, so two lines give 1, 1, 0 with the final 0
        // included.
        if (results)
            results->push_back(result);
        if (!result)
            break;
        lines.emplace_back(buffer);
    }
    std::fclose(file);
    return lines;
}

TEST_F(TextUtils, ReadLineEndings) {
    std::vector<int> results;
    EXPECT_EQ(ReadAllLines("ab\r\ncd", 64, &results), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0}));
    // A lone carriage return, a line feed and the pair of both each end one line. Two line feeds
    // enclose an empty line, but an ending at the very end of the data does not start another.
    EXPECT_EQ(ReadAllLines("x\ry\n\nz\r", 64), (std::vector<std::string>{"x", "y", "", "z"}));
    EXPECT_EQ(ReadAllLines("\n", 64), (std::vector<std::string>{""}));
    EXPECT_TRUE(ReadAllLines("", 64).empty());
    // A line longer than the buffer keeps its start; the rest of that line is skipped.
    EXPECT_EQ(ReadAllLines("abcdef\r\ngh", 4), (std::vector<std::string>{"abc", "gh"}));
    // One byte holds only the terminator, so the text is empty, yet the line counts as read and
    // the reader moves on.
    EXPECT_EQ(ReadAllLines("abc\n", 1), (std::vector<std::string>{""}));
    char buffer[4];
    EXPECT_EQ(ReadLine(nullptr, buffer, 4), 0);
}

TEST_F(TextUtils, SplitTokensBounds) {
    char tokens[4][kTokenSize];
    int16_t count = -1;
    // Runs of separators yield no empty tokens, and the newline separates although it is not in
    // the list of separators given.
    SplitTokens(";;a;b,c;;\nd\n", tokens, 4, &count, ";,");
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(tokens[0], "a");
    EXPECT_STREQ(tokens[1], "b");
    EXPECT_STREQ(tokens[2], "c");
    EXPECT_STREQ(tokens[3], "d");

    SplitTokens("a b c d e f", tokens, 2, &count, " ");  // more tokens than slots
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(tokens[1], "b");

    std::string longToken(100, 'q');
    // A token that is too long loses its end, and the rest of it is skipped. Otherwise the
    // remaining characters would turn up as tokens of their own before z.
    SplitTokens((longToken + ";z").c_str(), tokens, 4, &count, ";");
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(tokens[0]), std::string(kTokenSize - 1, 'q'));
    EXPECT_STREQ(tokens[1], "z");

    SplitTokens("a;b\nc", tokens, 4, &count, nullptr);  // only the newline separates
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(tokens[0], "a;b");
    SplitTokens(nullptr, tokens, 4, &count, ";");
    // The count is written for a null text as well, so it does not keep the 2 from the call
    // before.
    EXPECT_EQ(count, 0);
    SplitTokens(";;;", tokens, 4, &count, ";");
    EXPECT_EQ(count, 0);
}

// ---- strings ------------------------------------------------------------------------------

TEST_F(TextUtils, FindIndex) {
    EXPECT_EQ(STR_FindIndex("hello", "ll"), 2);
    EXPECT_EQ(STR_FindIndex("hello", "lo"), 3);
    // Zero is a valid position, so a missing text is reported as 0xFFFF, and so is a null
    // argument.
    EXPECT_EQ(STR_FindIndex("hello", "x"), 0xFFFF);
    EXPECT_EQ(STR_FindIndex(nullptr, "x"), 0xFFFF);
    EXPECT_EQ(STR_FindIndex("x", nullptr), 0xFFFF);
}

TEST_F(TextUtils, StrEqualCases) {
    struct Case {
        const char* a;
        const char* b;
        // Limits how many characters are compared, and -1 compares the whole texts. The end of a
        // text counts as a character: ab and abc agree over 2 but not over 3, while ab and ab
        // still agree with a limit of 10. A limit of 0 never reports equality.
        int16_t n;
        int16_t exact, noCase;
    } const cases[] = {
        {"abc", "abd", 2, 1, 1},
        {"abc", "abd", -1, 0, 0},
        {"ab", "ab", 10, 1, 1},
        {"ab", "abc", 3, 0, 0},
        {"ab", "abc", 2, 1, 1},
        {"ab", "abc", -1, 0, 0},
        {"Ab", "aB", -1, 0, 1},
        {"Ab", "aB", 1, 0, 1},
        {"\xE4gypten", "\xC4GYPTEN", -1, 0, 1},  // Windows-1252 letters
        {"a", "a", 0, 0, 0},
        {nullptr, "a", -1, 0, 0},
        {"a", nullptr, 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrEqualN(c.a, c.b, c.n), c.exact) << Str(c.a) << "/" << Str(c.b) << " " << c.n;
        EXPECT_EQ(StrEqualNoCase(c.a, c.b, c.n), c.noCase)
            << Str(c.a) << "/" << Str(c.b) << " " << c.n;
    }
}

TEST_F(TextUtils, ReplaceFirst) {
    char out[16];
    EXPECT_EQ(STR_ReplaceFirst("a-b-c", out, "-", "+", sizeof out), 1);
    EXPECT_STREQ(out, "a+b-c");
    // The replacement contains the text searched for. It must not be scanned again, or .ini would
    // be replaced without end.
    EXPECT_EQ(STR_ReplaceFirst("name.ini", out, ".ini", ".bak.ini", sizeof out), 1);
    EXPECT_STREQ(out, "name.bak.ini");
    EXPECT_EQ(STR_ReplaceFirst("abc", out, "x", "y", sizeof out), 0);
    // The return value 0 means that nothing was replaced, but the output still holds a full copy
    // of the input.
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(STR_ReplaceFirst("abc", out, "b", nullptr, sizeof out), 1);
    EXPECT_STREQ(out, "ac");

    char same[16] = "a-b";
    // Writing into the text being read would destroy the part still to be copied, so identical
    // buffers are refused and stay unchanged.
    EXPECT_EQ(STR_ReplaceFirst(same, same, "-", "+", sizeof same), 0);
    EXPECT_STREQ(same, "a-b");

    char small[8];
    std::memset(small, 'x', sizeof small);
    // The result needs 12 characters and a terminator. It is not cut to the size of 6, and the
    // output becomes empty instead.
    EXPECT_EQ(STR_ReplaceFirst("a-b", small, "-", "0123456789", 6), 0);  // does not fit
    EXPECT_STREQ(small, "");
    EXPECT_EQ(small[6], 'x');
}

TEST_F(TextUtils, CopyAndAppendBounds) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(StrCopyN(buffer, "abcdef", 4), 1);
    // The size includes the terminator, so 4 leaves three characters. Cutting the text still
    // counts as success.
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(StrCopyN(buffer, "a", 4), 1);
    EXPECT_EQ(std::memcmp(buffer, "a\0\0\0x", 5), 0);  // the rest is zero-filled
    EXPECT_EQ(StrCopyN(buffer, "a", 0), 0);
    EXPECT_EQ(StrCopyN(nullptr, "a", 4), 0);
    EXPECT_EQ(StrCopyN(buffer, nullptr, 4), 0);

    char full[9] = "1234567";
    // Only 8 bytes are given as the size below, so the ninth is there to show a write past them.
    full[8] = 'x';
    EXPECT_EQ(StrCatN(full, "8", 8), 0);  // seven characters in a size of 8
    EXPECT_STREQ(full, "1234567");
    char text[9] = "ab";
    text[8] = 'x';
    // Five characters fit behind ab, and the rest is dropped with a return value of 1. Zero comes
    // back only when not even one character can be added, as with the full buffer above.
    EXPECT_EQ(StrCatN(text, "cdefghij", 8), 1);
    EXPECT_STREQ(text, "abcdefg");
    EXPECT_EQ(text[8], 'x');
    EXPECT_EQ(StrCatN(text, nullptr, 8), 0);
    EXPECT_EQ(StrCatN(text, "a", 0), 0);
}

TEST_F(TextUtils, JoinSentencesPutsTheSeparatorBetween) {
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    };
    // A first part without closing punctuation receives a full stop, while a colon or question
    // mark is kept. Blanks where the parts meet shrink to one, however they were spread, and an
    // empty part adds neither stop nor blank.
    const Case cases[] = {
        {"Pick the solid to subtract from", " Click again to pick more.",
         "Pick the solid to subtract from. Click again to pick more."},
        {"Pick a curve.", " Click again to pick more.", "Pick a curve. Click again to pick more."},
        {"Pick a curve:  ", "Click again.", "Pick a curve: Click again."},
        {"Really?", "Yes.", "Really? Yes."},
        {"", " Click again.", "Click again."},
        {"Pick a curve", "", "Pick a curve"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(STR_JoinSentences(c.first, c.second), c.joined) << c.first << "|" << c.second;
}

TEST_F(TextUtils, ChangeCaseAndTrim) {
    struct Case {
        const char* text;
        // 0 and 1 give capitals, 2 small letters, and 3 a capital at the start of each word with
        // the rest made small. Windows-1252 letters change as well, apart from 0xDF, which stays
        // the same.
        int16_t mode;
        const char* expected;
    } const cases[] = {
        {"hello big world", 3, "Hello Big World"},
        {"hELLO wORLD", 3, "Hello World"},
        {"HeLLo", 2, "hello"},
        {"abc 1x", 1, "ABC 1X"},
        {"abc", 0, "ABC"},
        {"\xE4\xF6\xFC\xDF", 1, "\xC4\xD6\xDC\xDF"},
        {"\xC4RGER", 2, "\xE4rger"},
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        char out[32];
        EXPECT_EQ(STR_ChangeCase(c.text, out, c.mode), out);
        EXPECT_STREQ(out, c.expected) << c.text;
        char inPlace[32];
        // The in-place variant writes to its argument, and the table holds string literals, so it
        // works on a copy.
        std::strcpy(inPlace, c.text);
        EXPECT_EQ(STR_ChangeCaseInPlace(inPlace, c.mode), inPlace);
        EXPECT_STREQ(inPlace, c.expected);
    }
    EXPECT_EQ(STR_ChangeCase(nullptr, nullptr, 1), nullptr);

    char text[16] = "   a b ";
    // The text is moved to the front of the buffer, so the pointer stays the same and one to
    // allocated memory could still be freed. The blank at the end is kept.
    EXPECT_EQ(STR_TrimLeadingBlanks(text), text);
    EXPECT_STREQ(text, "a b ");
    char blanks[4] = "   ";
    EXPECT_STREQ(STR_TrimLeadingBlanks(blanks), "");
    EXPECT_EQ(STR_TrimLeadingBlanks(nullptr), nullptr);
}

} // namespace
