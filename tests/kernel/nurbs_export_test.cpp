// NURBS export records of faces: knots normalised, plane patches squared with a margin, points
// of rational surfaces premultiplied by their weights.
#include "kernel_test_support.h"

#include <algorithm>

#include "kernel/kernel_body.h"
#include "kernel/nurbs_export.h"
#include "kernel/spline_surfaces.h"

namespace {

class NurbsExportTest : public KernelTest {};

}  // namespace

TEST_F(NurbsExportTest, PlanePatchIsASquareWithAMargin) {
    // The 2 x 3 sides: the square of side 3 widened by 3/8 on every side.
    Pt3D p[4] = {Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0)};
    NurbsPlane_SquareWithMargin(p);
    const double m = 3.0 / 8.0;
    const Pt3D expected[4] = {Pt3D(-m, -m, 0), Pt3D(-m, 3 + m, 0), Pt3D(3 + m, -m, 0),
                              Pt3D(3 + m, 3 + m, 0)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(p[k].x, expected[k].x, 1e-12);
        EXPECT_NEAR(p[k].y, expected[k].y, 1e-12);
    }

    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    BodyData* c = nullptr;
    ASSERT_TRUE(KernelConvertToSpline(block.get(), &c).ok());
    BodyPtr converted(c);
    int planes = 0;
    for (int32_t f = 1; f <= KernelCount(block.get(), KernelKind::Face); ++f) {
        const KernelRef face{block.get(), KernelKind::Face, f};
        EXPECT_EQ(KernelFaceSurfaceKind(face), kNurbsSurfPlane);
        SplineSurfData r;
        double ur[2], vr[2];
        EXPECT_FALSE(KernelFaceNurbsRecord(face, kNurbsSurfPlane, true, &r, ur, vr).ok());
        const KernelRef spline{converted.get(), KernelKind::Face, f};
        ASSERT_EQ(KernelFaceSurfaceKind(spline), kNurbsSurfSpline);
        ASSERT_TRUE(KernelFaceNurbsRecord(spline, kNurbsSurfPlane, true, &r, ur, vr).ok());
        EXPECT_DOUBLE_EQ(r.knotsU.front(), 0.0);
        EXPECT_DOUBLE_EQ(r.knotsU.back(), 1.0);
        EXPECT_DOUBLE_EQ(r.knotsV.front(), 0.0);
        EXPECT_DOUBLE_EQ(r.knotsV.back(), 1.0);
        ASSERT_EQ(r.points.size(), 4u);
        const double side = (r.points[1] - r.points[0]).Length();
        EXPECT_NEAR((r.points[2] - r.points[0]).Length(), side, 1e-9);
        ++planes;
    }
    EXPECT_EQ(planes, 6);
}

TEST_F(NurbsExportTest, RationalPointsArePremultipliedByTheirWeights) {
    SplineSurfData arc;
    arc.rationalU = arc.rationalV = 1;
    arc.nu = 3;
    arc.nv = 2;
    arc.degreeU = 2;
    arc.degreeV = 1;
    arc.knotsU = {0, 0, 0, 2, 2, 2};
    arc.knotsV = {0, 0, 4, 4};
    arc.knotCountU = 6;
    arc.knotCountV = 4;
    arc.points = {Pt3D(1, 0, 0), Pt3D(1, 0, 2), Pt3D(1, 1, 0),
                  Pt3D(1, 1, 2), Pt3D(0, 1, 0), Pt3D(0, 1, 2)};
    arc.weights = {1, 1, 0.7071, 0.7071, 1, 1};
    BodyData* s = nullptr;
    ASSERT_TRUE(KernelSplineSheetFromRecord(arc, &s).ok());
    BodyPtr sheet(s);
    const KernelRef face{sheet.get(), KernelKind::Face, 1};
    SplineSurfData own, normalised;
    double ur[2], vr[2];
    ASSERT_TRUE(KernelFaceNurbsRecord(face, kNurbsSurfSpline, false, &own, ur, vr).ok());
    EXPECT_DOUBLE_EQ(ur[1], 2.0);
    EXPECT_DOUBLE_EQ(vr[1], 4.0);
    EXPECT_DOUBLE_EQ(own.knotsU.back(), 2.0);
    EXPECT_NEAR(own.points[2].x, 1.0, 1e-12);
    ASSERT_TRUE(KernelFaceNurbsRecord(face, kNurbsSurfSpline, true, &normalised, ur, vr).ok());
    EXPECT_DOUBLE_EQ(normalised.knotsU.back(), 1.0);
    EXPECT_DOUBLE_EQ(normalised.knotsV.back(), 1.0);
    for (size_t k = 0; k < arc.points.size(); ++k) {
        EXPECT_NEAR(normalised.weights[k], arc.weights[k], 1e-12);
        EXPECT_NEAR(normalised.points[k].x, arc.points[k].x * arc.weights[k], 1e-12);
        EXPECT_NEAR(normalised.points[k].z, arc.points[k].z * arc.weights[k], 1e-12);
    }
}
