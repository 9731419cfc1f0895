// Numeric tolerances and guarded mathematical functions of the geometry layer.
#include "base/numeric_helpers.h"

#include <cmath>

int16_t DblNotEqualTol(double a, double b, double tol) {
    return std::fabs(a - b) >= tol ? 1 : 0;
}

int16_t FltNotEqualTol(float a, float b, float tol) {
    const float diff = static_cast<float>(std::fabs(a - b));
    return diff >= tol ? 1 : 0;
}

int16_t DblNotEqual(double a, double b) { return DblNotEqualTol(a, b, MATH_DBL_TOL); }
int16_t DblIsZero(double a) { return DblNotEqual(a, 0.0) == 0 ? 1 : 0; }
int16_t FltNotEqual(float a, float b) { return FltNotEqualTol(a, b, MATH_FLT_TOL); }
int16_t FltIsZero(float a) { return FltNotEqual(a, 0.0f) == 0 ? 1 : 0; }
int16_t AngleNotEqual(double a, double b) { return DblNotEqualTol(a, b, MATH_ANGLE_TOL); }
int16_t AngleIsZero(double a) { return AngleNotEqual(a, 0.0) == 0 ? 1 : 0; }
int16_t FltAngleNotEqual(float a, float b) {
    return FltNotEqualTol(a, b, static_cast<float>(MATH_ANGLE_TOL));
}
int16_t FltAngleIsZero(float a) { return FltAngleNotEqual(a, 0.0f) == 0 ? 1 : 0; }

void ClampUnit(double* value) {
    if (!value)
        return;
    if (*value > 1.0)
        *value = 1.0;
    else if (*value < -1.0)
        *value = -1.0;
    else if (std::fabs(*value) < MATH_ZERO_GUARD)
        *value = 0.0;
}

double SafeAcos(double x) {
    ClampUnit(&x);
    return std::acos(x);
}

double MATH_Asin(double x) {
    ClampUnit(&x);
    return std::asin(x);
}

double MATH_Atan(double x) { return std::atan(x); }

double MATH_SafeAtan2(double y, double x) {
    if (std::fabs(y) < MATH_ZERO_GUARD)
        y = y >= 0.0 ? MATH_ZERO_GUARD : -MATH_ZERO_GUARD;
    if (std::fabs(x) < MATH_ZERO_GUARD)
        x = 0.0;
    return std::atan2(y, x);
}

double SafeSin(double angle) {
    return std::fabs(angle) < MATH_ZERO_GUARD ? 0.0 : std::sin(angle);
}

double SafeCos(double angle) {
    return std::fabs(angle) < MATH_ZERO_GUARD ? 1.0 : std::cos(angle);
}

double MATH_SafeTan(double angle) {
    return std::fabs(angle) < MATH_ZERO_GUARD ? 0.0 : std::tan(angle);
}

double SafeSqrt(double x) { return x >= MATH_ZERO_GUARD ? std::sqrt(x) : 0.0; }

double MATH_SafePow(double base, double power) {
    if (std::fabs(base) < MATH_ZERO_GUARD)
        base = 0.0;
    if (std::fabs(power) < MATH_ZERO_GUARD)
        power = 0.0;
    if (base == 0.0 && power == 0.0)
        return 0.0;
    return std::pow(base, power);
}

double MATH_Floor(double x) { return std::floor(x); }
double MATH_Ceil(double x) { return std::ceil(x); }

double MATH_Modf(double x, double* fraction) {
    double whole = 0.0;
    const double frac = std::modf(x, &whole);
    if (fraction)
        *fraction = frac;
    return whole;
}

double MATH_Round(double x) { return MATH_Modf(x >= 0.0 ? x + 0.5 : x - 0.5, nullptr); }

void MATH_CosSinOfTurn(double t, double* cosOut, double* sinOut) {
    double whole = 0.0;
    double f = std::modf(t, &whole);
    if (f < 0.0)
        f += 1.0;
    if (f >= 1.0)  // a tiny negative fraction rounds up to a whole turn
        f = 0.0;
    int quarter = 0;
    double r = f;
    if (f >= 0.75) {
        quarter = 3;
        r = f - 0.75;
    } else if (f >= 0.5) {
        quarter = 2;
        r = f - 0.5;
    } else if (f >= 0.25) {
        quarter = 1;
        r = f - 0.25;
    }
    const double c = std::cos(MATH_TWO_PI * r);
    const double s = std::sin(MATH_TWO_PI * r);
    double co = c, si = s;
    switch (quarter) {
    case 1: co = -s; si = c; break;
    case 2: co = -c; si = -s; break;
    case 3: co = s; si = -c; break;
    default: break;
    }
    if (cosOut)
        *cosOut = co;
    if (sinOut)
        *sinOut = si;
}
