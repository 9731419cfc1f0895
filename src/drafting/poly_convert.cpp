// How polygons meet curves: the outline of a polygon from curves chained from its linked
// curves, the conversion of rounded, circle and conic frames into curve entities, and exploding
// a polygon into separate entities.
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "document/ent_list.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_chain.h"
#include "drafting/poly_class.h"
#include "drafting/poly_curves.h"
#include "math/matrix3d.h"

namespace {

// Turns linked curves into polygon points, and polygons into separate curves. Sampling and making
// curves goes through the service that Poly_Curves returns; until one is installed the default
// gives no points and makes nothing, so a rebuild keeps the polygon's points and a conversion adds
// nothing to the document. RebuildFromCurves samples what LinkedCurves finds and stores the joined
// chain. ConvertToCurves adds its curves to the document, while ExplodeToCurveList gives its
// entities to the caller's list.
PolyCurves gNoCurves;
PolyCurves* gCurves = &gNoCurves;

Pt3D Unit(const Pt3D& v) {
    const double len = v.Length();
    // A vector of length zero is returned as it is, which avoids a division by zero.
    return len > 0 ? v * (1.0 / len) : v;
}

Pt3D Mid(const Pt3D& a, const Pt3D& b) { return (a + b) * 0.5; }

// Adds a made curve to the document; answers it (null stays null).
EntData* Added(EntData* e) {
    if (e && DocEntities())
        DocEntities()->Add(e);
    return e;
}

}  // namespace

PolyCurves& Poly_Curves() { return *gCurves; }

PolyCurves* Poly_InstallCurves(PolyCurves* curves) {
    // The built-in default is reported as null, so handing the answer back to this function later
    // restores exactly what was installed before.
    PolyCurves* before = gCurves == &gNoCurves ? nullptr : gCurves;
    gCurves = curves ? curves : &gNoCurves;
    return before;
}

std::vector<EntData*> PolyClass::LinkedCurves() const {
    std::vector<EntData*> out;
    EntData* parent = nullptr;
    // Links are counted from 1 until the lookup fails. Clearing parent after each round keeps an
    // entry that yields no parent from adding the previous curve a second time.
    for (int32_t n = 1; LINK_GetPLink(Links, LINK_POLYGON, n, &parent); ++n) {
        if (parent)
            out.push_back(parent);
        parent = nullptr;
    }
    return out;
}

int16_t PolyClass::RebuildFromCurves() {
    const std::vector<EntData*> curves = LinkedCurves();
    if (curves.empty())
        return 0;
    const int16_t samples = GetDisplaySegments();
    std::vector<std::vector<Pt3D>> polylines;
    polylines.reserve(curves.size());
    for (EntData* c : curves)
        polylines.push_back(Poly_Curves().Polyline(c, samples));
    const std::vector<Pt3D> chain = PolyChainPolylines(polylines);
    // A first curve that gives no points chains nothing: the polygon keeps the outline it has.
    if (chain.empty())
        return 0;
    AssignPts(chain.data(), static_cast<int32_t>(chain.size()));
    return 1;
}

int32_t PolyClass::ConvertToCurves(std::vector<EntData*>* out) {
    if (!out)
        return 0;
    out->clear();
    const uint8_t k = Kind();
    if (k != kPolyRoundedRect && k != kPolyFrameCircle && k != kPolyFrameConic)
        return 0;
    PolyShape shape = Shape();
    Pt3D p[5];
    PolyFrameCorners(shape, p);
    PolyCurves& make = Poly_Curves();
    if (k == kPolyRoundedRect) {
        const double r = Radius;
        for (int i = 0; i < 4; ++i) {
            const Pt3D& qa = p[i];
            const Pt3D& qb = p[i + 1];
            // p[4] repeats p[0], so the corner after the last side is p[1]: for i = 3 the index 5
            // wraps to 1.
            const Pt3D& qc = p[i + 2 > 4 ? 1 : i + 2];
            const Pt3D u = Unit(qb - qa);
            // Each side is shortened by the radius at both ends. With a side from (0,0) to (10,0),
            // next corner (10,6) and radius 2, the line runs from (2,0) to (8,0), and the arc
            // starts at (8,0) about the centre (8,2) and ends at (10,2).
            out->push_back(Added(make.Line(qa + u * r, qb - u * r)));
            EntData* arc = nullptr;
            if (r > 0) {
                const Pt3D v = Unit(qc - qb);
                arc = make.Arc(qb - u * r + v * r, qb - u * r, Unit(u.Cross(v)), u, 90.0, 2);
            }
            // A null arc still takes its place, so sides stay at even positions and arcs at odd
            // ones, and the count is 8 for a zero radius too.
            out->push_back(Added(arc));
        }
        return 8;
    }
    if (k == kPolyFrameCircle) {
        // The circle's radius is the one the outline build finds.
        PolyBuildOutline(shape);
        Radius = shape.radius;
        const Pt3D centre = Mid(p[0], p[2]);
        const double len = XAxis.Length();
        // The tests are written as negations so that a NaN length or radius is refused as well as
        // zero.
        if (!(len > 0) || !(Radius > 0))
            return 0;
        EntData* circle =
            make.Circle(centre, centre + XAxis * (Radius / len), XAxis, YAxis.Cross(XAxis));
        if (!circle)
            return 0;
        out->push_back(Added(circle));
        return 1;
    }
    const Pt3D m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m23 = Mid(p[2], p[3]),
               m30 = Mid(p[3], p[4]);
    const double rho = KindParam;
    auto quadrant = [&](const Pt3D& a, const Pt3D& b, const Pt3D& apex) {
        // o is the corner opposite the apex in the parallelogram of a, b and apex, which is the
        // frame's centre. With a (5,0), b (10,5) and apex (10,0) it is (5,5), and rho 0.75 puts
        // the shoulder at (8.75, 1.25).
        const Pt3D o = a + b - apex;
        out->push_back(Added(make.Conic(a, b, apex, o + (apex - o) * rho)));
    };
    quadrant(m01, m12, p[1]);
    quadrant(m12, m23, p[2]);
    quadrant(m23, m30, p[3]);
    quadrant(m30, m01, p[0]);
    return 4;
}

int16_t PolyClass::ExplodeToCurveList(qenList* list) {
    if (!list)
        return 1;
    if (Kind() == kPolyFromCurves) {
        const Matrix3D identity;
        // The linked curves stay as they are and copies go to the list. A copy that the list does
        // not accept still belongs to this function and is deleted, as are refused lines below.
        for (EntData* curve : LinkedCurves())
            if (EntData* copy = curve->CloneTransformed(&identity); copy && !list->Append(copy))
                delete copy;
        return 1;
    }
    if (!DPts || NumDPts <= 0)
        Tessellate(1, 0, 0);
    // Neighbouring points are joined, so 5 outline points give 4 lines; the closing side appears
    // when the outline repeats its first point at the end.
    for (int32_t i = 0; DPts && i + 1 < NumDPts; ++i)
        if (EntData* line = Poly_Curves().Line(Pt3D(&DPts[i]), Pt3D(&DPts[i + 1]));
            line && !list->Append(line))
            delete line;
    return 1;
}
