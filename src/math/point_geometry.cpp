// Distances, point arrays, normals, projections, intersections and angles between directions.
#include "math/point_geometry.h"

#include <cmath>

#include "base/numeric_helpers.h"
#include "math/matrix3d.h"

namespace {

// Supplies the basic measurements on points, lines, planes and directions. Much of it rests on a
// few building blocks: ProjectPointOnLine returns an unclamped line parameter together with the
// foot, PointPlaneDistance a signed distance, and Pt3DLerp turns a parameter back into a point.
// Planar questions in space are solved by dropping one coordinate: DominantAxis picks it from a
// normal and ModeAxes names the two that remain. Degenerate input mostly leads to a zero vector, a
// parameter of 0 or a false result. Angles are in degrees.
double Coordinate(const Pt3D& p, int which) { return which == 0 ? p.x : which == 1 ? p.y : p.z; }

// The coordinate indexes (h, k) of a projection mode: 1 y-z, 2 x-z, 3 x-y.
bool ModeAxes(int16_t mode, int* h, int* k) {
    // The mode is the 1-based number of the coordinate left out, which is also what DominantAxis
    // returns. For other modes h and k are not set.
    switch (mode) {
    case 1: *h = 1; *k = 2; return true;
    case 2: *h = 0; *k = 2; return true;
    case 3: *h = 0; *k = 1; return true;
    default: return false;
    }
}

} // namespace

// ---- vector arithmetic and distances ----------------------------------------------------------

double Pt3DDistance(const Pt3D* a, const Pt3D* b) { return Pt3DDistance(*a, *b); }

double Pt3DDistance(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return SafeSqrt(dx * dx + dy * dy + dz * dz);
}

double Pt3DGetDistance(const Pt3D* a, const Pt3D* b, double* out) {
    const double d = Pt3DDistance(a, b);
    if (out)
        *out = d;
    return d;
}

void Pt3DDistanceSquared(const Pt3D* a, const Pt3D* b, double* out) {
    const double dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    if (out)
        *out = dx * dx + dy * dy + dz * dz;
}

void Pt3DLengthSquared(const Pt3D* v, double* out) {
    if (out)
        *out = v->LengthSq();
}

void DPt3DLengthSquared(const DPt3D* v, float* out) {
    if (out)
        *out = v->LengthSq();
}

int16_t Pt3DIsEqual(const Pt3D* a, const Pt3D* b) { return Pt3DIsEqual(*a, *b); }

int16_t Pt3DIsEqual(const Pt3D& a, const Pt3D& b) {
    // Each coordinate is compared separately, so points differing by 0.0000009 in all three count
    // as equal although they are about 0.0000016 apart.
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6
               ? 1
               : 0;
}

void Pt3DLerp(double t, const Pt3D* a, const Pt3D* b, Pt3D* out) {
    // t is not limited to 0..1, so values outside extrapolate. The arguments are computed before
    // Set stores anything, so out may be a or b.
    out->Set(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z));
}

Pt3D PositionLerp(double t, const Pt3D* a, const Pt3D* b) { return PositionLerp(t, *a, *b); }

Pt3D PositionLerp(double t, const Pt3D& a, const Pt3D& b) {
    Pt3D r;
    Pt3DLerp(t, &a, &b, &r);
    return r;
}

void Pt3DLinearCombination(double a, const Pt3D* u, double b, const Pt3D* v, Pt3D* out) {
    out->Set(a * u->x + b * v->x, a * u->y + b * v->y, a * u->z + b * v->z);
}

void Pt3DAddScaled(double s, const Pt3D* v, const Pt3D* p, Pt3D* out) {
    out->Set(p->x + s * v->x, p->y + s * v->y, p->z + s * v->z);
}

void Pt3DScaled(double s, const Pt3D* v, Pt3D* out) { out->Set(s * v->x, s * v->y, s * v->z); }

Pt3D Pt3DCrossProduct(double ax, double ay, double az, double bx, double by, double bz) {
    return Pt3D(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

// ---- point arrays -----------------------------------------------------------------------------

void FindNearestPoint(const Pt3D* p, const Pt3D* points, int32_t n, Pt3D* out) {
    if (!p || !points || n < 1 || !out)
        return;
    double best = 1e12;
    int32_t index = 0;
    for (int32_t i = 0; i < n; ++i) {
        double d = 0.0;
        Pt3DGetDistance(p, &points[i], &d);
        // The strict comparison returns the first of several equally near points.
        if (d < best) {
            best = d;
            index = i;
        }
    }
    *out = points[index];
}

// ---- three- and four-point tests and normals ----------------------------------------------------

int16_t ArePointsCollinear(const Pt3D* a, const Pt3D* b, const Pt3D* c) {
    if (Pt3DSubtract(a, b).Length() < 1e-6)
        return 1;
    if (Pt3DSubtract(c, b).Length() < 1e-6)
        return 1;
    Pt3D foot;
    // Once b is known to differ from both others, the test is its distance from the line a-c, an
    // absolute tolerance and not an angle.
    ProjectPointOnLine(b, a, c, &foot);
    return Pt3DSubtract(b, &foot).Length() < 1e-6 ? 1 : 0;
}

int16_t DPt3DArePointsCollinear(const DPt3D* a, const DPt3D* b, const DPt3D* c) {
    const DPt3D ab(a->x - b->x, a->y - b->y, a->z - b->z);
    if (ab.Length() < 1e-6f)
        return 1;
    const DPt3D cb(c->x - b->x, c->y - b->y, c->z - b->z);
    if (cb.Length() < 1e-6f)
        return 1;
    DPt3D foot;
    DPt3DProjectPointOnLine(b, a, c, &foot);
    // The foot is found in floats, but the final distance is taken in doubles.
    const Pt3D wb(b), wf(&foot);
    return Pt3DSubtract(&wb, &wf).Length() < 1e-6 ? 1 : 0;
}

Pt3D* NormalOfThreePoints(Pt3D* out, const Pt3D* p0, const Pt3D* p1, const Pt3D* p2) {
    if (!out)
        return out;
    // The normal points to the side from which p0, p1, p2 run counter-clockwise; collinear points
    // give (0,0,0). Working in u lets out be one of the inputs.
    Pt3D u = Pt3DSubtract(p1, p0);
    u.CrossWith(Pt3DSubtract(p2, p0));
    u.Normalize();
    *out = u;
    return out;
}

DPt3D* DPt3DTriangleNormal(DPt3D* out, const DPt3D* p0, const DPt3D* p1, const DPt3D* p2) {
    if (!out)
        return out;
    const float ux = p1->x - p0->x, uy = p1->y - p0->y, uz = p1->z - p0->z;
    const float vx = p2->x - p0->x, vy = p2->y - p0->y, vz = p2->z - p0->z;
    out->Set(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
    out->Normalize();
    return out;
}

Pt3D* NormalOfQuad(Pt3D* out, const Pt3D* p0, const Pt3D* p1, const Pt3D* p2, const Pt3D* p3) {
    // Looks for a corner whose two edges both have length, so a quad with two coinciding
    // neighbours still gets a normal: p0 = p1 leads to p1, p2, p3, and p1 = p2 to p2, p3, p0. The
    // cyclic order is kept, so the side does not flip.
    const bool d12 = Pt3DDistance(p1, p2) > 0.0;
    if (d12 && Pt3DDistance(p0, p1) > 0.0)
        return NormalOfThreePoints(out, p0, p1, p2);
    if (d12 && Pt3DDistance(p2, p3) > 0.0)
        return NormalOfThreePoints(out, p1, p2, p3);
    return NormalOfThreePoints(out, p2, p3, p0);
}

int16_t TurnSign3D(const Pt3D* a, const Pt3D* b, const Pt3D* c, int16_t mode) {
    // Mode 0 takes the plane from the three points themselves, dropping the coordinate in which
    // their normal is largest so that the projected corner does not collapse.
    if (mode == 0) {
        Pt3D w = Pt3DSubtract(a, b);
        w.CrossWith(Pt3DSubtract(c, b));
        w.Normalize();
        mode = DominantAxis(w.x, w.y, w.z);
    }
    int h = 0, k = 0;
    if (!ModeAxes(mode, &h, &k))
        return 0;
    // p - q is the 2D cross product of a - b and c - b. In mode 3, (0,0), (1,0), (1,1) turns left
    // with p = -1 and q = 0, giving -1; a right turn gives 1. The comparison has no tolerance.
    const double p = (Coordinate(*a, h) - Coordinate(*b, h)) * (Coordinate(*c, k) - Coordinate(*b, k));
    const double q = (Coordinate(*c, h) - Coordinate(*b, h)) * (Coordinate(*a, k) - Coordinate(*b, k));
    if (p > q)
        return 1;
    if (p < q)
        return -1;
    return 0;
}

int16_t DominantAxis(double x, double y, double z) {
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    int16_t axis = 2;
    // The tests run in sequence and a later one overrides, so ties go to z before y before x:
    // (1,1,0) gives 2 and (0,0,0) gives 3.
    if (ax >= ay && ax >= az)
        axis = 1;
    if (ay >= ax && ay >= az)
        axis = 2;
    if (az >= ax && az >= ay)
        axis = 3;
    return axis;
}

Pt3D PerpendicularVector(double a, double b, double c) {
    auto small = [](double v) { return std::fabs(v) < 1e-6; };
    auto large = [](double v) { return std::fabs(v) > 1e-6; };
    if (small(a) && small(b) && small(c))
        return Pt3D(1, 0, 0);
    if (large(a)) {
        if (small(b))
            return Pt3D(0, 1, 0);
        if (small(c))
            return Pt3D(0, 0, 1);
        // Chosen so that the products cancel: for (2,3,6) the result (0,1,-0.5) gives 3 - 3 = 0.
        // The result is perpendicular but not of unit length.
        return Pt3D(0, 1, -b / c);
    }
    // From here |a| is at most 1e-6, so the X axis is the usual answer.
    if (large(b)) {
        if (small(a))
            return Pt3D(1, 0, 0);
        if (small(c))
            return Pt3D(0, 0, 1);
        return Pt3D(1, 0, -a / c);
    }
    if (small(a))
        return Pt3D(1, 0, 0);
    if (small(b))
        return Pt3D(0, 1, 0);
    return Pt3D(1, -a / b, 0);
}

// ---- lines and planes ---------------------------------------------------------------------------

double ProjectPointOnLine(const Pt3D* p, const Pt3D* a, const Pt3D* b, Pt3D* out) {
    Pt3D foot;
    double t = 0.0;
    // Points that coincide with an end get exactly 0 or 1, free of rounding; range tests in the
    // callers depend on this at vertices.
    if (Pt3DIsEqual(p, a)) {
        foot = *a;
    } else if (Pt3DIsEqual(p, b)) {
        foot = *b;
        t = 1.0;
    } else {
        const Pt3D d = Pt3DSubtract(b, a);
        // This is the squared length. For a = (0,0,0), b = (4,0,0), p = (5,2,0) t is 20 / 16 =
        // 1.25 and the foot (5,0,0), beyond b.
        const double length = Dot(d, d);
        // A segment too short to divide by keeps t = 0, which makes a the foot.
        if (length > 1e-9)
            t = Dot(Pt3DSubtract(p, a), d) / length;
        Pt3DAddScaled(t, &d, a, &foot);
    }
    if (out)
        *out = foot;
    return t;
}

float DPt3DProjectPointOnLine(const DPt3D* p, const DPt3D* a, const DPt3D* b, DPt3D* out) {
    auto same = [](const DPt3D* u, const DPt3D* v) {
        // The float version needs coarser limits: ends match within 0.0001 per coordinate instead
        // of 1e-6.
        return std::fabs(u->x - v->x) < 0.0001f && std::fabs(u->y - v->y) < 0.0001f &&
               std::fabs(u->z - v->z) < 0.0001f;
    };
    DPt3D foot;
    float t = 0.0f;
    if (same(p, a)) {
        foot = *a;
    } else if (same(p, b)) {
        foot = *b;
        t = 1.0f;
    } else {
        const float dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
        const float length = dx * dx + dy * dy + dz * dz;
        if (length > 1e-8f)
            t = ((p->x - a->x) * dx + (p->y - a->y) * dy + (p->z - a->z) * dz) / length;
        foot.Set(a->x + t * dx, a->y + t * dy, a->z + t * dz);
    }
    if (out)
        *out = foot;
    return t;
}

double ProjectVectorOnAxis(const Pt3D* v, const Pt3D* w, Pt3D* out) {
    const double ww = Dot(*w, *w);
    // t counts in multiples of w, which need not be a unit vector: w = (0,0,2) and v = (1,0,6)
    // give 12 / 4 = 3 and the projection (0,0,6).
    const double t = ww > 1e-9 ? Dot(*w, *v) / ww : 0.0;
    if (out)
        Pt3DScaled(t, w, out);
    return t;
}

double PointPlaneDistance(const Pt3D* p, const Pt3D* n, const Pt3D* planePoint) {
    // Positive on the side n points to. The value is scaled by the length of n, so it is a true
    // distance only for a unit normal.
    return Dot(Pt3DSubtract(p, planePoint), *n);
}

double PointPlaneDistance3P(const Pt3D* p, const Pt3D* q0, const Pt3D* q1, const Pt3D* q2) {
    // This product points to the side from which q0, q1, q2 run clockwise, and distances are
    // positive there. Collinear points give a zero normal and hence 0.
    Pt3D m = Pt3DSubtract(q0, q1);
    m.CrossWith(Pt3DSubtract(q2, q1));
    m.Normalize();
    return Dot(Pt3DSubtract(p, q1), m);
}

Pt3D* ProjectPointToPlane(Pt3D* out, const Pt3D* p, const Pt3D* n, const Pt3D* planePoint) {
    // n has to be a unit vector, because the distance used as the length of the offset grows with
    // n.
    const Pt3D offset = Pt3DScaleToLength(n, PointPlaneDistance(p, n, planePoint));
    if (out)
        *out = Pt3DSubtract(p, &offset);
    return out;
}

Pt3D* LinePlaneIntersection(Pt3D* out, const Pt3D* linePoint, const Pt3D* direction,
                            const Pt3D* n, const Pt3D* planePoint) {
    const double a = Dot(*n, *direction);
    const double b = Dot(*n, *planePoint);
    const double c = Dot(*n, *linePoint);
    const Pt3D& l = *linePoint;
    const Pt3D& d = *direction;
    Pt3D r;
    if (b == 0.0) {
        // A plane through the origin: measured from P + D, then D is taken off again.
        Pt3D shifted = *planePoint;
        shifted.Add(d);
        // The detour cancels out: for the plane z = 0, line point (0,0,4) and direction (0,0,-2),
        // t is (-2 - 4) / -2 = 3, and 4 - 6 + 2 = 0 puts the point on the plane.
        const double t = std::fabs(a) > 1e-6 ? (Dot(*n, shifted) - c) / a : 0.0;
        r.Set(l.x + t * d.x - d.x, l.y + t * d.y - d.y, l.z + t * d.z - d.z);
    } else {
        // A line parallel to the plane gets t = 0 and so returns linePoint; callers that must tell
        // the cases apart have to test for it themselves.
        const double t = std::fabs(a) > 1e-6 ? (b - c) / a : 0.0;
        r.Set(l.x + t * d.x, l.y + t * d.y, l.z + t * d.z);
    }
    if (out)
        *out = r;
    return out;
}

int16_t SegmentPlaneCrossing(const Pt3D* a, const Pt3D* b, const Pt3D* planePoint, const Pt3D* n,
                             Pt3D* out) {
    const double da = PointPlaneDistance(a, n, planePoint);
    const double db = PointPlaneDistance(b, n, planePoint);
    auto sign = [](double v) { return v < 0.0 ? -1 : v > 0.0 ? 1 : 0; };
    // An end lying on the plane has sign 0 and counts as a crossing when the other end is off it.
    // Both ends on the plane give 0.
    if (sign(da) == sign(db))
        return 0;
    // Differing signs keep the sum above zero, and the length of n cancels out: distances 3 and -1
    // give t = 0.75.
    const double t = std::fabs(da) / (std::fabs(da) + std::fabs(db));
    if (out)
        Pt3DLerp(t, a, b, out);
    return 1;
}

bool Seg3DIntersectInPlane(const Pt3D* points, Pt3D* out, double* params, int16_t mode,
                           bool unbounded) {
    if (!points)
        return false;
    const Pt3D& p0 = points[0];
    const Pt3D& p1 = points[1];
    const Pt3D& p2 = points[2];
    const Pt3D& p3 = points[3];
    // Set first, so that every later failure leaves the first point in out.
    if (out)
        *out = p0;
    if (mode == 0) {
        // The plane's normal is taken from the two directions, or from the first direction and the
        // link p1-p2 if that product is longer, as with nearly parallel segments.
        Pt3D w1 = Pt3DSubtract(&p1, &p0);
        w1.CrossWith(Pt3DSubtract(&p3, &p2));
        Pt3D w2 = Pt3DSubtract(&p1, &p0);
        w2.CrossWith(Pt3DSubtract(&p2, &p1));
        Pt3D w = w1.Length() < w2.Length() ? w2 : w1;
        w.Normalize();
        // After normalising, the length is about 1 or exactly 0; 0 means that neither product gave
        // a usable plane.
        if (w.Length() < 0.0001)
            return false;
        mode = DominantAxis(w.x, w.y, w.z);
    }
    const Pt3D* q = points;
    int h = 0, k = 1;
    if (!ModeAxes(mode, &h, &k))
        return false;
    const double ah = Coordinate(q[1], h) - Coordinate(q[0], h);
    const double ak = Coordinate(q[1], k) - Coordinate(q[0], k);
    const double bh = Coordinate(q[2], h) - Coordinate(q[3], h);
    const double bk = Coordinate(q[2], k) - Coordinate(q[3], k);
    const double eh = Coordinate(q[0], h) - Coordinate(q[2], h);
    const double ek = Coordinate(q[0], k) - Coordinate(q[2], k);
    // Solves p0 + s(p1 - p0) = p2 + t(p3 - p2) in the two kept coordinates by Cramer's rule. For
    // (0,0)-(4,0) and (1,-1)-(1,3) det is -16 and both s and t are 0.25, which is the point (1,0).
    const double det = ah * bk - ak * bh;
    // The determinant grows with both segment lengths, so very short segments are turned down
    // along with parallel ones.
    if (std::fabs(det) <= 1e-5)
        return false;
    const double s = (ek * bh - eh * bk) / det;
    const double t = (ak * eh - ah * ek) / det;
    if (!unbounded) {
        if (s < -1e-6 || s > 1.000001 || t < -1e-6 || t > 1.000001)
            return false;
    }
    // The point is taken on the first segment. The dropped coordinate was not compared, so skew
    // segments can pass with the second one at another depth.
    if (out)
        Pt3DLerp(s, &p0, &p1, out);
    if (params) {
        params[0] = s;
        params[1] = t;
    }
    return true;
}

// ---- angles and directions ------------------------------------------------------------------------

double AngleAroundAxis(const Pt3D* p, const Pt3D* c, const Pt3D* q, const Pt3D* axis) {
    Pt3D d = Pt3DSubtract(p, c);
    Pt3D g = Pt3DSubtract(q, c);
    d.Normalize();
    g.Normalize();
    // The arc cosine covers just 0 to 180 degrees and cannot tell the sense of rotation, which the
    // trial turn below settles.
    const double alpha = SafeAcos(Dot(d, g)) * MATH_RAD_TO_DEG;
    const Pt3D origin;
    Matrix3D turn;
    MakeAxisRotation(&origin, *axis, alpha, &turn);
    TransformPoints(1, &d, &turn);
    // If turning d by alpha reaches g, alpha is the answer, otherwise the way round is the longer
    // one: a right angle in the opposite sense gives 270. This presumes that both directions are
    // perpendicular to the axis.
    return Pt3DDistance(&d, &g) <= 0.001 ? alpha : 360.0 - alpha;
}

double AngleBetweenVectors(Pt3D u, Pt3D v) {
    u.Normalize();
    v.Normalize();
    // The angle has no sense of rotation. A zero vector makes the product 0 and so yields 90.
    return SafeAcos(Dot(u, v)) * MATH_RAD_TO_DEG;
}

double DominantPlaneAngle(Pt3D v) {
    v.Normalize();
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    double radians;
    // The smallest component is dropped and the angle measured in the plane of the other two; on a
    // tie x goes before y and y before z.
    if (ax <= ay && ax <= az)
        radians = MATH_SafeAtan2(v.z, v.y);
    else if (ay <= ax && ay <= az)
        radians = MATH_SafeAtan2(v.z, v.x);
    else
        radians = MATH_SafeAtan2(v.y, v.x);
    return radians * MATH_RAD_TO_DEG;
}

void DirectionToAngles(Pt3D v, double* azimuth, double* elevation) {
    if (!azimuth || !elevation)
        return;
    v.Normalize();
    auto equal = [](double a, double b) { return DblNotEqualTol(a, b, 1e-14) == 0; };
    // A vertical direction has no azimuth of its own, so 0 is reported by convention.
    if (equal(v.z, 1.0)) {
        *elevation = 90.0;
        *azimuth = 0.0;
        return;
    }
    if (equal(v.z, -1.0)) {
        *elevation = -90.0;
        *azimuth = 0.0;
        return;
    }
    *elevation = MATH_Asin(v.z) * MATH_RAD_TO_DEG;
    // Handled before the quotient v.y / v.x is formed, which keeps a zero x out of the division.
    if (equal(v.x, 0.0)) {
        *azimuth = v.y > 0.0 ? 90.0 : 270.0;
    } else if (equal(v.y, 0.0)) {
        *azimuth = v.x > 0.0 ? 0.0 : 180.0;
    } else {
        // The arc tangent covers only -90 to 90 degrees, so the signs restore the quadrant:
        // (-1,-1,0) gives 45 + 180 = 225 and (1,-1,0) gives -45 + 360 = 315.
        double a = MATH_Atan(v.y / v.x) * MATH_RAD_TO_DEG;
        if (v.x < 0.0)
            a += 180.0;
        else if (v.y < 0.0)
            a += 360.0;
        *azimuth = a;
    }
}

Pt3D AnglesToDirection(double azimuth, double elevation) {
    const double a = azimuth * MATH_DEG_TO_RAD;
    const double e = elevation * MATH_DEG_TO_RAD;
    // The inverse of DirectionToAngles, with a result of unit length: azimuth 90 and elevation 0
    // give (0,1,0) up to rounding.
    return Pt3D(SafeCos(a) * SafeCos(e), SafeSin(a) * SafeCos(e), SafeSin(e));
}

