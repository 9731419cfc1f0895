// Sampling a curve into a line or a through-point B-spline.
#include "curves/splines/curve_sample.h"

#include <cmath>
#include <new>
#include <vector>

#include "curves/splines/bspline_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "math/pt3d.h"

namespace {

// Evaluates the curve at 33 evenly spaced parameters, i/32 from 0 to 1, and rebuilds it from those
// positions alone. A straight run keeps just its two end samples; other shapes go to a fit through
// all of them.
constexpr int32_t kSamples = 33;
constexpr double kOnLine = 1e-6;

// Whether every sample lies within the tolerance of the line through the first and the last.
bool Collinear(const std::vector<Pt3D>& points) {
    const Pt3D a = points.front();
    const Pt3D d = points.back() - a;
    const double length = d.Length();
    // Ends that meet, as on a closed curve, give no direction to divide by, so such a curve goes
    // to the fit.
    if (length <= kOnLine)
        return false;
    const Pt3D u = d / length;
    for (const Pt3D& p : points) {
        const Pt3D v = p - a;
        if ((v - u * v.Dot(u)).Length() > kOnLine)
            return false;
    }
    return true;
}

}  // namespace

int16_t SampleCurvePoints(EntData* curve, EntData** out, int16_t /*option*/) {
    if (!out)
        return 0;
    *out = nullptr;
    if (!curve)
        return 0;
    std::vector<Pt3D> points;
    points.reserve(kSamples);
    for (int32_t i = 0; i < kSamples; ++i) {
        Pt3D p, d;
        if (!GEI_CurvePointAt(curve, static_cast<double>(i) / (kSamples - 1), &p, &d))
            return 0;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return 0;
        points.push_back(p);
    }
    if (Collinear(points)) {
        *out = new (std::nothrow) LineClass(points.front(), points.back());
        return *out ? 1 : 0;
    }
    BSplClass* spline = BSplClass::BSplClassFromPoints(points.data(), kSamples, 1);
    if (!spline)
        return 0;
    // The fitted spline is handed out only after Changed succeeds; until then this function owns
    // it and deletes it on failure.
    if (!spline->Changed()) {
        delete spline;
        return 0;
    }
    *out = spline;
    return 1;
}
