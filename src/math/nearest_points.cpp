// The nearest point of a polyline in model space, with its parameter and direction.
#include "math/nearest_points.h"

#include <cmath>

#include "math/point_geometry.h"

namespace {

// Finds the polyline point nearest to p in two stages. A scan over the segments keeps the closest
// clamped foot and its segment index k. Then k and the distances to the two end points select how
// parameter and direction are formed: from the extended end segment near an end, or as a fraction
// of the total length elsewhere.
constexpr double kStartBest = 1e12;

}  // namespace

int16_t NearestPointOnPolylineParam(const DPt3D* points, int32_t n, Pt3D p, Pt3D* out,
                                    Pt3D* direction, double* parameter) {
    if (!points || n < 2 || !out || !direction || !parameter)
        return 0;
    auto pt = [&](int32_t i) { return Pt3D(&points[i]); };
    const Pt3D first = pt(0), last = pt(n - 1);
    const double d0 = Pt3DGetDistance(&p, &first, nullptr);
    const double dn = Pt3DGetDistance(&p, &last, nullptr);
    double best = kStartBest;
    int32_t k = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Pt3D a = pt(i), b = pt(i + 1);
        Pt3D foot;
        const double t = ProjectPointOnLine(&p, &a, &b, &foot);
        *parameter = t;
        if (t < 0.0)
            foot = a;
        else if (t > 1.0)
            foot = b;
        const double d = Pt3DGetDistance(&foot, &p, nullptr);
        // The strict test leaves a shared vertex with the earlier segment, so the direction is
        // that of the segment arriving there.
        if (d < best) {
            best = d;
            k = i;
            *out = foot;
        }
    }
    // At the start point the first segment is treated as an endless line: for (0,0), (10,0) and p
    // = (-2,3), out becomes (-2,0) and the parameter -0.2.
    if (k == 0 && std::fabs(best - d0) < 0.0001) {
        const Pt3D a = pt(0), b = pt(1);
        *parameter = ProjectPointOnLine(&p, &a, &b, out);
        *direction = Pt3DSubtract(&b, &a);
        direction->Normalize();
    } else if (k == n - 2 && std::fabs(best - dn) < 0.0001) {
        const Pt3D a = pt(n - 2), b = pt(n - 1);
        *parameter = ProjectPointOnLine(&p, &a, &b, out);
        *direction = Pt3DSubtract(&b, &a);
        direction->Normalize();
    } else {
        double total = 0.0, partial = 0.0;
        for (int32_t i = 0; i + 1 < n; ++i) {
            const Pt3D a = pt(i), b = pt(i + 1);
            const double len = Pt3DGetDistance(&a, &b, nullptr);
            total += len;
            if (i < k)
                partial += len;
        }
        const Pt3D pk = pt(k);
        // With (0,0), (4,0), (4,4) and p = (5,1) the foot is (4,1), so 4 + 1 out of 8 gives 0.625.
        partial += Pt3DGetDistance(&pk, out, nullptr);
        if (total > 0.0001)
            *parameter = partial / total;
        *direction = Pt3DSubtract(out, &pk);
        direction->Normalize();
    }
    return 1;
}
