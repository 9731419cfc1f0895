// The kernel side of the curve makers: the statuses of the edge check on a kinked spline edge
// and on an edge whose vertex lies off its curve, and the reversal of spline edges.
#include "kernel_test_support.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <vector>

#include "kernel/curves/curve_makers_occ.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/occ_body.h"

namespace {

// A degree-1 B-spline (0,0,0) - (1,0,0) - (1,1,0): a kink at its middle knot.
BodyData* KinkedSplineEdge() {
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 0, 0);
    poles(3) = gp_Pnt(1, 1, 0);
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0.0;
    knots(2) = 0.5;
    knots(3) = 1.0;
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 2;
    mults(2) = 1;
    mults(3) = 2;
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 1);
    return NewBodyData(BRepBuilderAPI_MakeEdge(curve).Edge());
}

// A straight edge whose end vertex lies far from its curve.
BodyData* EdgeWithStrayVertex() {
    BRep_Builder b;
    TopoDS_Edge edge;
    b.MakeEdge(edge, new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 1e-7);
    TopoDS_Vertex v1, v2;
    b.MakeVertex(v1, gp_Pnt(0, 0, 0), 1e-7);
    b.MakeVertex(v2, gp_Pnt(5, 5, 5), 1e-7);
    b.Add(edge, v1.Oriented(TopAbs_FORWARD));
    b.Add(edge, v2.Oriented(TopAbs_REVERSED));
    b.Range(edge, 0.0, 1.0);
    return NewBodyData(edge);
}

bool Has(const std::vector<int16_t>& statuses, int16_t status) {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

}  // namespace

TEST_F(KernelTest, EdgeCheckStatuses) {
    BodyPtr kinked(KinkedSplineEdge());
    const std::vector<int16_t> kink = KernelCheckEdgeStatuses(KernelRef{kinked.get(), KernelKind::Edge, 1});
    EXPECT_TRUE(Has(kink, KCHECK_IRREGULAR));
    EXPECT_FALSE(Has(kink, KCHECK_POINT_OFF_CURVE));

    BodyPtr stray(EdgeWithStrayVertex());
    const std::vector<int16_t> off = KernelCheckEdgeStatuses(KernelRef{stray.get(), KernelKind::Edge, 1});
    EXPECT_TRUE(Has(off, KCHECK_POINT_OFF_CURVE));

    BodyPtr block = UnitCube();
    EXPECT_TRUE(KernelCheckEdgeStatuses(KernelRef{block.get(), KernelKind::Edge, 1}).empty());
    EXPECT_TRUE(KernelCheckFaceStatuses(KernelRef{block.get(), KernelKind::Face, 1}).empty());
}

TEST_F(KernelTest, SplineEdgesReverse) {
    BodyPtr kinked(KinkedSplineEdge());
    BodyData* reversed = nullptr;
    ASSERT_EQ(KernelReversedSplineEdge(KernelRef{kinked.get(), KernelKind::Edge, 1}, &reversed), 1);
    BodyPtr owner(reversed);
    const std::vector<Pt3D> points = KernelEdgePolyline(KernelRef{reversed, KernelKind::Edge, 1});
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().x, 1.0, 1e-9);
    EXPECT_NEAR(points.front().y, 1.0, 1e-9);
    EXPECT_NEAR(points.back().x, 0.0, 1e-9);
    // A straight edge is not a free-form curve: left alone.
    BodyPtr block = UnitCube();
    BodyData* none = nullptr;
    EXPECT_EQ(KernelReversedSplineEdge(KernelRef{block.get(), KernelKind::Edge, 1}, &none), 0);
    EXPECT_EQ(none, nullptr);
}
