// The outline geometry of the polygon kinds: every outline is built into a vector of its own.
#include "drafting/poly_outline.h"

#include <cmath>
#include <numbers>

#include "math/point_geometry.h"

namespace {

// Turns a shape record into a list of 3D points. PolyBuildOutline picks a builder by kind: the
// frame kinds start from PolyFrameCorners, the regular polygons and the star turn given vertices
// about a centre, and the point rectangles step along the two axes from the first point.
// PolyUpdateSizes reads sizes from the definition points, while the width and height setters go
// the other way and move the points to match the sizes. Nothing is kept between calls: all state
// sits in the shape, whose axes should be perpendicular unit vectors for signs and sizes to come
// out right.
constexpr double kDeg = std::numbers::pi / 180.0;

// A vector too short to have a direction gives exactly zero instead of a division by almost
// nothing; Turn tests for that zero to detect a missing axis.
Pt3D Unit(const Pt3D& v) {
    const double l = v.Length();
    return l < 1e-14 ? Pt3D(0, 0, 0) : v * (1.0 / l);
}
// Scaled to the signed length; a vector too short to have a direction stays as it is.
Pt3D ScaleTo(const Pt3D& v, double length) {
    const double l = v.Length();
    return l < 1e-14 ? v : v * (length / l);
}
// As ScaleTo, but a vector too short to have a direction becomes (0, 0, 1) first.
Pt3D WithLength(const Pt3D& v, double length) {
    return v.Length() < 1e-14 ? Pt3D(0, 0, length) : ScaleTo(v, length);
}
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return (a + b) * 0.5; }
Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D out;
    ProjectPointOnLine(&p, &a, &b, &out);
    return out;
}
// p turned right-handedly by the angle about the axis through c.
Pt3D Turn(const Pt3D& p, const Pt3D& c, const Pt3D& axis, double degrees) {
    // Rodrigues' rotation, so the axis may have any length but zero; without an axis the point
    // comes back unturned. With the axis along z and c at the origin, (1, 0, 0) turned by 90 goes
    // to k x v = (0, 1, 0).
    const Pt3D k = Unit(axis);
    if (k.LengthSq() == 0)
        return p;
    const Pt3D v = p - c;
    const double co = std::cos(degrees * kDeg), si = std::sin(degrees * kDeg);
    return c + v * co + k.Cross(v) * si + k * (k.Dot(v) * (1 - co));
}
Pt3D Normal(const PolyShape& s) { return s.xAxis.Cross(s.yAxis); }

void RoundedRect(const PolyShape& s, std::vector<Pt3D>& out) {
    Pt3D p[5];
    PolyFrameCorners(s, p);
    const double lq = (p[1] - p[0]).Length(), lv = (p[3] - p[0]).Length();
    double r = s.radius;
    // A radius over half a side would make neighbouring arcs overlap, so a quarter of the shorter
    // side replaces it: 10 by 4 with radius 3 is drawn with radius 1. The stored radius stays as
    // it was.
    if (r > lq / 2 || r > lv / 2)
        r = std::min(lq, lv) / 4;
    for (int k = 0; k < 4; ++k) {
        const Pt3D& pk = p[k];
        const Pt3D u = Unit(p[k + 1] - pk) * r;
        const Pt3D w = Unit(p[k == 0 ? 3 : k - 1] - pk) * r;
        const Pt3D centre = pk + w + u;
        // From the arriving side (pk + w) to the leaving side (pk + u) in seven equal steps.
        for (int i = 0; i < 8; ++i) {
            // i = 0 gives centre - u = pk + w and i = 7 gives centre - w = pk + u, so the straight
            // sides need no points of their own. Four corners of 8 points and the closing one make
            // 33.
            const double a = 90.0 * kDeg * i / 7.0;
            out.push_back(centre - u * std::cos(a) - w * std::sin(a));
        }
    }
    out.push_back(out[0]);
}

void FrameCircle(PolyShape& s, std::vector<Pt3D>& out) {
    Pt3D p[5];
    PolyFrameCorners(s, p);
    const Pt3D c = Mid(p[0], p[2]);
    // The smaller distance to a side's midpoint is half the shorter side, so the circle stays
    // inside the frame; the caller's shape receives it as its radius.
    s.radius = std::min((c - Mid(p[0], p[1])).Length(), (c - Mid(p[1], p[2])).Length());
    // This cross product makes the circle run the same way round as P0 to P3. Crossing it with a
    // fixed direction just yields some start direction lying in the plane.
    const Pt3D n = Unit((p[2] - p[1]).Cross(p[0] - p[1]));
    const Pt3D first = c + ScaleTo(n.Cross(Unit(Pt3D(1, 2, 3))), s.radius);
    // Steps of 15 degrees; the 25th point copies the first instead of being turned by 360, so the
    // outline closes without a rounding gap.
    for (int i = 0; i < 25; ++i)
        out.push_back(i == 24 ? out[0] : Turn(first, c, n, 15.0 * i));
}

// The quarter conic from start to end whose tangents meet at the apex, through the shoulder
// S = O + rho (apex - O), O the corner opposite the apex; sampled as a rational quadratic.
void ConicQuadrant(const Pt3D& a, const Pt3D& b, const Pt3D& apex, double rho,
                   std::vector<Pt3D>& out) {
    // At t = 0.5 the curve lies w / (1 + w) of the way from mid(a, b) to the apex, hence w = r /
    // (1 - r). For rho = 0.75, r = 0.5 and w = 1, a parabola; rho = 0.5 gives w = 0, a straight
    // chord; a smaller rho bends inwards. The large weight stands in for the infinite one at r =
    // 1.
    const double r = 2 * rho - 1;  // the shoulder's share of the way from mid(a, b) to the apex
    const double w = r >= 1 ? 1e6 : r / (1 - r);
    for (int i = 0; i < kPolyConicSamples; ++i) {
        const double t = static_cast<double>(i) / (kPolyConicSamples - 1);
        const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
        out.push_back((a * b0 + apex * b1 + b * b2) * (1.0 / (b0 + b1 + b2)));
    }
}

void FrameConic(const PolyShape& s, std::vector<Pt3D>& out) {
    Pt3D p[5];
    PolyFrameCorners(s, p);
    const Pt3D m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m23 = Mid(p[2], p[3]),
               m30 = Mid(p[3], p[4]);
    const double rho = s.kindParam;
    // Written so that a NaN is refused too. As rho is neither 0 nor 1 here, a conic frame with two
    // points takes its corners from the width and height branch of PolyFrameCorners.
    if (!(rho > 0 && rho < 1))
        return;
    // Each quarter emits both its ends, so the side midpoints appear twice in a row; the list has
    // 4 * 16 + 1 = 65 points.
    ConicQuadrant(m30, m01, p[0], rho, out);
    ConicQuadrant(m01, m12, p[1], rho, out);
    ConicQuadrant(m12, m23, p[2], rho, out);
    ConicQuadrant(m23, m30, p[3], rho, out);
    out.push_back(out[0]);
}

void Triangle(const PolyShape& s, std::vector<Pt3D>& out) {
    if (s.points.size() != 2)
        return;
    const Pt3D c = s.points[0], v = s.points[1], n = Normal(s);
    const double r = (v - c).Length();
    // Inscribed: v is itself a corner. Otherwise v is the middle of a side, and the corners lie at
    // r / cos 60 = 2r, at 60, 180 and -60 degrees from it.
    if (s.kind == kPolyRegularInscribed) {
        out.push_back(v);
        const Pt3D v1 = c + Unit(Turn(v, c, n, 120) - c) * r;
        out.push_back(v1);
        out.push_back(Turn(v1, c, n, 120));
    } else {
        out.push_back(c + Unit(Turn(v, c, n, 60) - c) * (2 * r));
        out.push_back(c - Unit(v - c) * (2 * r));
        out.push_back(c + Unit(Turn(v, c, n, -60) - c) * (2 * r));
    }
    out.push_back(out[0]);
}

void Regular(const PolyShape& s, std::vector<Pt3D>& out) {
    const int16_t sides = PolyCountParam(s.kindParam);
    // The count was truncated, so 5.9 draws five sides. Three sides go to Triangle, which wants
    // exactly two points where the general case accepts more.
    if (sides < 3 || sides > 100 || s.points.empty())
        return;
    if (sides == 3)
        return Triangle(s, out);
    if (s.points.size() < 2)
        return;
    const Pt3D c = s.points[0], v = s.points[1], n = Normal(s);
    const double step = 360.0 / sides;
    Pt3D vertex = v;
    if (s.kind == kPolyRegularCircumscribed) {
        // The corner lies along v turned by half a step, at the apothem over cos(step / 2).
        const Pt3D q = Turn(v, c, n, step / 2);
        // For a square whose side is 1 from the centre the corner lies at 1 / cos 45 = 1.414.
        vertex = c + ScaleTo(q - c, (v - c).Length() / std::cos(step / 2 * kDeg));
    }
    for (int k = 0; k < sides; ++k) {
        out.push_back(vertex);
        vertex = Turn(vertex, c, n, step);
    }
    out.push_back(out[0]);
}

void Star(PolyShape& s, std::vector<Pt3D>& out) {
    const int m = 2 * PolyCountParam(s.kindParam);
    // m counts outer and inner vertices together, so stars of 3 to 50 points pass. The third point
    // is required even when it is not free, because its distance from the centre sets the inner
    // radius.
    if (m <= 5 || m >= 101 || s.points.size() < 3)
        return;
    const Pt3D c = s.points[0], i = s.points[2], n = Normal(s);
    Pt3D outer = s.points[1];
    const double dIn = (i - c).Length(), dOut = (outer - c).Length();
    const double step = 720.0 / m;
    Pt3D inner = i;
    // The inner vertex starts half a step behind the outer one because the loop turns it before
    // its first use. With five points the step is 72: inner starts at -36, is emitted at +36, and
    // the next outer follows at 72.
    if (s.freeInnerVertex == 0)
        inner = Turn(c + (outer - c) * (dOut > 0.0001 ? dIn / dOut : 0.0), c, n, -step / 2);
    // Stored before the loop turns it, so rebuilding from the written-back point gives the same
    // star.
    s.points[2] = inner;
    s.points.resize(3);
    out.push_back(outer);
    for (int k = 1; k < m; ++k) {
        if (k % 2) {
            inner = Turn(inner, c, n, step);
            out.push_back(inner);
        } else {
            outer = Turn(outer, c, n, step);
            out.push_back(outer);
        }
    }
    out.push_back(out[0]);
}

// The rectangle of kinds 9 to 12: centred (from p0 by half sizes) or from the corner p0.
void PointRect(const PolyShape& s, bool centred, std::vector<Pt3D>& out) {
    if (s.points.empty())
        return;
    const Pt3D p = s.points[0];
    const double f = centred ? 0.5 : 1.0;
    // A negative size reaches against its axis, as ScaleTo keeps the sign. The two point lists
    // below run in opposite senses round the rectangle.
    const Pt3D hx = ScaleTo(s.xAxis, s.width * f), hy = ScaleTo(s.yAxis, s.height * f);
    if (centred)
        out = {p - hx - hy, p - hx + hy, p + hx + hy, p + hx - hy, p - hx - hy};
    else
        out = {p, p + hx, p + hx + hy, p + hy, p};
}

}  // namespace

int16_t PolyCountParam(double kindParam) {
    // Converting a double outside the target range is undefined, so the range is tested first; NaN
    // fails both comparisons and gives 0.
    if (!(kindParam > -32769.0 && kindParam < 32768.0))
        return 0;
    return static_cast<int16_t>(kindParam);
}

void PolyFrameCorners(const PolyShape& s, Pt3D out[5]) {
    const size_t count = s.points.size();
    const Pt3D n = Normal(s);
    Pt3D dirA = s.xAxis, dirB = s.yAxis;
    if (count == 0) {
        for (int i = 0; i < 5; ++i)
            out[i] = Pt3D(0, 0, 0);
        return;
    }
    const Pt3D c = s.points[0];
    // P0 and P2 are found first, by the number of points. Two points are opposite corners
    // (parameter 0) or a centre and a direction for the width (parameter 1); three are a centre
    // and one point per half size; any other case is a centre with width and height along the
    // axes.
    if (count == 2 && s.kindParam == 0) {
        out[0] = s.points[0];
        out[2] = s.points[1];
    } else if (count == 2 && s.kindParam == 1) {
        const Pt3D hx = WithLength(s.points[1] - c, s.width / 2);
        const Pt3D hy = WithLength(hx.Cross(n), s.height / 2);
        out[0] = c - hx + hy;
        out[2] = c + hx - hy;
        dirA = hx;
        dirB = hy;
    } else if (count == 3) {
        const Pt3D ex = Foot(s.points[1], c, c + s.xAxis) - c;
        const Pt3D ey = Foot(s.points[2], c, c + s.yAxis) - c;
        out[0] = c - ex + ey;
        out[2] = c + ex - ey;
    } else {
        const Pt3D hx = ScaleTo(s.xAxis, s.width / 2), hy = ScaleTo(s.yAxis, s.height / 2);
        out[0] = c - hx + hy;
        out[2] = c + hx - hy;
    }
    // The remaining corners are P0 dropped onto the two sides through P2. With P0 = (0, 2), P2 =
    // (4, 0) and plain axes, P1 = (4, 2) and P3 = (0, 0).
    out[1] = Foot(out[0], out[2], out[2] + dirB);
    out[3] = Foot(out[0], out[2], out[2] + dirA);
    out[4] = out[0];
}

std::vector<Pt3D> PolyBuildOutline(PolyShape& s) {
    std::vector<Pt3D> out;
    switch (s.kind) {
    case kPolyFrameRect:
        if (!s.points.empty()) {
            Pt3D p[5];
            PolyFrameCorners(s, p);
            out.assign(p, p + 5);
        }
        break;
    case kPolyRoundedRect:
        if (!s.points.empty())
            RoundedRect(s, out);
        break;
    case kPolyFrameCircle:
        if (!s.points.empty())
            FrameCircle(s, out);
        break;
    case kPolyFrameConic:
        if (!s.points.empty())
            FrameConic(s, out);
        break;
    case kPolyPoints:
    case kPolyFromCurves:
        // These kinds are copied as stored, so the outline is closed only if the points already
        // are.
        out = s.points;
        break;
    case kPolyRegularInscribed:
    case kPolyRegularCircumscribed:
        Regular(s, out);
        break;
    case kPolyCentredRect:
    case kPolyCentredRect3:
        PointRect(s, true, out);
        break;
    case kPolyCornerRect:
    case kPolyCornerRect3:
        PointRect(s, false, out);
        break;
    case kPolyStar:
        Star(s, out);
        break;
    default:
        break;
    }
    return out;
}

namespace {
// The signed size of the foot f from the base point along the axis: negative unless it points
// along the axis.
double SignedSize(const Pt3D& base, const Pt3D& f, const Pt3D& axis, double factor) {
    const Pt3D d = f - base;
    const double size = factor * d.Length();
    // A foot lies on the axis line, so the cosine is near 1 or -1 and 0.99 merely separates the
    // two; this holds only for a unit axis.
    return Unit(d).Dot(axis) < 0.99 ? -size : size;
}
}  // namespace

void PolyUpdateSizes(PolyShape& s) {
    const double f = (s.kind == kPolyCentredRect || s.kind == kPolyCentredRect3) ? 2.0 : 1.0;
    if ((s.kind == kPolyCentredRect || s.kind == kPolyCornerRect) && s.points.size() >= 2) {
        const Pt3D p0 = s.points[0], p1 = s.points[1];
        // For the centred kind p1 is a corner seen from the centre, hence the factor 2: p0 = (0,
        // 0) and p1 = (3, -2) give width 6 and height -4.
        s.width = SignedSize(p0, Foot(p1, p0, p0 + s.xAxis), s.xAxis, f);
        s.height = SignedSize(p0, Foot(p1, p0, p0 + s.yAxis), s.yAxis, f);
    } else if ((s.kind == kPolyCentredRect3 || s.kind == kPolyCornerRect3) &&
               s.points.size() >= 3) {
        // The normal must be taken before xAxis is replaced: it keeps the plane while p0 to p1
        // sets the new x direction. The width is therefore never negative; the height, measured
        // from p1, can be.
        const Pt3D n = Normal(s);
        const Pt3D p0 = s.points[0], p1 = s.points[1], p2 = s.points[2];
        s.xAxis = Unit(p1 - p0);
        s.yAxis = n.Cross(s.xAxis);
        s.width = f * (p1 - p0).Length();
        s.height = SignedSize(p1, Foot(p2, p1, p1 + s.yAxis), s.yAxis, f);
    }
}

namespace {
// The reverse of PolyUpdateSizes: the first point stays and the others follow the signed sizes.
// Missing points are added, surplus ones kept.
void PlaceDependentPoints(PolyShape& s) {
    if (s.points.empty())
        return;
    const Pt3D p0 = s.points[0];
    switch (s.kind) {
    case kPolyCentredRect:
    case kPolyCornerRect: {
        const double f = s.kind == kPolyCentredRect ? 0.5 : 1.0;
        s.points.resize(std::max<size_t>(s.points.size(), 2));
        s.points[1] = p0 + ScaleTo(s.xAxis, s.width * f) + ScaleTo(s.yAxis, s.height * f);
        break;
    }
    case kPolyCentredRect3:
    case kPolyCornerRect3: {
        const double f = s.kind == kPolyCentredRect3 ? 0.5 : 1.0;
        s.points.resize(std::max<size_t>(s.points.size(), 3));
        s.points[1] = p0 + ScaleTo(s.xAxis, s.width * f);
        s.points[2] = s.points[1] + ScaleTo(s.yAxis, s.height * f);
        break;
    }
    default:
        break;
    }
}
}  // namespace

void PolySetWidth(PolyShape& s, double width) {
    s.width = width;
    PlaceDependentPoints(s);
}

void PolySetHeight(PolyShape& s, double height) {
    s.height = height;
    PlaceDependentPoints(s);
}
