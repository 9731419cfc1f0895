// Tests of the expression evaluator: precedence levels, conditionals, functions, numbers with
// unit words and feet-and-inches notation, definitions, raised errors and end positions.
#include "calc/eval_expression.h"

#include "calc/eval_test_support.h"
#include "calc/expr_var_store.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using zdtest::EvalFixture;

// Feeds texts to the evaluator through the fixture's Eval and checks the success flag, the value
// and, where they matter, the end position and the recorded message boxes. Each test starts from
// the fixture's SetUp, with a fresh variable store, unit code 1 and no messages, so names defined
// with "@" last only until their test ends. Most tests walk a table of cases, and SCOPED_TRACE
// names the text that failed. Outputs are preset to odd values such as -99 or -7, so an output
// left unwritten is not mistaken for a result.
class EvalExpressionTest : public EvalFixture {};

// The sign binds tighter than the power, so "-2^2" is (-2)^2 = 4. Operands of "%" are cut to whole
// numbers: "7.9 % 2" is 7 % 2 = 1, not 1.9, and the result takes the sign of the left side.
TEST_F(EvalExpressionTest, ArithmeticAndPrecedence) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"2+3*4", 14},   {"(2+3)*4", 20},   {"-2^2", 4},       {"2^-1", 0.5},   {"10-4-3", 3},
        {"2,5*2", 5},    {"1,5", 1.5},      {"6 / 3 * 2", 4},  {"7 % 4", 3},    {"-7 % 3", -1},
        {"7.9 % 2", 1},  {"7*3%4", 1},      {"2--1", 3},       {"-(3)", -3},    {"+4", 4},
        {".5*4", 2},     {"1.5e2", 150},    {"1e-2", 0.01},    {"( 1 + 2 )", 3}, {" \t12", 12},
        {"5 / 0.0000001", 50000000},        {"8/2/2", 2},      {"2^3", 8},      {"--2", 2},
        {"1/2.5", 0.4},  {"6 / 3 ^ 2", 4},  // "6 / 3" reads as a fraction before the power
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        ASSERT_TRUE(Eval(c.text, &v));
        EXPECT_DOUBLE_EQ(v, c.value);
    }
    EXPECT_TRUE(Shown().empty());
}

// Equality chains run left to right on the 0 or 1 found so far: "1 = 1 = 1" becomes 1 = 1, but "2
// = 2 = 2" becomes 1 = 2 and gives 0.
TEST_F(EvalExpressionTest, ComparisonsAndLogic) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"1 < 2", 1},   {"3 > 3", 0},       {"3 >= 3", 1},       {"2 <= 1", 0},    {"1 = 1", 1},
        {"1 = 2", 0},   {"1 = 1 = 1", 1},   {"2 = 2 = 2", 0},    {"not 0", 1},     {"not 5", 0},
        {"NOT0", 1},    {"not not 3", 1},   {"1 and 0", 0},      {"1 AND 2 and 3", 1},
        {"0 or 3", 1},  {"0 Or 0", 0},      {"1+1 = 2 and 3 > 2 or 0", 1},
        {"1e-15 or 0", 0},  // not above 1e-14: false
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        ASSERT_TRUE(Eval(c.text, &v));
        EXPECT_EQ(v, c.value);
    }
}

// Some operators do not chain: a second "^", "<" or "or" at the same level is left over and the
// text is refused, although "and" and "=" do repeat.
TEST_F(EvalExpressionTest, RefusedSilently) {
    const char* const texts[] = {
        "",      "   ",     "2^3^2",  "1<2<3",  "1 or 0 or 1", "7 % 4 * 2", "SIN 30",
        "if(1;2)", "abc",   "1 2",    ".",      "1..2",        "inf",       "nan",
        "(1",    "x*2",     "3in<4",  "2 in",   "12\n",        "0x1F",      "1,2,3",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        double v = -7;
        EXPECT_FALSE(Eval(text, &v));
        EXPECT_EQ(v, -7);  // left as it was
    }
    EXPECT_TRUE(Shown().empty());
    double v = -7;
    // Passing &v matters here: with all three arguments null the call is the evaluator's shut-down
    // call, not an evaluation.
    EXPECT_EQ(EvalExpression(nullptr, nullptr, &v), 0);
    const char* end = nullptr;
    // A plain expression needs both the end and the value pointer; if either is null the call
    // returns 0 and writes no value.
    EXPECT_EQ(EvalExpression("1+2", &end, nullptr), 0);
    EXPECT_EQ(EvalExpression("1+2", nullptr, &v), 0);
    EXPECT_EQ(v, -7);
}

// A syntax error shows the text from where reading stopped: "1 and" gives "nd", what follows the
// operator's first letter. An unclosed "(1" on its own is refused silently, but as the right
// operand in "1+(2" it is raised.
TEST_F(EvalExpressionTest, RaisedErrorsAreShown) {
    struct Case {
        const char* text;
        const char* error;
    } const cases[] = {
        {"5 / 0", "Division by zero"}, {"5 % 0", "Division by zero"}, {"5 % 0.9", "Division by zero"},
        {"1+2*", ""},                  {"1 <= ", "= "},                {"1 and", "nd"},
        {"0 or", "r"},                 {"1==1", "=1"},                 {"@x=1/0", "Division by zero"},
        {"1+(2", "(2"},                {"if(1/0;1;2)", "Division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearShown();
        double v = -7;
        EXPECT_FALSE(Eval(c.text, &v));
        // One failure must give exactly one box, also when the division by zero sits inside a
        // condition. The assertion also guards the [0] accesses below.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], c.error);
        EXPECT_EQ(MSGBOX_Questions()[0].kind, 1);  // an OK box
    }
}

TEST_F(EvalExpressionTest, EndPositions) {
    const char* end = nullptr;
    double v = 0;
    // A ")" that closes nothing ends the text: what follows it is not looked at.
    ASSERT_EQ(EvalExpression("3) junk", &end, &v), 1);
    EXPECT_EQ(v, 3);
    EXPECT_STREQ(end, ") junk");
    ASSERT_EQ(EvalExpression("  1+2  ", &end, &v), 1);
    // Trailing blanks are accepted but not consumed, so the end position stands before them.
    EXPECT_STREQ(end, "  ");
    EXPECT_EQ(EvalExpression("1+2 x", &end, &v), 0);
    // The end position is set on failure too and points to the first text that could not be used.
    EXPECT_STREQ(end, " x");
    // After a conditional the position refers to the rewritten text.
    ASSERT_EQ(EvalExpression("if(0;2;3)+1", &end, &v), 1);
    EXPECT_EQ(v, 4);
    EXPECT_STREQ(end, "");
}

// A value of 0 in this table marks a text that must fail, so a conditional whose real result is 0
// cannot be listed here. In "if(1;(2;3);4)" the inner semicolon does not separate branches; the
// chosen branch is "(2;3)", which is no expression.
TEST_F(EvalExpressionTest, Conditionals) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"if(1;2;3)", 2},           {"if(0;2;3)+1", 4},        {"if(2>1;if(0;5;6);7)", 6},
        {"IF (1;2;3)", 2},          {"2*if(1; 3 ;4)", 6},      {"if((1);(2);(3))*2", 4},
        {"1+if(0;1;if(1;10;20))", 11}, {"  if(0;1;2)", 2},     {"if(1;(2;3);4)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        if (c.value == 0) {  // a branch that does not evaluate
            EXPECT_FALSE(Eval(c.text, &v));
            continue;
        }
        ASSERT_TRUE(Eval(c.text, &v));
        EXPECT_EQ(v, c.value);
    }
    std::string out;
    // The chosen branch is pasted in as raw text, without being evaluated or put in parentheses,
    // so "a b " passes here. Operators next to the conditional therefore bind to the pasted text.
    EXPECT_TRUE(ExprEval_IfRewrite("if(1;a b ;c)+d", &out));
    EXPECT_EQ(out, "a b +d");
    EXPECT_FALSE(ExprEval_IfRewrite("if(1;2)", &out));
    EXPECT_FALSE(ExprEval_IfRewrite("if(x;2;3)", &out));  // condition does not evaluate
    EXPECT_FALSE(ExprEval_IfRewrite("iff(1;2;3)", &out));
}

// Plain trigonometric names work in degrees and those ending in "r" in radians. Arguments outside
// the domain, as in "ACOS(2)" and "SQRT(-4)", give 0 instead of failing. Halves round away from
// zero, so -2.5 becomes -3. A tolerance of 0 asks for the exact value.
TEST_F(EvalExpressionTest, Functions) {
    struct Case {
        const char* text;
        double value;
        double tol;
    } const cases[] = {
        {"SIN(30)", 0.5, 1e-12},     {"sinr(0)", 0, 0},        {"SIN (30)", 0.5, 1e-12},
        {"cos(60)", 0.5, 1e-12},     {"TAN(45)", 1, 1e-12},    {"atan(1)", 45, 1e-12},
        {"asin(1)", 90, 1e-12},      {"ACOS(2)", 0, 0},        {"acosr(-1)", M_PI, 1e-12},
        {"SQRT(-4)", 0, 0},          {"sqrt(16)", 4, 0},       {"FACT(5)", 120, 0},
        {"factorial(1.9)", 1, 0},    {"fact(-3)", 1, 0},       {"ROUND(-2.5)", -3, 0},
        {"round(2.5)", 3, 0},        {"round(2.4)", 2, 0},     {"TRUNC(-2.7)", -2, 0},
        {"truncate(2.7)", 2, 0},     {"SIGN(0)", 0, 0},        {"sign(-0.1)", -1, 0},
        {"ODD(-3)", 1, 0},           {"odd(4)", 0, 0},         {"even(4.9)", 1, 0},
        {"abs(-2)", 2, 0},           {"neg(2)", -2, 0},        {"sqr(3)", 9, 0},
        {"cube(-2)", -8, 0},         {"ceil(1.2)", 2, 0},      {"CEILING(-1.2)", -1, 0},
        {"floor(-1.2)", -2, 0},      {"log(1000)", 3, 1e-12},  {"ln(exp(2))", 2, 1e-12},
        {"dtor(180)", M_PI, 1e-12},  {"rtod(dtor(90))", 90, 1e-12}, {"2*sin(90)+1", 3, 1e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        ASSERT_TRUE(Eval(c.text, &v));
        EXPECT_NEAR(v, c.value, c.tol);
    }
    double v = 0;
    // The factorial's argument is capped at 100, so "FACT(200)" gives 100!. The loop below
    // multiplies upwards because the rounding of such a product can depend on the order, and the
    // comparison is exact.
    ASSERT_TRUE(Eval("FACT(200)", &v));
    double hundred = 1;
    for (int i = 2; i <= 100; ++i)
        hundred *= i;
    EXPECT_EQ(v, hundred);
    // The results are random, so only their bounds are checked, over many draws. An argument of 0
    // still gives a number no greater than 1.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Eval("RND(10)", &v));
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 10);
        ASSERT_TRUE(Eval("rnd(0)", &v));
        EXPECT_LE(v, 1);
    }
    // Not a function of the table: the name goes on to the variables.
    EXPECT_FALSE(Eval("foo(2)", &v));
    // A result that is not a finite number is refused.
    EXPECT_FALSE(Eval("ln(0)", &v));
    EXPECT_FALSE(Eval("10^400", &v));
    // So is a literal past the range of a double, whatever way it is written.
    for (const char* text : {"1e400", "-1e400", "1E+400", "0.001e312", "2*1e400", "1e400mm",
                             "123456789e301", "-0.5e309"}) {
        SCOPED_TRACE(text);
        v = -7;
        // The finished value decides, not the exponent as written: "0.001e312" is 1e309 and
        // "-0.5e309" is -5e308, both beyond the largest double of about 1.8e308.
        EXPECT_FALSE(Eval(text, &v));
        EXPECT_EQ(v, -7);
    }
    // A literal too small for a double is zero.
    ASSERT_TRUE(Eval("1e-400", &v));
    EXPECT_EQ(v, 0.0);
    // This is 1e-327, below the smallest positive double of about 4.9e-324, even though the digits
    // before the exponent are large.
    ASSERT_TRUE(Eval("1000e-330", &v));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(Eval("1.5e308", &v));
    EXPECT_EQ(v, 1.5e308);
}

// A value of 0 marks a text that must fail: "2 ft" is refused because a unit word must touch its
// number. A whole number and a fraction add up, so "2' 1 1/2\"" is 24 + 1.5 = 25.5.
TEST_F(EvalExpressionTest, UnitWordsInAnInchDocument) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"1in", 1},        {"2ft", 24},        {"2 ft", 0},       {"1'", 12},         {"2\"", 2},
        {"3' 4\"", 40},    {"1 1/2\"", 1.5},   {"2' 1 1/2\"", 25.5}, {"1/2in", 0.5},  {"2.5in", 2.5},
        {"1yd", 36},       {"72pt", 1},        {"25.4mm", 1},     {"2.54CM", 1},      {"1INCHES", 1},
        {"3' 4 + 1", 41},  {"1ft+1", 13},      {"(1in)", 1},      {"1ft*2", 24},      {"5", 5},
        {"1e1in", 10},     {"2ft 3in", 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        if (c.value == 0) {
            EXPECT_FALSE(Eval(c.text, &v));
            continue;
        }
        ASSERT_TRUE(Eval(c.text, &v));
        EXPECT_NEAR(v, c.value, 1e-12);
    }
}

// A bare number after feet counts in document units, not inches: "3' 4 + 1" is 914.4 + 4 + 1 =
// 919.4, while "3' 4\"" is 40 inches, or 1016. The inch document cannot show this difference.
TEST_F(EvalExpressionTest, UnitWordsInAMillimetreDocument) {
    SetUnit(4);
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"1in", 25.4},     {"2ft", 609.6},  {"3' 4\"", 1016}, {"1 1/2\"", 38.1}, {"3' 4 + 1", 919.4},
        {"5", 5},          {"1cm", 10},     {"0.5m", 500},    {"1dm+1", 101},    {"2*1in", 50.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        ASSERT_TRUE(Eval(c.text, &v));
        EXPECT_NEAR(v, c.value, 1e-9);
    }
    double v = -99;
    EXPECT_FALSE(Eval("2 in", &v));
    EXPECT_FALSE(Eval("3in<4", &v));
    // Variables hold plain numbers: no conversion when they are read.
    ASSERT_TRUE(Eval("pi", &v));
    EXPECT_EQ(v, 3.141592653589793);
    // The definition stores the converted 25.4, so reading d converts nothing and doubling it
    // gives 50.8.
    ASSERT_TRUE(Eval("@d=1in", &v));
    ASSERT_TRUE(Eval("d*2", &v));
    EXPECT_NEAR(v, 50.8, 1e-9);
    SetUnit(2);  // feet
    ASSERT_TRUE(Eval("6in", &v));
    EXPECT_NEAR(v, 0.5, 1e-12);
}

TEST_F(EvalExpressionTest, DecimalCommaUnderAGermanLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the storage it
    // returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // With the comma preferred, the point must still work as a decimal sign. The setting needs no
    // undoing here, since TearDown destroys the preferences store.
    gPrefsStore->LocalGroup()->SetCommaAsDecimal(1);
    double a = 0, b = 0, c = 0;
    const bool okA = Eval("2,5*2", &a);
    const bool okB = Eval("2.5*2", &b);
    const bool okC = Eval("1,5in", &c);
    // The locale is restored before any assertion, because a failing ASSERT leaves the function at
    // once and would pass the German locale on to later tests.
    std::setlocale(LC_ALL, previous.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; ran under the current locale";
    ASSERT_TRUE(okA);
    EXPECT_EQ(a, 5);
    ASSERT_TRUE(okB);
    EXPECT_EQ(b, 5);
    ASSERT_TRUE(okC);
    EXPECT_EQ(c, 1.5);
}

TEST_F(EvalExpressionTest, UnitWordTable) {
    const UnitWord* w = UnitWord_Find("inches");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->length, 6);
    // The lookup matches the start of the text and must prefer "mm" to its own prefix "m";
    // otherwise the second "m" would be left over.
    w = UnitWord_Find("mm+1");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->word, "mm");
    EXPECT_EQ(w->unit, 4);
    w = UnitWord_Find("m)");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->unit, 6);
    EXPECT_EQ(UnitWord_Find("in<"), nullptr);  // "<" does not follow a unit word
    EXPECT_EQ(UnitWord_Find("inx"), nullptr);
    EXPECT_EQ(UnitWord_Find(""), nullptr);
    EXPECT_EQ(UnitWord_Find(nullptr), nullptr);
    UnitWord a{"ab", 1, 2}, b{"abc", 1, 3};
    // A positive result sorts "abc" before "ab", so a longer word comes ahead of its own prefix.
    EXPECT_GT(UnitWord_Compare(&a, &b), 0);
    EXPECT_LT(UnitWord_Compare(&b, &a), 0);
}

// Nesting must be bounded, since one level of recursion for each parenthesis or sign could exhaust
// the stack. The limit has to lie above the 50 levels that still succeed below.
TEST_F(EvalExpressionTest, DeepNestingFailsWithoutOverflow) {
    double v = -7;
    std::string deep(100000, '(');
    deep += "1";
    deep += std::string(100000, ')');
    EXPECT_FALSE(Eval(deep.c_str(), &v));
    std::string minuses(100000, '-');
    minuses += "1";
    EXPECT_FALSE(Eval(minuses.c_str(), &v));
    std::string fine(50, '(');
    fine += "1";
    fine += std::string(50, ')');
    EXPECT_TRUE(Eval(fine.c_str(), &v));
    EXPECT_EQ(v, 1);
}

// Three kinds of definition are covered: "@w=5" makes a replaceable parameter, "@c=#7" a constant,
// and "@m=@w+1" a macro that keeps its text and is worked out again at each reading.
TEST_F(EvalExpressionTest, Definitions) {
    double v = 0;
    ASSERT_TRUE(Eval("@w=5", &v));
    EXPECT_EQ(v, 5);
    ASSERT_TRUE(Eval("w*2", &v));
    EXPECT_EQ(v, 10);
    ASSERT_TRUE(Eval("W*2", &v));  // names ignore case
    EXPECT_EQ(v, 10);

    ASSERT_TRUE(Eval("@c=#7", &v));
    EXPECT_EQ(v, 7);
    // Redefining a constant succeeds and returns the new value, yet stores nothing, so c still
    // reads 7 below.
    ASSERT_TRUE(Eval("@c=#8", &v));
    EXPECT_EQ(v, 8);
    ASSERT_TRUE(Eval("@c=9", &v));
    EXPECT_EQ(v, 9);
    ASSERT_TRUE(Eval("c", &v));
    EXPECT_EQ(v, 7);

    ASSERT_TRUE(Eval("@w=6", &v));
    ASSERT_TRUE(Eval("@m=@w+1", &v));
    EXPECT_EQ(v, 7);
    // Changing w alone moves m from 6 + 1 = 7 to 10 + 1 = 11.
    ASSERT_TRUE(Eval("@w=10", &v));
    ASSERT_TRUE(Eval("m", &v));
    EXPECT_EQ(v, 11);

    EXPECT_FALSE(Eval("@x", &v));
    // A definition is made whatever end and value are given.
    EXPECT_EQ(EvalExpression("@q=3", nullptr, nullptr), 1);
    ASSERT_TRUE(Eval("q", &v));
    EXPECT_EQ(v, 3);
    // The name is taken verbatim: "@ s =2" defines " s ", which no expression can name.
    ASSERT_TRUE(Eval("  @ s =2", &v));
    EXPECT_FALSE(Eval("s", &v));
    // The value of a definition may use conditionals and other variables.
    ASSERT_TRUE(Eval("@big=if(w>5;w;5)*2", &v));
    EXPECT_EQ(v, 20);
    ASSERT_TRUE(Eval("pi", &v));
    EXPECT_EQ(v, 3.141592653589793);
    ASSERT_TRUE(Eval("@pi=3", &v));  // a constant is not redefined
    ASSERT_TRUE(Eval("PI", &v));
    EXPECT_EQ(v, 3.141592653589793);
}

TEST_F(EvalExpressionTest, SelfReferenceFailsWithAMessage) {
    double v = 0;
    EXPECT_FALSE(Eval("@m=@m+1", &v));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Expression nested too deeply");
    ClearShown();
    // Two macros naming each other, reached through a parameter.
    EXPECT_FALSE(Eval("@a=@b*2", &v));
    ClearShown();
    EXPECT_FALSE(Eval("@b=@a+1", &v));
    EXPECT_EQ(Shown().size(), 1u);
    // The store still works afterwards.
    ASSERT_TRUE(Eval("@b=3", &v));
    ASSERT_TRUE(Eval("a", &v));
    EXPECT_EQ(v, 6);
}

} // namespace
