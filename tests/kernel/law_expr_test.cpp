// Law expressions: the bounded grammar parses what it should, refuses everything else without
// harm, and evaluates to the right points.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "kernel/curves/law_expr.h"

namespace {

// Parses law texts with LawExpr::Parse and checks either the point that Eval gives or the refusal.
// Parsing and evaluation fail separately: a text outside the grammar or its bounds yields no law,
// while a well-formed law can still fail at a parameter where its value is not finite. The tables
// pair each text with the kind of law it is read as, because the variables allowed depend on that
// kind.
struct EvalCase {
    const char* text;
    LawKind kind;
    double a, b;
    double x, y, z;
};

TEST(LawExpr, EvaluatesTheGrammar) {
    const double pi = 3.14159265358979323846;
    // A curve row uses only a, its parameter, and leaves b at 0; a surface row uses both. In the
    // precedence rows 2^3^2 is 2^9 = 512, grouped from the right, and -2^2 is -4 because the power
    // binds before the sign. Division and subtraction group from the left: 8/4/2 is 1 and 10-4-3
    // is 3. The log of 1000 is 3, to base ten, while ln is natural.
    const EvalCase cases[] = {
        {"vec(t,t^2,0)", LawKind::Curve, 0.5, 0, 0.5, 0.25, 0},
        {"vec(t,t^2)", LawKind::Curve, 3, 0, 3, 9, 0},  // z = 0 when absent
        {"VEC( X , 2*X )", LawKind::Curve, 1.5, 0, 1.5, 3, 0},
        {"vec(cos(t),sin(t),0)", LawKind::Curve, pi / 2, 0, 0, 1, 0},
        {"vec(u,v,u*v)", LawKind::Surface, 2, 3, 2, 3, 6},
        {"vec(x,y,x-y)", LawKind::Surface, 2, 3, 2, 3, -1},
        // precedence and associativity
        {"vec(1+2*3, 2^3^2, -2^2)", LawKind::Curve, 0, 0, 7, 512, -4},
        {"vec(8/4/2, 10-4-3, (1+2)*3)", LawKind::Curve, 0, 0, 1, 3, 9},
        {"vec(--t, +t, 2*-t)", LawKind::Curve, 1, 0, 1, 1, -2},
        // constants and functions
        {"vec(pi, e, Ln(E))", LawKind::Curve, 0, 0, pi, std::exp(1.0), 1},
        {"vec(sqrt(16), abs(-3), log(1000))", LawKind::Curve, 0, 0, 4, 3, 3},
        {"vec(exp(0), tan(0), atan(1)*4)", LawKind::Curve, 0, 0, 1, 0, pi},
        {"vec(asin(1)*2, acos(-1), 1.5e1)", LawKind::Curve, 0, 0, pi, pi, 15},
        {"vec(.5, 0.25, 2e-1)", LawKind::Curve, 0, 0, 0.5, 0.25, 0.2},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto law = LawExpr::Parse(c.text, c.kind, &error);
        ASSERT_TRUE(law) << error;
        // -99 is no expected coordinate, so this shows that Eval writes all three, even the z that
        // a two-part law leaves out.
        double p[3] = {-99, -99, -99};
        ASSERT_TRUE(law->Eval(c.a, c.b, p));
        // Not compared exactly, since cos(pi / 2) comes out near 6e-17 in doubles, not 0.
        EXPECT_NEAR(p[0], c.x, 1e-12);
        EXPECT_NEAR(p[1], c.y, 1e-12);
        EXPECT_NEAR(p[2], c.z, 1e-12);
    }
}

TEST(LawExpr, RefusesWhatIsNotALaw) {
    // A hundred nested brackets are past the bound; the thirty at the end of this test are within
    // it.
    const std::string deep = "vec(" + std::string(100, '(') + "t" + std::string(100, ')') + ",0)";
    // Only the length is wrong here: the blanks would otherwise be harmless.
    const std::string longText = "vec(t" + std::string(10000, ' ') + ",0)";
    // Nests without any brackets, through repeated signs, so a limit on brackets alone would miss
    // it. The chain of powers below does the same with an operator that groups from the right.
    const std::string negations = "vec(" + std::string(2000, '-') + "t,0)";
    const std::string powers = [] {
        std::string s = "vec(t";
        for (int i = 0; i < 1000; ++i)
            s += "^t";
        return s + ",0)";
    }();
    const struct {
        std::string text;
        LawKind kind;
    } cases[] = {
        {"vec(t,", LawKind::Curve},
        {"foo(t)", LawKind::Curve},
        {"", LawKind::Curve},
        {"t", LawKind::Curve},
        {"vec(t)", LawKind::Curve},
        {"vec(t,t,t,t)", LawKind::Curve},
        {"vec(t,t) junk", LawKind::Curve},
        {"vec(u,v,0)", LawKind::Curve},  // surface variables in a curve law
        {"vec(t,0,0)", LawKind::Surface},
        {"vec(sin t,0)", LawKind::Curve},
        {"vec(t,vec(t,t))", LawKind::Curve},
        {"vec(1e999,0)", LawKind::Curve},
        {"vec(inf,0)", LawKind::Curve},
        {"vec(nan,0)", LawKind::Curve},
        {"vec(0x10,0)", LawKind::Curve},
        {"vec(t,,0)", LawKind::Curve},
        {"vec(t*,0)", LawKind::Curve},
        {"vec(system(t),0)", LawKind::Curve},
        {"vec(t;0)", LawKind::Curve},
        {deep, LawKind::Curve},
        {longText, LawKind::Curve},
        {negations, LawKind::Curve},
        {powers, LawKind::Curve},
    };
    for (const auto& c : cases) {
        // Keeps the trace short for the texts that are thousands of characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(LawExpr::Parse(c.text, c.kind, &error));
        EXPECT_FALSE(error.empty());
    }
    // Nesting up to the bound is fine.
    const std::string fine = "vec(" + std::string(30, '(') + "t" + std::string(30, ')') + ",0)";
    EXPECT_TRUE(LawExpr::Parse(fine, LawKind::Curve));
}

TEST(LawExpr, ValuesThatAreNotFiniteFail) {
    // Each text is a valid law that breaks at its t: division by zero, the root of -1, ln of 0,
    // asin of 2, and exp(1000), which overflows a double.
    const struct {
        const char* text;
        double t;
    } cases[] = {
        {"vec(1/t,0,0)", 0},
        {"vec(t,sqrt(t))", -1},
        {"vec(t,ln(t))", 0},
        {"vec(t,0,asin(t))", 2},
        {"vec(exp(t),0)", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto law = LawExpr::Parse(c.text, LawKind::Curve);
        ASSERT_TRUE(law);
        double p[3];
        EXPECT_FALSE(law->Eval(c.t, 0, p));
        // The same law object still works at 0.5, where all five are finite, so a failed Eval does
        // not spoil it.
        EXPECT_TRUE(law->Eval(0.5, 0, p));
    }
}

TEST(LawExpr, NumbersIgnoreTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    // German writes the decimal sign as a comma. A parser that followed the locale would stop at
    // the point in 0.5, or read 0,5 in the next law as one number and accept it with three
    // coordinates.
    auto law = LawExpr::Parse("vec(0.5,1,0)", LawKind::Curve);
    auto comma = LawExpr::Parse("vec(0,5,1,0)", LawKind::Curve);  // four coordinates
    // Restored before the first ASSERT, which returns from the test on failure and would leave the
    // German locale to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(law);
    double p[3];
    ASSERT_TRUE(law->Eval(0, 0, p));
    EXPECT_EQ(p[0], 0.5);
    EXPECT_EQ(law->Components(), 3);
    EXPECT_FALSE(comma);
}

}  // namespace
