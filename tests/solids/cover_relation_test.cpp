// Tests of planar covers of curves, of how an outline lies against a region (the decision
// table of the relation codes) and of the Booleans of entities' bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "entities/group_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/curves/kernel_wires.h"
#include "model/gei_face_queries.h"
#include "solids/solid_class.h"
#include "surfaces/surface_kernel.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

class CoverTest : public GeiTest {};

// Each expected area follows from the loops: one square of side 4 gives 16, the same square around
// an inner one of side 2 gives 16 - 4 = 12, and the unit circle gives pi from a single closed
// edge. The return value counts the edges of every loop, so the nested squares return 4 + 4 = 8.
TEST_F(CoverTest, CurvesAreCoveredIntoTheTarget) {
    auto outer = SquareLoop(0, 0, 4);
    auto inner = SquareLoop(1, 1, 2);
    auto circle = Circle(10, 0, 1);
    struct Case {
        std::vector<EntData*> curves;
        int32_t edges;
        double area;
        int32_t loops;
    };
    const Case cases[] = {{{outer.get()}, 4, 16.0, 1},
                          {{outer.get(), inner.get()}, 8, 12.0, 2},
                          {{circle.get()}, 1, kPi, 1}};
    for (const Case& c : cases) {
        // A fresh target for each case, so no body from an earlier cover can satisfy the checks.
        ASurfClass target;
        qenList list;
        for (EntData* e : c.curves)
            list.Append(e);
        EXPECT_EQ(GEI_CoverPlanarCurves(&list, &target), c.edges);
        EXPECT_NEAR(AreaOf(&target), c.area, 1e-6);
        int32_t loops = 0;
        GEI_IsTrimmedSurface(&target, &loops);
        EXPECT_EQ(loops, c.loops);
    }
}

// The two inputs fail for different reasons: the empty group supplies no curve at all, while the
// single line supplies one that encloses no area.
TEST_F(CoverTest, NothingToCoverIsReportedOnceAndTheTargetKeepsItsBody) {
    auto target = Holding(SquareSheet(0, 0, 1));
    BodyData* before = GEI_GetEntity(target.get());
    GroupClass emptyGroup;
    auto open = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    for (EntData* e : {static_cast<EntData*>(&emptyGroup), static_cast<EntData*>(open.get())}) {
        qenList list = ListOf({e});
        // Reset inside the loop, so the count of 1 below belongs to this call alone.
        MessageBox_Reset();
        EXPECT_EQ(GEI_CoverPlanarCurves(&list, target.get()), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(GEI_GetEntity(target.get()), before);
    }
}

TEST_F(CoverTest, TheDecisionTableOfTheRelation) {
    auto region = Holding(SquareSheet(0, 0, 1));
    auto wire = [](std::vector<Pt3D> points) {
        BodyData* w = nullptr;
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and would not
        // compile in a lambda that returns one.
        EXPECT_TRUE(
            KernelMakePolylineWire(points.data(), static_cast<int32_t>(points.size()), false, &w)
                .ok());
        return Holding(w);
    };
    // The point lies inside the unit square, yet its case expects the clear code: without edges,
    // position does not matter.
    BodyData* vertex = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(0.5, 0.5, 0), &vertex).ok());
    struct Case {
        const char* what;
        std::unique_ptr<ASurfClass> outline;
        int16_t code;
    };
    // The region is the unit square in z = 0. The edge from (0.6, 0.5) to (3, 3) leaves it through
    // the boundary. With that crossing, a later edge off the plane gives kOutlineTouches; without
    // it, an edge rising from inside gives kOutlineApart. An edge lying on the boundary does not
    // count as inside, so the last case is clear.
    Case cases[] = {
        {"no edges", Holding(vertex), kOutlineClear},
        {"inside and crossing", wire({{0.5, 0.5, 0}, {0.6, 0.5, 0}, {3, 3, 0}}), kOutlineWithin},
        {"and one edge off the plane, after a crossing",
         wire({{0.5, 0.5, 0}, {0.6, 0.5, 0}, {3, 3, 0}, {3, 3, 5}}), kOutlineTouches},
        {"inside, then off the plane", wire({{0.5, 0.5, 0}, {0.6, 0.5, 0}, {0.6, 0.5, 5}}),
         kOutlineApart},
        {"all outside", wire({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}), kOutlineClear},
        {"along the boundary and outside", wire({{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}),
         kOutlineClear},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, so a call that stores nothing cannot pass on the previous code.
        int16_t code = -1;
        ASSERT_TRUE(GEI_EdgeFacesRelation(c.outline.get(), region.get(), &code));
        EXPECT_EQ(code, c.code);
    }
    ASurfClass empty;
    // 77 is a marker: a call that fails for lack of a body, on either side, must leave the
    // caller's code as it was.
    int16_t code = 77;
    EXPECT_FALSE(GEI_EdgeFacesRelation(&empty, region.get(), &code));
    EXPECT_FALSE(GEI_EdgeFacesRelation(region.get(), &empty, &code));
    EXPECT_EQ(code, 77);
}

// The relation depends on the argument order. The inner square spans 1 to 3 within 0 to 4, so it
// is within the outer one; swapped, the outer square's edges all run outside the inner region and
// the result is clear.
TEST_F(CoverTest, RegionsOfCoveredLoopsAgainstEachOther) {
    auto outer = Holding(SquareSheet(0, 0, 4));
    auto inner = Holding(SquareSheet(1, 1, 2));
    auto apart = Holding(SquareSheet(10, 0, 1));
    int16_t code = -1;
    ASSERT_TRUE(GEI_EdgeFacesRelation(inner.get(), outer.get(), &code));
    EXPECT_EQ(code, kOutlineWithin);
    ASSERT_TRUE(GEI_EdgeFacesRelation(outer.get(), inner.get(), &code));
    EXPECT_EQ(code, kOutlineClear);
    ASSERT_TRUE(GEI_EdgeFacesRelation(apart.get(), outer.get(), &code));
    EXPECT_EQ(code, kOutlineClear);
}

TEST_F(CoverTest, BooleansOfSheets) {
    // An inner square taken from an outer one leaves a hole.
    auto outer = Holding(SquareSheet(0, 0, 4));
    auto inner = Holding(SquareSheet(1, 1, 2));
    // The target is also the first operand, so the result replaces the body it was computed from:
    // 16 - 4 = 12, still one face.
    ASSERT_EQ(GEI_BooleanEntities(outer.get(), inner.get(), 1, outer.get()), 1);
    EXPECT_NEAR(AreaOf(outer.get()), 12.0, 1e-9);
    EXPECT_EQ(Faces(outer.get()), 1);
    EXPECT_EQ(GEI_IsTrimmedSurface(outer.get(), nullptr), 1);

    // Separate sheets stay two faces; overlapping ones merge into one.
    auto a = Holding(SquareSheet(0, 0, 2));
    auto b = Holding(SquareSheet(5, 0, 2));
    ASurfClass both;
    ASSERT_EQ(GEI_BooleanEntities(a.get(), b.get(), 0, &both), 1);
    EXPECT_EQ(Faces(&both), 2);
    auto c = Holding(SquareSheet(1, 1, 2));
    ASurfClass merged;
    // The squares span 0 to 2 and 1 to 3 on both axes and share a unit square, so the merged area
    // is 4 + 4 - 1 = 7.
    ASSERT_EQ(GEI_BooleanEntities(a.get(), c.get(), 0, &merged), 1);
    EXPECT_EQ(Faces(&merged), 1);
    EXPECT_NEAR(AreaOf(&merged), 7.0, 1e-9);
    // The inputs are never changed; without a target nothing is stored.
    EXPECT_NEAR(AreaOf(a.get()), 4.0, 1e-9);
    EXPECT_EQ(GEI_BooleanEntities(a.get(), c.get(), 2, nullptr), 0);
}

TEST_F(CoverTest, ABooleanWithoutFacesOrThatFailsLeavesTheTarget) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &block).ok());
    auto solid = Holding<SolidClass>(block);
    MessageBox_Reset();
    // A block minus itself leaves no faces. That returns 0 without a message, and the block stays
    // in place even though it is operand and target at once.
    EXPECT_EQ(GEI_BooleanEntities(solid.get(), solid.get(), 1, solid.get()), 0);
    EXPECT_EQ(GEI_GetEntity(solid.get()), block);
    EXPECT_EQ(MessageBox_Count(), 0);

    auto a = Holding(SquareSheet(0, 0, 2));
    auto b = Holding(SquareSheet(1, 1, 2));
    BodyData* before = GEI_GetEntity(a.get());
    // These sheets overlap and would normally unite, so the probe returning true is what makes the
    // operation fail.
    KernelSetBooleanProbe([](int16_t, double, const BodyData*) { return true; });
    EXPECT_EQ(GEI_BooleanEntities(a.get(), b.get(), 0, a.get()), 0);
    // The probe stays set until cleared and would fail later Booleans too. The check before it is
    // an EXPECT, so a mismatch there cannot leave the test before this line.
    KernelSetBooleanProbe(nullptr);
    // Unlike the empty result above, a failed operation is reported. The count still runs from the
    // reset at the top of the test.
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_GetEntity(a.get()), before);
}

}  // namespace
