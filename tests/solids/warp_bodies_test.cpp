// The warp features' bodies: the definition read from the feature (continuity counted from 1,
// angles in degrees), the source kept, a failure reported once with the previous body kept.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/prim_bodies.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "model/warp_bodies.h"
#include "solids/solid_class.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class WarpBodies : public GeiTest {
protected:
    static std::unique_ptr<SolidClass> BlockSolid(Pt3D lo, Pt3D hi) {
        auto s = std::make_unique<SolidClass>();
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &b).ok());
        GEI_SetEntity(s.get(), b, 0);
        return s;
    }
    static std::unique_ptr<SolidClass> Feature(uint8_t kind, std::initializer_list<Pt3D> pts,
                                               double d1, double d2, double d3) {
        auto s = std::make_unique<SolidClass>();
        s->SetKind(kind);
        std::vector<Pt3D> p(pts);
        s->AssignPts(p.data(), static_cast<int32_t>(p.size()));
        s->Dim[0] = d1;
        s->Dim[1] = d2;
        s->Dim[2] = d3;
        return s;
    }
    static double Volume(EntData* s) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(s), &v), 1);
        return v;
    }
};

}  // namespace

TEST_F(WarpBodies, StretchAndTwistReadTheirFeature) {
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 1, 1));
    auto stretch = Feature(52, {Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0)}, 0, 1.0, 1.0);  // stored 1: linear
    ASSERT_EQ(GEI_StretchEntity(block.get(), stretch.get()), 1);
    EXPECT_NEAR(Volume(stretch.get()), 3.0, 1e-9);
    EXPECT_NEAR(Volume(block.get()), 2.0, 1e-9);
    Pt3D lo, hi;
    ASSERT_EQ(KernelBodyBox(GEI_GetEntity(stretch.get()), &lo, &hi), 1);
    EXPECT_NEAR(hi.x - lo.x, 3.0, 1e-6);

    auto bar = BlockSolid(Pt3D(-0.5, -0.5, 0), Pt3D(0.5, 0.5, 4));
    auto twist = Feature(51, {Pt3D(0, 0, 0), Pt3D(0, 0, 4)}, 0.0, 45.0, 1.0);
    ASSERT_EQ(GEI_TwistEntity(bar.get(), twist.get()), 1);
    EXPECT_NEAR(Volume(twist.get()), 4.0, 1e-3);
    ASSERT_EQ(KernelBodyBox(GEI_GetEntity(twist.get()), &lo, &hi), 1);
    EXPECT_NEAR(hi.x, std::sqrt(0.5), 1e-3);  // the top turned by 45 degrees
}

TEST_F(WarpBodies, BendWithAndWithoutARegionPoint) {
    auto bar = BlockSolid(Pt3D(0, -0.5, -0.5), Pt3D(20, 0.5, 0.5));
    for (int16_t mode : {0, 2}) {
        SCOPED_TRACE(mode);
        auto bend = Feature(50, {Pt3D(0, 0, 0)}, 10.0, 90.0, 0);
        bend->S1 = mode;
        bend->XAxis = Pt3D(1, 0, 0);
        bend->YAxis = Pt3D(0, 1, 0);
        // Mode 0: the region point is the body's point nearest to the root, on the root's face.
        ASSERT_EQ(GEI_BendEntity(bar.get(), bend.get()), 1);
        EXPECT_NEAR(Volume(bend.get()), 20.0, 1e-3);
        Pt3D lo, hi;
        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(bend.get()), &lo, &hi), 1);
        EXPECT_NEAR(hi.y, 10.0 + 20.0 - 10.0 * kPi / 2, 1e-3);
    }
}

TEST_F(WarpBodies, ModeZeroTakesTheBodysPointNearestTheRoot) {
    // The root lies 3 before the bar's start. Its nearest body point, the start, lies beyond the
    // root: that side stays fixed and the bend runs the other way, where there is no material.
    // Without a region point the side before the root stays and the bar is bent.
    auto bar = BlockSolid(Pt3D(0, -0.5, -0.5), Pt3D(20, 0.5, 0.5));
    struct Case {
        int16_t mode;
        double highY;
    };
    for (const Case c : {Case{0, 0.5}, Case{2, 10.0 + 23.0 - 10.0 * kPi / 2}}) {
        SCOPED_TRACE(c.mode);
        auto bend = Feature(50, {Pt3D(-3, 0, 0)}, 10.0, 90.0, 0);
        bend->S1 = c.mode;
        bend->XAxis = Pt3D(1, 0, 0);
        bend->YAxis = Pt3D(0, 1, 0);
        ASSERT_EQ(GEI_BendEntity(bar.get(), bend.get()), 1);
        EXPECT_NEAR(Volume(bend.get()), 20.0, 1e-3);
        Pt3D lo, hi;
        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(bend.get()), &lo, &hi), 1);
        EXPECT_NEAR(hi.y, c.highY, 1e-3);
    }
}

TEST_F(WarpBodies, FailedWarpIsReportedOnceAndKeepsThePreviousBody) {
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 1, 1));
    auto stretch = Feature(52, {Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0)}, 0, 1.0, 1.0);
    ASSERT_EQ(GEI_StretchEntity(block.get(), stretch.get()), 1);
    BodyData* before = GEI_GetEntity(stretch.get());
    Pt3D same[2] = {Pt3D(1, 0, 0), Pt3D(1, 0, 0)};
    stretch->AssignPts(same, 2);
    MessageBox_Reset();
    EXPECT_EQ(GEI_StretchEntity(block.get(), stretch.get()), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_GetEntity(stretch.get()), before);
    SolidClass empty;
    EXPECT_EQ(GEI_TwistEntity(&empty, stretch.get()), 0);  // a source without a body
}

TEST_F(WarpBodies, PathBendOntoACircleEntity) {
    const double length = 2.5 * kPi;
    auto bar = BlockSolid(Pt3D(0, -0.5, -0.5), Pt3D(length, 0.5, 0.5));
    CircleClass arc(Pt3D(0, 5, 0), 5.0, Pt3D(0, 0, 1), Pt3D(0, -1, 0), 0.0, 90.0);
    ASSERT_EQ(arc.Changed(), 1);
    auto result = Feature(54, {Pt3D(0, 0, 0), Pt3D(length, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)}, 0, 0, 0);
    ASSERT_EQ(GEI_BendToPathCurve(bar.get(), &arc, result.get()), 1);
    EXPECT_NEAR(Volume(result.get()), length, 1e-3);
    Pt3D lo, hi;
    ASSERT_EQ(KernelBodyBox(GEI_GetEntity(result.get()), &lo, &hi), 1);
    EXPECT_NEAR(hi.y, 5.0, 1e-3);
}
