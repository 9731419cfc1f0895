// The importers' spline helpers: splines fitted through points keep their points and end
// handles, and what cannot be fitted makes no entity.
#include "model/model_test_support.h"

#include "curves/splines/bspline_class.h"
#include "files/import_helpers.h"
#include "kernel/queries/kernel_pick.h"
#include "model/gei_entity.h"

namespace {

class ImportSplinesTest : public GeiTest {};

// The distance from the point to the curve's kernel wire.
double DistanceToCurve(BodyData* wire, const Pt3D& p) {
    Pt3D closest;
    double distance = 1e9;
    return KernelPointDistance(wire, p, &closest, &distance) ? distance : 1e9;
}

}  // namespace

TEST_F(ImportSplinesTest, ImportedSplinesKeepPointsAndHandles) {
    const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0)};
    ImpResult r = 0;
    EntData* spline = nullptr;
    ASSERT_EQ(ImpCreateBSplineFromPoints(&r, 4, pts, 3, &spline), 0);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->IsType(0), QEN_BSPLINE);
    EXPECT_EQ(spline->IsSubType(255), 4);
    EXPECT_EQ(spline->NumDefPts, 6);  // three points and their handles
    ASSERT_NE(GEI_GetEntity(spline), nullptr);
    EXPECT_LT(DistanceToCurve(GEI_GetEntity(spline), pts[1]), 1e-7);
    delete spline;

    ASSERT_EQ(ImpCreateBSplineWithEnds(&r, pts, 3, Pt3D(0, 2, 0), Pt3D(0, -2, 0), &spline), 0);
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->NumDefPts, 5);
    Pt3D h0, h1;
    spline->GetPts(&h0, 3);
    spline->GetPts(&h1, 4);
    EXPECT_EQ(h0.y, 2.0);  // point 0 + start
    EXPECT_EQ(h1.x, 2.0);  // point 2 + end
    EXPECT_EQ(h1.y, -2.0);
    auto* b = dynamic_cast<BSplClass*>(spline);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->StartStatus(), 1);
    EXPECT_EQ(b->EndStatus(), 1);
    EXPECT_LT(DistanceToCurve(GEI_GetEntity(spline), pts[1]), 1e-7);
    delete spline;

    const Pt3D same[] = {Pt3D(1, 1, 1), Pt3D(1, 1, 1)};
    EXPECT_EQ(ImpCreateBSplineFromPoints(&r, 4, same, 2, &spline), -1);
    EXPECT_EQ(spline, nullptr);
    EXPECT_EQ(ImpCreateBSplineFromPoints(&r, 4, nullptr, 3, &spline), -1);
    // A start slope of no length leaves that end free.
    ASSERT_EQ(ImpCreateBSplineWithEnds(&r, pts, 3, Pt3D(), Pt3D(1, 0, 0), &spline), 0);
    delete spline;
    spline = nullptr;
    EXPECT_EQ(ImpCreateBSplineWithEnds(&r, pts, 3, Pt3D(1, 0, 0), Pt3D(1, 0, 0), nullptr), -1);
}
