// Splines fitted through points: the kernel wire passes through every point (with the given
// end tangents), refuses what cannot be fitted, and the importers' spline helpers keep their
// points and end handles.
#include "kernel_test_support.h"

#include <BRepAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <vector>

#include "curves/curve_class.h"
#include "files/import_helpers.h"
#include "model/gei_entity.h"
#include "kernel/kernel_fit.h"
#include "kernel/occ_body.h"

namespace {

class KernelFitTest : public GeiTest {};

double DistanceToCurve(BodyData* wire, const Pt3D& p) {
    const TopoDS_Edge& e = TopoDS::Edge(wire->Edges()(1));
    double a = 0, b = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
    GeomAPI_ProjectPointOnCurve proj(gp_Pnt(p.x, p.y, p.z), c, a, b);
    return proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9;
}

}  // namespace

TEST_F(KernelFitTest, WirePassesThroughThePointsAndTangents) {
    const std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 1), Pt3D(4, 4, 2)};
    const Pt3D start(1, 0, 0), end(0, 1, 0);
    for (bool withTangents : {false, true}) {
        SCOPED_TRACE(withTangents);
        BodyData* w = nullptr;
        ASSERT_EQ(GEI_FitBSplineWire(pts.data(), 4, withTangents ? &start : nullptr,
                                     withTangents ? &end : nullptr, &w), 1);
        BodyPtr wire(w);
        ASSERT_EQ(KernelCount(wire.get(), KernelKind::Edge), 1);
        for (const Pt3D& p : pts) EXPECT_LT(DistanceToCurve(wire.get(), p), 1e-7);
        if (withTangents) {
            BRepAdaptor_Curve c(TopoDS::Edge(wire->Edges()(1)));
            gp_Pnt p;
            gp_Vec d0, d1;
            c.D1(c.FirstParameter(), p, d0);
            c.D1(c.LastParameter(), p, d1);
            EXPECT_NEAR(d0.Normalized().X(), 1.0, 1e-9);
            EXPECT_NEAR(d1.Normalized().Y(), 1.0, 1e-9);
        }
    }
    const Pt3D repeated[] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    const Pt3D broken[] = {Pt3D(0, 0, 0), Pt3D(NAN, 0, 0)};
    const Pt3D zero;
    BodyData* w = nullptr;
    EXPECT_EQ(GEI_FitBSplineWire(repeated, 3, nullptr, nullptr, &w), 0);
    EXPECT_EQ(GEI_FitBSplineWire(broken, 2, nullptr, nullptr, &w), 0);
    EXPECT_EQ(GEI_FitBSplineWire(pts.data(), 1, nullptr, nullptr, &w), 0);
    EXPECT_EQ(GEI_FitBSplineWire(pts.data(), 4, &zero, &end, &w), 0);
    EXPECT_EQ(w, nullptr);
}

TEST_F(KernelFitTest, ImportedSplinesKeepPointsAndHandles) {
    const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0)};
    ImpResult r = 0;
    EntData* spline = nullptr;
    ASSERT_EQ(ImpCreateBSplineFromPoints(&r, 4, pts, 3, &spline), 0);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->IsType(0), QEN_BSPLINE);
    EXPECT_EQ(spline->IsSubType(255), 4);
    EXPECT_EQ(spline->NumDefPts, 3);
    ASSERT_NE(GEI_GetEntity(spline), nullptr);
    EXPECT_LT(DistanceToCurve(GEI_GetEntity(spline), pts[1]), 1e-7);
    delete spline;

    ASSERT_EQ(ImpCreateBSplineWithEnds(&r, pts, 3, Pt3D(0, 2, 0), Pt3D(0, -2, 0), &spline), 0);
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->NumDefPts, 5);
    Pt3D h0, h1;
    spline->GetPts(&h0, 3);
    spline->GetPts(&h1, 4);
    EXPECT_EQ(h0.y, 2.0);  // point 0 + start
    EXPECT_EQ(h1.x, 2.0);  // point 2 + end
    EXPECT_EQ(h1.y, -2.0);
    ASSERT_GE(spline->MiscSize, 2);
    EXPECT_EQ(spline->MiscData[0], 1);
    EXPECT_EQ(spline->MiscData[1], 1);
    delete spline;

    const Pt3D same[] = {Pt3D(1, 1, 1), Pt3D(1, 1, 1)};
    EXPECT_EQ(ImpCreateBSplineFromPoints(&r, 4, same, 2, &spline), -1);
    EXPECT_EQ(spline, nullptr);
    EXPECT_EQ(ImpCreateBSplineFromPoints(&r, 4, nullptr, 3, &spline), -1);
    EXPECT_EQ(ImpCreateBSplineWithEnds(&r, pts, 3, Pt3D(), Pt3D(1, 0, 0), &spline), -1);
    EXPECT_EQ(ImpCreateBSplineWithEnds(&r, pts, 3, Pt3D(1, 0, 0), Pt3D(1, 0, 0), nullptr), -1);
}
