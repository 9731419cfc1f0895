// Numeric tolerances shared by every geometric routine and guarded versions of the standard
// mathematical functions (no NaN from rounding noise, no division of zero by zero in atan2).
#pragma once

#include <cstdint>

// Tolerances shared by every geometric routine.
constexpr double MATH_DBL_TOL = 1e-8;
constexpr float MATH_FLT_TOL = 0.0001f;
constexpr double MATH_ANGLE_TOL = 3.6e-05;  // degrees
constexpr double MATH_ZERO_GUARD = 1e-14;
constexpr double MATH_TWO_PI = 6.283185307179586;
constexpr double MATH_DEG_TO_RAD = 0.017453292519943295;
constexpr double MATH_RAD_TO_DEG = 57.29577951308232;

// Tolerant comparisons: 1 when the values differ by at least the tolerance, else 0. A NaN
// difference counts as equal.
int16_t DblNotEqualTol(double a, double b, double tol);
int16_t FltNotEqualTol(float a, float b, float tol);
int16_t DblNotEqual(double a, double b);
int16_t DblIsZero(double a);
int16_t FltNotEqual(float a, float b);
int16_t FltIsZero(float a);
int16_t AngleNotEqual(double a, double b);
int16_t AngleIsZero(double a);
int16_t FltAngleNotEqual(float a, float b);
int16_t FltAngleIsZero(float a);

// Guarded functions (radians).
void ClampUnit(double* value);
double SafeAcos(double x);
double MATH_Asin(double x);
double MATH_Atan(double x);
double MATH_SafeAtan2(double y, double x);
double SafeSin(double angle);
double SafeCos(double angle);
double MATH_SafeTan(double angle);
double SafeSqrt(double x);
double MATH_SafePow(double base, double power);
double MATH_Floor(double x);
double MATH_Ceil(double x);
double MATH_Modf(double x, double* fraction);
double MATH_Round(double x);
// cos and sin of t full turns, exact at the quarter turns.
void MATH_CosSinOfTurn(double t, double* cosOut, double* sinOut);
// The same under the name the file readers use.
inline void SinCosTurns(double turns, double* cosOut, double* sinOut) {
    MATH_CosSinOfTurn(turns, cosOut, sinOut);
}
