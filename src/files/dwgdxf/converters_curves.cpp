// The converters of the single-curve kinds of a drawing: lines, points, arcs, circles,
// ellipses, splines, rays and construction lines (xlines). Coordinates stay in drawing units
// and world coordinates; the import driver scales what was made.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "files/drawing/entities.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/spline_fit_points.h"
#include "files/import_helpers.h"
#include "views/view_class.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The shortest half-length of rays and construction lines.
constexpr double kMinLineReach = 5000.0;

// The reach L of rays and construction lines: the larger side of the current view's window,
// and at least 5000.
double LineReach() {
    double reach = kMinLineReach;
    if (const ViewClass* view = gCurrentView ? gCurrentView : gMainView) {
        const double w = view->viewMax.x - view->viewMin.x;
        const double h = view->viewMax.y - view->viewMin.y;
        if (std::isfinite(w))
            reach = std::max(reach, w);
        if (std::isfinite(h))
            reach = std::max(reach, h);
    }
    return reach;
}

// A construction line from a to b with the construction pen, regenerated.
EntData* ConstructionLine(const Pt3D& a, const Pt3D& b) {
    auto* line = new (std::nothrow) LineClass(a, b);
    if (!line)
        return nullptr;
    line->MakeConstructionLine();
    line->Changed();
    return line;
}

// Whether the spline is the curve the program's control-point B-spline draws: non-rational
// (or all weights 1), open, cubic, with clamped knots evenly spaced inside.
bool IsUniformClampedCubic(const drawing::Spline& s) {
    const size_t n = s.controlPoints.size();
    if (s.degree != 3 || s.isClosed() || s.isPeriodic() || s.knots.size() != n + 4)
        return false;
    if (s.isRational())
        for (double w : s.weights)
            if (std::fabs(w - 1.0) > 1e-12)
                return false;
    const std::vector<double>& k = s.knots;
    const double first = k.front(), last = k.back(), span = last - first;
    if (!(span > 0.0))
        return false;
    const double tol = 1e-9 * span;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(k[i] - first) > tol || std::fabs(k[k.size() - 1 - i] - last) > tol)
            return false;
    // Knots 3 .. n run evenly from the first to the last.
    const double step = span / static_cast<double>(n - 3);
    for (size_t i = 3; i <= n; ++i)
        if (std::fabs(k[i] - (first + step * static_cast<double>(i - 3))) > tol)
            return false;
    return true;
}

// The exact kernel curve of a degree, knots, weights (empty: none) and control points.
EntData* ExactSpline(int16_t degree, const std::vector<double>& knots, const std::vector<double>& weights,
                     const std::vector<Pt3D>& points) {
    const auto n = static_cast<int32_t>(points.size());
    const bool rational = !weights.empty() && weights.size() == points.size();
    if (degree < 1 || n < degree + 1 || knots.size() != points.size() + static_cast<size_t>(degree) + 1)
        return nullptr;
    for (double k : knots)
        if (!std::isfinite(k))
            return nullptr;
    for (const Pt3D& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return nullptr;
    if (rational)
        for (double w : weights)
            if (!(w > 0.0) || !std::isfinite(w))
                return nullptr;
    auto* curve = new (std::nothrow) ACurveClass();
    if (!curve)
        return nullptr;
    if (!GEI_MakeEdgeFromControlPoints(degree, rational ? 1 : 0, n, static_cast<int32_t>(knots.size()),
                                       knots.data(), points.data(), rational ? weights.data() : nullptr, curve) ||
        curve->Changed() != 1) {
        delete curve;
        return nullptr;
    }
    return curve;
}

// The curve of a spline given by its fit points alone: the cubic through them.
EntData* FitPointSpline(const drawing::Spline& s) {
    std::vector<Pt3D> fit;
    fit.reserve(s.fitPoints.size());
    for (const drawing::Point3& p : s.fitPoints)
        fit.push_back(DwgImport_PointToPt3D(p));
    FitSpline made;
    if (!DwgImport_InterpolateFitPoints(fit, DwgImport_VectorToPt3D(s.startTangent),
                                        DwgImport_VectorToPt3D(s.endTangent), &made))
        return nullptr;
    return ExactSpline(3, made.knots, {}, made.controlPoints);
}

}  // namespace

EntData* OdDbLine_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& line = drawing::cast<drawing::Line>(entity);
    ImpResult r = 0;
    EntData* made = nullptr;
    ImpCreateLine(&r, DwgImport_PointToPt3D(line.start), DwgImport_PointToPt3D(line.end), &made);
    if (r != 0 || !made) {
        delete made;
        return nullptr;
    }
    DwgImport_MapColorAndLayer(entity, created, made);
    return made;
}

EntData* OdDbPoint_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& point = drawing::cast<drawing::Point>(entity);
    ImpResult r = 0;
    EntData* made = nullptr;
    ImpCreatePoint(&r, DwgImport_PointToPt3D(point.position), &made);
    if (r != 0 || !made)
        return nullptr;
    DwgImport_MapColorAndLayer(entity, created, made);
    return made;
}

EntData* OdDbArc_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& arc = drawing::cast<drawing::Arc>(entity);
    // The centre lies in the arc's object coordinate system; the angles run from its X axis.
    const Pt3D centre = DwgImport_PointToPt3D(drawing::ocsToWcs(arc.extrusion, arc.center));
    EntData* made = nullptr;
    if (!GEI_MakeCircularArcCurve(&made, centre, DwgImport_VectorToPt3D(arc.extrusion), arc.radius,
                                  arc.startAngle, arc.endAngle) ||
        !made)
        return nullptr;
    DwgImport_MapCurveAttributes(entity, created, made);
    return made;
}

EntData* OdDbCircle_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& circle = drawing::cast<drawing::Circle>(entity);
    const Pt3D centre = DwgImport_PointToPt3D(drawing::ocsToWcs(circle.extrusion, circle.center));
    EntData* made = nullptr;
    if (!GEI_MakeFullCircleCurve(&made, centre, DwgImport_VectorToPt3D(circle.extrusion),
                                 circle.radius) ||
        !made)
        return nullptr;
    DwgImport_MapCurveAttributes(entity, created, made);
    return made;
}

EntData* OdDbEllipse_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& ellipse = drawing::cast<drawing::Ellipse>(entity);
    // The arc runs counter-clockwise from the start to the end parameter: an end below the
    // start lies a turn further (the arc passes parameter 0), an end at the start closes it.
    double start = ellipse.startParam, end = ellipse.endParam;
    if (!std::isfinite(start) || !std::isfinite(end))
        return nullptr;
    start = std::fmod(start, kTwoPi);
    end = std::fmod(end, kTwoPi);
    if (std::fabs(ellipse.endParam - ellipse.startParam) >= kTwoPi - 1e-12)
        end = start + kTwoPi;
    else if (end <= start)
        end += kTwoPi;
    EntData* made = nullptr;
    if (!(ellipse.radiusRatio > 0.0) ||
        !GEI_MakeEllipseCurve(&made, DwgImport_PointToPt3D(ellipse.center),
                              DwgImport_VectorToPt3D(ellipse.extrusion),
                              DwgImport_VectorToPt3D(ellipse.majorAxis), ellipse.radiusRatio, start, end) ||
        !made)
        return nullptr;
    DwgImport_MapCurveAttributes(entity, created, made);
    return made;
}

EntData* OdDbSpline_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& spline = drawing::cast<drawing::Spline>(entity);
    std::vector<Pt3D> points;
    points.reserve(spline.controlPoints.size());
    for (const drawing::Point3& p : spline.controlPoints)
        points.push_back(DwgImport_PointToPt3D(p));
    // Every degree with its knots comes in exactly (the uniform clamped cubics as the
    // program's own B-spline); a spline given by fit points alone (or whose control data do
    // not fit together) is the cubic through its fit points.
    EntData* made = nullptr;
    if (points.size() > 3 && IsUniformClampedCubic(spline)) {
        ImpResult r = 0;
        ImpCreateBSpline(&r, points.data(), static_cast<int32_t>(points.size()), &made);
    } else if (!spline.knots.empty()) {
        made = ExactSpline(spline.degree, spline.knots, spline.isRational() ? spline.weights : std::vector<double>{},
                           points);
    }
    if (!made && spline.fitPoints.size() >= 2)
        made = FitPointSpline(spline);
    if (!made)
        return nullptr;
    DwgImport_MapCurveAttributes(entity, created, made);
    return made;
}

EntData* OdDbRay_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    const auto& ray = drawing::cast<drawing::Ray>(entity);
    const Pt3D p = DwgImport_PointToPt3D(ray.basePoint);
    const Pt3D d = DwgImport_VectorToPt3D(ray.direction.normalized());
    if (!(d.Length() > 0.0))
        return nullptr;
    const double reach = LineReach();
    return ConstructionLine(p, p + d * (1.0 + 4.0 * reach));
}

EntData* OdDbXline_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    const auto& xline = drawing::cast<drawing::Xline>(entity);
    const Pt3D p = DwgImport_PointToPt3D(xline.basePoint);
    const Pt3D d = DwgImport_VectorToPt3D(xline.direction.normalized());
    if (!(d.Length() > 0.0))
        return nullptr;
    const double reach = LineReach();
    return ConstructionLine(p - d * (2.0 * reach), p + d * (1.0 + 2.0 * reach));
}
