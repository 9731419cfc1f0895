// Number and angle texts, also those read through the expression evaluator, do not follow the
// process locale.
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Formats and parses numbers while a German locale is active, then checks that the point stayed
// the decimal sign. Str turns a null result into "<null>", so a failed format shows up as a
// mismatch.
std::string Str(const char* text) { return text ? text : "<null>"; }

// ---- independence of the process locale ---------------------------------------------------
TEST(NumberTexts, IgnoreTheProcessLocale) {
    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "German locale not installed";
    char buffer[32];
    // Each result is copied into a string at once, because the next call reuses the buffer.
    std::string number = Str(FormatNumber(1.5, buffer, 32, 1, 4));
    std::string general = Str(FormatNumber(123.456, buffer, 32, 0, 204));
    int16_t trimmed = FormatTrimmedNumber(2.25, 4, 4, buffer, 32);
    std::string trimmedText = buffer;
    double angle = 0;
    int16_t parsed = ParseAngleText("12.5d", &angle, nullptr, nullptr, nullptr);
    double evaluated = 0;
    int16_t viaEval = ParseAngleText("1.5*2", &evaluated, nullptr, nullptr, nullptr);
    // Restoring before the checks keeps the German locale from outliving this test, whatever they
    // find.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(number, "1.50");
    EXPECT_EQ(general, "123.4560");
    EXPECT_EQ(trimmed, 1);
    EXPECT_EQ(trimmedText, "2.25");
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(angle, 12.5);
    EXPECT_EQ(viaEval, 1);
    EXPECT_EQ(evaluated, 3.0);
}

} // namespace
