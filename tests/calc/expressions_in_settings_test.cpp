// Numbers that the foundation reads as expressions go through the evaluator in the program:
// integers and doubles of settings files, and angle texts that are not degrees, minutes and
// seconds.
#include "base/ini_file.h"
#include "base/ini_log_capture.h"
#include "base/text_utils.h"
#include "calc/eval_test_support.h"

#include <gtest/gtest.h>

namespace {

class ExpressionsInSettings : public zdtest::EvalFixture {};

TEST_F(ExpressionsInSettings, IntegerGettersEvaluateTheValue) {
    const std::string path = dir.file("n.ini");
    ASSERT_TRUE(zdtest::WriteFileBytes(path, "[N]\r\nexpr=2*(3+4)\r\n"));
    zdtest::LogCapture log;
    IniFile ini(path);
    bool parsed = false, used = true;
    EXPECT_EQ(ini.GetUINT32("N", "expr", 11, &parsed, &used), 14u);
    EXPECT_TRUE(parsed);
    EXPECT_FALSE(used);
    EXPECT_EQ(ini.GetINT32("N", "expr", 11, &parsed, &used), 14);
    EXPECT_EQ(ini.GetUINT16("N", "expr", 11, &parsed, &used), 14u);
    EXPECT_EQ(ini.GetINT16("N", "expr", 11, &parsed, &used), 14);
    EXPECT_TRUE(parsed);
    EXPECT_FALSE(used);
    EXPECT_TRUE(log.records.empty());
    ResetIniFileDocuments();
}

TEST_F(ExpressionsInSettings, AngleTextsThatAreNotDegreesAreEvaluated) {
    const struct {
        const char* text;
        double angle;
    } cases[] = {{"2*3", 6.0}, {"(10+5)/2", 7.5}};
    for (const auto& c : cases) {
        double angle = -99.0;
        EXPECT_EQ(ParseAngleText(c.text, &angle, nullptr, nullptr, nullptr), 1) << c.text;
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.text;
    }
}

} // namespace
