// Tests of the expression evaluator's arithmetic core.
#include "calc/eval_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EvalExpression, EvaluatesArithmetic) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"1+2*3", 7.0},   {"(1+2)*3", 9.0}, {"-2*-3", 6.0},    {"2--1", 3.0},
        {" 1,5 ", 1.5},   {"10/4", 2.5},    {"8/2/2", 2.0},    {"7-2-1", 4.0},
        {"+4", 4.0},      {".5*4", 2.0},    {"1.5e2", 150.0},  {"-(3)", -3.0},
        {"\t12\n", 12.0}, {"1,5*2", 3.0},
    };
    for (const auto& c : cases) {
        double value = 0;
        const char* end = nullptr;
        EXPECT_NE(EvalExpression(c.text, &end, &value), 0) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(*end, '\0') << c.text;
    }
}

TEST(EvalExpression, RefusesWhatDoesNotEvaluate) {
    const char* const bad[] = {"", "  ", "1+", "(1", "1)", "1/0", "abc", "1 2",
                               "2*", ".", "1..2", "inf", "nan", "1,2,3"};
    for (const char* text : bad) {
        double value = -7.0;
        EXPECT_EQ(EvalExpression(text, nullptr, &value), 0) << text;
        EXPECT_EQ(value, -7.0) << text;
    }
    double value = -7.0;
    EXPECT_EQ(EvalExpression(nullptr, nullptr, &value), 0);
    EXPECT_EQ(value, -7.0);
    // Deep nesting is refused, not a stack overflow.
    std::string deep(100000, '(');
    deep += "1";
    deep += std::string(100000, ')');
    EXPECT_EQ(EvalExpression(deep.c_str(), nullptr, &value), 0);
    std::string minuses(100000, '-');
    minuses += "1";
    EXPECT_EQ(EvalExpression(minuses.c_str(), nullptr, &value), 0);
}

TEST(EvalExpression, EndMarksWhereReadingStopped) {
    const char* text = "1+2 x";
    const char* end = nullptr;
    double value = 0;
    EXPECT_EQ(EvalExpression(text, &end, &value), 0);
    EXPECT_EQ(end, text + 4);
}

} // namespace
