// The line entity: construction, evaluation along its polyline and nearest point.
#include "curves/line_class.h"

#include <cmath>

#include "math/point_geometry.h"

LineClass::LineClass() {
    SetType(QEN_LINE);
    SetSubType(1);
}

LineClass::LineClass(const Pt3D& start, const Pt3D& end) : LineClass() {
    const Pt3D points[2] = {start, end};
    AssignPts(points, 2);
    Changed();
}

LineClass::LineClass(const Pt3D* points, int32_t n, uint8_t subtype) {
    SetType(QEN_LINE);
    SetSubType(subtype);
    if (points && n > 0) {
        AssignPts(points, n);
        AssignDPts(points, subtype == 2 ? 2 : 1, n);
    }
}

int16_t LineClass::Evaluate(int16_t mode, double t, Pt3D* position, Pt3D* tangent) {
    const int32_t n = GetNumPts();
    if (n < 2)
        return CurveClass::Evaluate(mode, t, position, tangent);
    const double s = std::fmin(std::fmax(t, 0.0), 1.0) * double(n - 1);
    int32_t k = static_cast<int32_t>(std::floor(s));
    if (k > n - 2)
        k = n - 2;
    Pt3D a, b;
    GetPts(&a, k);
    GetPts(&b, k + 1);
    if (position)
        Pt3DLerp(s - double(k), &a, &b, position);
    if (tangent) {
        *tangent = Pt3DSubtract(&b, &a);
        tangent->Normalize();
    }
    return 1;
}

int16_t LineClass::ClosestPoint(int16_t mode, Pt3D p, Pt3D* out, Pt3D* second, double* param) {
    const int32_t n = GetNumPts();
    if (n < 2)
        return CurveClass::ClosestPoint(mode, p, out, second, param);
    double best = 1e300;
    Pt3D bestPoint;
    double bestParam = 0.0;
    const int32_t step = IsSubType(2) ? 2 : 1;
    for (int32_t k = 0; k + 1 < n; k += step) {
        Pt3D a, b, foot;
        GetPts(&a, k);
        GetPts(&b, k + 1);
        double t = ProjectPointOnLine(&p, &a, &b, &foot);
        if (t < 0.0 || t > 1.0) {
            t = t < 0.0 ? 0.0 : 1.0;
            foot = t == 0.0 ? a : b;
        }
        const double d = Pt3DGetDistance(&foot, &p, nullptr);
        if (d < best) {
            best = d;
            bestPoint = foot;
            bestParam = (double(k) + t) / double(n - 1);
        }
    }
    if (out)
        *out = bestPoint;
    if (second)
        *second = bestPoint;
    if (param)
        *param = bestParam;
    return 1;
}
