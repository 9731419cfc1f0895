// Law curves and surfaces: the fitted B-spline follows the law within its tolerance, with the
// law's parameter, and a law that is not a law or not finite makes nothing.
#include "kernel_test_support.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>

#include "kernel/curves/law_fit.h"
#include "kernel/occ_body.h"

namespace {

// Fits B-splines to law texts through KernelLawCurveWire and KernelLawSheet, then compares the
// resulting edge or face with the law's own formula. Points are compared at equal parameters, so a
// curve of the right shape that runs at a different pace also fails. Samples lie between round
// parameter values, where a fit that is right only at its own fitting points would show its error.
// The raw result goes into a BodyPtr once the call has succeeded.
class LawFitTest : public KernelTest {};

const double kPi = 3.14159265358979323846;

// The index starts at 1. The reference must not outlive the wire, so callers keep its BodyPtr in
// scope.
const TopoDS_Edge& OnlyEdge(BodyData* wire) { return TopoDS::Edge(wire->Edges()(1)); }

}  // namespace

TEST_F(LawFitTest, ParabolaFollowsItsLaw) {
    BodyData* raw = nullptr;
    KernelResult r = KernelLawCurveWire("vec(t,t^2,0)", 0, 1, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr wire(raw);
    ASSERT_EQ(wire->Edges().Extent(), 1);
    BRepAdaptor_Curve c(OnlyEdge(wire.get()));
    // The edge keeps the law's own range as its parameter range; the comparisons by t below depend
    // on that.
    EXPECT_NEAR(c.FirstParameter(), 0.0, 1e-12);
    EXPECT_NEAR(c.LastParameter(), 1.0, 1e-12);
    EXPECT_LT(c.Value(0).Distance(gp_Pnt(0, 0, 0)), 1e-9);
    EXPECT_LT(c.Value(1).Distance(gp_Pnt(1, 1, 0)), 1e-9);
    for (int i = 0; i < 100; ++i) {
        // Runs from 0.0037 to 0.9937, off the hundredths.
        const double t = (i + 0.37) / 100.0;
        EXPECT_LT(c.Value(t).Distance(gp_Pnt(t, t * t, 0)), 1e-6) << t;
    }
    GProp_GProps props;
    BRepGProp::LinearProperties(OnlyEdge(wire.get()), props);
    // The arc length of y = x^2 from 0 to 1: sqrt(5)/2 + asinh(2)/4 = 1.118034 + 0.360909.
    EXPECT_NEAR(props.Mass(), 1.4789428575, 1e-6);
}

TEST_F(LawFitTest, FullCircleIsClosed) {
    BodyData* raw = nullptr;
    KernelResult r = KernelLawCurveWire("vec(cos(t),sin(t),0)", 0, 2 * kPi, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr wire(raw);
    const TopoDS_Edge& e = OnlyEdge(wire.get());
    // Closed means that one vertex serves both ends, although sin(2 * kPi) is not exactly 0 in
    // doubles.
    EXPECT_TRUE(BRep_Tool::IsClosed(e));
    BRepAdaptor_Curve c(e);
    for (int i = 0; i <= 200; ++i) {
        // The middles of 201 equal steps, so no sample falls on the seam.
        const double t = 2 * kPi * (i + 0.5) / 201.0;
        EXPECT_NEAR(c.Value(t).Distance(gp_Pnt(0, 0, 0)), 1.0, 1e-6) << t;
        // The radius alone would accept a point at the wrong angle; this ties it to its parameter.
        EXPECT_LT(c.Value(t).Distance(gp_Pnt(std::cos(t), std::sin(t), 0)), 1e-6) << t;
    }
}

TEST_F(LawFitTest, SaddleSurfaceFollowsItsLaw) {
    BodyData* raw = nullptr;
    KernelResult r = KernelLawSheet("vec(u,v,u*v)", 0, 1, 0, 1, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr sheet(raw);
    ASSERT_EQ(sheet->Faces().Extent(), 1);
    BRepAdaptor_Surface s(TopoDS::Face(sheet->Faces()(1)));
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const double u = (i + 0.5) / 20.0, v = (j + 0.5) / 20.0;
            EXPECT_LT(s.Value(u, v).Distance(gp_Pnt(u, v, u * v)), 1e-5) << u << " " << v;
        }
}

TEST_F(LawFitTest, CurvedSurfaceOverAnOffsetRange) {
    BodyData* raw = nullptr;
    // The ranges are u from 1 to 3, then v from -2 to 2. They differ in start and length, so
    // swapped or shifted directions would show.
    KernelResult r = KernelLawSheet("vec(x, y, sin(x)*cos(y))", 1, 3, -2, 2, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr sheet(raw);
    BRepAdaptor_Surface s(TopoDS::Face(sheet->Faces()(1)));
    EXPECT_NEAR(s.FirstUParameter(), 1.0, 1e-9);
    EXPECT_NEAR(s.LastVParameter(), 2.0, 1e-9);
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            // The unequal shifts keep samples off the grid and inside the range: u runs from about
            // 1.029 to 2.933 and v from about -1.886 to 1.924.
            const double u = 1 + 2 * (i + 0.3) / 21.0, v = -2 + 4 * (j + 0.6) / 21.0;
            EXPECT_LT(s.Value(u, v).Distance(gp_Pnt(u, v, std::sin(u) * std::cos(v))), 1e-5);
        }
}

TEST_F(LawFitTest, BadLawsMakeNothing) {
    // The numbers a and b are the range of t, or of u for a sheet, whose v always runs from 0 to
    // 1. Some rows parse well but are not finite somewhere in the range: 1/t only at its start,
    // 1/(u-v) along the whole diagonal.
    const struct {
        std::string law;
        double a, b;
        bool surface;
    } cases[] = {
        {"vec(t,", 0, 1, false},
        {"foo(t)", 0, 1, false},
        {"vec(1/t,0,0)", 0, 1, false},
        {"vec(t,0,0)", 1, 1, false},   // empty range
        {"vec(t,0,0)", 1, 0, false},   // reversed range
        {"vec(t,0,0)", 0, NAN, false},
        {"vec(u,v,0)", 0, 1, false},   // a surface law as a curve
        {"vec(t,0,0)", 0, 1, true},    // a curve law as a surface
        {"vec(u,v,1/(u-v))", 0, 1, true},
        {std::string(10000, 't'), 0, 1, false},
        {"vec(" + std::string(100, '(') + "t" + std::string(100, ')') + ",0)", 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.law.substr(0, 30));
        // A non-null marker, never dereferenced, so that nullptr afterwards shows the output was
        // cleared.
        BodyData* raw = reinterpret_cast<BodyData*>(0x1);
        KernelResult r = c.surface ? KernelLawSheet(c.law, c.a, c.b, 0, 1, &raw)
                                   : KernelLawCurveWire(c.law, c.a, c.b, &raw);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(raw, nullptr);
    }
}

TEST_F(LawFitTest, WigglyLawIsRefinedUntilItFits) {
    BodyData* raw = nullptr;
    // Over a range of length 7, sin(12*t) turns through 84 radians, about 13 full waves, which is
    // too many for a coarse spline to follow.
    KernelResult r = KernelLawCurveWire("vec(t, sin(12*t), exp(t/5))", -3, 4, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr wire(raw);
    BRepAdaptor_Curve c(OnlyEdge(wire.get()));
    for (int i = 0; i < 1000; ++i) {
        // Steps of 0.007 against a wave length of about 0.524 give some 75 samples a wave, so an
        // error between knots cannot easily slip through.
        const double t = -3 + 7 * (i + 0.41) / 1000.0;
        EXPECT_LT(c.Value(t).Distance(gp_Pnt(t, std::sin(12 * t), std::exp(t / 5))), 1e-6) << t;
    }
}
