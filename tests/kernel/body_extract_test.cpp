// Faces taken out of bodies as sheets, spline quarters of a torus, sections of two bodies, and
// the edge-on-face test on curved faces.
#include "kernel_test_support.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <cmath>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_extract.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_slices.h"
#include "kernel/queries/face_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/exchange/nurbs_export.h"
#include "kernel/occ_body.h"

namespace {

// Takes faces, spline quarters and section curves out of simple solids and checks them against
// areas, lengths and boxes known in closed form. The extraction calls fill a vector with raw
// bodies that the test owns, so Free deletes them and empties the vector before it is used again.
// Single bodies go into a BodyPtr as soon as the call has succeeded. The last test builds its own
// spline edge through EdgeAroundAxis to show at which places the edge-on-face check looks.
class BodyExtractTest : public KernelTest {
protected:
    static double Area(BodyData* body) {
        double a = 0.0;
        EXPECT_EQ(KernelGetArea(body, &a), 1);
        return a;
    }
    static void Free(std::vector<BodyData*>& bodies) {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
        // Without this the vector would keep dangling pointers, and the later check that a refused
        // call left it empty would fail.
        bodies.clear();
    }
    static int32_t FaceId(BodyData* body, int32_t f) {
        return GEI_GetEntityId(KernelRef{body, KernelKind::Face, f});
    }
};

TEST_F(BodyExtractTest, BlockFacesBecomeSheetsInFaceOrderWithTheirIds) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    GEI_AssignIds(block.get(), 1);
    std::vector<BodyData*> sheets;
    ASSERT_TRUE(KernelExtractFaceSheets(block.get(), sheets).ok());
    // Fatal on purpose, because the loop below indexes the vector for six faces.
    ASSERT_EQ(sheets.size(), 6u);
    double total = 0.0;
    for (int32_t f = 1; f <= 6; ++f) {
        // Faces count from 1 and the vector from 0, so face f is sheet f - 1.
        BodyData* sheet = sheets[f - 1];
        EXPECT_TRUE(KernelIsSheetBody(sheet));
        EXPECT_EQ(KernelCount(sheet, KernelKind::Face), 1);
        EXPECT_EQ(FaceId(sheet, 1), FaceId(block.get(), f)) << "face " << f;
        // The sheet's edges carry the ids of the block's edges around that face.
        for (int32_t e = 1; e <= KernelCount(sheet, KernelKind::Edge); ++e) {
            const int32_t id = GEI_GetEntityId(KernelRef{sheet, KernelKind::Edge, e});
            // A negative id would mean that the edge has none, and the lookup in the block below
            // would prove nothing.
            EXPECT_GE(id, 0);
            EXPECT_TRUE(GEI_FindEdge(block.get(), id, 0).body != nullptr);
        }
        total += Area(sheet);
    }
    // The 2 x 3 x 4 block has face pairs of 6, 8 and 12, so the sheets add up to 52.
    EXPECT_NEAR(total, 2 * (6 + 8 + 12), 1e-9);
    Free(sheets);
    EXPECT_EQ(KernelCount(block.get(), KernelKind::Face), 6);
}

TEST_F(BodyExtractTest, SheetsOfAMovedBodyLieWhereTheBodyIs) {
    BodyPtr block = Block(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(KernelTranslateBody(block.get(), Pt3D(10, 20, 30)).ok());
    std::vector<BodyData*> sheets;
    ASSERT_TRUE(KernelExtractFaceSheets(block.get(), sheets).ok());
    ASSERT_EQ(sheets.size(), 6u);
    // Starts inside out, so the first sheet's box replaces both corners whatever its position.
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    for (BodyData* s : sheets) {
        Pt3D a, b;
        ASSERT_EQ(KernelBodyBox(s, &a, &b), 1);
        lo.Set(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi.Set(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
    }
    EXPECT_NEAR(lo.x, 10, 1e-6);
    EXPECT_NEAR(lo.y, 20, 1e-6);
    // The unit block was moved up by 30, so its top lies at 31. A sheet left at the old place
    // would pull the box back towards the origin.
    EXPECT_NEAR(hi.z, 31, 1e-6);
    Free(sheets);
    EXPECT_FALSE(KernelExtractFaceSheets(nullptr, sheets).ok());
}

TEST_F(BodyExtractTest, TorusGivesTwoSplineQuarters) {
    BodyData* t = nullptr;
    ASSERT_TRUE(KernelMakeTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 5, 1, &t).ok());
    BodyPtr torus(t);
    std::vector<BodyData*> sheets;
    ASSERT_TRUE(KernelExtractSplineFaces(torus.get(), sheets).ok());
    ASSERT_EQ(sheets.size(), 2u);
    // With R = 5 and r = 1 this is about 49.35, and the tolerance of one percent below allows
    // about 0.49.
    const double quarter = M_PI * M_PI * 5 * 1;  // a quarter of 4 pi^2 R r
    for (BodyData* s : sheets) {
        EXPECT_EQ(KernelFaceSurfaceKind(KernelRef{s, KernelKind::Face, 1}), kNurbsSurfSpline);
        EXPECT_NEAR(Area(s), quarter, 1e-2 * quarter);  // the area of a rational spline is approximate
    }
    // The first and third quarters: the two halves of one split, together a half torus that
    // spans the whole turn about the axis (the split in u comes first).
    Pt3D a0, a1, b0, b1;
    ASSERT_EQ(KernelBodyBox(sheets[0], &a0, &a1), 1);
    ASSERT_EQ(KernelBodyBox(sheets[1], &b0, &b1), 1);
    // The outer reach is R + r = 6. The minimum and maximum run over both sheets because the pair
    // is what spans the full width.
    EXPECT_NEAR(std::min(a0.x, b0.x), -6, 1e-3);
    EXPECT_NEAR(std::max(a1.x, b1.x), 6, 1e-3);
    Free(sheets);
    // A block converts into six faces: nothing.
    BodyPtr block = Block(0, 0, 0, 1, 1, 1);
    const KernelResult r = KernelExtractSplineFaces(block.get(), sheets);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(sheets.empty());
}

TEST_F(BodyExtractTest, SliceOfABlockByAPlaneDisk) {
    BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    BodyData* d = nullptr;
    // Radius 20 reaches far past the block, so the rim of the disk stays out of the section and
    // only the plane at height 1 counts.
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(1, 1, 1), Pt3D(0, 0, 1), 20, &d).ok());
    BodyPtr disk(d);
    const int32_t faces = KernelCount(block.get(), KernelKind::Face);
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelSliceBodies(block.get(), disk.get(), &w).ok());
    BodyPtr wire(w);
    ASSERT_EQ(KernelCount(wire.get(), KernelKind::Edge), 4);
    double length = 0.0;
    for (int32_t e = 1; e <= 4; ++e)
        length += GEI_EdgeLength(KernelRef{wire.get(), KernelKind::Edge, e});
    // The section is a 2 x 2 square, four edges of length 2.
    EXPECT_NEAR(length, 8.0, 1e-9);
    // Slicing only reads the block: its faces are not split along the section.
    EXPECT_EQ(KernelCount(block.get(), KernelKind::Face), faces);

    // A disk that misses: a wire without edges.
    BodyData* d2 = nullptr;
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(1, 1, 50), Pt3D(0, 0, 1), 20, &d2).ok());
    BodyPtr far(d2);
    BodyData* w2 = nullptr;
    // Bodies that do not meet are a success with an empty wire, unlike the missing body below,
    // which is refused and gives no wire at all.
    ASSERT_TRUE(KernelSliceBodies(block.get(), far.get(), &w2).ok());
    BodyPtr none(w2);
    EXPECT_EQ(KernelCount(none.get(), KernelKind::Edge), 0);
    BodyData* w3 = nullptr;
    EXPECT_FALSE(KernelSliceBodies(block.get(), nullptr, &w3).ok());
    EXPECT_EQ(w3, nullptr);
}

// An edge of the curve through the points at the parameters (angles 0..pi) on the circle of
// radius r(t) about the z axis at height 1.
template <class R>
BodyPtr EdgeAroundAxis(R radiusAt, int32_t n) {
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n);
    for (int32_t i = 1; i <= n; ++i) {
        // Runs from 0 to pi in n - 1 steps, so n must be at least 2. With n = 51 the step is pi /
        // 50.
        const double t = M_PI * (i - 1) / (n - 1);
        const double r = radiusAt(t);
        pts->SetValue(i, gp_Pnt(r * std::cos(t), r * std::sin(t), 1.0));
        // Using the angle as the parameter makes equal steps along the curve equal steps in angle,
        // which fixes where evenly spaced samples land.
        params->SetValue(i, t);
    }
    // Standard_False asks for an open curve, as the half turn does not close. Perform has to run
    // before Curve is read.
    GeomAPI_Interpolate interp(pts, params, Standard_False, 1e-9);
    interp.Perform();
    EXPECT_TRUE(interp.IsDone());
    return BodyPtr(NewBodyData(BRepBuilderAPI_MakeEdge(interp.Curve()).Edge()));
}

TEST_F(BodyExtractTest, EdgeOnACylinderFace) {
    BodyPtr cyl = Cylinder(Pt3D(0, 0, -5), Pt3D(0, 0, 5), 2);
    int32_t side = 0;
    Pt3D keyPoint, axis;
    // The side of a cylinder is reported as KFACE_CONE. The search stops at the first hit, and 0
    // stays free to mean not found because faces count from 1.
    for (int32_t f = 1; f <= KernelCount(cyl.get(), KernelKind::Face) && side == 0; ++f)
        if (KernelFaceGeometry(KernelRef{cyl.get(), KernelKind::Face, f}, &keyPoint, &axis) ==
            KFACE_CONE)
            side = f;
    ASSERT_GT(side, 0);
    BodyData* on = nullptr;
    ASSERT_TRUE(KernelMakeArcWire(Pt3D(2, 0, 1), Pt3D(0, 2, 1), Pt3D(-2, 0, 1), &on).ok());
    BodyPtr onArc(on);
    BodyData* off = nullptr;
    ASSERT_TRUE(
        KernelMakeArcWire(Pt3D(2.0002, 0, 1), Pt3D(0, 2.0002, 1), Pt3D(-2.0002, 0, 1), &off).ok());
    BodyPtr offArc(off);
    // On radius 2 at the six sample parameters (k pi / 5), 0.05 off between them.
    BodyPtr wavy = EdgeAroundAxis([](double t) { return 2.0 + 0.05 * std::sin(5.0 * t); }, 51);
    const KernelRef face{cyl.get(), KernelKind::Face, side};
    // The wavy edge passes because sin(5t) is zero at each k pi / 5. Every tenth interpolation
    // point falls there, so the curve meets radius 2 at the samples, while at pi / 10 it is at
    // 2.05. The arc that is only 0.0002 off is off at the samples too and fails.
    struct Case {
        const char* name;
        BodyData* body;
        int16_t expected;
    } cases[] = {{"on", onArc.get(), 1}, {"0.0002 off", offArc.get(), 0},
                 {"off only between samples", wavy.get(), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GEI_EdgeLiesOnFace(KernelRef{c.body, KernelKind::Edge, 1}, face), c.expected)
            << c.name;
}

}  // namespace
