// Splines fitted through points: the kernel wire passes through every point (with the given
// end tangents) and refuses what cannot be fitted.
#include "kernel_test_support.h"

#include <BRepAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <vector>

#include "kernel/curves/kernel_fit.h"
#include "kernel/occ_body.h"

namespace {

class KernelFitTest : public KernelTest {};

// Measures against the wire's first edge only, within its parameter range a to b. Projection finds
// perpendicular feet, and a point may have none in that range; 1e9 is then returned so that a
// tolerance check fails instead of reading a missing result.
double DistanceToCurve(BodyData* wire, const Pt3D& p) {
    const TopoDS_Edge& e = TopoDS::Edge(wire->Edges()(1));
    double a = 0, b = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
    GeomAPI_ProjectPointOnCurve proj(gp_Pnt(p.x, p.y, p.z), c, a, b);
    return proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9;
}

}  // namespace

TEST_F(KernelFitTest, WirePassesThroughThePointsAndTangents) {
    // The four points do not lie in one plane, so the fit has to be a true space curve.
    const std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 1), Pt3D(4, 4, 2)};
    const Pt3D start(1, 0, 0), end(0, 1, 0);
    for (bool withTangents : {false, true}) {
        SCOPED_TRACE(withTangents);
        BodyData* w = nullptr;
        ASSERT_EQ(GEI_FitBSplineWire(pts.data(), 4, withTangents ? &start : nullptr,
                                     withTangents ? &end : nullptr, &w), 1);
        BodyPtr wire(w);
        // Must hold before the checks below, which look at edge 1 and would miss points carried by
        // a second edge.
        ASSERT_EQ(KernelCount(wire.get(), KernelKind::Edge), 1);
        for (const Pt3D& p : pts) EXPECT_LT(DistanceToCurve(wire.get(), p), 1e-7);
        if (withTangents) {
            BRepAdaptor_Curve c(TopoDS::Edge(wire->Edges()(1)));
            gp_Pnt p;
            gp_Vec d0, d1;
            c.D1(c.FirstParameter(), p, d0);
            c.D1(c.LastParameter(), p, d1);
            // Only direction is compared, since normalizing drops the length. A unit vector with X
            // within 1e-9 of 1 is less than about 5e-5 radians off the X axis.
            EXPECT_NEAR(d0.Normalized().X(), 1.0, 1e-9);
            EXPECT_NEAR(d1.Normalized().Y(), 1.0, 1e-9);
        }
    }
    const Pt3D repeated[] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    const Pt3D broken[] = {Pt3D(0, 0, 0), Pt3D(NAN, 0, 0)};
    const Pt3D zero;
    // The four refused calls share this pointer, so one null check after the last shows that no
    // body was left in it.
    BodyData* w = nullptr;
    EXPECT_EQ(GEI_FitBSplineWire(repeated, 3, nullptr, nullptr, &w), 0);
    EXPECT_EQ(GEI_FitBSplineWire(broken, 2, nullptr, nullptr, &w), 0);
    EXPECT_EQ(GEI_FitBSplineWire(pts.data(), 1, nullptr, nullptr, &w), 0);
    EXPECT_EQ(GEI_FitBSplineWire(pts.data(), 4, &zero, &end, &w), 0);
    EXPECT_EQ(w, nullptr);
}

TEST_F(KernelFitTest, OneHeldEndAndItsReverseGiveOneShape) {
    const std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 1), Pt3D(4, 4, 2)};
    const std::vector<Pt3D> reversed(pts.rbegin(), pts.rend());
    // Walking a curve backwards negates its derivative, so a start tangent of +Y becomes an end
    // tangent of -Y on the reversed points.
    const Pt3D start(0, 1, 0), back(0, -1, 0);
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    ASSERT_EQ(GEI_FitBSplineWire(pts.data(), 4, &start, nullptr, &a, 0.0005), 1);
    ASSERT_EQ(GEI_FitBSplineWire(reversed.data(), 4, nullptr, &back, &b, 0.0005), 1);
    BodyPtr first(a), second(b);
    BRepAdaptor_Curve ca(TopoDS::Edge(first->Edges()(1))), cb(TopoDS::Edge(second->Edges()(1)));
    gp_Pnt p;
    gp_Vec d;
    ca.D1(ca.FirstParameter(), p, d);
    EXPECT_NEAR(d.Normalized().Y(), 1.0, 1e-9);
    cb.D1(cb.LastParameter(), p, d);
    EXPECT_NEAR(d.Normalized().Y(), -1.0, 1e-9);  // the end tangent runs along back
    for (int i = 0; i <= 20; ++i) {
        const double u = i / 20.0;
        // Pairs equal fractions of the two parameter ranges, one from the start and one from the
        // end: i = 5 compares a quarter into ca with a quarter before the end of cb. The
        // parametrization must therefore mirror too, not just the shape.
        const gp_Pnt pa = ca.Value(ca.FirstParameter() + u * (ca.LastParameter() - ca.FirstParameter()));
        const gp_Pnt pb = cb.Value(cb.LastParameter() - u * (cb.LastParameter() - cb.FirstParameter()));
        EXPECT_LT(pa.Distance(pb), 1e-9) << i;
    }
    // Points closer than the tolerance are one point: nothing is made.
    const Pt3D close[] = {Pt3D(0, 0, 0), Pt3D(0.0001, 0, 0), Pt3D(1, 0, 0)};
    BodyData* none = nullptr;
    // The first gap, 0.0001, is under the 0.0005 passed here. One such pair is enough for refusal,
    // although the third point is well apart.
    EXPECT_EQ(GEI_FitBSplineWire(close, 3, nullptr, nullptr, &none, 0.0005), 0);
    EXPECT_EQ(none, nullptr);
}
