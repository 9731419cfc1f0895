// The bent surfaces: a sheet bent about an axis line (kind 70) and laid onto a path curve (kind
// 71) through the surface's rebuild; the source kept, a failure leaving the last body.
#include <gtest/gtest.h>

#include <cmath>

#include "common/scripted_alerts.h"
#include "document/links/link_mgr.h"
#include "kernel/queries/body_queries.h"
#include "model/warp_bodies.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

class SurfBend : public GeiTest {};

Pt3D Low(EntData* e) {
    Pt3D lo, hi;
    EXPECT_EQ(KernelBodyBox(GEI_GetEntity(e), &lo, &hi), 1);
    return lo;
}

Pt3D High(EntData* e) {
    Pt3D lo, hi;
    EXPECT_EQ(KernelBodyBox(GEI_GetEntity(e), &lo, &hi), 1);
    return hi;
}

}  // namespace

TEST_F(SurfBend, SheetBentAboutItsAxisLine) {
    // A 20 x 1 strip along x, bent upwards (bend direction z) about the root at the origin.
    auto strip = Holding(Sheet({Pt3D(0, -0.5, 0), Pt3D(20, -0.5, 0), Pt3D(20, 0.5, 0),
                                Pt3D(0, 0.5, 0)}));
    LineClass axis(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    ASurfClass bend;
    bend.SetSubType(ASURF_KIND_BEND);
    bend.YAxis = Pt3D(0, 0, 1);
    bend.Dimension[0] = 10.0;
    bend.Dimension[1] = 90.0;
    bend.OptionValue[0] = 2;  // no region point
    LinkMgr::AddLink(strip.get(), &bend, LINK_SOLID_BEND, 1, 1);
    LinkMgr::AddLink(&axis, &bend, LINK_SOLID_BEND, 2, 1);
    ASSERT_EQ(bend.Regenerate(), 1);
    EXPECT_NEAR(bend.XAxis.x, 4.0, 1e-12);  // the axis line's direction
    ASSERT_GE(bend.NumDefPts, 1);
    EXPECT_NEAR(bend.Pts[0].x, 0.0, 1e-12);
    EXPECT_NEAR(AreaOf(&bend), 20.0, 1e-3);
    EXPECT_NEAR(High(&bend).z, 10.0 + 20.0 - 10.0 * kPi / 2, 1e-3);
    EXPECT_NEAR(AreaOf(strip.get()), 20.0, 1e-9);  // the source is untouched
    EXPECT_NEAR(High(strip.get()).z, 0.0, 1e-9);

    // An axis line of no length is refused once, the bent body kept.
    BodyData* before = bend.Body;
    LineClass dot(Pt3D(1, 1, 1), Pt3D(1, 1, 1));
    LinkMgr::Unlink(&axis, &bend);
    LinkMgr::AddLink(&dot, &bend, LINK_SOLID_BEND, 2, 1);
    MessageBox_Reset();
    EXPECT_EQ(bend.Regenerate(), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(bend.Body, before);
    EXPECT_EQ(bend.State, ASURF_STATE_FAILED);
    EXPECT_NEAR(bend.XAxis.x, 4.0, 1e-12);
    LinkMgr::Unlink(strip.get(), &bend);
    LinkMgr::Unlink(&dot, &bend);
}

TEST_F(SurfBend, SheetLaidOntoAPath) {
    const double length = 2.5 * kPi;
    auto strip = Holding(Sheet({Pt3D(0, 0, -0.5), Pt3D(length, 0, -0.5), Pt3D(length, 0, 0.5),
                                Pt3D(0, 0, 0.5)}));
    CircleClass arc(Pt3D(0, 5, 0), 5.0, Pt3D(0, 0, 1), Pt3D(0, -1, 0), 0.0, 90.0);
    ASSERT_EQ(arc.Changed(), 1);
    ASurfClass laid;
    laid.SetSubType(ASURF_KIND_PATH_BEND);
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(length, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
    laid.AssignPts(pts, 4);
    LinkMgr::AddLink(strip.get(), &laid, LINK_SOLID_BEND, 1, 1);
    // Without its path the rebuild fails and makes nothing.
    EXPECT_EQ(laid.Regenerate(), 0);
    EXPECT_EQ(laid.Body, nullptr);
    LinkMgr::AddLink(&arc, &laid, LINK_SOLID_BEND, 2, 1);
    ASSERT_EQ(laid.Regenerate(), 1);
    EXPECT_NEAR(AreaOf(&laid), length, 1e-3);
    // The strip ends on the arc's end at (5, 5), standing along z.
    EXPECT_NEAR(High(&laid).x, 5.0, 1e-3);
    EXPECT_NEAR(High(&laid).y, 5.0, 1e-3);
    EXPECT_NEAR(Low(&laid).z, -0.5, 1e-6);
    LinkMgr::Unlink(strip.get(), &laid);
    LinkMgr::Unlink(&arc, &laid);
}
