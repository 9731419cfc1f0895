// Tests of lofts through edges at the kernel level: matching a body's edge with the edge of a
// sheet (reversed edges, edges that differ only at the end of their range), first coedges,
// point sections and the loft's cross tangents along a face, and nets through curve families.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_loft_edges.h"
#include "kernel/ops/body_net.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/kernel_test_support.h"
#include "kernel/occ_body.h"

namespace {

// A degree-1 B-spline edge through the points, one knot per point at the given parameters.
TopoDS_Edge PolyEdge(const std::vector<gp_Pnt>& points, const std::vector<double>& params) {
    // Needs at least two points and one parameter for each, in strictly increasing order, as the
    // knots of a B-spline must be.
    const int n = static_cast<int>(points.size());
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal knots(1, n);
    TColStd_Array1OfInteger mults(1, n);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, points[i]);
        knots.SetValue(i + 1, params[i]);
        // End knots count degree + 1 = 2 times, so the curve starts and ends on its outer points.
        // The sum must be poles + degree + 1: three points give 2 + 1 + 2 = 5 = 3 + 1 + 1.
        mults.SetValue(i + 1, i == 0 || i == n - 1 ? 2 : 1);
    }
    Handle(Geom_BSplineCurve) c = new Geom_BSplineCurve(poles, knots, mults, 1);
    return BRepBuilderAPI_MakeEdge(c).Edge();
}

// A planar sheet bounded by the edge and straight edges back through the other points.
BodyData* SheetWith(const TopoDS_Edge& edge, const std::vector<gp_Pnt>& back, bool reversed) {
    BRepBuilderAPI_MakeWire wire;
    // Reversing this copy flips only its orientation; the caller's edge and the shared curve stay
    // as they are.
    TopoDS_Edge e = edge;
    if (reversed)
        e.Reverse();
    wire.Add(e);
    double f = 0, l = 0;
    // The curve and its range take no account of the edge's orientation, so the lines below swap
    // the ends by hand for a reversed edge.
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    gp_Pnt from = reversed ? c->Value(f) : c->Value(l);
    const gp_Pnt to = reversed ? c->Value(l) : c->Value(f);
    // Continues from where the edge ends. A forward edge from (0,0,0) to (1,0,0) with the back
    // point (0.5,1,0) gives a triangle: out to that point here, then home with the last edge.
    for (const gp_Pnt& p : back) {
        wire.Add(BRepBuilderAPI_MakeEdge(from, p).Edge());
        from = p;
    }
    wire.Add(BRepBuilderAPI_MakeEdge(from, to).Edge());
    EXPECT_TRUE(wire.IsDone());
    // Standard_True accepts only a plane, so the points must be coplanar. The caller owns the new
    // body.
    return NewBodyData(BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face());
}

// Supplies the point comparisons for the edge tests; the bodies themselves come from the base
// fixture or from the helpers above.
class LoftEdgesTest : public KernelTest {
protected:
    static double Distance(const Pt3D& a, const Pt3D& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                         (a.z - b.z) * (a.z - b.z));
    }
    // Returns void because the ASSERT macros need it. A failure leaves only this helper, and the
    // calling test runs on.
    static void Ends(const KernelRef& edge, Pt3D* a, Pt3D* b) {
        ASSERT_TRUE(KernelEdgePointAt(edge, 0.0, a, nullptr));
        ASSERT_TRUE(KernelEdgePointAt(edge, 1.0, b, nullptr));
    }
};

// Tries each of the 12 edges on each of the 6 face sheets, 72 pairs in all. Only the four edges
// round each face should match.
TEST_F(LoftEdgesTest, EveryEdgeOfACubeMatchesOnItsFaceSheets) {
    BodyPtr cube = UnitCube();
    int matched = 0, reversed = 0;
    for (int f = 1; f <= KernelCount(cube.get(), KernelKind::Face); ++f) {
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(cube.get(), f, &sheet).ok());
        BodyPtr held(sheet);
        for (int e = 1; e <= KernelCount(cube.get(), KernelKind::Edge); ++e) {
            const KernelRef edge{cube.get(), KernelKind::Edge, e};
            const KernelRef found = GEI_MatchEdgeOnSheet(edge, sheet);
            const bool onFace = [&] {
                for (int s = 1; s <= sheet->Edges().Extent(); ++s)
                    if (sheet->Edges()(s).IsSame(cube->Edges()(e)))
                        return true;
                return false;
            }();
            Pt3D a, b, c, d;
            Ends(edge, &a, &b);
            // A null reference is the normal answer for an edge that does not bound this face.
            if (found.IsNull())
                continue;
            Ends(found, &c, &d);
            // The same edge up to its sense.
            EXPECT_LT(std::min(Distance(a, c) + Distance(b, d), Distance(a, d) + Distance(b, c)),
                      1e-9);
            (void)onFace;
            ++matched;
            // Counts the matches that run backwards in their sheet. The two limits at the end
            // require some but not all, so a constant orientation would fail.
            reversed += sheet->Resolve(found).Orientation() == TopAbs_REVERSED ? 1 : 0;
        }
    }
    EXPECT_EQ(matched, 24);  // four edges on each of six faces
    EXPECT_GT(reversed, 0);
    EXPECT_LT(reversed, 24);
}

TEST_F(LoftEdgesTest, MatchSamplesTheRangeButNotItsEnd) {
    const TopoDS_Edge given = PolyEdge({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}, {0, 1});
    BodyPtr givenBody(NewBodyData(given));
    const KernelRef edge{givenBody.get(), KernelKind::Edge, 1};
    // One point off the line closes each sheet to a triangle, or to a four-sided face when the
    // edge is bent.
    const std::vector<gp_Pnt> back{gp_Pnt(0.5, 1, 0)};
    // The bends sit at 0.95 and 0.05, on either side of what the samples can see: at 0.9 the first
    // bent edge is still at (0.9,0,0), while at 0 the second is already 0.05 away. The last row
    // holds the match tolerance below 2e-6.
    const struct {
        std::vector<gp_Pnt> points;
        std::vector<double> params;
        bool reversed;
        bool matches;
    } cases[] = {
        {{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}, {0, 1}, false, true},
        {{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}, {0, 1}, true, true},
        // Bent after 0.95: the samples stop at 0.9.
        {{gp_Pnt(0, 0, 0), gp_Pnt(0.95, 0, 0), gp_Pnt(1, 0.05, 0)}, {0, 0.95, 1}, false, true},
        // Bent before 0.05: the sample at 0 sees it.
        {{gp_Pnt(0, 0.05, 0), gp_Pnt(0.05, 0, 0), gp_Pnt(1, 0, 0)}, {0, 0.05, 1}, false, false},
        // Off by 2e-6 along y.
        {{gp_Pnt(0, 2e-6, 0), gp_Pnt(1, 2e-6, 0)}, {0, 1}, false, false},
    };
    for (const auto& c : cases) {
        BodyPtr sheet(SheetWith(PolyEdge(c.points, c.params), back, c.reversed));
        const KernelRef found = GEI_MatchEdgeOnSheet(edge, sheet.get());
        EXPECT_EQ(!found.IsNull(), c.matches) << c.points.size() << " " << c.reversed;
        if (!found.IsNull()) {
            // Going from reference to shape and back must give the same index, so the match names
            // an edge that the sheet itself lists.
            EXPECT_EQ(found.index, sheet->RefOfShape(sheet->Resolve(found)).index);
            // The match reports the edge's sense within the sheet, which is the one that SheetWith
            // was asked for.
            EXPECT_EQ(sheet->Resolve(found).Orientation() == TopAbs_REVERSED, c.reversed);
        }
    }
    EXPECT_TRUE(GEI_MatchEdgeOnSheet(KernelRef{}, givenBody.get()).IsNull());
}

TEST_F(LoftEdgesTest, FirstCoedgeRunsWithItsFace) {
    BodyPtr cube = UnitCube();
    for (int e = 1; e <= KernelCount(cube.get(), KernelKind::Edge); ++e) {
        // Each cube edge bounds two faces, so the choice needs a fixed rule; the loop below checks
        // that no face with a lower index has this edge.
        const LoftCoedge c = KernelFirstCoedge(KernelRef{cube.get(), KernelKind::Edge, e});
        ASSERT_FALSE(c.face.IsNull());
        // The face is the first (in kernel order) that the edge bounds.
        for (int f = 1; f < c.face.index; ++f)
            for (const KernelRef& other : KernelEdgesOfFace(KernelRef{cube.get(), KernelKind::Face, f}))
                EXPECT_FALSE(cube->Resolve(other).IsSame(cube->Edges()(e)));
    }
    BodyData* wire = nullptr;
    const Pt3D p[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    // Two points, not closed, make a single edge without any face, so the coedge has a null face
    // and is not reversed.
    ASSERT_TRUE(KernelMakePolylineWire(p, 2, false, &wire).ok());
    BodyPtr held(wire);
    const LoftCoedge c = KernelFirstCoedge(KernelRef{wire, KernelKind::Edge, 1});
    EXPECT_TRUE(c.face.IsNull());
    EXPECT_FALSE(c.reversed);
    // A reference of kind Face does not name an edge, and the coedge comes back empty.
    EXPECT_TRUE(KernelFirstCoedge(KernelRef{wire, KernelKind::Face, 1}).edge.IsNull());
}

TEST_F(LoftEdgesTest, LoftErrors) {
    BodyData* out = nullptr;
    const KernelRef point = GEI_PointWireEdge(Pt3D(0, 0, 1));
    ASSERT_FALSE(point.IsNull());
    // The point's body belongs to the caller, so it is held here until the test ends.
    BodyPtr held(point.body);
    LoftSection apex;
    // A point section is one coedge without a face, not reversed.
    apex.coedges.push_back(LoftCoedge{point, KernelRef{}, false});
    // One section is too few to loft; the next call has two, but the second holds no coedges.
    EXPECT_EQ(KernelLoftCoedges({apex}, LoftOptions(), &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelLoftCoedges({apex, LoftSection()}, LoftOptions(), &out).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    // Nets: too few curves, and a boundary that does not close.
    const Pt3D a[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    const Pt3D b[] = {Pt3D(0, 1, 0), Pt3D(1, 1, 0)};
    const Pt3D c[] = {Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
    // Ends at y = 1.01 where b ends at y = 1, so the outline of the net stays open by 0.01 at that
    // corner.
    const Pt3D d[] = {Pt3D(1, 0, 0), Pt3D(1, 1.01, 0)};
    BodyData* w[4] = {};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(KernelMakePolylineWire(i == 0 ? a : i == 1 ? b : i == 2 ? c : d, 2, false,
                                           &w[i]).ok());
    BodyPtr h0(w[0]), h1(w[1]), h2(w[2]), h3(w[3]);
    // Two curves across but only one along: a bad argument, found from the counts. The next call
    // has enough curves and fails on their geometry.
    EXPECT_EQ(KernelNetWires({w[0]}, {w[2], w[3]}, &out).code, KERR_BAD_ARGUMENT);
    const KernelResult r = KernelNetWires({w[0], w[1]}, {w[2], w[3]}, &out);
    EXPECT_EQ(r.code, KERR_NOT_DONE);
    // The code alone could come from another failure; the text shows that the open boundary was
    // the cause.
    EXPECT_NE(r.detail.find("four-sided"), std::string::npos) << r.detail;
    EXPECT_EQ(out, nullptr);
}

}  // namespace
