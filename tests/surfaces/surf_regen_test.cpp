// Surface regeneration by kind: the kind table's rows and names, the regeneration switch, and
// the rebuilders with their parents built here (too few, missing, the maker's result), the
// reversed flag across a rebuild and the kinds that keep their body.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/istring.h"
#include "base/run_state.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "curves/point_class.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// Entities go into the document as raw pointers and are not deleted by the tests. The fixture also
// guards the global regeneration switch, which one test turns off.
class SurfRegen : public GeiTest {
protected:
    void TearDown() override {
        // The switch is global and a failed ASSERT leaves a test early, so it is put back here and
        // not at the end of the test that changes it.
        gRunState.regenAllowed = true;
        GeiTest::TearDown();
    }
    // A surface of the kind in the document with the parents linked in role order.
    ASurfClass* Surface(uint8_t kind, uint8_t link, std::vector<EntData*> parents) {
        auto* s = new ASurfClass();
        s->SetSubType(kind);
        DocEntities()->Add(s);
        // Each link is added after the ones before it, so the first entry becomes the first
        // parent. An empty list gives a surface without links, which the failure tests rely on.
        for (EntData* p : parents)
            LinkMgr::AddLink(p, s, link, 0, 1);
        return s;
    }
    template <class T>
    T* Keep(std::unique_ptr<T> e) {
        // Released first, so that the smart pointer and the document don't both hold the entity.
        T* raw = e.release();
        DocEntities()->Add(raw);
        return raw;
    }
    // The sheet lies in z = 0 and spans x to x + size and y to y + size. Tests that need another
    // kind on a surface with a body change the kind afterwards.
    ASurfClass* SheetEntity(double x, double y, double size) {
        auto* s = new ASurfClass();
        GEI_SetEntity(s, SquareSheet(x, y, size), 0);
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(s);
        return s;
    }
};

TEST_F(SurfRegen, EveryKindHasItsRowAndItsNameText) {
    const struct {
        int kind;
        uint32_t text;
    } named[] = {{10, 3864},  {11, 4707},  {12, 3865},  {13, 3866},  {14, 3860},  {15, 3892},
                 {16, 3895},  {17, 3893},  {20, 3867},  {21, 3869},  {23, 3870},  {24, 3873},
                 {25, 3887},  {26, 3894},  {27, 3886},  {28, 3871},  {29, 3874},  {30, 3888},
                 {31, 3872},  {32, 3868},  {33, 3875},  {34, 3876},  {35, 3877},  {36, 3878},
                 {50, 3879},  {51, 3880},  {52, 3881},  {53, 3882},  {55, 3883},  {56, 3891},
                 {57, 3859},  {58, 3863},  {59, 3890},  {60, 4380},  {62, 3889},  {63, 4384},
                 {64, 4384},  {65, 4458},  {66, 38},    {223, 3858}, {225, 3884}, {227, 3885},
                 {250, 3862}, {251, 3861}};
    for (const auto& n : named) {
        SCOPED_TRACE(n.kind);
        // The lookup is by kind, and the assertion stops the test before a null row is read below.
        const SurfKindRow* row = SurfRegen_Row(n.kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->nameText, n.text);
        ASurfClass s;
        s.SetSubType(static_cast<uint8_t>(n.kind));
        char name[128];
        // The name is asked of an entity and compared with the text loaded by number, so the table
        // and the naming of surfaces have to agree. Kinds 63 and 64 share one text.
        EXPECT_EQ(std::string(s.GetDefaultName(name, sizeof name, 0)), IStringRef(n.text).Text());
    }
    for (int kind : {22, 61, 68, 69, 70, 71, 72}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(SurfRegen_Row(kind), nullptr) << "a row without a name text of its own";
    }
    int32_t count = 0;
    const SurfKindRow* rows = SurfRegen_Rows(&count);
    // The strict comparison checks two things at once: a row out of order fails, and so does a
    // kind entered twice.
    for (int32_t i = 1; i < count; ++i)
        EXPECT_LT(rows[i - 1].kind, rows[i].kind) << "one row per kind, in order";
}

TEST_F(SurfRegen, WithTheSwitchOffNothingIsRebuilt) {
    ASurfClass* s = SheetEntity(0, 0, 1);
    s->SetSubType(11);  // a ruled surface without parents would fail
    // The facets are made beforehand so that the last check can tell whether they were left alone;
    // a real rebuild may empty the list, as kinds 68 and 199 show further down.
    ASSERT_TRUE(s->Facet());
    BodyData* body = s->Body;
    gRunState.regenAllowed = false;
    // The rebuild reports success and leaves the state at 0, which shows that the rebuilder for
    // kind 11 was not reached.
    EXPECT_EQ(s->Regenerate(), 1);
    EXPECT_EQ(s->Body, body);
    EXPECT_EQ(s->State, 0);
    EXPECT_GT(s->FaceList->GetFaceCount(), 0);
}

TEST_F(SurfRegen, TheRebuildersFollowTheirParents) {
    auto* a = Keep(std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = Keep(std::make_unique<LineClass>(Pt3D(0, 2, 1), Pt3D(1, 2, 1)));
    // Kind 11: one line fails and keeps the old body; two lines make a ruled sheet.
    ASurfClass* ruled = Surface(11, LINK_RULED_SURF, {a});
    // A sheet placed well away from the lines stands in for an earlier result, so that there is a
    // body to keep when the rebuild fails.
    GEI_SetEntity(ruled, SquareSheet(5, 5, 1), 0);
    BodyData* old = ruled->Body;
    EXPECT_EQ(ruled->Regenerate(), 0);
    EXPECT_EQ(ruled->State, ASURF_STATE_FAILED);
    EXPECT_EQ(ruled->Body, old) << "the last body stays";
    // The second line is linked after the failure, so the same surface also shows that a good
    // rebuild clears the failed state back to 0.
    LinkMgr::AddLink(b, ruled, LINK_RULED_SURF, 0, 1);
    EXPECT_EQ(ruled->Regenerate(), 1);
    EXPECT_EQ(ruled->State, 0);
    EXPECT_NEAR(AreaOf(ruled), std::sqrt(5.0), 1e-6);

    // Kind 12 without its profile fails.
    EXPECT_EQ(Surface(12, LINK_SOR_SURF, {})->Regenerate(), 0);

    // Kind 14 over a closed unit square.
    auto* square = Keep(SquareLoop(0, 0, 1));
    ASurfClass* cover = Surface(14, LINK_COONS_SURF, {square});
    EXPECT_EQ(cover->Regenerate(), 1);
    EXPECT_NEAR(AreaOf(cover), 1.0, 1e-9);
}

TEST_F(SurfRegen, TheTwoDimensionalBooleansPassTheirOperations) {
    const struct {
        uint8_t kind;
        double area;
    } cases[] = {{33, 7.0}, {34, 3.0}, {35, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // New sheets are made in each round, so no case depends on what an earlier Boolean did to
        // its parents.
        ASurfClass* first = SheetEntity(0, 0, 2);
        ASurfClass* second = SheetEntity(1, 1, 2);
        ASurfClass* result = Surface(c.kind, LINK_SURFACE_BOOLEAN, {first, second});
        EXPECT_EQ(result->Regenerate(), 1);
        EXPECT_NEAR(AreaOf(result), c.area, 1e-6);
    }
    // Without its second parent the Boolean fails.
    EXPECT_EQ(Surface(33, LINK_SURFACE_BOOLEAN, {SheetEntity(0, 0, 1)})->Regenerate(), 0);
}

TEST_F(SurfRegen, AFaceSheetWithoutItsSourceBecomesKind29AndThenRebuildsWithSuccess) {
    ASurfClass* s = Surface(ASURF_KIND_FACE_SHEET, LINK_COPY, {});
    // The failing rebuild also changes the kind, so the second call runs under the new kind, which
    // needs no source.
    EXPECT_EQ(s->Regenerate(), 0);
    EXPECT_EQ(s->IsSubType(255), ASURF_KIND_SOURCE_GONE);
    EXPECT_EQ(s->Regenerate(), 1);
}

TEST_F(SurfRegen, ADraftTakesItsCountIntoParameter5) {
    ASurfClass* s = Surface(27, LINK_TANGENT_SURF, {});
    // A value unlike the option's 4, so the check at the end can't pass without the copy.
    s->Dimension[4] = 0.5;
    s->OptionValue[0] = 4;
    EXPECT_EQ(s->Regenerate(), 0) << "no source";
    auto* line = Keep(std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LinkMgr::AddLink(line, s, LINK_TANGENT_SURF, 0, 1);
    // The result is deliberately not checked; this test only cares that the option reached
    // Dimension[4], the fifth parameter counted from 1.
    s->Regenerate();
    EXPECT_EQ(s->Dimension[4], 4.0);
}

TEST_F(SurfRegen, ASplineDataSurfaceKeepsItsBodyAndOtherKindsOnlyDropCaches) {
    ASurfClass* plain = SheetEntity(0, 0, 1);
    EXPECT_EQ(plain->Regenerate(), 1);
    EXPECT_NE(plain->Body, nullptr);
    EXPECT_TRUE(plain->SplineData.Empty()) << "no record is made unless asked";
    // With this flag on, the rebuild fills the spline record, and the surface's point count then
    // equals the record's nu times nv.
    plain->Header.displayFlags |= 1;  // the control net shown
    EXPECT_EQ(plain->Regenerate(), 1);
    EXPECT_FALSE(plain->SplineData.Empty());
    EXPECT_EQ(plain->GetNumPts(), plain->SplineData.nu * plain->SplineData.nv);
    ASurfClass* none = Surface(ASURF_KIND_SPLINE_DATA, 0, {});
    // This kind has nothing to build from, so without a body the rebuild can only fail.
    EXPECT_EQ(none->Regenerate(), 0);
    EXPECT_EQ(none->State, ASURF_STATE_FAILED);

    // Kind 68 has a row in the table, while 199 is in neither list of the table test; both must
    // behave alike.
    for (uint8_t kind : {uint8_t(68), uint8_t(199)}) {
        SCOPED_TRACE(int(kind));
        ASurfClass* s = SheetEntity(0, 0, 1);
        s->SetSubType(kind);
        // The facets have to exist first, or the count of 0 below would prove nothing.
        ASSERT_TRUE(s->Facet());
        BodyData* body = s->Body;
        EXPECT_EQ(s->Regenerate(), 1);
        EXPECT_EQ(s->Body, body);
        EXPECT_EQ(s->FaceList->GetFaceCount(), 0) << "the facets are made again";
    }
}

TEST_F(SurfRegen, AReversedSurfaceStaysReversedAfterARebuild) {
    auto* square = Keep(SquareLoop(0, 0, 1));
    Pt3D normals[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
        ASurfClass* cover = Surface(14, LINK_COONS_SURF, {square});
        // Set before the first rebuild. The two covers share one loop and differ only in this
        // flag, so their unit normals must be opposite and the dot product -1.
        cover->Reversed = static_cast<uint8_t>(reversed);
        ASSERT_EQ(cover->Regenerate(), 1);
        ASSERT_EQ(cover->GetNormal(&normals[reversed]), 1);
    }
    EXPECT_NEAR(normals[0].Dot(normals[1]), -1.0, 1e-9);
}

TEST_F(SurfRegen, AKindWithoutItsParentsFailsCleanlyAndKeepsItsBody) {
    ASurfClass* s = SheetEntity(0, 0, 1);
    // The kind is changed after the body was attached, which leaves a surface that has a body but
    // no parents to rebuild it from.
    s->SetSubType(56);
    BodyData* body = s->Body;
    EXPECT_EQ(s->Regenerate(), 0);
    EXPECT_EQ(s->State, ASURF_STATE_FAILED);
    EXPECT_EQ(s->Body, body);
}

// A cap closes the loops of its boundary curves: flat where a flat loop lies in a plane, else a
// filled face; its magnitudes raise the first and the second loop's cap as a dome.
TEST_F(SurfRegen, ACapClosesItsLoopsAndRisesByItsMagnitudes) {
    const double r = 2.0;
    struct Case {
        const char* what;
        std::vector<Pt3D> saddle;  // a closed polyline when given, else circles
        int circles;
        double magnitudes[2];
        int faces;
        double top;     // the highest z of the cap
        double bottom;  // the lowest z
    };
    // A dome rises by its magnitude times the radius: 1 gives 2, and -0.5 gives -1, below the
    // circle. With two ends, 0.5 and 0.25 give heights 1 and 0.5, and only the higher one shows in
    // top. The saddle's corners alternate between z = 0 and 1, so no plane holds them.
    const Case cases[] = {
        {"a flat circle", {}, 1, {0, 0}, 1, 0, 0},
        {"a dome of magnitude 1 over the circle", {}, 1, {1, 0}, 1, r, 0},
        {"a hollow of magnitude -0.5", {}, 1, {-0.5, 0}, 1, 0, -0.5 * r},
        {"two ends, each its own magnitude", {}, 2, {0.5, 0.25}, 2, 0.5 * r, 0},
        {"a loop out of any plane, filled", {Pt3D(0, 0, 0), Pt3D(4, 0, 1), Pt3D(4, 4, 0), Pt3D(0, 4, 1)}, 0,
         {0, 0}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EntData*> parents;
        if (!c.saddle.empty())
            parents.push_back(Keep(ClosedPolyline(c.saddle)));
        // The centres are 10 apart and the radius is 2, so the loops stay separate and each gets
        // its own face.
        for (int i = 0; i < c.circles; ++i)
            parents.push_back(Keep(Circle(10.0 * i, 0, r)));
        ASurfClass* cap = Surface(64, LINK_COONS_SURF, parents);
        // The magnitudes go by the order of the loops, the first to the first circle and the
        // second to the next; with a single loop the second is 0.
        cap->Dimension[0] = c.magnitudes[0];
        cap->Dimension[1] = c.magnitudes[1];
        ASSERT_EQ(cap->Regenerate(), 1);
        EXPECT_EQ(Faces(cap), c.faces);
        Pt3D low, high;
        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(cap), &low, &high), 1);
        // The tolerance is 0.1, wide enough for a loose box and still narrow enough to tell 0.5
        // from 1.
        EXPECT_NEAR(high.z, c.top, 0.05 * r);
        EXPECT_NEAR(low.z, c.bottom, 0.05 * r);
        // Only the flat circle gets here: the domes have a magnitude, the pair has two circles and
        // the saddle has none. The expected area is pi times 4, about 12.566.
        if (c.circles == 1 && c.magnitudes[0] == 0)
            EXPECT_NEAR(AreaOf(cap), 3.14159265358979 * r * r, 1e-3) << "the flat disk";
    }
}

TEST_F(SurfRegen, ACapOfAnOpenOrCrowdedBoundaryFailsAndKeepsItsBody) {
    const Pt3D kPointAt(5, 0, 0);
    std::vector<std::unique_ptr<LineClass>> sides = SquareSides(0, 0, 2);
    struct Case {
        const char* what;
        std::vector<EntData*> parents;
    };
    // The entities of all the cases are made and added to the document here, before the loop runs.
    // Three of the four sides are moved out, leaving the boundary open; the fourth stays with the
    // vector, which frees it.
    const std::vector<Case> cases = {
        {"three sides of a square", {Keep(std::move(sides[0])), Keep(std::move(sides[1])), Keep(std::move(sides[2]))}},
        {"three ends", {Keep(Circle(0, 0, 1)), Keep(Circle(5, 0, 1)), Keep(Circle(10, 0, 1))}},
        {"a point among the curves", {Keep(Circle(0, 0, 1)), Keep(std::unique_ptr<PointClass>(PointClass::PointClassAt(&kPointAt)))}},
        {"no boundary", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASurfClass* cap = Surface(64, LINK_COONS_SURF, c.parents);
        // The kept body is told by its pointer, so a failed rebuild may not swap in a copy either.
        BodyData* before = SquareSheet(0, 0, 1);
        GEI_SetEntity(cap, before, 0);
        EXPECT_EQ(cap->Regenerate(), 0);
        EXPECT_EQ(cap->State, ASURF_STATE_FAILED);
        EXPECT_EQ(GEI_GetEntity(cap), before) << "the last body is kept";
    }
}

}  // namespace
