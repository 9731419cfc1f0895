// CurveClass: evaluation along the curve's points.
#include "curves/curve_class.h"

#include <algorithm>
#include <cmath>

int16_t CurveClass::Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent) {
    const int32_t n = GetNumPts();
    if (n < 1 || !HasPts() || !point)
        return 0;
    if (!(t >= 0.0))
        t = 0.0;
    t = std::min(t, 1.0);
    Pt3D a, b;
    if (n == 1) {
        GetPts(point, 0);
        if (mode == 2 && tangent)
            tangent->Set(1, 0, 0);
        return 1;
    }
    const double position = t * (n - 1);
    int32_t i = static_cast<int32_t>(std::floor(position));
    i = std::min(i, n - 2);
    const double local = position - i;
    GetPts(&a, i);
    GetPts(&b, i + 1);
    point->Set(a.x + (b.x - a.x) * local, a.y + (b.y - a.y) * local, a.z + (b.z - a.z) * local);
    if (mode == 2 && tangent) {
        Pt3D d(b.x - a.x, b.y - a.y, b.z - a.z);
        d.Normalize();
        *tangent = d;
    }
    return 1;
}
