// Tests of the numeric tolerances and guarded functions.
#include "base/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The double nearest to pi. Halving a double is exact here, so kPi / 2 can be compared with
// EXPECT_EQ.
const double kPi = 3.141592653589793;

TEST(NumericHelpers, ToleranceBoundaries) {
    struct Case {
        const char* what;
        int16_t got;
        int16_t want;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The pairs sit on both sides of each tolerance. For doubles a difference of 1e-8 already
    // counts and 9e-9 does not, so the limit itself means "different", as the 0.5 case also shows.
    // With a NaN, a test of the form |a - b| >= tolerance is false, so the values count as equal.
    const Case cases[] = {
        {"DblNotEqual(0, 1e-8)", DblNotEqual(0.0, 1e-8), 1},
        {"DblNotEqual(1, 1+5e-9)", DblNotEqual(1.0, 1.0 + 5e-9), 0},
        {"DblIsZero(1e-8)", DblIsZero(1e-8), 0},
        {"DblIsZero(9e-9)", DblIsZero(9e-9), 1},
        {"DblIsZero(-9e-9)", DblIsZero(-9e-9), 1},
        {"FltNotEqual(1, 1.00005)", FltNotEqual(1.0f, 1.00005f), 0},
        {"FltNotEqual(1, 1.0002)", FltNotEqual(1.0f, 1.0002f), 1},
        {"FltIsZero(0.00005)", FltIsZero(0.00005f), 1},
        {"FltIsZero(0.0002)", FltIsZero(0.0002f), 0},
        {"AngleNotEqual(90, 90.00003)", AngleNotEqual(90.0, 90.00003), 0},
        {"AngleNotEqual(90, 90.00004)", AngleNotEqual(90.0, 90.00004), 1},
        {"AngleIsZero(3.5e-5)", AngleIsZero(3.5e-5), 1},
        {"AngleIsZero(3.6e-5)", AngleIsZero(3.6e-5), 0},
        {"FltAngleNotEqual(90, 90.00003)", FltAngleNotEqual(90.0f, 90.00003f), 0},
        {"FltAngleIsZero(1e-4)", FltAngleIsZero(1e-4f), 0},
        {"DblNotEqualTol(a, a+tol, tol)", DblNotEqualTol(0.0, 0.5, 0.5), 1},
        {"NaN difference counts as equal", DblNotEqual(nan, 1.0), 0},
        {"float NaN difference counts as equal",
         FltNotEqual(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(NumericHelpers, GuardedRootsAndArcs) {
    EXPECT_EQ(SafeSqrt(-4.0), 0.0);
    // 1e-15 is treated as zero, while 1e-14 below still gets its real root of 1e-7.
    EXPECT_EQ(SafeSqrt(1e-15), 0.0);
    EXPECT_EQ(SafeSqrt(4.0), 2.0);
    EXPECT_EQ(SafeSqrt(1e-14), 1e-7);

    // Rounding can push a cosine slightly past 1, where std::acos returns NaN. The argument is
    // held to the range -1 to 1 first.
    EXPECT_EQ(SafeAcos(1.0000001), 0.0);
    EXPECT_DOUBLE_EQ(SafeAcos(-1.2), kPi);
    EXPECT_DOUBLE_EQ(SafeAcos(1e-15), kPi / 2);
    EXPECT_DOUBLE_EQ(MATH_Asin(2.0), kPi / 2);
    EXPECT_DOUBLE_EQ(MATH_Asin(-2.0), -kPi / 2);

    double v = -3.0;
    ClampUnit(&v);
    EXPECT_EQ(v, -1.0);
    // Besides limiting the range, ClampUnit turns tiny values of either sign into exactly 0.
    v = -5e-15;
    ClampUnit(&v);
    EXPECT_EQ(v, 0.0);
    v = 0.25;
    ClampUnit(&v);
    EXPECT_EQ(v, 0.25);
    ClampUnit(nullptr);
}

TEST(NumericHelpers, SafeAtan2NeverSeesZeroZero) {
    EXPECT_NEAR(MATH_SafeAtan2(0.0, -1.0), kPi, 1e-12);
    EXPECT_GT(MATH_SafeAtan2(0.0, -1.0), 0.0);
    // std::atan2 would answer -pi here, on the other side of the cut.
    EXPECT_GT(MATH_SafeAtan2(-0.0, -1.0), 0.0);  // -0 counts as y >= 0
    // When both arguments are near zero the answer is pi / 2, not the 0 of std::atan2.
    EXPECT_EQ(MATH_SafeAtan2(0.0, 0.0), kPi / 2);
    EXPECT_EQ(MATH_SafeAtan2(0.0, 1e-15), kPi / 2);
    // A tiny negative y keeps its sign: the angle stays just below zero and does not jump to the
    // positive side.
    const double small = MATH_SafeAtan2(-1e-15, 1.0);
    EXPECT_LT(small, 0.0);
    EXPECT_GT(small, -1e-13);
    EXPECT_EQ(MATH_SafeAtan2(-1e-15, 0.0), -kPi / 2);
}

TEST(NumericHelpers, GuardedTrigonometryAndPower) {
    EXPECT_EQ(SafeCos(1e-15), 1.0);
    EXPECT_EQ(SafeSin(1e-15), 0.0);
    EXPECT_EQ(MATH_SafeTan(-1e-15), 0.0);
    EXPECT_EQ(SafeSin(0.5), std::sin(0.5));
    // std::pow(0, 0) is 1. Here the near-zero base is tested before the exponent, so the result is
    // 0.
    EXPECT_EQ(MATH_SafePow(0.0, 0.0), 0.0);
    EXPECT_EQ(MATH_SafePow(1e-15, 2.0), 0.0);
    EXPECT_EQ(MATH_SafePow(2.0, 1e-15), 1.0);
    EXPECT_EQ(MATH_SafePow(2.0, 10.0), 1024.0);
    // A negative base with a fractional exponent is not guarded and gives NaN as std::pow does.
    EXPECT_TRUE(std::isnan(MATH_SafePow(-2.0, 0.5)));
}

TEST(NumericHelpers, RoundingHalfAwayFromZero) {
    EXPECT_EQ(MATH_Round(2.5), 3.0);
    EXPECT_EQ(MATH_Round(-2.5), -3.0);
    EXPECT_EQ(MATH_Round(2.49), 2.0);
    EXPECT_EQ(MATH_Round(-2.49), -2.0);
    double frac = 0.0;
    // Truncates towards zero, and both parts carry the sign: -3 and -0.75 add up to -3.75. A floor
    // would give -4.
    EXPECT_EQ(MATH_Modf(-3.75, &frac), -3.0);
    EXPECT_EQ(frac, -0.75);
    EXPECT_EQ(MATH_Modf(3.75, nullptr), 3.0);
    EXPECT_EQ(MATH_Floor(-1.5), -2.0);
    EXPECT_EQ(MATH_Ceil(-1.5), -1.0);
}

TEST(NumericHelpers, CosSinOfTurnExactAtQuarters) {
    struct Case {
        double t, c, s;
    };
    // The angle is in whole turns: -0.25 is the same as 0.75, and 7.25 the same as 0.25. At
    // quarter turns the results must be exact, where std::cos(kPi / 2) would leave about 6e-17.
    const Case cases[] = {
        {0.0, 1.0, 0.0},  {0.25, 0.0, 1.0},  {0.5, -1.0, 0.0}, {0.75, 0.0, -1.0},
        {-0.25, 0.0, -1.0}, {1.0, 1.0, 0.0}, {1.5, -1.0, -0.0}, {-3.5, -1.0, -0.0},
        {7.25, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        // 9 is no possible sine or cosine, so an output left unwritten fails the test.
        double co = 9, si = 9;
        MATH_CosSinOfTurn(c.t, &co, &si);
        EXPECT_EQ(co, c.c) << "t=" << c.t;
        EXPECT_EQ(si, c.s) << "t=" << c.t;
    }
    double co = 0, si = 0;
    MATH_CosSinOfTurn(1.5, &co, &si);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of the zero needs this separate check.
    EXPECT_TRUE(std::signbit(si));  // (-1, -0) exactly
    MATH_CosSinOfTurn(0.125, &co, &si);
    EXPECT_NEAR(co, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(si, std::sqrt(0.5), 1e-15);
    MATH_CosSinOfTurn(-1e-20, &co, &si);  // whole turn after rounding
    EXPECT_EQ(co, 1.0);
    EXPECT_EQ(si, 0.0);
}

} // namespace
