// The kernel surface's own operations: the nearest point with its normal, the copy of another
// entity's body and the turn that follows it, the lights turned with the surface, the copy of
// the facet cache, the spline record made on demand (and refused with a report) and the
// extents that make the display curves first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/scripted_alerts.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "kernel/ops/body_extract.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_ids.h"
#include "model/gei_queries.h"
#include "renderdata/light_class.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// Adds two helpers to GeiTest: one makes a curved sheet body whose nearest points can be worked
// out by hand, the other measures the body of an entity. Both report a failed kernel call through
// EXPECT_ and go on, because an ASSERT_ can't return from a function that has a value to give
// back.
class ASurfOperationsTest : public GeiTest {
protected:
    // The side of the cylinder of radius 1 about the z axis from 0 to 10, as a sheet.
    static BodyData* CylinderSheet() {
        BodyData* cylinder = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 10), 1, 1, &cylinder).ok());
        std::vector<BodyData*> faces;
        EXPECT_TRUE(KernelExtractFaceSheets(cylinder, faces).ok());
        // The solid goes as soon as its faces are taken, so the sheets in the list have to be
        // bodies of their own, each for this function to keep or delete.
        GEI_DeleteAcisEntity(cylinder);
        BodyData* side = nullptr;
        // Equal radii of 1 and 1 still count as a cone, so the side answers KFACE_CONE and the
        // flat ends fall into the else branch. The first match is kept for the caller and the rest
        // are deleted; without a match the result is null.
        for (BodyData* f : faces) {
            Pt3D point, dir;
            if (!side && KernelFaceGeometry(KernelRef{f, KernelKind::Face, 1}, &point, &dir) ==
                             KFACE_CONE)
                side = f;
            else
                GEI_DeleteAcisEntity(f);
        }
        return side;
    }
    static double Area(EntData* e) {
        double a = 0;
        EXPECT_EQ(KernelGetArea(GEI_GetEntity(e), &a), 1);
        return a;
    }
};

TEST_F(ASurfOperationsTest, TheNearestPointOfACylinderSheetAndItsNormal) {
    auto sheet = Holding(CylinderSheet());
    Pt3D p, n;
    double u = -1, v = -1;
    // The point lies 2 from the axis of a cylinder of radius 1, so the nearest point is straight
    // inwards at (1, 0, 5).
    ASSERT_EQ(sheet->ClosestPoint(Pt3D(2, 0, 5), &p, &n, &u, &v), 1);
    EXPECT_NEAR(p.x, 1, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_NEAR(p.z, 5, 1e-9);
    // Only the size of x is checked, since the normal may point into or out of the cylinder
    // depending on how the sheet is oriented.
    EXPECT_NEAR(std::fabs(n.x), 1, 1e-9) << "across the axis";
    EXPECT_NEAR(n.z, 0, 1e-9);
    // The parameters name the same point.
    Pt3D again, n2;
    // Feeds the u and v just found back into an evaluation of face 1, so the parameters are tested
    // against the point and not against fixed numbers.
    ASSERT_EQ(GEI_EvalFaceOfEntity(sheet.get(), GEI_GetEntityId(KernelRef{GEI_GetEntity(sheet.get()),
                                                                          KernelKind::Face, 1}),
                                   u, v, &again, &n2),
              1);
    EXPECT_NEAR((again - p).Length(), 0, 1e-9);
    // Without a body there is nothing to measure against and the answer is 0.
    ASurfClass empty;
    EXPECT_EQ(empty.ClosestPoint(Pt3D(2, 0, 5), &p, &n, &u, &v), 0);
}

TEST_F(ASurfOperationsTest, ACopiedBodyTurnedOverKeepsItsAreaAndFlipsItsNormal) {
    auto source = Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(0, 2, 0)}));
    auto target = Holding(Sheet({Pt3D(0, 0, 5), Pt3D(1, 0, 5), Pt3D(1, 1, 5)}));
    // ClearCache is the call that copies the body here: the target's triangle of area 0.5 gives
    // way to the 3 by 2 rectangle of the source, hence the area of 6 below.
    ASSERT_EQ(target->ClearCache(source.get()), 1);
    EXPECT_NE(GEI_GetEntity(target.get()), GEI_GetEntity(source.get())) << "a copy of its own";
    EXPECT_NEAR(Area(target.get()), 6.0, 1e-9);
    Pt3D before, after;
    ASSERT_EQ(target->GetNormal(&before), 1);
    target->Reverse();
    ASSERT_EQ(target->GetNormal(&after), 1);
    EXPECT_NEAR(Area(target.get()), 6.0, 1e-9);
    // Both normals have length 1, so a dot product of -1 means exactly opposite directions.
    EXPECT_NEAR(before.Dot(after), -1.0, 1e-9);
    EXPECT_NEAR(std::fabs(after.z), 1.0, 1e-9);
    // Two sources are refused: one without a body and the target itself. The area afterwards is
    // still 6, so a refusal has to come before the old body is given up.
    ASurfClass bodiless;
    EXPECT_EQ(target->ClearCache(&bodiless), 0);
    EXPECT_EQ(target->ClearCache(target.get()), 0);
    EXPECT_NEAR(Area(target.get()), 6.0, 1e-9) << "a refused copy leaves the body";
}

TEST_F(ASurfOperationsTest, TheLightsOnASurfaceTurnWithIt) {
    auto* surface = new ASurfClass();
    GEI_SetEntity(surface, Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)}), 0);
    DocEntities()->Add(surface);
    auto* spot = new LightClass(LIGHT_SPOT, Pt3D(1, 1, 4), Pt3D(0, 0, -4), 1.0);
    DocEntities()->Add(spot);
    // The link is what ties the spot to the surface. The second light gets none, and that is why
    // Reverse leaves it alone.
    LinkMgr::AddLink(surface, spot, LINK_LIGHT_SURFACE, 0, 0);
    auto* unlinked = new LightClass(LIGHT_SPOT, Pt3D(5, 5, 4), Pt3D(0, 0, -4), 1.0);
    DocEntities()->Add(unlinked);
    surface->Reverse();
    // The spot looked down from z = 4 with direction z = -1; after one turn it is +1, and the
    // second turn below brings it back to -1.
    EXPECT_NEAR(spot->GetDirection().z, 1, 1e-9) << "the target moves to the other side";
    EXPECT_NEAR(unlinked->GetDirection().z, -1, 1e-9) << "a light of its own stays";
    surface->Reverse();
    EXPECT_NEAR(spot->GetDirection().z, -1, 1e-9);
}

TEST_F(ASurfOperationsTest, TheFaceListIsACopyForTheCaller) {
    auto sheet = Holding(Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)}));
    ASSERT_TRUE(sheet->Facet());
    const int32_t faces = sheet->FaceList->GetFaceCount();
    ASSERT_GT(faces, 0);
    // The list returned belongs to the caller, so it is put under a unique_ptr at once.
    std::unique_ptr<FaceListClass> copy(sheet->GetFaceList());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), sheet->FaceList);
    EXPECT_EQ(copy->GetFaceCount(), faces);
    EXPECT_EQ(copy->GetVertexCountAt(0), sheet->FaceList->GetVertexCountAt(0));
    // The copy is destroyed before the cache is looked at again; faces shared between the two
    // would be gone by then.
    copy.reset();
    EXPECT_EQ(sheet->FaceList->GetFaceCount(), faces) << "the surface keeps its own";
}

TEST_F(ASurfOperationsTest, TheSplineRecordIsMadeOnDemandOrRefusedWithAReport) {
    auto sheet = Holding(Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)}));
    sheet->SetSubType(ASURF_KIND_SPLINE_DATA);
    // An answer of 1 means a record was made by this call. An answer of 0 covers a record already
    // there, a surface of another kind and a failed conversion, so the checks below also look at
    // the record itself.
    ASSERT_EQ(sheet->EnsureSplineData(), 1);
    const SplineSurfData& record = sheet->SplineData;
    ASSERT_GT(record.nu, 1);
    ASSERT_GT(record.nv, 1);
    // The control points form a grid of nu by nv stored in one flat array, and Pts has to match it
    // index by index.
    EXPECT_EQ(sheet->GetNumPts(), record.nu * record.nv) << "the control points are the points";
    for (int32_t i = 0; i < sheet->GetNumPts(); ++i)
        EXPECT_NEAR((sheet->Pts[i] - record.points[static_cast<size_t>(i)]).Length(), 0, 1e-12);
    EXPECT_EQ(sheet->EnsureSplineData(), 0) << "made once";
    auto other = Holding(Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0)}));
    EXPECT_EQ(other->EnsureSplineData(), 0) << "only a spline-data surface keeps one";
    EXPECT_TRUE(other->SplineData.Empty());

    // A body the kernel cannot turn into a spline face (a wire): told, nothing kept.
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(ends, 2, false, &wire).ok());
    auto wired = Holding(wire);
    wired->SetSubType(ASURF_KIND_SPLINE_DATA);
    // A point unlike either end of the wire, so that points replaced or cleared by the failed
    // conversion would show.
    const Pt3D own(7, 8, 9);
    wired->AssignPts(&own, 1);
    // The count starts from zero so that a message from the setup isn't taken for the report.
    MessageBox_Reset();
    EXPECT_EQ(wired->EnsureSplineData(), 0);
    EXPECT_EQ(MessageBox_Count(), 1) << "the user is told";
    EXPECT_TRUE(wired->SplineData.Empty());
    ASSERT_EQ(wired->GetNumPts(), 1);
    // A tolerance of 0 asks for the very same coordinates.
    EXPECT_NEAR((wired->Pts[0] - own).Length(), 0, 0) << "the points stay";
}

TEST_F(ASurfOperationsTest, ExtentsMakeTheDueDisplayCurvesFirst) {
    auto sheet = Holding(Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0), Pt3D(0, 3, 0)}));
    // The curves must be due at the start, otherwise the BUILT state below would prove nothing
    // about UpdateExtents.
    ASSERT_EQ(sheet->DisplayState, ASURF_DISPLAY_STALE);
    sheet->UpdateExtents(17);
    EXPECT_EQ(sheet->DisplayState, ASURF_DISPLAY_BUILT);
    EXPECT_GT(sheet->EdgeCurves.GetCount(), 0);
    ASSERT_NE(sheet->Extents, nullptr);
    // The sheet runs from 0 to 2 in x and from 0 to 3 in y, so the smallest x is 0 and the largest
    // y is 3.
    EXPECT_NEAR(sheet->Extents->modelMin.x, 0, 1e-6);
    EXPECT_NEAR(sheet->Extents->modelMax.y, 3, 1e-6);
    // A surface without a body is not rebuilt from its extents.
    ASurfClass bodiless;
    bodiless.UpdateExtents(17);
    EXPECT_EQ(bodiless.DisplayState, ASURF_DISPLAY_STALE);
    // Having no body isn't counted as a failure, so the state stays 0.
    EXPECT_EQ(bodiless.State, 0);
}

}  // namespace
