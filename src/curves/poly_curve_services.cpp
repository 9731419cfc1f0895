// The curve services of polygons: a curve's polyline (a line's points, a segment list put in
// order, other curves sampled through evaluation, thinned) and the curves of a conversion.
#include "curves/poly_curve_services.h"

#include <cmath>
#include <new>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/conic_class.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "math/plane_geometry.h"

namespace {

// Turns curves into polylines for polygons and creates the curve entities that polygons are
// converted into. Polyline takes a line's stored points, orders separate segments through
// Curves_OrderSegments and samples other curves, then thins the result. The creating methods
// return new entities, or null on failure, and are reached through one shared service object.
constexpr uint8_t kLineSegments = 2;
constexpr double kThinning = 0.00001;

// The tolerance applies to each axis separately, so points 1e-6 apart on all three still match.
bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
           std::fabs(a.z - b.z) <= 1e-6;
}

}  // namespace

// The path starts with the first pair, which sets its direction, and grows at either end. Pairs
// A-B, C-B, C-D give A, B, C, D, with the second pair turned round. A branch such as A-B, B-C, B-D
// gives an empty result, because B is no longer an end. An odd last point is ignored.
std::vector<Pt3D> Curves_OrderSegments(const Pt3D* pairs, int32_t n) {
    std::vector<Pt3D> path;
    const int32_t count = n / 2;
    if (!pairs || count < 1)
        return path;
    std::vector<bool> used(static_cast<size_t>(count), false);
    path = {pairs[0], pairs[1]};
    used[0] = true;
    for (int32_t placed = 1; placed < count; ++placed) {
        bool found = false;
        // Each search starts again from the first segment, since one that did not fit earlier may
        // fit the longer path.
        for (int32_t s = 0; s < count && !found; ++s) {
            if (used[static_cast<size_t>(s)])
                continue;
            const Pt3D& a = pairs[2 * s];
            const Pt3D& b = pairs[2 * s + 1];
            // The back is tried before the front, so the segment closing a loop repeats the start
            // point at the end: a triangle gives 4 points.
            if (Same(path.back(), a)) {
                path.push_back(b);
            } else if (Same(path.back(), b)) {
                path.push_back(a);
            } else if (Same(path.front(), b)) {
                path.insert(path.begin(), a);
            } else if (Same(path.front(), a)) {
                path.insert(path.begin(), b);
            } else {
                continue;
            }
            used[static_cast<size_t>(s)] = true;
            found = true;
        }
        if (!found)
            return {};
    }
    return path;
}

std::vector<Pt3D> PolyCurveServices::Polyline(EntData* curve, int16_t samples) {
    std::vector<Pt3D> out;
    if (!curve || curve->GetCategory() != ENT_CATEGORY_CURVE)
        return out;
    const int32_t n = curve->GetNumPts();
    if (curve->IsType(QEN_LINE)) {
        if (!curve->Pts || n <= 0)
            return out;
        if (curve->IsSubType(kLineSegments))
            out = Curves_OrderSegments(curve->Pts, n);
        else
            out.assign(curve->Pts, curve->Pts + n);
    } else if (auto* c = dynamic_cast<CurveClass*>(curve)) {
        // At least two samples are taken, which also keeps the division below from being by zero.
        // Five samples evaluate at 0, 0.25, 0.5, 0.75 and 1; a failed evaluation simply leaves its
        // point out.
        const int32_t count = samples < 2 ? 2 : samples;
        for (int32_t i = 0; i < count; ++i) {
            Pt3D p;
            if (c->Evaluate(0, static_cast<double>(i) / (count - 1), &p, nullptr))
                out.push_back(p);
        }
    }
    // Two points are already minimal. If thinning fails or keeps nothing, the list keeps its full
    // length.
    if (out.size() > 2) {
        int32_t kept = static_cast<int32_t>(out.size());
        if (Pt3DArray_Simplify(kThinning, out.data(), kept, &kept) && kept > 0)
            out.resize(static_cast<size_t>(kept));
    }
    return out;
}

EntData* PolyCurveServices::Line(const Pt3D& a, const Pt3D& b) {
    auto* line = new (std::nothrow) LineClass(a, b);
    if (line)
        line->Changed();
    return line;
}

EntData* PolyCurveServices::Arc(const Pt3D& centre, const Pt3D& start, const Pt3D& axis,
                                const Pt3D& direction, double sweep, uint8_t quality) {
    const Pt3D pts[2] = {centre, start};
    return MakeArcCenterStart(pts, axis, direction, sweep, quality);
}

EntData* PolyCurveServices::Circle(const Pt3D& centre, const Pt3D& through, const Pt3D& xAxis,
                                   const Pt3D& normal) {
    const Pt3D pts[2] = {centre, through};
    CircleClass* circle = MakeCircleCenterPoint(pts);
    if (!circle)
        return nullptr;
    circle->SetXAxis(xAxis);
    circle->SetNormal(normal);
    // The axis and normal are set after the circle was made, so it has to be updated again.
    circle->Changed();
    return circle;
}

EntData* PolyCurveServices::Conic(const Pt3D& start, const Pt3D& end, const Pt3D& apex,
                                  const Pt3D& shoulder) {
    return ConicClass::CreateFromPoints(start, end, apex, shoulder);
}

PolyCurveServices& Curves_PolyServices() {
    static PolyCurveServices services;
    return services;
}
