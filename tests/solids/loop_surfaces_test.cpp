// Tests of planar surfaces from curve loops: holes, separate loops, stray curves, covering in
// one piece, the intermediate sheets in the document, profile surfaces rebuilt from their
// curves and moved with the face they sit on, and surfaces from curves mapped onto a face.
#include <gtest/gtest.h>

#include <cmath>

#include "base/run_state.h"
#include "common/recording_progress.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/curves/kernel_wires.h"
#include "math/matrix3d.h"
#include "model/gei_face_queries.h"
#include "solids/solid_class.h"
#include "surfaces/curve_loops_surface.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

class LoopSurfaceTest : public GeiTest {
protected:
    void TearDown() override {
        // The document owns what the builds added to it.
        if (DocEntities() != nullptr)
            DocEntities()->Clear(true);
        GeiTest::TearDown();
    }
    static int32_t DocumentCount() { return DocEntities() ? DocEntities()->Count() : 0; }
    static int32_t Loops(EntData* e) {
        int32_t loops = 0;
        GEI_IsTrimmedSurface(e, &loops);
        return loops;
    }
};

std::vector<EntData*> Raw(const std::vector<std::unique_ptr<LineClass>>& lines) {
    std::vector<EntData*> out;
    for (const auto& l : lines)
        out.push_back(l.get());
    return out;
}

TEST_F(LoopSurfaceTest, AnInnerLoopBecomesAHole) {
    auto outer = SquareSides(0, 0, 4);
    auto inner = SquareSides(1, 1, 2);
    qenList curves;
    // Mixed order: the loops are found whatever the order.
    for (EntData* e : {Raw(inner)[2], Raw(outer)[0], Raw(inner)[0], Raw(outer)[3], Raw(outer)[1],
                       Raw(inner)[1], Raw(outer)[2], Raw(inner)[3]})
        curves.Append(e);
    ASurfClass target;
    int16_t value = 5;
    ASSERT_EQ(BuildSurfaceLoops(&curves, &target, &value, false), 1);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(target.IsSubType(ASURF_KIND_PROFILE));
    EXPECT_EQ(Faces(&target), 1);
    EXPECT_EQ(Loops(&target), 2);
    EXPECT_NEAR(AreaOf(&target), 12.0, 1e-9);
    EXPECT_NEAR(std::fabs(target.PlaneNormal.z), 1.0, 1e-12);
    // The two covered sheets went to the document, deleted by the system.
    ASSERT_EQ(DocumentCount(), 2);
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EXPECT_EQ(n->GetEnt()->IsDeleted(255), 2);
        EXPECT_EQ(n->GetEnt()->Header.systemMade, 1);
        EXPECT_TRUE(n->GetEnt()->IsSubType(ASURF_KIND_PROFILE));
    }
}

TEST_F(LoopSurfaceTest, SeparateLoopsAreOneBodyOfSeveralSheets) {
    auto a = Circle(0, 0, 1);
    auto b = Circle(5, 0, 1);
    qenList curves = ListOf({a.get(), b.get()});
    ASurfClass target;
    ASSERT_EQ(BuildSurfaceLoops(&curves, &target, nullptr, false), 1);
    EXPECT_EQ(Faces(&target), 2);
    EXPECT_NEAR(AreaOf(&target), 2 * kPi, 1e-6);
}

TEST_F(LoopSurfaceTest, StrayCurvesBesideALoopAreIgnored) {
    auto square = SquareLoop(0, 0, 4);
    LineClass stray(Pt3D(10, 0, 0), Pt3D(11, 0, 0));
    // An open chain of three: its middle line must not be taken for a loop.
    LineClass o1(Pt3D(20, 0, 0), Pt3D(21, 0, 0)), o2(Pt3D(21, 0, 0), Pt3D(22, 1, 0)),
        o3(Pt3D(22, 1, 0), Pt3D(23, 1, 0));
    qenList curves = ListOf({&stray, &o1, square.get(), &o2, &o3});
    ASurfClass target;
    MessageBox_Reset();
    ASSERT_EQ(BuildSurfaceLoops(&curves, &target, nullptr, false), 1);
    EXPECT_NEAR(AreaOf(&target), 16.0, 1e-9);
    EXPECT_EQ(MessageBox_Count(), 0);

    // Nothing that closes: the target stays as it was.
    qenList open = ListOf({&stray, &o1});
    ASurfClass untouched;
    EXPECT_EQ(BuildSurfaceLoops(&open, &untouched, nullptr, false), 0);
    EXPECT_EQ(GEI_GetEntity(&untouched), nullptr);
    EXPECT_FALSE(untouched.IsSubType(ASURF_KIND_PROFILE));
}

TEST_F(LoopSurfaceTest, CoveringAllAtOnceSplitsNoLoops) {
    auto outer = SquareSides(0, 0, 4);
    auto inner = SquareLoop(1, 1, 2);
    qenList curves = ListOf({Raw(outer)[2], inner.get(), Raw(outer)[0], Raw(outer)[1],
                             Raw(outer)[3]});
    ASurfClass target;
    target.SetSubType(ASURF_KIND_PROFILE);
    target.SetFaceSelector(ASURF_COVER_AT_ONCE);
    zdtest::RecordingProgress progress;
    ASSERT_EQ(BuildSurfaceLoops(&curves, &target, nullptr, false), 1);
    EXPECT_NEAR(AreaOf(&target), 12.0, 1e-9);
    EXPECT_EQ(progress.spinnerSteps, 0);
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(LoopSurfaceTest, TheSelectionGivesTheCurvesWhenNoneAreGiven) {
    auto square = SquareLoop(0, 0, 2);
    ASurfClass notACurve;
    gSelect->SelectEntity(square.get());
    gSelect->SelectEntity(&notACurve);
    qenList selected;
    CollectSelectedCurves(&selected);
    ASSERT_EQ(selected.GetCount(), 1);
    ASurfClass target;
    ASSERT_EQ(BuildSurfaceLoops(nullptr, &target, nullptr, false), 1);
    EXPECT_NEAR(AreaOf(&target), 4.0, 1e-9);
    gSelect->DeselectEntity(square.get(), 0, 0, 0);
    gSelect->DeselectEntity(&notACurve, 0, 0, 0);
}

TEST_F(LoopSurfaceTest, AProfileSurfaceRebuildsFromItsCurves) {
    auto square = SquareLoop(0, 0, 2);
    ASurfClass profile;
    profile.SetSubType(ASURF_KIND_PROFILE);
    LinkMgr::AddLink(square.get(), &profile, LINK_PROFILE, 0, 1);
    ASSERT_EQ(profile.Regenerate(), 1);
    EXPECT_NEAR(AreaOf(&profile), 4.0, 1e-9);
    const std::vector<int32_t> ids = {GEI_GetEntityId(KernelRef{profile.Body, KernelKind::Face, 1})};

    // The curve moves: the next rebuild follows it and keeps the face's id.
    square->SetPts(1, Pt3D(3, 0, 0));
    square->SetPts(2, Pt3D(3, 2, 0));
    square->Changed();
    ASSERT_EQ(profile.Regenerate(), 1);
    EXPECT_NEAR(AreaOf(&profile), 6.0, 1e-9);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{profile.Body, KernelKind::Face, 1}), ids[0]);
    LinkMgr::UnlinkEntity(&profile, 0, 0);

    // Without profiles and without a face it is deleted by the system.
    EXPECT_EQ(profile.Regenerate(), 1);
    EXPECT_EQ(profile.IsDeleted(255), 2);

    // While regeneration is switched off nothing happens.
    ASurfClass idle;
    idle.SetSubType(ASURF_KIND_PROFILE);
    gRunState.regenAllowed = 0;
    EXPECT_EQ(idle.Regenerate(), 1);
    gRunState.regenAllowed = 1;
    EXPECT_EQ(idle.IsDeleted(255), 0);
}

TEST_F(LoopSurfaceTest, AProfileOnAFaceFollowsTheFace) {
    SolidClass block;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(-5, -5, 0), Pt3D(5, 5, 1), &body).ok());
    GEI_SetEntity(&block, body, 0);
    int32_t top = -1;
    for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f) {
        Pt3D p, n;
        KernelEvalFaceAt(KernelFaceAt(body, f), 0.5, 0.5, true, &p, &n);
        if (n.z > 0.5)
            top = GEI_GetEntityId(KernelRef{body, KernelKind::Face, f});
    }
    ASSERT_GT(top, 0);
    auto square = SquareLoop(0, 0, 2);
    ASurfClass profile;
    profile.SetSubType(ASURF_KIND_PROFILE);
    profile.SetFaceSelector(ASURF_ON_FACE);
    profile.FaceId = top;
    profile.FaceU = profile.FaceV = 1000.5;
    const Pt3D origin(0, 0, 0);
    profile.AssignPts(&origin, 1);
    LinkMgr::AddLink(&block, &profile, LINK_PROFILE, 0, 1);
    LinkMgr::AddLink(square.get(), &profile, LINK_PROFILE, 0, 1);
    ASSERT_EQ(profile.Regenerate(), 1);
    EXPECT_NEAR(square->RefPts(0).z, 1.0, 1e-9);
    EXPECT_NEAR(profile.RefPts(0).z, 1.0, 1e-9);
    EXPECT_NEAR(AreaOf(&profile), 4.0, 1e-9);
    // The body that holds the face is not part of the region.
    EXPECT_EQ(Faces(&profile), 1);

    ASSERT_TRUE(KernelTranslateBody(block.Body, Pt3D(0, 0, 2)).ok());
    ASSERT_EQ(profile.Regenerate(), 1);
    EXPECT_NEAR(square->RefPts(0).z, 3.0, 1e-9);
    Pt3D p, n;
    ASSERT_EQ(GEI_EvalFaceAtFraction(&profile, 0.5, 0.5, &p, &n, 1), 1);
    EXPECT_NEAR(p.z, 3.0, 1e-9);
    LinkMgr::UnlinkEntity(&profile, 0, 0);
}

TEST_F(LoopSurfaceTest, CurvesMappedOntoAFace) {
    // A planar source: the mapped loop fills the target.
    auto plane = Holding(SquareSheet(0, 0, 4));
    auto unitSides = SquareSides(0.25, 0.25, 0.5);
    qenList curves;
    for (EntData* side : Raw(unitSides))
        curves.Append(side);
    qenList converted;
    ASurfClass target;
    ASSERT_EQ(MakeSurfacesFromCurveLoops(plane.get(), &curves, &converted, &target, false), 1);
    ASSERT_EQ(converted.GetCount(), 4);
    EXPECT_NEAR(AreaOf(&target), 4.0, 1e-6);
    for (int32_t i = 0; i < converted.GetCount(); ++i)
        delete static_cast<EntData*>(converted.GetItem(i));

    // A curved source: the curves are copied to the document and the target takes the body.
    BodyData* line = nullptr;
    ASSERT_TRUE(KernelMakeStraightWire(Pt3D(2, 0, 0), Pt3D(2, 0, 3), &line).ok());
    BodyData* half = nullptr;
    ASSERT_TRUE(KernelRevolve(line, Pt3D(0, 0, 0), Pt3D(0, 0, 1), kPi, 0.0, &half).ok());
    GEI_DeleteAcisEntity(line);
    auto curved = Holding(half);
    qenList mapped;
    ASurfClass copyTarget;
    ASSERT_EQ(MakeSurfacesFromCurveLoops(curved.get(), &curves, &mapped, &copyTarget, false), 1);
    EXPECT_NEAR(AreaOf(&copyTarget), AreaOf(curved.get()), 1e-9);
    // The source, then a copy of every curve and of every mapped curve (kernel curves copy too).
    EXPECT_EQ(DocumentCount(), 1 + curves.GetCount() + mapped.GetCount());
    for (int32_t i = 0; i < mapped.GetCount(); ++i)
        delete static_cast<EntData*>(mapped.GetItem(i));
}

}  // namespace
