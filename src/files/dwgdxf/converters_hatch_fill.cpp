// The solid fill of a drawing's hatch as filled polygons: each boundary path flattened into an
// outline in the hatch's object coordinate system, the outlines nested by the hatch's style
// (odd parity, outermost, whole area), and each filled area one polygon without an outline whose
// holes are joined to it by a bridge (the fill is even-odd, so the bridge's two sides cancel).
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "drafting/poly_class.h"
#include "files/drawing/entities.h"
#include "files/dwgdxf/converters_blocks.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/spline_fit_points.h"
#include "files/import_helpers.h"

namespace {

// Turns a hatch's loops into filled polygon entities. DwgImport_SolidHatchFill passes each loop to
// Flatten, which sends curved pieces through Arc and Spline; they add their points with Push, so
// an outline holds finite points without immediate repeats. Inside then gives the nesting depth,
// and Bridge merges the holes into a copy of the outline around them. The work stays in the
// hatch's flat coordinates until the finished area is converted to world points for ImpCreatePoly.
// The helpers keep no state between calls, and an outline is closed implicitly from its last point
// to its first.
constexpr double kTwoPi = 6.283185307179586;
// Segments of a full turn of an arc, and of a spline's knot span.
constexpr int kTurnSegments = 64;
constexpr int kSpanSegments = 8;
// The most points one outline keeps (a polygon's fill takes fewer than 4000).
constexpr size_t kMaxOutlinePoints = 3000;
constexpr uint8_t kSolidFillPattern = 1;

using Outline = std::vector<drawing::Point2>;

void Push(Outline* out, drawing::Point2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // Neighbouring edges usually share an end point, and the exact comparison keeps it once.
    // Points that differ by rounding both stay.
    if (!out->empty() && out->back().x == p.x && out->back().y == p.y)
        return;
    out->push_back(p);
}

// The points of an arc about the centre from start to end (radians, counter-clockwise when
// end > start), the first point included.
void Arc(Outline* out, drawing::Point2 centre, drawing::Point2 major, double ratio, double start, double end) {
    const double sweep = end - start;
    if (!std::isfinite(sweep))
        return;
    // A quarter turn gives 16 segments. The minimum of two keeps a middle point on very short
    // arcs, and for a zero sweep Push reduces the equal points to one.
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kTwoPi * kTurnSegments)));
    // The minor axis is the major one turned a quarter counter-clockwise and scaled, so a rotated
    // ellipse needs no separate angle. The loop's a is the ellipse's parameter counted from the
    // major axis; with ratio 1 it is the plain angle.
    const drawing::Point2 minor{-major.y * ratio, major.x * ratio};
    for (int i = 0; i <= n; ++i) {
        const double a = start + sweep * i / n;
        Push(out, {centre.x + major.x * std::cos(a) + minor.x * std::sin(a),
                   centre.y + major.y * std::cos(a) + minor.y * std::sin(a)});
    }
}

// The counter-clockwise sweep of an arc edge from its angles (a clockwise edge keeps its angles
// mirrored).
void EdgeAngles(const drawing::Hatch::Edge& e, double* start, double* end) {
    *start = e.startAngle;
    *end = e.endAngle;
    // Negated angles make the sweep run backwards: a clockwise edge from 0 to a quarter turn
    // becomes 0 to minus a quarter. The full turn added or taken off below keeps the direction
    // when the angles pass zero, so 350 to 10 degrees counter-clockwise becomes 350 to 370.
    if (!e.counterClockwise) {
        *start = -e.startAngle;
        *end = -e.endAngle;
        if (*end > *start)
            *end -= kTwoPi;
    } else if (*end < *start) {
        *end += kTwoPi;
    }
}

// A point of a B-spline of the degree over the knots (rational with weights), by de Boor.
bool SplinePoint(int degree, const std::vector<double>& knots, const std::vector<drawing::Point2>& cps,
                 const std::vector<double>& weights, double u, drawing::Point2* out) {
    // Needs at least degree + 1 control points and exactly degree + 1 more knots than control
    // points, or the indices below leave the arrays; Spline checks this for the knots a drawing
    // gives.
    const int n = static_cast<int>(cps.size()) - 1;
    int s = degree;
    // Finds the knot span holding u. Stopping at n lets the end of the curve, where u equals the
    // last knots, be evaluated in the last span.
    while (s < n && u >= knots[static_cast<size_t>(s + 1)])
        ++s;
    std::vector<double> x(static_cast<size_t>(degree + 1)), y(x.size()), w(x.size());
    for (int j = 0; j <= degree; ++j) {
        const size_t i = static_cast<size_t>(s - degree + j);
        // Points are blended multiplied by their weights and divided by the blended weight at the
        // end; without weights that divisor stays 1.
        const double wi = weights.empty() ? 1.0 : weights[i];
        x[static_cast<size_t>(j)] = cps[i].x * wi;
        y[static_cast<size_t>(j)] = cps[i].y * wi;
        w[static_cast<size_t>(j)] = wi;
    }
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const size_t i = static_cast<size_t>(s - degree + j);
            const double span = knots[i + static_cast<size_t>(degree) + 1 - static_cast<size_t>(r)] - knots[i];
            // Repeated knots give a zero span; the factor 0 then takes the previous entry instead
            // of dividing by zero.
            const double a = span != 0.0 ? (u - knots[i]) / span : 0.0;
            const size_t k = static_cast<size_t>(j);
            x[k] = (1.0 - a) * x[k - 1] + a * x[k];
            y[k] = (1.0 - a) * y[k - 1] + a * y[k];
            w[k] = (1.0 - a) * w[k - 1] + a * w[k];
        }
    const double wd = w[static_cast<size_t>(degree)];
    if (!(std::fabs(wd) > 0.0))
        return false;
    *out = {x[static_cast<size_t>(degree)] / wd, y[static_cast<size_t>(degree)] / wd};
    return true;
}

void Spline(Outline* out, const drawing::Hatch::Edge& e) {
    int degree = e.degree;
    std::vector<double> knots = e.knots;
    std::vector<drawing::Point2> cps = e.controlPoints;
    std::vector<double> weights = e.rational && e.weights.size() == cps.size() ? e.weights : std::vector<double>{};
    // A cubic with 4 control points must have 8 knots, for example. Data that fails the count is
    // not evaluated as it stands.
    if (degree < 1 || cps.size() < static_cast<size_t>(degree) + 1 || knots.size() != cps.size() + static_cast<size_t>(degree) + 1) {
        // A spline edge given by its fit points: the cubic through them.
        std::vector<Pt3D> fit;
        for (const drawing::Point2& p : e.fitPoints)
            fit.emplace_back(p.x, p.y, 0.0);
        FitSpline made;
        if (!DwgImport_InterpolateFitPoints(fit, Pt3D(e.startTangent.x, e.startTangent.y, 0.0),
                                            Pt3D(e.endTangent.x, e.endTangent.y, 0.0), &made)) {
            // When no curve can be interpolated, the fit points, or the control points if there
            // are none, are joined by straight lines.
            for (const drawing::Point2& p : e.fitPoints.empty() ? e.controlPoints : e.fitPoints)
                Push(out, p);
            return;
        }
        degree = 3;
        knots = made.knots;
        cps.clear();
        for (const Pt3D& p : made.controlPoints)
            cps.push_back({p.x, p.y});
        weights.clear();
    }
    // The curve is defined from knots[degree] to knots[number of control points]: a cubic with 5
    // control points has the two spans starting at knots 3 and 4.
    const size_t first = static_cast<size_t>(degree), last = cps.size();
    for (size_t span = first; span < last; ++span) {
        const double a = knots[span], b = knots[span + 1];
        // Repeated knots make spans of no length, which add nothing to the curve.
        if (!(b > a))
            continue;
        for (int i = 0; i <= kSpanSegments; ++i) {
            drawing::Point2 p;
            if (SplinePoint(degree, knots, cps, weights, a + (b - a) * i / kSpanSegments, &p))
                Push(out, p);
        }
    }
}

Outline Flatten(const drawing::Hatch::Loop& loop) {
    Outline out;
    if (loop.isPolyline()) {
        const size_t n = loop.polyline.size();
        for (size_t i = 0; i < n; ++i) {
            const drawing::Hatch::PolylineVertex& v = loop.polyline[i];
            const drawing::Point2& next = loop.polyline[(i + 1) % n].point;
            Push(&out, v.point);
            // The segment after the last vertex leads back to the first, so its bulge counts only
            // in a closed loop. A straight segment needs no more than its end points, the second
            // of which the next pass adds.
            if (std::fabs(v.bulge) < 1e-12 || !std::isfinite(v.bulge) || (i + 1 == n && !loop.closed))
                continue;
            const double dx = next.x - v.point.x, dy = next.y - v.point.y;
            const double chord = std::hypot(dx, dy);
            if (!(chord > 0.0))
                continue;
            // The bulge is the tangent of a quarter of the arc's angle, negative for a clockwise
            // arc. From (0,0) to (2,0) with bulge 1, theta is half a turn, along is practically 0,
            // the centre is (1,0), and the arc runs from angle pi to 2 pi through (1,-1).
            const double theta = 4.0 * std::atan(v.bulge);
            // The signed distance from the chord's middle to the centre, positive to the left of
            // the chord. It changes sign with the bulge and also once the arc exceeds half a turn.
            const double along = 0.5 * chord / std::tan(0.5 * theta);
            const drawing::Point2 c{0.5 * (v.point.x + next.x) - dy / chord * along,
                                    0.5 * (v.point.y + next.y) + dx / chord * along};
            const double r = std::hypot(v.point.x - c.x, v.point.y - c.y);
            const double a = std::atan2(v.point.y - c.y, v.point.x - c.x);
            Arc(&out, c, {r, 0.0}, 1.0, a, a + theta);
        }
    } else {
        for (const drawing::Hatch::Edge& e : loop.edges) {
            using Type = drawing::Hatch::Edge::Type;
            double start = 0.0, end = 0.0;
            switch (e.type) {
            case Type::Line:
                Push(&out, e.start);
                Push(&out, e.end);
                break;
            case Type::CircularArc:
                EdgeAngles(e, &start, &end);
                Arc(&out, e.center, {std::fabs(e.radius), 0.0}, 1.0, start, end);
                break;
            case Type::EllipticArc:
                EdgeAngles(e, &start, &end);
                // An ellipse without a positive ratio has no area to outline, so the edge adds no
                // points.
                if (e.minorRatio > 0.0)
                    Arc(&out, e.center, e.majorAxis, e.minorRatio, start, end);
                break;
            case Type::Spline:
                Spline(&out, e);
                break;
            }
        }
    }
    // The closing point is dropped because Area, Inside and Bridge wrap round to the first point
    // themselves.
    if (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y)
        out.pop_back();
    if (out.size() > kMaxOutlinePoints) {
        Outline thinned;
        // The step is above 1 here, so the indices never repeat and stay within the outline: 4500
        // points give a step of 1.5 and keep points 0, 1, 3, 4, 6 and so on.
        const double step = static_cast<double>(out.size()) / kMaxOutlinePoints;
        for (size_t i = 0; i < kMaxOutlinePoints; ++i)
            thinned.push_back(out[static_cast<size_t>(i * step)]);
        out.swap(thinned);
    }
    return out;
}

// The shoelace sum, positive for a counter-clockwise outline. Loops may run either way, so the
// caller takes the absolute value.
double Area(const Outline& o) {
    double a = 0.0;
    for (size_t i = 0; i < o.size(); ++i) {
        const drawing::Point2& p = o[i];
        const drawing::Point2& q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

bool Inside(const drawing::Point2& p, const Outline& o) {
    bool in = false;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        const drawing::Point2& a = o[i];
        const drawing::Point2& b = o[j];
        // Counts the edges crossed by a ray towards larger x. The one-sided comparison of y counts
        // a vertex shared by two edges once and leaves out horizontal edges, which also keeps the
        // divisor from being zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The outline with the hole joined to it at their nearest points.
void Bridge(Outline* outer, const Outline& hole) {
    size_t bestI = 0, bestJ = 0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < outer->size(); ++i)
        for (size_t j = 0; j < hole.size(); ++j) {
            const double d = std::hypot((*outer)[i].x - hole[j].x, (*outer)[i].y - hole[j].y);
            if (d < best) {
                best = d;
                bestI = i;
                bestJ = j;
            }
        }
    Outline joined(outer->begin(), outer->begin() + static_cast<std::ptrdiff_t>(bestI) + 1);
    // The count runs to hole.size() inclusive so that the hole's nearest point appears at both
    // ends, and the outer point is repeated after it. A square with a triangular hole becomes 4 +
    // 3 + 2 = 9 points.
    for (size_t k = 0; k <= hole.size(); ++k)
        joined.push_back(hole[(bestJ + k) % hole.size()]);
    joined.insert(joined.end(), outer->begin() + static_cast<std::ptrdiff_t>(bestI), outer->end());
    outer->swap(joined);
}

}  // namespace

EntData* DwgImport_SolidHatchFill(const drawing::Hatch& hatch, qenList* created) {
    std::vector<Outline> outlines;
    for (const drawing::Hatch::Loop& loop : hatch.loops) {
        Outline o = Flatten(loop);
        // Loops that collapse to a point or a line are dropped before nesting, so they don't shift
        // the depth of the others.
        if (o.size() >= 3 && std::fabs(Area(o)) > 0.0)
            outlines.push_back(std::move(o));
    }
    // The depth of each outline: how many others hold it.
    std::vector<int> depth(outlines.size(), 0);
    for (size_t i = 0; i < outlines.size(); ++i)
        for (size_t j = 0; j < outlines.size(); ++j)
            if (i != j && Inside(outlines[i].front(), outlines[j]))
                ++depth[i];
    // Odd parity fills every even depth less the depths below it; outermost fills the first
    // ring; the whole area the outer outlines alone.
    const int deepest = hatch.style == 2 ? 0 : hatch.style == 1 ? 1 : std::numeric_limits<int>::max();
    std::vector<EntData*> polygons;
    for (size_t i = 0; i < outlines.size(); ++i) {
        // With three nested squares of depths 0, 1 and 2, odd parity makes polygons of 0 and 2,
        // while the other two styles make one of 0.
        if (depth[i] % 2 != 0 || depth[i] > deepest)
            continue;
        Outline area = outlines[i];
        for (size_t j = 0; j < outlines.size(); ++j)
            if (depth[j] == depth[i] + 1 && depth[j] <= deepest && Inside(outlines[j].front(), outlines[i]))
                Bridge(&area, outlines[j]);
        std::vector<Pt3D> points;
        points.reserve(area.size());
        for (const drawing::Point2& p : area)
            points.push_back(DwgImport_PointToPt3D(drawing::ocsToWcs(hatch.extrusion, {p.x, p.y, hatch.elevation})));
        ImpResult r = 0;
        EntData* made = nullptr;
        ImpCreatePoly(&r, points.data(), static_cast<int32_t>(points.size()), &made);
        if (r != 0 || !made) {
            // An area that cannot be made is left out and the remaining ones are still tried.
            delete made;
            continue;
        }
        DwgImport_MapColorAndLayer(hatch, created, made);
        auto* polygon = static_cast<PolyClass*>(made);
        polygon->FillPattern = kSolidFillPattern;
        // Read after the attribute mapping, so that the fill follows the pen colour the polygon
        // has by then.
        polygon->FillColor = polygon->Header.lineStyle.GetColor();
        polygon->ShowOutline = 0;
        polygon->Changed();
        polygons.push_back(polygon);
    }
    // A single polygon is returned without being appended to created here, just as the group is
    // below.
    if (polygons.size() <= 1)
        return polygons.empty() ? nullptr : polygons.front();
    // Several areas make a group of their polygons, as a polyline's segments do.
    ImpResult r = 0;
    EntData* group = nullptr;
    ImpCreateGroup(&r, nullptr, &group);
    if (r != 0 || !group) {
        delete group;
        // Without a group one entity can be returned, so the first polygon is kept and the others
        // are freed. This comes before the loop that appends polygons to created, so the list gets
        // no entry for a freed one.
        for (size_t i = 1; i < polygons.size(); ++i)
            delete polygons[i];
        return polygons.front();
    }
    for (EntData* polygon : polygons) {
        ImpAddToGroup(&r, polygon, group);
        ImpAppendToList(&r, created, polygon);
    }
    DwgImport_MapColorAndLayer(hatch, created, group);
    group->Changed();
    return group;
}
