// Plane, polygon and point-set geometry shared by the modelling, drafting, selection and
// rendering code. Outlines are copied into local storage, so no outline length overflows.
#include "math/plane_geometry.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/numeric_helpers.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

// Answers geometric questions about boxes, point sequences, triangles, circles and outlines given
// as plain point arrays. Tasks in an arbitrary plane are first turned with RotationToZ so that
// they can be solved on x and y: the tangent points are turned back afterwards, while an area
// needs no way back. Point arrays are cleaned in place with the help of a work copy that is
// released before returning. The triangle tests compare areas of partial triangles and leave edge
// cases to ProjectPointOnLine. No state is kept between calls.
constexpr double kBoxStart = 1e12;

// A length estimate without a square root: at least the true length and at most about 1.73 times
// it, which is enough to skip degenerate edges.
double AbsSum(const Pt3D& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

// 2 when p projects strictly inside the segment a-b, else 0 (the 3D edge rule).
int16_t OnEdge3D(const Pt3D* p, const Pt3D* a, const Pt3D* b) {
    Pt3D foot;
    const double t = ProjectPointOnLine(p, a, b, &foot);
    // The callers have already found p close to the edge's line, so only the position along it is
    // left to check. At a corner t is exactly 0 or 1, which gives 0 here.
    return (t > 0.0 && t < 1.0) ? 2 : 0;
}

// Dropping the sign lets partial areas be added whatever the winding of the triangle.
double AbsArea2D(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const Pt3D tri[3] = {a, b, c};
    return std::fabs(TriangleSignedArea2D(tri));
}

}  // namespace

Matrix3D RotationToZ(const Pt3D& n) {
    Pt3D u = n;
    u.Normalize();
    // Opposite directions have a zero cross product and so fix no rotation axis; this case
    // therefore names its axis itself. Since u has unit length, 1e-6 acts as an angular tolerance.
    if (std::fabs(u.x) < 1e-6 && std::fabs(u.y) < 1e-6 && u.z < 0.0)
        return Matrix3D(1, 180.0);
    return Matrix3D(u, Pt3D(0, 0, 1));
}

int16_t DPt3DNearPt3D(const DPt3D* a, const Pt3D* b) { return Pt3DNearDPt3D(b, a); }

int16_t BoxCornersBounds(const Pt3D* corners, Pt3D* min, Pt3D* max) {
    if (!corners || !min || !max)
        return 0;
    // Starting with the limits inverted makes the first corner set both of them, as long as
    // coordinates stay within 1e12 in size.
    min->Set(kBoxStart, kBoxStart, kBoxStart);
    max->Set(-kBoxStart, -kBoxStart, -kBoxStart);
    for (int i = 0; i < 8; ++i) {
        const Pt3D& c = corners[i];
        if (c.x < min->x) min->x = c.x;
        if (c.y < min->y) min->y = c.y;
        if (c.z < min->z) min->z = c.z;
        if (c.x > max->x) max->x = c.x;
        if (c.y > max->y) max->y = c.y;
        if (c.z > max->z) max->z = c.z;
    }
    return 1;
}

int16_t Pt3DBoxCorners(const Pt3D* c0, const Pt3D* c1, Pt3D* out) {
    if (!out || !c0 || !c1)
        return 0;
    // Local copies allow out to overlap the two input corners.
    const Pt3D a = *c0, b = *c1;
    // Corners 0 to 3 go round the face at c0's y, and corner i + 4 is corner i moved to c1's y.
    // The inputs are not sorted, so c0 need not be the minimum.
    out[0].Set(a.x, a.y, a.z);
    out[1].Set(b.x, a.y, a.z);
    out[2].Set(b.x, a.y, b.z);
    out[3].Set(a.x, a.y, b.z);
    out[4].Set(a.x, b.y, a.z);
    out[5].Set(b.x, b.y, a.z);
    out[6].Set(b.x, b.y, b.z);
    out[7].Set(a.x, b.y, b.z);
    return 1;
}

int16_t PointsPlaneNormal(const Pt3D* points, int32_t n, Pt3D* normal) {
    if (!points || !normal || n < 3)
        return 0;
    bool haveFirst = false;
    Pt3D first;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Pt3D e = Pt3DSubtract(&points[i + 1], &points[i]);
        if (!haveFirst) {
            if (AbsSum(e) > 1e-7) {
                first = e;
                first.Normalize();
                haveFirst = true;
            }
            continue;
        }
        // Collinear edges are passed over: (0,0,0), (1,0,0), (2,0,0), (2,3,0) gives a zero product
        // at the second edge, then (0,0,3), which becomes (0,0,1). *normal may already hold a tiny
        // product when the result is 0.
        if (AbsSum(e) > 1e-7) {
            Pt3D c = first;
            c.CrossWith(e);
            *normal = c;
            if (c.Length() > 1e-7) {
                normal->Normalize();
                return 1;
            }
        }
    }
    return 0;
}

int16_t Pt3DArray_RemoveDuplicates(Pt3D* points, int32_t n, int32_t* kept) {
    if (!points || n < 1)
        return 0;
    if (kept)
        *kept = 0;
    auto* copy = static_cast<Pt3D*>(MemAlloc(sizeof(Pt3D) * static_cast<size_t>(n)));
    if (!copy)
        return 0;
    int32_t count = 0;
    copy[count++] = points[0];
    for (int32_t i = 1; i < n; ++i) {
        // Comparing with the last point kept, not the last one read, stops slow drift from being
        // swallowed: for x = 0, 0.0000006, 0.0000012 the second goes and the third stays. Equal
        // points that are not neighbours remain, such as the closing point of an outline.
        if (!Pt3DIsEqual(&points[i], &copy[count - 1]))
            copy[count++] = points[i];
    }
    std::memcpy(static_cast<void*>(points), copy, sizeof(Pt3D) * static_cast<size_t>(count));
    if (kept)
        *kept = count;
    MemFree(copy);
    return 1;
}

int16_t PointNearPolyline(const Pt3D* points, int32_t n, const Pt3D* p, double tol) {
    if (!points || !p)
        return 0;
    for (int32_t k = 0; k + 1 < n; ++k) {
        Pt3D foot;
        const double t = ProjectPointOnLine(p, &points[k], &points[k + 1], &foot);
        // The inclusive range accepts the vertices themselves, for which t is exactly 0 or 1. A
        // point beyond an end is refused even when the end lies within tol.
        if (t >= 0.0 && t <= 1.0 && Pt3DGetDistance(&foot, p, nullptr) <= tol)
            return 1;
    }
    return 0;
}

int16_t Pt3DArray_SimplifyPass(double tol, Pt3D* points, int32_t* count, const Pt3D* original,
                               int32_t originalCount) {
    if (!points || !count)
        return 0;
    int32_t c = *count;
    int32_t i = 1;
    while (i < c - 1) {
        // When both neighbours coincide, the vertex is the tip of a spike; removing it would lose
        // the whole excursion, so it stays.
        if (Pt3DIsEqual(&points[i - 1], &points[i + 1])) {
            ++i;
            continue;
        }
        Pt3D mid;
        // The chord that would replace the vertex is judged by its midpoint alone.
        Pt3DLerp(0.5, &points[i - 1], &points[i + 1], &mid);
        if (PointNearPolyline(original, originalCount, &mid, tol)) {
            // The index stays put after a removal, so the vertex that moved up is tested against
            // the same predecessor. With x = 0, 1, 2, 3 on a line, 1 and then 2 are removed in one
            // pass.
            std::memmove(static_cast<void*>(&points[i]), &points[i + 1],
                         sizeof(Pt3D) * static_cast<size_t>(c - i - 1));
            --c;
        } else {
            ++i;
        }
    }
    *count = c;
    return 1;
}

int16_t Pt3DArray_Simplify(double tol, Pt3D* points, int32_t n, int32_t* newCount) {
    if (!points || !newCount || n < 0)
        return 0;
    auto* copy = static_cast<Pt3D*>(MemAlloc(sizeof(Pt3D) * static_cast<size_t>(n)));
    if (!copy)
        return 0;
    // The untouched input is kept as the reference, so deviations are not measured from an already
    // simplified line and do not add up over the passes.
    std::memcpy(static_cast<void*>(copy), points, sizeof(Pt3D) * static_cast<size_t>(n));
    *newCount = n;
    // Each pass either shortens the array or ends the loop, so it terminates.
    while (*newCount > 1) {
        const int32_t before = *newCount;
        Pt3DArray_SimplifyPass(tol, points, newCount, copy, n);
        if (*newCount == before)
            break;
    }
    MemFree(copy);
    return 1;
}

int16_t CircleTangentPoints(const Pt3D* normal, const Pt3D* centre, double radius, Pt3D p,
                            Pt3D* out) {
    if (!normal || !centre || !out)
        return 0;
    Matrix3D move;
    move.Translate(-centre->x, -centre->y, -centre->z);
    const Matrix3D turn = RotationToZ(*normal);
    // In this frame the centre is the origin and the normal is +Z; the formulas below hold only
    // there. The height q.z is ignored, so p is in effect projected onto the circle's plane.
    const Matrix3D m = Matrix3DMultiply(&move, &turn);
    const Pt3D q = TransformPoint(&p, &m);
    const double d2 = q.x * q.x + q.y * q.y;
    if (d2 < 1e-4)
        return 0;
    if (SafeSqrt(d2) < radius)
        return 0;
    // A tangent point is o times q plus or minus s times q turned by a right angle. For radius 3
    // and q = (5,0), o = 0.36 and s = 0.48 give (1.8, 2.4) and (1.8, -2.4), both at distance 3.
    const double o = radius * radius / d2;
    // With p on the circle o is about 1 and rounding can push the difference below zero, hence the
    // absolute value.
    const double s = SafeSqrt(std::fabs(o - o * o));
    Pt3D t[2] = {Pt3D(q.x * o - q.y * s, q.y * o + q.x * s, 0.0),
                 Pt3D(q.x * o + q.y * s, q.y * o - q.x * s, 0.0)};
    Matrix3D back;
    if (!Matrix3DInverse(&m, &back))
        return 0;
    out[0] = TransformPoint(&t[0], &back);
    out[1] = TransformPoint(&t[1], &back);
    return 1;
}

double TriangleArea(const Pt3D* tri) {
    if (!tri)
        return 0.0;
    Pt3D a = Pt3DSubtract(&tri[0], &tri[1]);
    const Pt3D b = Pt3DSubtract(&tri[2], &tri[1]);
    a.CrossWith(b);
    return a.Length() / 2.0;
}

double TriangleSignedArea2D(const Pt3D* tri) {
    if (!tri)
        return 0.0;
    // The counter-clockwise triangle (0,0), (1,0), (0,1) gives -0.5.
    return ((tri[0].x - tri[1].x) * (tri[2].y - tri[1].y) -
            (tri[0].y - tri[1].y) * (tri[2].x - tri[1].x)) / 2.0;
}

int16_t PointInTriangle3D(const Pt3D* p, const Pt3D* tri) {
    if (!p || !tri)
        return 0;
    const double area = TriangleArea(tri);
    if (area < 1e-4)
        return 0;
    const Pt3D t1[3] = {tri[0], tri[1], *p};
    const Pt3D t2[3] = {tri[1], tri[2], *p};
    const Pt3D t3[3] = {tri[2], tri[0], *p};
    // The three triangles p forms with the edges add up to the whole area only when p lies inside.
    // For (0,0), (2,0), (0,2) with area 2, p = (0.5,0.5) gives 0.5 + 1 + 0.5, while (2,2) gives 6.
    // A point off the plane also makes the sum larger.
    const double a1 = TriangleArea(t1), a2 = TriangleArea(t2), a3 = TriangleArea(t3);
    // A tiny partial area means p is near the edge's line, possibly on its extension, so the edge
    // rule decides before the sum is looked at.
    if (a1 < 1e-4)
        return OnEdge3D(p, &tri[0], &tri[1]);
    if (a2 < 1e-4)
        return OnEdge3D(p, &tri[1], &tri[2]);
    if (a3 < 1e-4)
        return OnEdge3D(p, &tri[2], &tri[0]);
    return (a1 + a2 + a3 - area < 1e-4) ? 1 : 0;
}

int16_t PointInTriangleXY(const Pt3D* p, const Pt3D* tri) {
    if (!p || !tri)
        return 0;
    constexpr double m = 1e-6;
    // A cheap box test: p is outside when all three corners lie beyond it on the same side by more
    // than the margin.
    bool allRight = true, allAbove = true, allLeft = true, allBelow = true;
    for (int i = 0; i < 3; ++i) {
        allRight = allRight && (tri[i].x - m > p->x);
        allAbove = allAbove && (tri[i].y - m > p->y);
        allLeft = allLeft && (tri[i].x + m < p->x);
        allBelow = allBelow && (tri[i].y + m < p->y);
    }
    if (allRight || allAbove || allLeft || allBelow)
        return 0;
    const double area = std::fabs(TriangleSignedArea2D(tri));
    if (area < 1e-8)
        return 0;
    const double a1 = AbsArea2D(tri[0], tri[1], *p);
    const double a2 = AbsArea2D(tri[1], tri[2], *p);
    const double a3 = AbsArea2D(tri[2], tri[0], *p);
    // Heights are set to zero because ProjectPointOnLine works in 3D and a sloping edge would
    // shift t.
    const Pt3D flat[3] = {Pt3D(tri[0].x, tri[0].y, 0), Pt3D(tri[1].x, tri[1].y, 0),
                          Pt3D(tri[2].x, tri[2].y, 0)};
    const Pt3D q(p->x, p->y, 0);
    auto edge = [&](int a, int b) -> int16_t {
        Pt3D foot;
        const double t = ProjectPointOnLine(&q, &flat[a], &flat[b], &foot);
        // The margin includes the ends, so a corner yields 2 here, unlike in PointInTriangle3D.
        return (t > -m && t < 1.0 + m) ? 2 : 0;
    };
    if (a1 < m)
        return edge(0, 1);
    if (a2 < m)
        return edge(1, 2);
    if (a3 < m)
        return edge(2, 0);
    return (a1 + a2 + a3 - area < m) ? 1 : 0;
}

double PolygonSignedArea(const Pt3D* points, const Pt3D* normal, int32_t n) {
    if (!points || n < 2)
        return 0.0;
    // TransformPoints overwrites its array, so the caller's points are protected by this copy.
    std::vector<Pt3D> outline(points, points + n);
    Pt3D axis;
    if (normal) {
        // A given normal fixes the side the sign refers to. One found from the points follows the
        // first corner's turn, so a convex outline then comes out negative in either winding.
        axis = *normal;
    } else if (!PointsPlaneNormal(outline.data(), n, &axis)) {
        return 0.0;
    }
    const Matrix3D m = RotationToZ(axis);
    TransformPoints(n, outline.data(), &m);
    auto term = [](const Pt3D& a, const Pt3D& b) {
        // The signed area between an edge and the x axis. For the unit square (0,0), (1,0), (1,1),
        // (0,1) only the third edge counts, with -1.
        return (b.x - a.x) * (b.y - a.y) / 2.0 + (b.x - a.x) * a.y;
    };
    double sum = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i)
        sum += term(outline[static_cast<size_t>(i)], outline[static_cast<size_t>(i + 1)]);
    // The closing edge is added just for an open outline; a repeated first point has already
    // closed it.
    if (Pt3DGetDistance(&outline.front(), &outline.back(), nullptr) > 0.001)
        sum += term(outline.back(), outline.front());
    return sum;
}

void PointAtAngleInPlane(const Pt3D& start, Pt3D* end, double distance, double angle,
                         const Pt3D& xAxis, const Pt3D& normal) {
    if (!end)
        return;
    Pt3D n = normal, x = xAxis;
    if (!n.Normalize() || !x.Normalize())
        return;
    // The old *end has to be read here, before the last statement replaces it.
    if (distance == 0.0)
        distance = (*end - start).Length();
    // x and the normal should be perpendicular; otherwise y is shorter than 1 and the distance is
    // not kept. With normal (0,0,1), x axis (1,0,0), angle 90 and distance 2 the end is start +
    // (0,2,0).
    const Pt3D y = n.Cross(x);
    const double a = angle * M_PI / 180.0;
    *end = start + (x * std::cos(a) + y * std::sin(a)) * distance;
}
