// How a kernel surface shows itself: its edge, iso and silhouette curves and when they are made
// again, the time rule of silhouettes on the program clock, what it draws (display modes, facet
// outlines and normals, the control net) and its pick test (faces, edges, iso lines,
// silhouettes, the facets against the kernel's ray).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "base/run_state.h"
#include "common/recording_draw.h"
#include "curves/curve_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "kernel/ops/body_heal.h"
#include "kernel/kernel_body.h"
#include "platform/plat/clock.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_facets.h"
#include "surfaces/surface_test_support.h"
#include "views/view_class.h"

namespace {

using namespace surftest;
using zdtest::DrawEventKind;
using zdtest::TestDraw;
using zdtest::TestDraw_Clear;
using zdtest::TestDraw_EventsOf;

class ManualClock : public plat::Clock {
public:
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override { now += ms; }
    uint64_t now = 1000000;
};

class SurfDisplay : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        gCurrentView = &view_;  // plan view, seen from +z
        plat::SetClock(&clock_);
        TestDraw_Clear();
    }
    void TearDown() override {
        gRunState.regenAllowed = true;
        plat::SetClock(nullptr);
        gCurrentView = nullptr;
        TestDraw_Clear();
        GeiTest::TearDown();
    }
    // A surface in the document holding the body.
    ASurfClass* Holding(BodyData* body, uint8_t kind = ASURF_KIND_SPLINE_DATA) {
        auto* s = new ASurfClass();
        EXPECT_NE(body, nullptr);
        GEI_SetEntity(s, body, 0);
        s->SetSubType(kind);
        s->IsoU = 0;
        s->IsoV = 0;
        DocEntities()->Add(s);
        return s;
    }
    static BodyData* Block() {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &b).ok());
        return b;
    }
    // The side of a cylinder along x (radius 1, length 4) as a sheet of its own.
    static BodyData* CylinderSide() {
        BodyData* cylinder = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1.0, 1.0, &cylinder).ok());
        BodyData* side = nullptr;
        for (int32_t i = 1; i <= KernelCount(cylinder, KernelKind::Face) && !side; ++i) {
            BodyData* sheet = nullptr;
            if (KernelSheetFromFace(cylinder, i, &sheet).ok()) {
                Pt3D lo, hi;
                KernelBodyBox(sheet, &lo, &hi);
                if (hi.x - lo.x > 3.0)
                    side = sheet;
                else
                    GEI_DeleteAcisEntity(sheet);
            }
        }
        GEI_DeleteAcisEntity(cylinder);
        EXPECT_NE(side, nullptr);
        return side;
    }
    // A pick box of half-width r around a model point, in view-plane coordinates.
    void BoxAround(const Pt3D& p, double r, double box[4]) {
        Pt3D v = p;
        view_.ProjectPoints(1, &v, 0);
        box[0] = v.x - r;
        box[1] = v.y - r;
        box[2] = v.x + r;
        box[3] = v.y + r;
    }
    ViewClass view_;
    ManualClock clock_;
};

TEST_F(SurfDisplay, ABlockLikeSheetHasTwelveEdgesAndFourIsoLinesPerFace) {
    ASurfClass* s = Holding(Block());
    s->IsoU = 2;
    s->IsoV = 2;
    s->Tessellate(1, 0, 0);
    EXPECT_EQ(s->DisplayState, ASURF_DISPLAY_BUILT);
    ASSERT_EQ(s->EdgeCurves.GetCount(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves.GetItem(i)));
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->GetEdgeId(), 0) << "an edge curve names its edge";
        EXPECT_GT(c->faceId1, 0);
    }
    EXPECT_EQ(s->IsoCurves.GetCount(), 6 * 4);
    s->IsoU = 0;
    s->IsoV = 0;
    s->Tessellate(1, 0, 0);
    EXPECT_EQ(s->IsoCurves.GetCount(), 0) << "no iso counts, no iso lines";
}

TEST_F(SurfDisplay, AViewTurnRebuildsOnlyTheSilhouettesAndSlowOnesAreKept) {
    ASurfClass* s = Holding(CylinderSide());
    s->SetSilhouetteMode(ASURF_SILHOUETTE_AUTO);
    s->Tessellate(1, 0, 0);
    ASSERT_GT(s->EdgeCurves.GetCount(), 0);
    ASSERT_EQ(s->SilhouetteCurves.GetCount(), 2) << "the two outlines of the side, seen from +z";
    EXPECT_EQ(s->SilhouetteTime, 0) << "no time passed on the program clock";
    const void* edge = s->EdgeCurves.GetItem(0);
    const void* outline = s->SilhouetteCurves.GetItem(0);

    // Another view: the drawing brings the silhouettes up to it, the edges stay.
    view_.Header.subtype = static_cast<uint8_t>(s->SilhouetteView + 1);
    s->RefreshViewCurves();
    EXPECT_EQ(s->EdgeCurves.GetItem(0), edge);
    EXPECT_NE(s->SilhouetteCurves.GetItem(0), outline);
    EXPECT_EQ(s->SilhouetteView, view_.Header.subtype);
    // Up to the view: nothing is made.
    outline = s->SilhouetteCurves.GetItem(0);
    s->RefreshViewCurves();
    EXPECT_EQ(s->SilhouetteCurves.GetItem(0), outline);
    // Turned freely, its subtype kept: the outlines seen from the front, the edges kept.
    view_.SetCamera(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    s->RefreshViewCurves();
    EXPECT_EQ(s->EdgeCurves.GetItem(0), edge);
    ASSERT_EQ(s->SilhouetteCurves.GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        auto* c = static_cast<EntData*>(s->SilhouetteCurves.GetItem(i));
        ASSERT_GE(c->NumDefPts, 1);
        EXPECT_NEAR(std::fabs(c->Pts[0].z), 1.0, 1e-6) << "the top and bottom of the side";
    }
    outline = s->SilhouetteCurves.GetItem(0);
    // In perspective the eye counts as well: one coming nearer along the same sight sees the
    // outlines elsewhere; back in a parallel view they are made again.
    const double savedPerspective = view_.perspDistance;
    for (const double distance : {30.0, 8.0, -100.0}) {
        SCOPED_TRACE(distance);
        view_.perspDistance = distance;
        view_.SetCamera(Pt3D(0, -std::fabs(distance) / 10.0 - 5.0, 0), Pt3D(0, 0, 0),
                        Pt3D(0, 0, 1));
        EXPECT_FALSE(s->SilhouettesFitTheView());
        s->RefreshViewCurves();
        EXPECT_TRUE(s->SilhouettesFitTheView());
        EXPECT_NE(s->SilhouetteCurves.GetItem(0), outline);
        outline = s->SilhouetteCurves.GetItem(0);
        s->RefreshViewCurves();
        EXPECT_EQ(s->SilhouetteCurves.GetItem(0), outline);
    }
    view_.perspDistance = savedPerspective;
    view_.SetCamera(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    s->RefreshViewCurves();
    outline = s->SilhouetteCurves.GetItem(0);

    // The last ones took longer than two seconds: kept on the next turn.
    s->SilhouetteTime = 121;
    view_.Header.subtype = static_cast<uint8_t>(view_.Header.subtype + 1);
    s->RefreshViewCurves();
    EXPECT_EQ(s->SilhouetteCurves.GetItem(0), outline);
    EXPECT_EQ(s->SilhouetteTime, 121);
    // Exactly 120 ticks is not too slow; mode 1 recomputes whatever they took.
    s->SilhouetteTime = 120;
    s->Tessellate(kSurfaceViewChanged, 0, 0);
    EXPECT_NE(s->SilhouetteCurves.GetItem(0), outline);
    s->SetSilhouetteMode(1);
    s->SilhouetteTime = 500;
    outline = s->SilhouetteCurves.GetItem(0);
    s->Tessellate(kSurfaceViewChanged, 0, 0);
    EXPECT_NE(s->SilhouetteCurves.GetItem(0), outline);
    EXPECT_EQ(s->SilhouetteTime, 0);
    // Mode 0 drops them.
    s->SetSilhouetteMode(0);
    s->Tessellate(1, 0, 0);
    EXPECT_EQ(s->SilhouetteCurves.GetCount(), 0);
}

// A surface's cached box is its own, with or without facets, whatever silhouettes the turns of
// the view have made: a sphere's seam and one view's outline lie well inside its box.
TEST_F(SurfDisplay, TheCachedBoxIsTheSurfacesWhateverTheSilhouettesOfTheView) {
    const struct {
        const char* name;
        bool facets;
    } cases[] = {{"without facets", false}, {"with facets", true}};
    const Pt3D eyes[] = {Pt3D(0, 0, 10), Pt3D(3, 6, 9), Pt3D(-9, 2, 1), Pt3D(1, -8, -5)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_.SetCamera(eyes[0], Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        BodyData* ball = nullptr;
        ASSERT_TRUE(KernelMakeSphere(Pt3D(0, 0, 0), 1.0, &ball).ok());
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(ball, 1, &sheet).ok());
        GEI_DeleteAcisEntity(ball);
        ASurfClass* s = Holding(sheet);
        s->SetSilhouetteMode(ASURF_SILHOUETTE_AUTO);
        s->Tessellate(1, 0, 0);
        ASSERT_GT(s->SilhouetteCurves.GetCount(), 0);
        if (c.facets) {
            ASSERT_TRUE(s->Facet());
        } else {
            s->DropFacets();
        }
        s->UpdateExtents(17);
        ASSERT_NE(s->Extents, nullptr);
        const Pt3D lo = s->Extents->modelMin, hi = s->Extents->modelMax;
        for (double v : {lo.x, lo.y, lo.z})
            EXPECT_NEAR(v, -1.0, 0.02);
        for (double v : {hi.x, hi.y, hi.z})
            EXPECT_NEAR(v, 1.0, 0.02);
        for (const Pt3D& eye : eyes) {
            view_.SetCamera(eye, Pt3D(0, 0, 0),
                            std::fabs(eye.z) > 5 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
            s->RefreshViewCurves();
            ASSERT_TRUE(s->SilhouettesFitTheView());
            const ExtentsCache& box = *s->Extents;
            EXPECT_EQ(Pt3DSubtract(box.modelMin, lo).Length(), 0.0) << eye.x << " " << eye.y;
            EXPECT_EQ(Pt3DSubtract(box.modelMax, hi).Length(), 0.0) << eye.x << " " << eye.y;
            // The screen box covers the whole sphere as the view shows it.
            int16_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
            for (int corner = 0; corner < 8; ++corner) {
                int16_t x = 0, y = 0;
                view_.WorldToScreen((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                    (corner & 4) ? hi.z : lo.z, &x, &y);
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
            EXPECT_LE(std::abs(box.screenLeft - left), 1);
            EXPECT_LE(std::abs(box.screenRight - right), 1);
            EXPECT_LE(std::abs(box.screenTop - top), 1);
            EXPECT_LE(std::abs(box.screenBottom - bottom), 1);
        }
        EXPECT_EQ(s->FaceList && s->FaceList->GetFaceCount() > 0, c.facets);
    }
}

TEST_F(SurfDisplay, SilhouetteTicksComeFromTheProgramClockAndNeverGoNegative) {
    const struct {
        uint32_t start, end;
        int32_t ticks;
    } cases[] = {{100, 100, 0}, {100, 250, 150}, {250, 100, 0}, {0xFFFFFFF0u, 0x10u, 0x20}};
    for (const auto& c : cases)
        EXPECT_EQ(SurfDisplay_ElapsedTicks(c.start, c.end), c.ticks) << c.start << " " << c.end;
}

TEST_F(SurfDisplay, WithRegenerationOffNothingIsMadeAndAFailedParentDrawsNothing) {
    ASurfClass* s = Holding(Block());
    s->SetSilhouetteMode(0);
    gRunState.regenAllowed = false;
    EXPECT_EQ(s->EnsureDisplayData(), 1);
    s->Tessellate(1, 0, 0);
    EXPECT_EQ(s->EdgeCurves.GetCount(), 0);
    EXPECT_EQ(s->DisplayState, ASURF_DISPLAY_STALE);
    gRunState.regenAllowed = true;

    // A rebuild that runs draws nothing and makes nothing.
    s->DisplayState = ASURF_DISPLAY_REBUILDING;
    EXPECT_EQ(s->EnsureDisplayData(), 0);
    s->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    s->DisplayState = ASURF_DISPLAY_STALE;
    s->DrawGeometry(1);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 12u) << "the twelve edges";
}

TEST_F(SurfDisplay, DisplayModesSevenAndEightDrawNothing) {
    ASurfClass* s = Holding(Block());
    for (int16_t mode : {7, 8}) {
        TestDraw_Clear();
        TestDraw().displayMode = mode;
        s->DrawGeometry(1);
        EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty()) << mode;
    }
    EXPECT_EQ(s->EdgeCurves.GetCount(), 0) << "not even the curves are made";
    TestDraw().displayMode = 1;
}

TEST_F(SurfDisplay, FacetOutlinesAndNormalsOfATriangle) {
    ASurfClass* s = Holding(Block());
    s->Tessellate(1, 0, 0);
    ASSERT_TRUE(s->FaceList);
    s->FaceList->ClearFaces();
    ASSERT_TRUE(s->FaceList->OpenFace(7, 3, 3, 1));
    const int32_t corners[4] = {0, 1, 2, -1};
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)}) {
        ASSERT_EQ(SurfFacets_AddVertex(s, 7, p.x, p.y, p.z), 1);
        ASSERT_EQ(SurfFacets_AddNormal(s, 7, 0, 0, 1), 1);
    }
    ASSERT_EQ(SurfFacets_AddFacet(s, 7, corners), 1);
    s->FacetsStale = 0;
    s->DrawFacetEdges();
    const auto outlines = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].points.size(), 4u) << "three segments, closed";

    view_.SetViewWindow(-5, -5, -5, 5, 5, 5);
    Pt3D lo, hi;
    Doc_ActiveView().ViewWindow(&lo, &hi);
    TestDraw_Clear();
    s->Header.displayFlags = ASURF_SHOW_NORMALS;
    s->DrawFacetNormals();
    const auto arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 3u);
    for (const auto& a : arrows)
        EXPECT_NEAR(a.length, 0.06 * std::fabs(hi.x - lo.x), 1e-9);
}

TEST_F(SurfDisplay, TheControlNetIsUCountRowsOfVCountPoints) {
    ASurfClass* s = Holding(CylinderSide());
    ASSERT_EQ(GEI_DumpSplineSurface(s, &s->SplineData), 1);
    const int32_t nu = s->SplineData.nu, nv = s->SplineData.nv;
    ASSERT_GT(nu, 1);
    ASSERT_GT(nv, 1);
    s->DrawControlNet();
    const auto segments = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(segments.size(), static_cast<size_t>(nu * (nv - 1)));
    EXPECT_LT(Pt3DSubtract(segments[0].points[0], s->SplineData.points[0]).Length(), 1e-12);
    EXPECT_LT(Pt3DSubtract(segments[0].points[1], s->SplineData.points[1]).Length(), 1e-12);
    const auto pens = TestDraw_EventsOf(DrawEventKind::Pen);
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens[0].value2, 26) << "dotted";
    // Only a spline-data surface has one.
    TestDraw_Clear();
    s->SetSubType(13);
    s->DrawControlNet();
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
}

TEST_F(SurfDisplay, PicksOfEdgesIsoLinesAndSilhouettesNameTheirCurves) {
    ASurfClass* s = Holding(CylinderSide());
    s->SetSilhouetteMode(1);
    s->IsoU = 2;
    s->IsoV = 2;
    view_.SetViewWindow(-2, -3, -3, 6, 3, 3);
    s->Tessellate(1, 0, 0);
    ASSERT_EQ(s->SilhouetteCurves.GetCount(), 2);
    auto* edge = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves.GetItem(0)));
    ASSERT_NE(edge, nullptr);

    // The end circle at x = 0 seen from +z is the segment from (0, -1) to (0, 1): a click on it
    // at (0, 0.5) meets that edge and no silhouette (they lie at y = +-1).
    double box[4];
    BoxAround(Pt3D(0, 0.5, 1), 0.05, box);
    SelFilter filter;
    filter.pickFlags = 2;
    SelHit hit;
    ASSERT_EQ(s->HitTest(&filter, box, &hit), 1);
    EXPECT_EQ(hit.kind, 5);
    ASSERT_EQ(hit.IndexCount(), 1);
    bool named = false;
    for (int32_t i = 0; i < s->EdgeCurves.GetCount(); ++i)
        named = named || dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves.GetItem(i)))
                                 ->GetEdgeId() == hit.Index(0);
    EXPECT_TRUE(named) << "the hit names an edge id";
    ASSERT_GT(s->NumRefs, 0) << "an edge picked as an edge is referenced";
    EXPECT_EQ(s->Refs[0].role, 5);

    // The outlines at y = +-1 in the middle: a silhouette (kind 7, its place in the list). The
    // seam edge may lie along one of them, and edges come first.
    SelFilter outlines;
    outlines.pickFlags = 32;
    int silhouettes = 0;
    for (double y : {-1.0, 1.0}) {
        BoxAround(Pt3D(2, y, 0), 0.05, box);
        SelHit silhouette;
        ASSERT_EQ(s->HitTest(&outlines, box, &silhouette), 1);
        if (silhouette.kind == 7) {
            ++silhouettes;
            EXPECT_GE(silhouette.Index(0), 0);
            EXPECT_LT(silhouette.Index(0), 2);
        } else {
            EXPECT_EQ(silhouette.kind, 5) << "else the seam";
        }
    }
    EXPECT_GE(silhouettes, 1);

    // An iso line of the side, with iso lines pickable.
    auto* iso = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->IsoCurves.GetItem(0)));
    ASSERT_NE(iso, nullptr);
    Pt3D onIso;
    iso->Evaluate(0, 0.37, &onIso, nullptr);
    BoxAround(onIso, 0.02, box);
    SelFilter isoLines;
    isoLines.pickFlags = 16;
    SelHit isoHit;
    ASSERT_EQ(s->HitTest(&isoLines, box, &isoHit), 1);
    EXPECT_EQ(isoHit.kind, 2);
}

// The facets stand for the faces in a face pick: with a cache whose only facet lies away from
// the body, a pick on the body finds nothing (the kernel is not asked) and a pick on that facet
// hits; with an empty cache the kernel's ray finds the face.
TEST_F(SurfDisplay, AFacePickTakesTheFacetsAndTheKernelRayOnlyWithoutThem) {
    ASurfClass* s = Holding(CylinderSide());
    view_.SetViewWindow(-2, -3, -3, 12, 3, 3);
    s->Tessellate(1, 0, 0);
    ASSERT_TRUE(s->FaceList);
    s->FaceList->ClearFaces();
    ASSERT_TRUE(s->FaceList->OpenFace(9, 3, 3, 1));
    const int32_t corners[4] = {0, 1, 2, -1};
    for (const Pt3D& p : {Pt3D(8, -1, 0), Pt3D(10, -1, 0), Pt3D(9, 1, 0)}) {
        ASSERT_EQ(SurfFacets_AddVertex(s, 9, p.x, p.y, p.z), 1);
        ASSERT_EQ(SurfFacets_AddNormal(s, 9, 0, 0, 1), 1);
    }
    ASSERT_EQ(SurfFacets_AddFacet(s, 9, corners), 1);
    s->FacetsStale = 0;
    SelFilter faces;
    faces.pickFlags = 4;
    double box[4];
    BoxAround(Pt3D(2, 0, 1), 0.05, box);  // the middle of the side, nearest the eye
    SelHit onBody;
    EXPECT_EQ(s->HitTest(&faces, box, &onBody), 0) << "the facets answer, not the kernel";
    BoxAround(Pt3D(9, 0, 0), 0.05, box);
    SelHit onFacet;
    ASSERT_EQ(s->HitTest(&faces, box, &onFacet), 1);
    EXPECT_EQ(onFacet.kind, 6);
    EXPECT_EQ(onFacet.Index(0), 9);

    s->FaceList->ClearFaces();
    BoxAround(Pt3D(2, 0, 1), 0.05, box);
    SelHit byRay;
    ASSERT_EQ(s->HitTest(&faces, box, &byRay), 1) << "without facets the kernel picks";
    EXPECT_EQ(byRay.kind, 6);
    EXPECT_GT(byRay.Index(0), 0);
}

TEST_F(SurfDisplay, AFacePickThroughTheEdgesReportsAtMostAHundredFaces) {
    // A grid of 12 x 12 unit squares sewn into one sheet.
    std::vector<BodyData*> squares;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            squares.push_back(SquareSheet(i, j, 1.0));
    std::vector<BodyData*> sewn;
    HealOptions options;
    options.stitchTolerance = 1e-6;
    ASSERT_EQ(GEI_HealBodies(squares, &sewn, options), -1);
    for (BodyData* b : squares)
        GEI_DeleteAcisEntity(b);
    ASSERT_EQ(sewn.size(), 1u);
    BodyData* grid = sewn[0];
    ASurfClass* s = Holding(grid);
    ASSERT_EQ(Faces(s), 144);
    view_.SetViewWindow(-1, -1, -1, 13, 13, 1);
    s->Tessellate(1, 0, 0);
    double box[4];
    BoxAround(Pt3D(0.5, 0, 0), 0.05, box);  // on an outer edge of the first square
    SelFilter plain;
    plain.pickFlags = 1;
    SelHit hit;
    ASSERT_EQ(s->HitTest(&plain, box, &hit), 1);
    EXPECT_EQ(hit.kind, 6);
    EXPECT_EQ(hit.IndexCount(), 100);
    EXPECT_EQ(s->NumRefs, 100) << "referenced as faces";
    // Away from every edge, no face is named that way: the facets take the pick.
    while (s->NumRefs > 0)
        s->RemoveRef(s->Refs[0].index, s->Refs[0].role);
    BoxAround(Pt3D(5.5, 5.5, 0), 0.05, box);
    SelHit inside;
    s->HitTest(&plain, box, &inside);
    EXPECT_EQ(s->NumRefs, 0);
}

}  // namespace

namespace {

// A surface whose parent is stale and cannot be rebuilt does not run its own rebuild: 0 without
// the failed state, its display state left at "rebuilding", so it is neither drawn nor picked
// until a later rebuild succeeds.
TEST_F(SurfDisplay, AStaleParentThatCannotBeRebuiltKeepsTheSurfaceOutOfTheViews) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    auto* parent = new ASurfClass();
    parent->SetSubType(11);  // ruled through one line only: it fails, and has no body
    DocEntities()->Add(parent);
    LinkMgr::AddLink(line, parent, 17, 0, 1);
    ASurfClass* child = Holding(Block(), 14);
    LinkMgr::AddLink(parent, child, 43, 0, 1);
    child->SetSilhouetteMode(0);
    EXPECT_EQ(child->Regenerate(), 0);
    EXPECT_EQ(child->State, 0) << "not the failed state";
    EXPECT_EQ(child->DisplayState, ASURF_DISPLAY_REBUILDING);
    EXPECT_NE(child->Body, nullptr) << "the last body stays";
    child->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    double box[4] = {-100, -100, 100, 100};
    SelFilter filter;
    SelHit hit;
    EXPECT_EQ(child->HitTest(&filter, box, &hit), 0);
}

}  // namespace
