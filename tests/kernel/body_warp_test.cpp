// Warps by pole mapping: stretch, twist and bend give the shapes and volumes they must, keep the
// source, carry ids and refuse bad definitions.
#include "kernel_test_support.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <gp_Circ.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Edge.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/ops/body_warp.h"
#include "kernel/occ_body.h"

namespace {

// Warps blocks, rods and a wire whose results can be worked out by hand, then compares the outcome
// with those numbers. A kernel call hands its result back through a raw pointer, which the tests
// put into a BodyPtr before measuring it. The fixture's helpers measure a body by volume, by
// bounding box and by the corners lying in a given plane. A good warp must give the expected
// volume and corner positions, while a refused one must fail and leave the output pointer null.
constexpr double kHalfPi = 1.5707963267948966;

class BodyWarpTest : public KernelTest {
protected:
    // The mass at the default density of one is the volume. The 1e-9 asks for adaptive integration
    // to that relative error, since the warped faces may be curved and some checks compare to 1e-9
    // or closer.
    static double Volume(const BodyData* b) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(b->Shape(), props, 1e-9);
        return props.Mass();
    }
    // The two false flags take the box from the exact geometry, neither from a triangulation nor
    // widened by shape tolerances; the 1e-7 comparison of the stretched ends needs this.
    static Bnd_Box Box(const BodyData* b) {
        Bnd_Box box;
        BRepBndLib::AddOptimal(b->Shape(), box, Standard_False, Standard_False);
        return box;
    }
    // The vertices of the body whose coordinate (0 x, 1 y, 2 z) is within 1e-6 of value.
    static std::vector<gp_Pnt> VerticesAt(const BodyData* b, int coord, double value) {
        std::vector<gp_Pnt> out;
        for (int i = 1; i <= b->Vertices().Extent(); ++i) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(b->Vertices()(i)));
            // gp_Pnt counts its coordinates from 1, so coord 0 (x) becomes index 1.
            if (std::fabs(p.Coord(coord + 1) - value) < 1e-6)
                out.push_back(p);
        }
        return out;
    }
    // An empty list gives false, so a plane in which no vertices were found fails the check
    // instead of passing it.
    static bool Holds(const std::vector<gp_Pnt>& points, const gp_Pnt& p, double tol) {
        for (const gp_Pnt& q : points)
            if (q.Distance(p) < tol)
                return true;
        return false;
    }
};

}  // namespace

// The block is 2 long with a section of 1 by 1, and the span from x = 0.5 to 1.5 grows by 1. The
// end therefore goes from x = 2 to 3 and the volume from 2 to 3. Easing the stretch along the span
// does not change that total, because the section stays the same; the eased cases only get a
// looser tolerance.
TEST_F(BodyWarpTest, StretchLinearIsExactAndSmoothKeepsTheVolume) {
    for (int continuity : {0, 1, 2}) {
        SCOPED_TRACE(continuity);
        BodyPtr block = Block(0, 0, 0, 2, 1, 1);
        BodyData* raw = nullptr;
        KernelResult r = KernelStretchBody(block.get(), Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0), 0.0, 1.0,
                                           continuity, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_NEAR(Volume(block.get()), 2.0, 1e-12);  // the source is untouched
        EXPECT_NEAR(Volume(out.get()), 3.0, continuity == 0 ? 1e-9 : 1e-4);
        double x0, y0, z0, x1, y1, z1;
        Box(out.get()).Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x0, 0.0, 1e-7);
        EXPECT_NEAR(x1, 3.0, 1e-7);
        // The end face moved by exactly the distance, still a square.
        EXPECT_EQ(VerticesAt(out.get(), 0, 3.0).size(), 4u);
        if (continuity == 0) {
            for (int i = 1; i <= out->Faces().Extent(); ++i) {
                Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(out->Faces()(i)));
                // The test is on the geometry and not on the surface's class, so a spline surface
                // passes when it is flat within 1e-9.
                EXPECT_TRUE(GeomLib_IsPlanarSurface(s, 1e-9).IsPlanar()) << i;
            }
        }
    }
}

// Every section turns rigidly about the bar's own axis, so its area of 1 over the height of 4
// keeps the volume at 4. A quarter turn alone would prove little, as it maps the square's corners
// onto each other; the eighth turn takes (0.5, 0.5) to about (0, 0.707), where no corner was
// before.
TEST_F(BodyWarpTest, TwistTurnsTheTopAndKeepsTheVolume) {
    for (double end : {kHalfPi, 0.5 * kHalfPi}) {
        SCOPED_TRACE(end);
        BodyPtr bar = Block(-0.5, -0.5, 0, 0.5, 0.5, 4);
        BodyData* raw = nullptr;
        KernelResult r = KernelTwistBody(bar.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 4), 0.0, end, 0, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_NEAR(Volume(out.get()), 4.0, 1e-3);
        const std::vector<gp_Pnt> top = VerticesAt(out.get(), 2, 4.0);
        // Four vertices in the plane, together with the four distinct turned corners each being
        // found, mean that the top has these corners and no others.
        ASSERT_EQ(top.size(), 4u);
        for (double cx : {-0.5, 0.5})
            for (double cy : {-0.5, 0.5}) {
                const gp_Pnt turned = gp_Pnt(cx, cy, 4).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), end);
                EXPECT_TRUE(Holds(top, turned, 1e-4)) << cx << " " << cy;
            }
        // The bottom stays.
        for (const gp_Pnt& p : VerticesAt(out.get(), 2, 0.0))
            EXPECT_NEAR(std::fabs(p.X()), 0.5, 1e-9);
    }
}

// The bar's centre line lies on the bending radius, so what the outer half gains the inner half
// loses and the volume stays 20.
TEST_F(BodyWarpTest, BendWindsTheRegionOntoTheArcAndCarriesTheRest) {
    BodyPtr bar = Block(0, -0.5, -0.5, 20, 0.5, 0.5);
    BodyData* raw = nullptr;
    KernelResult r = KernelBendBody(bar.get(), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 10.0,
                                    kHalfPi, false, nullptr, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr out(raw);
    EXPECT_NEAR(Volume(out.get()), 20.0, 1e-3);
    // The end face: centred on the arc's end carried on by the unbent rest, facing +y.
    const double rest = 20.0 - 10.0 * kHalfPi;
    // The arc takes 10 * pi/2 = 15.708 of the length and leaves 4.292, which runs on along +y from
    // the arc's end at (10, 10, 0). The end face is thus at y = 14.292, with x from 9.5 to 10.5.
    const std::vector<gp_Pnt> end = VerticesAt(out.get(), 1, 10.0 + rest);
    ASSERT_EQ(end.size(), 4u);
    for (double cx : {9.5, 10.5})
        for (double cz : {-0.5, 0.5})
            EXPECT_TRUE(Holds(end, gp_Pnt(cx, 10.0 + rest, cz), 1e-4)) << cx << " " << cz;
    // The start stays where it was.
    EXPECT_EQ(VerticesAt(out.get(), 0, 0.0).size(), 4u);
}

// Ids must depend on the source and the warp alone. Numbers drawn from a running counter would
// differ in the second round, and since whole lists are compared, the order has to repeat too.
TEST_F(BodyWarpTest, SameWarpTwiceGivesTheSameIds) {
    BodyPtr block = Block(0, 0, 0, 2, 1, 1);
    const std::vector<int32_t> sourceIds = Ids(block.get(), KernelKind::Face);
    std::vector<int32_t> first;
    for (int round = 0; round < 2; ++round) {
        BodyData* raw = nullptr;
        ASSERT_TRUE(KernelStretchBody(block.get(), Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0), 0, 1, 1, &raw).ok());
        BodyPtr out(raw);
        const std::vector<int32_t> ids = Ids(out.get(), KernelKind::Face);
        // Each face of the result must bear the id of some source face; find returning end would
        // mean an id the source does not have.
        for (int32_t id : ids)
            EXPECT_NE(std::find(sourceIds.begin(), sourceIds.end(), id), sourceIds.end()) << id;
        if (round == 0)
            first = ids;
        else
            EXPECT_EQ(ids, first);
    }
}

TEST_F(BodyWarpTest, BadDefinitionsMakeNothing) {
    BodyPtr block = Block(0, 0, 0, 2, 1, 1);
    const Pt3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    // A non-null start value that is never followed: only a call that clears its output on failure
    // can make the null check below pass.
    BodyData* raw = reinterpret_cast<BodyData*>(0x1);
    // From here each call breaks one rule: a span of no length, a distance that is not a number, a
    // twist axis of no length, a bend radius of zero, and a bend whose two directions are
    // parallel.
    EXPECT_EQ(KernelStretchBody(block.get(), o, o, 0, 1, 0, &raw).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(KernelStretchBody(block.get(), o, x, 0, NAN, 0, &raw).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelTwistBody(block.get(), x, x, 0, 1, 0, &raw).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelBendBody(block.get(), o, x, y, 0.0, 1, false, nullptr, &raw).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelBendBody(block.get(), o, x, x, 1.0, 1, false, nullptr, &raw).code, KERR_BAD_ARGUMENT);
    // Axes and spans whose length overflows when squared (the axis constructors would throw).
    const Pt3D huge(1e160, 1e160, 0);
    // 1e160 squared is 1e320, beyond the largest double of about 1.8e308, so the squared length
    // becomes infinite although the coordinates are finite. Any failure will do here; the code is
    // left open.
    EXPECT_FALSE(KernelStretchBody(block.get(), huge, o, 0, 1, 0, &raw).ok());
    EXPECT_FALSE(KernelTwistBody(block.get(), o, huge, 0, 1, 0, &raw).ok());
    EXPECT_FALSE(KernelBendBody(block.get(), o, huge, y, 1.0, 1, false, nullptr, &raw).ok());
    EXPECT_EQ(raw, nullptr);
    // The other arguments are good, so the missing body alone must give its own code.
    EXPECT_EQ(KernelStretchBody(nullptr, o, x, 0, 1, 0, &raw).code, KERR_NO_BODY);
    EXPECT_EQ(raw, nullptr);
    EXPECT_NEAR(Volume(block.get()), 2.0, 1e-12);
}

TEST_F(BodyWarpTest, CurvedBodiesAndTheOtherBendsKeepTheirVolume) {
    const Pt3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Each case owns its source body and wraps its call in a function of one shape, so the loop
    // below can treat twists and bends alike. The functions capture the points by reference, which
    // holds because they are called before this test returns.
    struct Case {
        const char* name;
        BodyPtr body;
        std::function<KernelResult(const BodyData*, BodyData**)> warp;
        double volume;
    };
    const double rod = 3.14159265358979323846 * 0.25 * 10.0;  // radius 0.5, length 10
    std::vector<Case> cases;
    cases.push_back({"twisted rod", Cylinder(o, Pt3D(0, 0, 10), 0.5),
                     [&](const BodyData* b, BodyData** out) { return KernelTwistBody(b, o, Pt3D(0, 0, 10), 0, 2.0, 2, out); },
                     rod});
    // The arc takes 4.0 * 1.0 = 4 of the rod's length of 10, and the rod's radius of 0.5 is well
    // inside the bending radius.
    cases.push_back({"bent rod", Cylinder(o, Pt3D(10, 0, 0), 0.5),
                     [&](const BodyData* b, BodyData** out) { return KernelBendBody(b, o, x, z, 4.0, 1.0, false, nullptr, out); },
                     rod});
    cases.push_back({"centred bend", Block(-10, -0.5, -0.5, 10, 0.5, 0.5),
                     [&](const BodyData* b, BodyData** out) { return KernelBendBody(b, o, x, y, 5.0, 2.0, true, nullptr, out); },
                     20.0});
    // The arc is 5.0 * 1.0 = 5 long from the root at the origin, so x = 8 lies past the bent
    // stretch. That makes the far side the one that is held, and the other side has to move.
    const Pt3D far(8, 0, 0);
    cases.push_back({"bend held beyond the root", Block(-10, -0.5, -0.5, 10, 0.5, 0.5),
                     [&](const BodyData* b, BodyData** out) { return KernelBendBody(b, o, x, y, 5.0, 1.0, false, &far, out); },
                     20.0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* raw = nullptr;
        KernelResult r = c.warp(c.body.get(), &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_NEAR(Volume(out.get()), c.volume, 1e-3);
        if (std::string(c.name) == "bend held beyond the root") {
            // The side holding the region point stays: the end at x = 10 has not moved.
            EXPECT_EQ(VerticesAt(out.get(), 0, 10.0).size(), 4u);
        }
    }
}

// The path is a quarter circle of radius 5, as long as the span (7.854), so the span's end must
// land exactly on the path's end.
TEST_F(BodyWarpTest, PathBendLaysTheSpanOntoTheCurve) {
    const double quarter = 2.5 * 3.14159265358979323846;  // 5·π/2
    BodyPtr bar = Block(0, -0.5, -0.5, quarter, 0.5, 0.5);
    // With the circle's x direction set to -y, parameter 0 is the origin and the tangent there is
    // +x, just as the bar starts. Parameter pi/2 is then (5, 5, 0) with tangent +y.
    gp_Circ circle(gp_Ax2(gp_Pnt(0, 5, 0), gp_Dir(0, 0, 1), gp_Dir(0, -1, 0)), 5.0);
    BodyPtr path(NewBodyData(BRepBuilderAPI_MakeWire(
        BRepBuilderAPI_MakeEdge(circle, 0.0, 0.5 * 3.14159265358979323846).Edge()).Wire()));
    BodyData* raw = nullptr;
    KernelResult r = KernelBendToPathBody(bar.get(), Pt3D(0, 0, 0), Pt3D(quarter, 0, 0),
                                          Pt3D(0, 1, 0), path.get(), &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr out(raw);
    EXPECT_NEAR(Volume(out.get()), quarter, 1e-3);
    // The far end face: centred on the arc's end (5, 5, 0), facing along its tangent (+y).
    const std::vector<gp_Pnt> end = VerticesAt(out.get(), 1, 5.0);
    ASSERT_EQ(end.size(), 4u);
    for (double cx : {4.5, 5.5})
        for (double cz : {-0.5, 0.5})
            EXPECT_TRUE(Holds(end, gp_Pnt(cx, 5, cz), 1e-3)) << cx << " " << cz;
    // A wire is bent as a wire: a straight edge along the span ends at the arc's end.
    BodyPtr line(NewBodyData(BRepBuilderAPI_MakeWire(
        BRepBuilderAPI_MakeEdge(gp_Pnt(-1, 0, 0), gp_Pnt(quarter + 1, 0, 0)).Edge()).Wire()));
    ASSERT_TRUE(KernelBendToPathBody(line.get(), Pt3D(0, 0, 0), Pt3D(quarter, 0, 0), Pt3D(0, 1, 0),
                                     path.get(), &raw).ok());
    BodyPtr bentLine(raw);
    EXPECT_EQ(bentLine->Faces().Extent(), 0);
    EXPECT_EQ(bentLine->Edges().Extent(), 3);  // cut at both ends of the span
    // The line reaches 1 beyond the span at both ends, and these pieces stay straight: the far one
    // runs on along the tangent from (5, 5, 0) to (5, 6, 0), the near one still starts at (-1, 0,
    // 0).
    EXPECT_TRUE(Holds(VerticesAt(bentLine.get(), 1, 5.0), gp_Pnt(5, 5, 0), 1e-4));
    EXPECT_TRUE(Holds(VerticesAt(bentLine.get(), 1, 6.0), gp_Pnt(5, 6, 0), 1e-4));
    EXPECT_TRUE(Holds(VerticesAt(bentLine.get(), 0, -1.0), gp_Pnt(-1, 0, 0), 1e-9));
    // A path shorter than the span is refused.
    EXPECT_EQ(KernelBendToPathBody(bar.get(), Pt3D(0, 0, 0), Pt3D(quarter + 1, 0, 0), Pt3D(0, 1, 0),
                                   path.get(), &raw).code,
              KERR_BAD_ARGUMENT);
    // Before the refused call raw still pointed to the body owned by bentLine, so null here shows
    // that the refusal cleared it.
    EXPECT_EQ(raw, nullptr);
}
