// How a solid shows itself: display curves (edges, isolines, silhouettes for the view) and when
// they are rebuilt, extents that distrust broken facets and do not follow the view, the drawing
// passes, and the pick of its faces, edges and grips.
#include "model/model_test_support.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "common/recording_draw.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/active_view.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "entities/surf_class.h"
#include "facets/facet_cache.h"
#include "kernel/queries/kernel_silhouette.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "platform/plat/clock.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

class ManualClock : public plat::Clock {
public:
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override { now += ms; }
    uint64_t now = 1000000;
};

class SolidDisplayTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        gCurrentView = &view_;  // plan view, seen from +z
        plat::SetClock(&clock_);
        TestDraw_Clear();
    }
    void TearDown() override {
        plat::SetClock(nullptr);
        gCurrentView = nullptr;
        TestDraw_Clear();
        GeiTest::TearDown();
    }
    SolidClass* AddBody(BodyPtr body, uint8_t kind = SOLID_KIND_BODY) {
        auto* s = new SolidClass();
        s->SetKind(kind);
        GEI_SetEntity(s, body.release(), 1);
        s->SyncFaceLists(false);
        DocEntities()->Add(s);
        return s;
    }
    static int32_t Polylines() {
        return static_cast<int32_t>(TestDraw_EventsOf(DrawEventKind::Polyline).size());
    }
    ViewClass view_;
    ManualClock clock_;
};

} // namespace

TEST_F(SolidDisplayTest, TessellateMakesEdgesAndSilhouettesAndSilhouettesOnlyKeepsTheEdges) {
    SolidClass* cyl = AddBody(Cylinder(Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1.0));
    cyl->SetSilhouette(SOLID_SILHOUETTE_ON);
    cyl->Tessellate(1, 0, 0);
    ASSERT_GT(cyl->EdgeCurves.GetCount(), 0);
    ASSERT_EQ(cyl->SilhouetteCurves.GetCount(), 2) << "the two outlines of the side, seen from +z";
    for (int32_t i = 0; i < cyl->EdgeCurves.GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(cyl->EdgeCurves.GetItem(i)));
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->GetEdgeId(), 0);
        EXPECT_GT(c->faceId1, 0);
    }
    int32_t sideFace = -1;
    for (int32_t i = 0; i < 2; ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(cyl->SilhouetteCurves.GetItem(i)));
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->faceId1, 0) << "a silhouette carries its face";
        if (sideFace == -1)
            sideFace = c->faceId1;
        EXPECT_EQ(c->faceId1, sideFace);
        ASSERT_GE(c->NumDefPts, 2);
        EXPECT_NEAR(std::fabs(c->Pts[0].y), 1.0, 1e-6);
    }
    EXPECT_GT(cyl->FaceList->GetFaceCount(), 0);

    const void* firstEdge = cyl->EdgeCurves.GetItem(0);
    const int32_t edges = cyl->EdgeCurves.GetCount();
    cyl->Tessellate(1000, 0, 0);
    EXPECT_EQ(cyl->EdgeCurves.GetItem(0), firstEdge) << "edges kept";
    EXPECT_EQ(cyl->EdgeCurves.GetCount(), edges);
    EXPECT_EQ(cyl->SilhouetteCurves.GetCount(), 2);

    // Without silhouettes wanted the old ones are dropped.
    cyl->SetSilhouette(SOLID_SILHOUETTE_NONE);
    cyl->Tessellate(1, 0, 0);
    EXPECT_EQ(cyl->SilhouetteCurves.GetCount(), 0);
}

TEST_F(SolidDisplayTest, SlowAutomaticSilhouettesAreKeptAndOnIsRecomputed) {
    SolidClass* cyl = AddBody(Cylinder(Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1.0));
    cyl->SetSilhouette(SOLID_SILHOUETTE_AUTO);
    cyl->Tessellate(1, 0, 0);
    ASSERT_EQ(cyl->SilhouetteCurves.GetCount(), 2);
    EXPECT_EQ(cyl->SilhouetteTime, 0) << "no time passed on the program clock";
    cyl->SilhouetteTime = 150;
    const void* kept = cyl->SilhouetteCurves.GetItem(0);
    cyl->Tessellate(1000, 0, 0);
    EXPECT_EQ(cyl->SilhouetteCurves.GetItem(0), kept) << "automatic: too slow, kept";
    EXPECT_EQ(cyl->SilhouetteTime, 150) << "not measured again";
    cyl->SetSilhouette(SOLID_SILHOUETTE_ON);
    cyl->Tessellate(1000, 0, 0);
    EXPECT_EQ(cyl->SilhouetteTime, 0) << "on: recomputed and timed";
    EXPECT_EQ(cyl->SilhouetteCurves.GetCount(), 2);
}

// While the view moves with the faces shown shaded, silhouettes of another view are neither
// made anew nor drawn (the hidden-line pass is not run for every frame of a drag) and the mark
// tells the tool to redraw; standing still, or in wireframe, they are brought up to the view.
TEST_F(SolidDisplayTest, SilhouettesOfAnotherViewWaitForTheEndOfADragOverShadedFaces) {
    SolidClass* cyl = AddBody(Cylinder(Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1.0));
    cyl->SetSilhouette(SOLID_SILHOUETTE_AUTO);
    cyl->Tessellate(1, 0, 0);
    ASSERT_EQ(cyl->SilhouetteCurves.GetCount(), 2);
    const uint8_t before = cyl->SilhouetteView;
    view_.Header.subtype = static_cast<uint8_t>(before + 1);  // another view
    const void* kept = cyl->SilhouetteCurves.GetItem(0);
    SolidClass::TakeSilhouettesDeferred();
    TestDraw_Clear();
    TestDraw().displayMode = 3;
    TestDraw().inMotion = true;
    cyl->DrawCurves(1, true);
    const int32_t edgesOnly = Polylines();
    EXPECT_EQ(cyl->SilhouetteView, before);
    EXPECT_EQ(cyl->SilhouetteCurves.GetItem(0), kept);
    EXPECT_TRUE(SolidClass::TakeSilhouettesDeferred());
    EXPECT_FALSE(SolidClass::TakeSilhouettesDeferred());
    // The drag's end: brought up to the view and drawn.
    TestDraw_Clear();
    TestDraw().displayMode = 3;
    cyl->DrawCurves(1, true);
    EXPECT_EQ(cyl->SilhouetteView, view_.Header.subtype);
    EXPECT_EQ(Polylines(), edgesOnly + 2);
    EXPECT_FALSE(SolidClass::TakeSilhouettesDeferred());
    // In wireframe the outline is all there is: brought up to the view while it moves.
    view_.Header.subtype = before;
    TestDraw().displayMode = 1;
    TestDraw().inMotion = true;
    cyl->DrawCurves(1, true);
    EXPECT_EQ(cyl->SilhouetteView, before);
    EXPECT_FALSE(SolidClass::TakeSilhouettesDeferred());
    TestDraw().inMotion = false;
}

// Automatic silhouettes belong to the camera they were made for, not only to the view's number:
// turning the view (an orbit keeps the number of the user view it made) puts them out of date,
// so a drag leaves them out and the still drawing after it makes them for the new direction; a
// pan in a parallel view keeps them, a perspective eye moved along its sight does not.
TEST_F(SolidDisplayTest, AutomaticSilhouettesFollowTheCameraWithinOneViewNumber) {
    SolidClass* cyl = AddBody(Cylinder(Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1.0));
    cyl->SetSilhouette(SOLID_SILHOUETTE_AUTO);
    view_.SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    cyl->Tessellate(1, 0, 0);
    ASSERT_EQ(cyl->SilhouetteCurves.GetCount(), 2);
    const uint8_t number = cyl->SilhouetteView;
    // Where the outlines lie: |y| for a view from +z, |z| for one from +y.
    auto outlinesAt = [cyl](bool alongZ) {
        double worst = 0.0;
        for (int32_t i = 0; i < cyl->SilhouetteCurves.GetCount(); ++i) {
            auto* c = static_cast<EntData*>(cyl->SilhouetteCurves.GetItem(i));
            for (int32_t k = 0; c->Pts && k < c->NumDefPts; ++k)
                worst = std::max(worst, std::fabs(std::fabs(alongZ ? c->Pts[k].z : c->Pts[k].y) - 1.0));
        }
        return worst;
    };
    EXPECT_LT(outlinesAt(false), 1e-6);
    struct Case {
        const char* name;
        Pt3D eye, reference, up;
        double perspective;  // the view's perspDistance
        bool remade;
        bool alongZ;
    };
    const Case cases[] = {
        {"panned", Pt3D(2, 1, 10), Pt3D(2, 1, 0), Pt3D(0, 1, 0), -100.0, false, false},
        {"turned to look from +y", Pt3D(0, 10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), -100.0, true, true},
        {"perspective", Pt3D(0, 30, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30.0, true, true},
        {"perspective eye nearer", Pt3D(0, 20, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 20.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_.perspDistance = c.perspective;
        view_.SetCamera(c.eye, c.reference, c.up);
        ASSERT_EQ(view_.Header.subtype, number);
        const void* kept = cyl->SilhouetteCurves.GetItem(0);
        const Pt3D keptStart = static_cast<const EntData*>(kept)->Pts[0];
        EXPECT_EQ(cyl->SilhouettesFitTheView(), !c.remade);
        // A drag over shaded faces leaves out of date ones out and marks them for its end.
        SolidClass::TakeSilhouettesDeferred();
        TestDraw().displayMode = 3;
        TestDraw().inMotion = true;
        cyl->DrawCurves(1, true);
        EXPECT_EQ(SolidClass::TakeSilhouettesDeferred(), c.remade);
        EXPECT_EQ(cyl->SilhouetteCurves.GetItem(0), kept);
        // Standing still they are brought up to the camera.
        TestDraw().inMotion = false;
        cyl->DrawCurves(1, true);
        EXPECT_TRUE(cyl->SilhouettesFitTheView());
        ASSERT_EQ(cyl->SilhouetteCurves.GetCount(), 2);
        if (!c.remade) {
            EXPECT_EQ(cyl->SilhouetteCurves.GetItem(0), kept);
        }
        double moved = 1e9;  // the nearest of the new outlines' starts to the kept one's
        for (int32_t i = 0; i < 2; ++i) {
            const Pt3D start = static_cast<EntData*>(cyl->SilhouetteCurves.GetItem(i))->Pts[0];
            moved = std::min(moved, Pt3DSubtract(start, keptStart).Length());
        }
        EXPECT_EQ(moved > 1e-3, c.remade) << moved;
        if (c.perspective < 0) {  // parallel: the outlines lie on the sides
            EXPECT_LT(outlinesAt(c.alongZ), 1e-6);
        }
    }
    view_.perspDistance = -100.0;
}

// Silhouettes made ahead for a run of displays are the ones each display makes, and only the
// solids whose next display makes silhouettes for this view have theirs made ahead: not those
// without silhouettes, nor (for a drawing) those already up to the view or waiting for a drag's
// end.
TEST_F(SolidDisplayTest, SilhouettesMadeAheadAreTheOnesTheDisplaysMake) {
    std::vector<SolidClass*> solids;
    std::vector<EntData*> run;
    for (int i = 0; i < 4; ++i) {
        solids.push_back(AddBody(Cylinder(Pt3D(0, 3.0 * i, 0), Pt3D(4, 3.0 * i, 0), 1.0)));
        solids.back()->SetSilhouette(SOLID_SILHOUETTE_AUTO);
        run.push_back(solids.back());
    }
    solids[3]->SetSilhouette(SOLID_SILHOUETTE_NONE);
    {
        const SolidSilhouettesAhead ahead(run, true);
        EXPECT_EQ(KernelPreparedSilhouetteCount(), 3) << "the one without silhouettes is left out";
        for (SolidClass* s : solids)
            s->Tessellate(1, 0, 0);
        EXPECT_EQ(KernelPreparedSilhouetteCount(), 0) << "every display took its own";
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(solids[i]->SilhouetteCurves.GetCount(), 2) << i;
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(solids[i]->SilhouetteCurves.GetItem(0)));
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->faceId1, 0) << "a silhouette made ahead carries its face";
        EXPECT_NEAR(std::fabs(c->Pts[0].y - 3.0 * i), 1.0, 1e-6);
    }
    EXPECT_EQ(solids[3]->SilhouetteCurves.GetCount(), 0);

    // Drawn in the same view: all are up to it, nothing is made ahead.
    {
        const SolidSilhouettesAhead ahead(run, false);
        EXPECT_EQ(KernelPreparedSilhouetteCount(), 0);
    }
    // Another view: the three with automatic silhouettes are brought up to it at the drawing,
    // but not while the view moves over shaded faces.
    view_.Header.subtype = static_cast<uint8_t>(solids[0]->SilhouetteView + 1);
    TestDraw().displayMode = 3;
    TestDraw().inMotion = true;
    {
        const SolidSilhouettesAhead ahead(run, false);
        EXPECT_EQ(KernelPreparedSilhouetteCount(), 0);
    }
    TestDraw().inMotion = false;
    {
        const SolidSilhouettesAhead ahead(run, false);
        EXPECT_EQ(KernelPreparedSilhouetteCount(), 3);
        solids[0]->DrawCurves(1, true);
        EXPECT_EQ(KernelPreparedSilhouetteCount(), 2);
        EXPECT_EQ(solids[0]->SilhouetteView, view_.Header.subtype);
    }
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0) << "what was not taken goes with the run";
}

TEST_F(SolidDisplayTest, ExtentsDropBrokenFacets) {
    struct Case {
        const char* name;
        float bad;
    };
    const Case cases[] = {{"oversize", 1e13f}, {"not finite", std::numeric_limits<float>::infinity()},
                          {"nan", std::numeric_limits<float>::quiet_NaN()}};
    for (const Case& c : cases) {
        SolidClass* solid = AddBody(Block(0, 0, 0, 2, 3, 4));
        ASSERT_TRUE(solid->Facet());
        Pt3D lo, hi;
        solid->GetExtents(2, &lo, &hi);
        EXPECT_NEAR(hi.z, 4.0, 1e-5) << c.name << ": facets answer";
        solid->FaceList->GetVerticesAt(0)[0].x = c.bad;
        solid->GetExtents(2, &lo, &hi);
        EXPECT_EQ(solid->FaceList->GetFaceCount(), 0) << c.name << ": dropped";
        EXPECT_EQ(solid->FacetsStale, 1) << c.name;
        EXPECT_NEAR(lo.x, 0.0, 1e-6) << c.name << ": from the body";
        EXPECT_NEAR(hi.x, 2.0, 1e-6) << c.name;
    }
    // The cached record: the solid's box and the screen rectangle with the smaller corner first.
    SolidClass* solid = AddBody(Block(0, 0, 0, 2, 3, 4));
    solid->Tessellate(1, 0, 0);
    solid->UpdateExtents(17);
    ASSERT_NE(solid->Extents, nullptr);
    EXPECT_NEAR(solid->Extents->modelMax.y, 3.0, 1e-6);
    EXPECT_LE(solid->Extents->screenLeft, solid->Extents->screenRight);
    EXPECT_LE(solid->Extents->screenTop, solid->Extents->screenBottom);
}

// A solid's display curves hold no bounds cache of their own until something asks for one: the
// solid is bounded by them all the same, a cache made on first need holds the curve's box, and
// from then on the solid's updates keep it following the view.
TEST_F(SolidDisplayTest, DisplayCurvesMakeTheirBoundsOnFirstNeed) {
    SolidClass* cyl = AddBody(Cylinder(Pt3D(0, 0, 0), Pt3D(40, 0, 0), 10.0));
    cyl->SetSilhouette(SOLID_SILHOUETTE_ON);
    cyl->Tessellate(1, 0, 0);
    ASSERT_GT(cyl->EdgeCurves.GetCount(), 0);
    ASSERT_EQ(cyl->SilhouetteCurves.GetCount(), 2);
    std::vector<EntData*> curves;
    for (qenList* list : {&cyl->EdgeCurves, &cyl->SilhouetteCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            curves.push_back(static_cast<EntData*>(list->GetItem(i)));
    for (EntData* c : curves)
        EXPECT_EQ(c->Extents, nullptr) << "none made with the curve";

    // The solid's box and screen rectangle without the curves' caches and with all of them.
    cyl->UpdateExtents(17);
    ASSERT_NE(cyl->Extents, nullptr);
    const ExtentsCache without = *cyl->Extents;
    EXPECT_NEAR(without.modelMin.x, 0.0, 1e-6);
    EXPECT_NEAR(without.modelMax.x, 40.0, 1e-5);
    EXPECT_NEAR(without.modelMax.y, 10.0, 1e-2);
    EXPECT_GT(without.screenRight - without.screenLeft, 30);
    for (EntData* c : curves)
        EXPECT_EQ(c->Extents, nullptr) << "the solid's update makes none";
    for (EntData* c : curves)
        ASSERT_TRUE(EnsureExtentsCache(c));
    cyl->UpdateExtents(17);
    const ExtentsCache& with = *cyl->Extents;
    for (const auto& [a, b] : {std::pair{without.modelMin, with.modelMin},
                               std::pair{without.modelMax, with.modelMax}}) {
        EXPECT_DOUBLE_EQ(a.x, b.x);
        EXPECT_DOUBLE_EQ(a.y, b.y);
        EXPECT_DOUBLE_EQ(a.z, b.z);
    }
    EXPECT_EQ(without.screenLeft, with.screenLeft);
    EXPECT_EQ(without.screenRight, with.screenRight);
    EXPECT_EQ(without.screenTop, with.screenTop);
    EXPECT_EQ(without.screenBottom, with.screenBottom);

    // A curve's cache made on first need is kept up to date by the solid's updates (a view
    // change updates the solid's extents): a stale screen box is made again.
    EntData* circle = nullptr;
    for (EntData* c : curves)
        if (c->IsType(QEN_CIRCLE))
            circle = c;
    ASSERT_NE(circle, nullptr);
    const ExtentsCache made = *circle->Extents;
    circle->Extents->screenLeft = static_cast<int16_t>(made.screenLeft - 500);
    circle->Extents->screenBottom = static_cast<int16_t>(made.screenBottom + 500);
    cyl->UpdateExtents(0);
    EXPECT_EQ(circle->Extents->screenLeft, made.screenLeft);
    EXPECT_EQ(circle->Extents->screenBottom, made.screenBottom);
    for (EntData* c : curves)
        if (c != circle) {
            delete c->Extents;
            c->Extents = nullptr;
        }

    // Moved with its facets, the solid keeps its curves' caches where they were made, each
    // following the move, and makes none for the others.
    const double circleLowZ = circle->Extents->modelMin.z;
    Matrix3D shift;
    shift.Translate(0, 0, 5);
    ASSERT_TRUE(cyl->TransformFacets(&shift, true));
    for (EntData* c : curves)
        EXPECT_EQ(c->Extents != nullptr, c == circle);
    EXPECT_NEAR(circle->Extents->modelMin.z, circleLowZ + 5.0, 1e-5);
    EXPECT_NEAR(cyl->Extents->modelMax.z, without.modelMax.z + 5.0, 1e-5);

    // A curve made outside a body's display makes its cache with its regeneration.
    CurveClass* line = MakeLineEntity(std::vector<Pt3D>{Pt3D(0, 0, 0), Pt3D(1, 2, 0)}.data(), 2);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->Extents, nullptr);
    EXPECT_NEAR(line->Extents->modelMax.y, 2.0, 1e-12);
}

TEST_F(SolidDisplayTest, DrawingPassesByModeAndState) {
    SolidClass* solid = AddBody(Block(0, 0, 0, 2, 3, 4));
    solid->Tessellate(1, 0, 0);
    const int32_t edges = solid->EdgeCurves.GetCount();
    ASSERT_EQ(edges, 12);

    TestDraw_Clear();
    solid->DrawGeometry(1);
    EXPECT_GE(Polylines(), 12) << "the twelve edges";

    for (int16_t mode : {7, 8}) {
        TestDraw_Clear();
        TestDraw().displayMode = mode;
        solid->DrawGeometry(1);
        EXPECT_EQ(Polylines(), 0) << "hidden-line mode " << mode;
    }
    TestDraw().displayMode = 1;

    // A failed solid draws its last curves and is not rebuilt by drawing.
    solid->FeatureState = SOLID_FEATURE_FAILED;
    solid->SetDirty(1);
    const void* first = solid->EdgeCurves.GetItem(0);
    TestDraw_Clear();
    solid->DrawGeometry(1);
    EXPECT_EQ(solid->EdgeCurves.GetItem(0), first);
    EXPECT_GE(Polylines(), 12);
    solid->FeatureState = SOLID_FEATURE_ACTIVE;

    // A highlighted solid drawn with mode 1 draws in mode 10, with its selection marks; facet
    // normals on display flag 4.
    solid->SetHighlighted(1);
    solid->Header.displayFlags = 4;
    TestDraw_Clear();
    solid->DrawGeometry(1);
    const std::vector<DrawEvent> marks = TestDraw_EventsOf(DrawEventKind::SelectionMarks);
    ASSERT_GT(marks.size(), 0u);
    EXPECT_EQ(marks[0].mode, 10);
    EXPECT_GT(TestDraw_EventsOf(DrawEventKind::VectorArrow).size(), 0u);
}

// A solid draws inside a bracket of the user clip planes: the planes that cut highlighted
// entities only are off while a solid that is not highlighted draws, and every plane is as
// before afterwards; the section cap's pass (mode 33) leaves them alone.
TEST_F(SolidDisplayTest, ClipPlanesAreKeptAroundADrawAndLiftedForSolidsTheySpare) {
    SolidClass* solid = AddBody(Block(0, 0, 0, 2, 3, 4));
    solid->Tessellate(1, 0, 0);
    struct Case {
        uint8_t highlight;
        int16_t mode;
        bool lifted;  // plane 1 is off while the curves draw
        bool touched; // the bracket ran at all
    };
    for (const Case& c : {Case{0, 1, true, true}, Case{1, 1, false, true}, Case{0, 33, false, false}}) {
        TestDraw_Clear();
        RecordingDrawTarget& out = TestDraw();
        out.clip[0] = true;            // cuts everything
        out.clip[1] = true;            // cuts highlighted entities only
        out.highlightedOnly[1] = true;
        out.highlightedOnly[2] = true; // off: stays off
        solid->SetHighlighted(c.highlight);
        solid->DrawGeometry(c.mode);
        EXPECT_TRUE(out.clip[0] && out.clip[1] && !out.clip[2]) << "mode " << c.mode;
        std::vector<std::pair<int32_t, int32_t>> switches;  // (plane, on) in order
        size_t firstLine = out.events.size(), lastLine = 0;
        for (size_t i = 0; i < out.events.size(); ++i) {
            const DrawEvent& e = out.events[i];
            if (e.kind == DrawEventKind::ClipPlane)
                switches.emplace_back(e.value, e.value2);
            if (e.kind == DrawEventKind::Polyline) {
                firstLine = std::min(firstLine, i);
                lastLine = i;
            }
        }
        ASSERT_LT(firstLine, out.events.size()) << "the edges are drawn";
        if (!c.lifted) {
            // Re-enabling the planes that were on is harmless; nothing is switched off.
            for (auto [plane, on] : switches)
                EXPECT_EQ(on, 1) << "plane " << plane << " mode " << c.mode;
            if (!c.touched) {
                EXPECT_TRUE(switches.empty());
            }
            continue;
        }
        ASSERT_FALSE(switches.empty());
        EXPECT_EQ(switches.front(), std::make_pair(1, 0)) << "only plane 1 is lifted";
        size_t off = 0, on = 0;
        for (size_t i = 0; i < out.events.size(); ++i)
            if (out.events[i].kind == DrawEventKind::ClipPlane && out.events[i].value == 1)
                (out.events[i].value2 ? on : off) = i;
        EXPECT_LT(off, firstLine);
        EXPECT_GT(on, lastLine);
    }
    solid->SetHighlighted(0);
}

// The cut of a solid by a plane: the plane filled in the solid's colour, the sub-selection's
// face marked on the edge curves; nothing in the hidden-line modes.
TEST_F(SolidDisplayTest, DrawAsPlaneFillsThePlaneInTheSolidsColour) {
    SolidClass* solid = AddBody(Block(0, 0, 0, 2, 3, 4));
    solid->Tessellate(1, 0, 0);
    solid->Header.lineStyle.color = RGB8(10, 120, 200);
    SurfClass plane;
    const Pt3D origin(1, 1.5, 2);
    plane.AssignPts(&origin, 1);
    plane.PlaneNormal = Pt3D(0, 0, 2);

    TestDraw_Clear();
    solid->DrawAsPlane(1, &plane);
    std::vector<DrawEvent> quads = TestDraw_EventsOf(DrawEventKind::FilledQuad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color.red, 10);
    EXPECT_EQ(quads[0].color.green, 120);
    EXPECT_EQ(quads[0].color.blue, 200);
    for (int i = 0; i < 4; ++i) {
        const Pt3D& p = quads[0].points[static_cast<size_t>(i)];
        EXPECT_NEAR(p.z, 2.0, 1e-9);
        EXPECT_NEAR((p - origin).Length(), 1000.0, 1e-6);
    }
    EXPECT_NEAR(quads[0].points[4].z, 1.0, 1e-12) << "the unit normal";
    EXPECT_NEAR((quads[0].points[0] - quads[0].points[2]).Length(), 2000.0, 1e-6);

    // The top face in the sub-selection: its four edge curves are marked.
    SelFilter filter;
    filter.multiHit = 1;
    filter.pickFlags = SOLID_PICK_FACES;
    SelHit top;
    const double aroundAll[4] = {-0.1, -0.1, 2.1, 3.1};
    ASSERT_GE(solid->PickTest(&filter, aroundAll, &top, false), 1);
    int32_t topFace = -1;
    for (int32_t i = 0; i < top.IndexCount(); ++i) {
        Pt3D at;
        double u = 0, v = 0;
        int32_t face = top.indices[i];
        if (GEI_EntityClosestPoint(solid, Pt3D(1, 1.5, 10), &at, &u, &v, &face) == 1 &&
            std::fabs(at.z - 4.0) < 1e-9)
            topFace = top.indices[i];
    }
    ASSERT_GT(topFace, 0);
    solid->SetRefs(1, &topFace, 6);
    TestDraw_Clear();
    solid->DrawAsPlane(1, &plane);
    int32_t lit = 0;
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i)
        lit += static_cast<EntData*>(solid->EdgeCurves.GetItem(i))->Header.highlight ? 1 : 0;
    EXPECT_EQ(lit, 4);

    for (int16_t mode : {7, 8}) {
        TestDraw_Clear();
        TestDraw().displayMode = mode;
        solid->DrawAsPlane(1, &plane);
        EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::FilledQuad).empty()) << mode;
    }
    TestDraw().displayMode = 1;
}

TEST_F(SolidDisplayTest, BoxPicksFacesWhoseEdgesAreAllInsideAndEdgesInside) {
    SolidClass* block = AddBody(Block(0, 0, 0, 2, 3, 4));
    block->Tessellate(1, 0, 0);
    // Seen from +z the face at x = 0 projects onto the segment x = 0, y 0..3.
    SelFilter filter;
    filter.multiHit = 1;
    filter.pickFlags = SOLID_PICK_FACES;
    SelHit hits;
    const double aroundFace[4] = {-0.1, -0.1, 0.1, 3.1};
    ASSERT_EQ(block->PickTest(&filter, aroundFace, &hits, false), 1);
    ASSERT_EQ(hits.IndexCount(), 1);
    EXPECT_EQ(hits.kind, 6);
    const int32_t face = hits.indices[0];
    Pt3D at;
    double u, v;
    int32_t found = face;
    ASSERT_EQ(GEI_EntityClosestPoint(block, Pt3D(-1, 1.5, 2), &at, &u, &v, &found), 1);
    EXPECT_NEAR(at.x, 0.0, 1e-9) << "the face at x = 0";
    ASSERT_EQ(block->NumRefs, 1);
    EXPECT_EQ(block->Refs[0].index, face);
    EXPECT_EQ(block->Refs[0].role, 6);

    // One edge of it outside the box: no face.
    block->SetRefs(0, nullptr, 1);
    SelHit none;
    const double short_[4] = {-0.1, -0.1, 0.1, 2.9};
    EXPECT_EQ(block->PickTest(&filter, short_, &none, false), 0);
    EXPECT_EQ(none.IndexCount(), 0);

    // Edges: the vertical edge at (2, 3) projects into a small box there.
    filter.pickFlags = SOLID_PICK_EDGES;
    SelHit edge;
    const double corner[4] = {1.9, 2.9, 2.1, 3.1};
    ASSERT_EQ(block->PickTest(&filter, corner, &edge, false), 1);
    ASSERT_EQ(edge.IndexCount(), 1);
    EXPECT_EQ(edge.kind, 5);
    EXPECT_GT(edge.indices[0], 0);

    // The face pick highlights the four edge curves beside the face.
    block->SetRefs(1, &face, 6);
    block->HighlightSubEntities();
    int32_t lit = 0;
    for (int32_t i = 0; i < block->EdgeCurves.GetCount(); ++i)
        lit += static_cast<EntData*>(block->EdgeCurves.GetItem(i))->Header.highlight ? 1 : 0;
    EXPECT_EQ(lit, 4);
}

TEST_F(SolidDisplayTest, ClicksHitCurvesThenFacetsAndPrimitivesAnswerGrips) {
    SolidClass* block = AddBody(Block(0, 0, 0, 2, 3, 4));
    block->Tessellate(1, 0, 0);
    SelFilter filter;
    filter.pickFlags = SOLID_PICK_EDGES | SOLID_PICK_FACES;
    // On the edge y = 0: an edge hit (kind 5) decides.
    SelHit onEdge;
    const double edgeBox[4] = {0.9, -0.05, 1.1, 0.05};
    ASSERT_EQ(block->PickTest(&filter, edgeBox, &onEdge, true), 1);
    EXPECT_EQ(onEdge.kind, 5);
    // A whole-solid click (the Select tool's pick level) that only touches the outline from
    // outside is an edge hit too, and selects no sub-element.
    SelFilter whole;
    ASSERT_EQ(whole.pickFlags, SOLID_PICK_SILHOUETTES);
    SelHit outline;
    const int32_t refsBefore = block->NumRefs;
    const double outside[4] = {0.9, -0.08, 1.1, 0.02};
    ASSERT_EQ(block->PickTest(&whole, outside, &outline, true), 1);
    EXPECT_EQ(outline.kind, 5);
    EXPECT_EQ(block->NumRefs, refsBefore);
    // Inside the outline: the facets answer with a face.
    SelHit inside;
    const double middle[4] = {0.95, 1.45, 1.05, 1.55};
    ASSERT_EQ(block->PickTest(&filter, middle, &inside, true), 1);
    EXPECT_EQ(inside.kind, 6);
    // Of the top and bottom faces under the click the one nearer the viewer (seen from +z),
    // hit where the line of sight meets it.
    EXPECT_NEAR(inside.points[0].x, 1.0, 1e-9);
    EXPECT_NEAR(inside.points[0].y, 1.5, 1e-9);
    EXPECT_NEAR(inside.points[0].z, 4.0, 1e-9) << "the top face, not the one behind it";
    Pt3D at;
    double u = 0, v = 0;
    int32_t top = inside.Index(0);
    ASSERT_EQ(GEI_EntityClosestPoint(block, Pt3D(1, 1.5, 9), &at, &u, &v, &top), 1);
    EXPECT_NEAR(at.z, 4.0, 1e-9) << "the face id is the top face's";
    // Without facets the kernel's ray answers.
    block->ClearFacets();
    SelHit ray;
    filter.pickFlags = SOLID_PICK_FACES;
    ASSERT_EQ(block->PickTest(&filter, middle, &ray, true), 1);
    EXPECT_EQ(ray.kind, 6);

    // A primitive without a sub-entity hit answers its grips.
    auto* prim = new BlockClass(Pt3D(10, 10, 0), 1.0, 1.0, 1.0);
    DocEntities()->Add(prim);
    SelFilter grips;
    grips.pickFlags = 0;  // no sub-entity picks
    grips.pickVertices = 1;
    const Pt3D p0 = prim->Pts[0];
    const double around[4] = {p0.x - 0.01, p0.y - 0.01, p0.x + 0.01, p0.y + 0.01};
    SelHit grip;
    ASSERT_EQ(prim->PickTest(&grips, around, &grip, true), 1);
    EXPECT_EQ(grip.kind, 1);
    EXPECT_EQ(grip.Index(0), 0);
}

// A solid's cached box is the solid's own, with or without its facets, and stays as it is while
// turns of the view remake its silhouettes: Zoom All and the depth range read it.
TEST_F(SolidDisplayTest, TheCachedBoxIsTheSolidsWhateverTheSilhouettesOfTheView) {
    struct Case {
        const char* name;
        bool dropFacets;  // the facets gone after the first drawing (held elsewhere, or dropped)
    };
    const Case cases[] = {{"with its facets", false}, {"without its facets", true}};
    const Pt3D eyes[] = {Pt3D(0, 0, 10), Pt3D(3, 6, 9), Pt3D(-9, 2, 1), Pt3D(1, -8, -5)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_.SetCamera(eyes[0], Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        SolidClass* sphere = AddBody(Sphere(Pt3D(0, 0, 0), 1.0));
        sphere->SetSilhouette(SOLID_SILHOUETTE_AUTO);
        TestDraw().displayMode = 3;
        TestDraw().inMotion = false;
        sphere->Tessellate(1, 0, 0);
        if (c.dropFacets)
            sphere->ClearFacets();
        sphere->UpdateExtents(17);
        ASSERT_NE(sphere->Extents, nullptr);
        const Pt3D lo = sphere->Extents->modelMin, hi = sphere->Extents->modelMax;
        for (double v : {lo.x, lo.y, lo.z})
            EXPECT_NEAR(v, -1.0, 0.02);
        for (double v : {hi.x, hi.y, hi.z})
            EXPECT_NEAR(v, 1.0, 0.02);
        for (const Pt3D& eye : eyes) {
            view_.SetCamera(eye, Pt3D(0, 0, 0), std::fabs(eye.z) > 5 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
            sphere->DrawCurves(1, true);
            ASSERT_TRUE(sphere->SilhouettesFitTheView());
            const ExtentsCache& box = *sphere->Extents;
            EXPECT_EQ(Pt3DSubtract(box.modelMin, lo).Length(), 0.0) << eye.x << " " << eye.y;
            EXPECT_EQ(Pt3DSubtract(box.modelMax, hi).Length(), 0.0) << eye.x << " " << eye.y;
            // The view box is the projection of that box.
            Pt3D vlo, vhi;
            Doc_ActiveView().DrawBox3D(lo, hi, &vlo, &vhi);
            EXPECT_LT(Pt3DSubtract(box.viewMin, vlo).Length(), 1e-9);
            EXPECT_LT(Pt3DSubtract(box.viewMax, vhi).Length(), 1e-9);
        }
    }
}

// A solid's display curves take the room their body's edges and outlines need, not ten slots a
// list whatever the count: a block's twelve edges, a cylinder's three and a sphere's seam, and
// the silhouettes of the two curved ones.
TEST_F(SolidDisplayTest, DisplayCurveListsHoldNoEmptySlots) {
    struct Case {
        const char* name;
        BodyPtr (*make)();
        int32_t edges;
        bool outlines;
    };
    const Case cases[] = {
        {"block", [] { return Block(0, 0, 0, 2, 3, 4); }, 12, false},
        {"cylinder", [] { return Cylinder(Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1.0); }, 3, true},
        {"sphere", [] { return Sphere(Pt3D(0, 0, 0), 1.0); }, 1, true},
    };
    view_.SetCamera(Pt3D(2, -7, 5), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* solid = AddBody(c.make());
        solid->SetSilhouette(SOLID_SILHOUETTE_ON);
        solid->Tessellate(1, 0, 0);
        EXPECT_EQ(solid->EdgeCurves.GetCount(), c.edges);
        EXPECT_EQ(solid->EdgeCurves.GetFreeSlots(), 0);
        if (c.outlines) {
            EXPECT_GT(solid->SilhouetteCurves.GetCount(), 0);
            EXPECT_EQ(solid->SilhouetteCurves.GetFreeSlots(), 0);
        }
        // Made again (the list keeps its storage) and then one curve more: the list grows.
        solid->Tessellate(1, 0, 0);
        EXPECT_EQ(solid->EdgeCurves.GetCount(), c.edges);
        EXPECT_EQ(solid->EdgeCurves.GetFreeSlots(), 0);
        auto* extra = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        ASSERT_EQ(solid->EdgeCurves.Append(extra), 1);
        EXPECT_EQ(solid->EdgeCurves.GetCount(), c.edges + 1);
    }
}
