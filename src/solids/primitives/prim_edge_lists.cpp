// The edge curves of the two-point cylinder, block and pyramid in the order the surface
// primitives read them, each checked against the solid's body.
#include "solids/primitives/prim_edge_lists.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "math/point3.h"
#include "model/gei_queries.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Pt3D Point(const SolidClass* s, int32_t i) {
    Pt3D p;
    s->GetPts(&p, i);
    return p;
}

// Whether the point lies on the body (within a tolerance that grows with the size).
bool OnBody(SolidClass* s, const Pt3D& p, double size) {
    Pt3D nearest;
    double u = 0.0, v = 0.0;
    int32_t face = -1;
    // A failed query counts as off the body. The tolerance below is 1e-6 up to size 1 and grows
    // from there, to 0.0005 for size 500.
    if (!GEI_EntityClosestPoint(s, p, &nearest, &u, &v, &face))
        return false;
    return (nearest - p).Length() <= std::max(1e-6, 1e-6 * size);
}

// Deletes the curves as well as the entries, so it may run only while the vector still owns them,
// before the caller gets the list.
void Drop(std::vector<CurveClass*>* edges) {
    for (CurveClass* c : *edges)
        delete c;
    edges->clear();
}

// The vector holds the line from here on. False means that memory ran out; the && chain of the
// maker then stops, and the edges already added wait for Drop.
bool AddLine(std::vector<CurveClass*>* edges, const Pt3D& a, const Pt3D& b) {
    auto* line = new (std::nothrow) LineClass(a, b);
    if (line == nullptr)
        return false;
    edges->push_back(line);
    return true;
}

bool AddCircle(std::vector<CurveClass*>* edges, const Pt3D& centre, double radius,
               const Pt3D& normal) {
    auto* circle = new (std::nothrow) CircleClass(centre, radius, normal);
    if (circle == nullptr)
        return false;
    edges->push_back(circle);
    return true;
}

bool Cylinder(SolidClass* s, std::vector<CurveClass*>* edges, double* size) {
    Pt3D base, top;
    double v[4] = {};
    // v receives the radius along X, the radius along Y, the top radius and the height. The test
    // below allows a relative difference of 1e-9 between the radii, and its !(v[0] > 0.0) also
    // turns away a NaN.
    SolidPrim_GetCylConeGeometry(s, &base, &top, v);
    const Pt3D axis = top - base;
    // Only a round cylinder has circles for edges.
    if (axis.Length() <= 0.0 || !(v[0] > 0.0) || std::fabs(v[1] - v[0]) > 1e-9 * v[0] ||
        std::fabs(v[2] - v[0]) > 1e-9 * v[0])
        return false;
    *size = std::max(axis.Length(), v[0]);
    return AddCircle(edges, base, v[0], axis) && AddCircle(edges, top, v[0], axis);
}

bool Block(SolidClass* s, std::vector<CurveClass*>* edges, double* size) {
    double sizes[3] = {};
    Pt3D centre;
    SolidPrim_GetBlockFrame(s, sizes, &centre);
    const Pt3D axis = Point(s, 1) - Point(s, 0);
    if (axis.Length() <= 0.0)
        return false;
    const Pt3D n = axis.GetNormalized();
    const Pt3D x = s->XAxis.GetNormalized() * (sizes[0] / 2.0);
    const Pt3D y = s->YAxis.GetNormalized() * (sizes[1] / 2.0);
    // Goes from the centre to the base plane; subtracting it reaches the top. For sizes 4, 2, 6
    // round the centre (0, 0, 3), with the frame on the world axes, b[0] is (2, 1, 0) and t[0] is
    // (2, 1, 6).
    const Pt3D down = n * (-sizes[2] / 2.0);
    // The base corners turn clockwise seen from the top, so that the base loop's plane faces
    // out of the block; the top corners stand above them.
    const Pt3D corner[4] = {x + y, x - y, -x - y, -x + y};
    Pt3D b[4], t[4];
    for (int k = 0; k < 4; ++k) {
        b[k] = centre + down + corner[k];
        t[k] = centre - down + corner[k];
    }
    *size = std::max({sizes[0], sizes[1], sizes[2]});
    bool ok = true;
    for (int k = 0; k < 4; ++k)
        ok = ok && AddLine(edges, b[k], b[(k + 1) % 4]);
    // E4 .. E7 above E0, E3, E2, E1, each against the edge below.
    for (int k : {0, 3, 2, 1})
        ok = ok && AddLine(edges, t[(k + 1) % 4], t[k]);
    for (int k = 0; k < 4; ++k)
        ok = ok && AddLine(edges, b[k], t[k]);
    return ok;
}

bool Pyramid(SolidClass* s, std::vector<CurveClass*>* edges, double* size) {
    Pt3D centre;
    double v[4] = {};
    int16_t sides = 0;
    SolidPrim_GetPyramidGeometry(s, &centre, v, &sides);
    const Pt3D axis = Point(s, 1) - Point(s, 0);
    // Only a pointed pyramid has apex edges.
    if (sides < 3 || axis.Length() <= 0.0 || !(v[1] > 0.0) || v[3] != 0.0)
        return false;
    const Pt3D n = axis.GetNormalized();
    // The getter gives the point halfway up, so base and apex lie half a height to either side of
    // it.
    const Pt3D base = centre - n * (v[0] / 2.0);
    const Pt3D apex = centre + n * (v[0] / 2.0);
    const Pt3D x = s->XAxis.GetNormalized();
    const Pt3D y = s->YAxis.GetNormalized();
    std::vector<Pt3D> corners;
    for (int k = 0; k < sides; ++k) {
        // Corner 0 lies on the X axis and the others turn from X towards Y: with four sides and
        // both radii 1 they lie at X, Y, -X and -Y from the base point.
        const double a = 2.0 * kPi * k / sides;
        corners.push_back(base + x * (v[1] * std::cos(a)) + y * (v[2] * std::sin(a)));
    }
    *size = std::max({v[0], v[1], v[2]});
    bool ok = true;
    for (int k = 0; k < sides; ++k)
        ok = ok && AddLine(edges, corners[static_cast<size_t>(k)],
                           corners[static_cast<size_t>((k + 1) % sides)]);
    // Corners 1 and 0 are done here in that order, so the loop below starts at 2.
    ok = ok && AddLine(edges, corners[1], apex) && AddLine(edges, corners[0], apex);
    for (int k = 2; k < sides; ++k)
        ok = ok && AddLine(edges, corners[static_cast<size_t>(k)], apex);
    return ok;
}

}  // namespace

bool SolidPrim_EdgeCurves(SolidClass* solid, std::vector<CurveClass*>* edges) {
    if (edges == nullptr)
        return false;
    // Entries already in the vector are forgotten, not deleted, so the caller must have dealt with
    // them before.
    edges->clear();
    if (solid == nullptr || solid->Body == nullptr || solid->GetNumPts() < 2)
        return false;
    double size = 0.0;
    bool made = false;
    switch (solid->GetKind()) {
    case 141: made = Cylinder(solid, edges, &size); break;
    case 121: made = Block(solid, edges, &size); break;
    case 131: made = Pyramid(solid, edges, &size); break;
    default: break;
    }
    // A maker can fail halfway, so the edges it has added by then are deleted too.
    if (!made) {
        Drop(edges);
        return false;
    }
    // Each edge's ends and middle lie on the body.
    for (CurveClass* c : *edges) {
        // The curves come from the definition, which can have been edited since the body was
        // built; three points on each edge show whether the two still agree.
        Pt3D p[3];
        bool ok = c->GetNumPts() > 0;
        if (auto* circle = dynamic_cast<CircleClass*>(c)) {
            Pt3D centre, x;
            circle->GetCenter(&centre);
            circle->GetXAxis(&x);
            Pt3D normal;
            circle->GetNormal(&normal);
            const Pt3D y = Cross(normal.GetNormalized(), x.GetNormalized());
            // A circle has no ends, so it is tested at 0, 180 and 90 degrees from its X axis.
            p[0] = centre + x.GetNormalized() * circle->GetRadius();
            p[1] = centre - x.GetNormalized() * circle->GetRadius();
            p[2] = centre + y * circle->GetRadius();
        } else if (ok) {
            c->GetPts(&p[0], 0);
            c->GetPts(&p[1], 1);
            p[2] = (p[0] + p[1]) / 2.0;
        }
        for (const Pt3D& q : p)
            ok = ok && OnBody(solid, q, size);
        if (!ok) {
            Drop(edges);
            return false;
        }
    }
    return true;
}
