// Surfaces healed into one body with the target's join settings, and the draft surface skinned
// from a boundary curve (given, or a body edge by id) to the curve drafted from it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/ini_log_capture.h"
#include "base/log.h"
#include "common/scripted_alerts.h"
#include "curves/acurve_class.h"
#include "kernel/ops/body_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_fit.h"
#include "solids/solid_class.h"
#include "surfaces/surface_heal_skin.h"
#include "surfaces/surface_test_support.h"

namespace {

bool Logged(const zdtest::LogCapture& log, const std::string& part) {
    for (const auto& record : log.records)
        if (record.text.find(part) != std::string::npos)
            return true;
    return false;
}

class HealSkinTest : public GeiTest {
protected:
    void TearDown() override {
        KernelSetHealCheckProbe(nullptr);
        GeiTest::TearDown();
    }
    ASurfClass* Surface(BodyData* body) {
        auto* s = new ASurfClass();
        DocEntities()->Add(s);
        if (body)
            GEI_SetEntity(s, body, 0);
        return s;
    }
    static BodyData* Quad(Pt3D a, Pt3D b, Pt3D c, Pt3D d) {
        const Pt3D p[4] = {a, b, c, d};
        BodyData* s = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(p, 4, &s).ok());
        return s;
    }
    // The six sides of the cube 0..10, the top last.
    static std::vector<BodyData*> CubeSides() {
        const double s = 10;
        return {Quad({0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}),
                Quad({0, 0, 0}, {s, 0, 0}, {s, 0, s}, {0, 0, s}),
                Quad({0, s, 0}, {s, s, 0}, {s, s, s}, {0, s, s}),
                Quad({0, 0, 0}, {0, s, 0}, {0, s, s}, {0, 0, s}),
                Quad({s, 0, 0}, {s, s, 0}, {s, s, s}, {s, 0, s}),
                Quad({0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s})};
    }
    static double Volume(EntData* e) {
        double v = 0.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    static double Area(EntData* e) {
        double a = 0.0;
        EXPECT_EQ(KernelGetArea(GEI_GetEntity(e), &a), 1);
        return a;
    }
};

TEST_F(HealSkinTest, SurfacesHealIntoAClosedOrAnOpenBody) {
    // Five sides of a cube as one open surface, the sixth as another.
    std::vector<BodyData*> sides = CubeSides();
    std::vector<BodyData*> five(sides.begin(), sides.begin() + 5);
    std::vector<BodyData*> sewn;
    HealOptions options;
    options.checkResult = 0;
    ASSERT_EQ(GEI_HealBodies(five, &sewn, options), -1);
    for (BodyData* b : five)
        GEI_DeleteAcisEntity(b);
    ASurfClass* box = Surface(sewn.front());
    ASurfClass* lid = Surface(sides[5]);
    ASurfClass* target = Surface(nullptr);
    qenList list;
    list.Append(box);
    list.Append(lid);
    const int32_t alive = KernelLiveBodyCount();
    EXPECT_EQ(GEI_HealSurfaces(&list, target), 2);
    EXPECT_EQ(KernelLiveBodyCount() - alive, 1);  // the stored body only
    EXPECT_NEAR(Volume(target), 1000.0, 1e-6);
    EXPECT_EQ(KernelCount(GEI_GetEntity(box), KernelKind::Face), 5);  // the inputs are untouched

    // Two squares sharing an edge: an open body.
    ASurfClass* a = Surface(Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    ASurfClass* b = Surface(Quad({1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}));
    ASurfClass* joined = Surface(nullptr);
    qenList two;
    two.Append(a);
    two.Append(b);
    EXPECT_EQ(GEI_HealSurfaces(&two, joined), 1);
    EXPECT_NEAR(Area(joined), 2.0, 1e-9);

    // The final check fails: the healed body is stored all the same, and the failure logged.
    zdtest::LogCapture log;
    EXPECT_FALSE(Logged(log, "failed the entity check"));
    KernelSetHealCheckProbe([](const BodyData*) { return false; });
    ASurfClass* checked = Surface(nullptr);
    EXPECT_EQ(GEI_HealSurfaces(&list, checked), 2);
    EXPECT_TRUE(Logged(log, "failed the entity check"));
    EXPECT_NEAR(Volume(checked), 1000.0, 1e-6);
    KernelSetHealCheckProbe(nullptr);

    // A surface without a body, or an empty list: 0, the target keeps its body.
    BodyData* before = GEI_GetEntity(joined);
    two.Append(Surface(nullptr));
    EXPECT_EQ(GEI_HealSurfaces(&two, joined), 0);
    qenList empty;
    EXPECT_EQ(GEI_HealSurfaces(&empty, joined), 0);
    EXPECT_EQ(GEI_GetEntity(joined), before);
}

TEST_F(HealSkinTest, JoinSettingsSteerTheSewing) {
    // Two squares 0.05 apart: sewn at the default join tolerance they stay two faces; at 0.1
    // they become one body with a shared edge.
    ASurfClass* a = Surface(Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    ASurfClass* b = Surface(Quad({1.05, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.05, 1, 0}));
    qenList two;
    two.Append(a);
    two.Append(b);
    for (double tolerance : {0.001, 0.1}) {
        ASurfClass* target = Surface(nullptr);
        target->JoinTolerance = tolerance;
        ASSERT_EQ(GEI_HealSurfaces(&two, target), 1) << tolerance;
        const int32_t edges = KernelCount(GEI_GetEntity(target), KernelKind::Edge);
        EXPECT_EQ(edges, tolerance < 0.05 ? 8 : 7) << tolerance;
    }
}

class DraftSkinTest : public HealSkinTest {
protected:
    // The block 0..4 x 0..3 x 0..2 and the id of its top edge along x at y = 0.
    SolidClass* BlockWithEdge(int32_t* edgeId, double* length) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        GEI_SetEntity(solid, body, 0);
        *edgeId = -1;
        for (int32_t e = 1; e <= KernelCount(body, KernelKind::Edge); ++e) {
            BodyData* copy = nullptr;
            EXPECT_TRUE(KernelCopyEntity(KernelRef{body, KernelKind::Edge, e}, &copy).ok());
            Pt3D lo, hi;
            KernelBodyBox(copy, &lo, &hi);
            GEI_DeleteAcisEntity(copy);
            if (std::fabs(lo.z - 2) < 1e-9 && std::fabs(hi.z - 2) < 1e-9 && std::fabs(hi.y) < 1e-9)
                *edgeId = GEI_GetEntityId(KernelRef{body, KernelKind::Edge, e});
        }
        *length = 4.0;
        return solid;
    }
    static void Box(EntData* e, Pt3D* lo, Pt3D* hi) {
        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(e), lo, hi), 1);
    }
};

TEST_F(DraftSkinTest, EdgeDraftedAlongAndAcrossItsFace) {
    int32_t edgeId = -1;
    double length = 0.0;
    SolidClass* block = BlockWithEdge(&edgeId, &length);
    ASSERT_GT(edgeId, 0);
    // The direction each sheet reaches out of the edge: the axis in which its box is 2 deep.
    int reached[2] = {-1, -1};
    const double angles[2] = {0.0, 90.0};
    for (int k = 0; k < 2; ++k) {
        ASurfClass* target = Surface(nullptr);
        const int32_t alive = KernelLiveBodyCount();
        ASSERT_EQ(GEI_SkinCheckedWires(block, nullptr, edgeId, angles[k], 2.0, 0.0, target), 1)
            << angles[k];
        EXPECT_EQ(KernelLiveBodyCount() - alive, 1) << angles[k];  // the sheet only
        EXPECT_NEAR(Area(target), 2.0 * length, 1e-3) << angles[k];
        Pt3D lo, hi;
        Box(target, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, length, 1e-6);
        const double dy = hi.y - lo.y, dz = hi.z - lo.z;
        // The sheet is planar: 2 deep across the edge in one axis, flat in the other.
        if (std::fabs(dy - 2.0) < 1e-4) {
            EXPECT_NEAR(dz, 0.0, 1e-4) << angles[k];
            reached[k] = 1;
        } else {
            EXPECT_NEAR(dz, 2.0, 1e-4) << angles[k];
            EXPECT_NEAR(dy, 0.0, 1e-4) << angles[k];
            reached[k] = 2;
        }
    }
    // Along the face normal and across it inside the face's plane: the two ways differ.
    EXPECT_NE(reached[0], reached[1]);
    EXPECT_GT(reached[0], 0);
}

TEST_F(DraftSkinTest, CrossingDraftCurvesAndMissingEdgesAreRefused) {
    int32_t edgeId = -1;
    double length = 0.0;
    SolidClass* block = BlockWithEdge(&edgeId, &length);
    ASurfClass* target = Surface(Quad({0, 0, 9}, {1, 0, 9}, {1, 1, 9}, {0, 1, 9}));
    BodyData* kept = GEI_GetEntity(target);
    // A figure eight lying on the top face: its draft crosses itself too.
    const Pt3D eight[] = {{0.5, 1.5, 2}, {1.25, 2.5, 2}, {2, 1.5, 2}, {2.75, 0.5, 2},
                          {3.5, 1.5, 2}, {2.75, 2.5, 2}, {2, 1.6, 2}, {1.25, 0.5, 2}, {0.6, 1.5, 2}};
    BodyData* wire = nullptr;
    ASSERT_EQ(GEI_FitBSplineWire(eight, 9, nullptr, nullptr, &wire), 1);
    ACurveClass boundary;
    boundary.KernelCurve = wire;
    boundary.Changed();
    MessageBox_Reset();
    const int32_t alive = KernelLiveBodyCount();
    EXPECT_EQ(GEI_SkinCheckedWires(block, &boundary, -1, 0.0, 1.0, 0.0, target), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_GetEntity(target), kept);
    EXPECT_EQ(KernelLiveBodyCount(), alive);

    // No edge with the id, a boundary off the source's faces: 0 without a message.
    MessageBox_Reset();
    EXPECT_EQ(GEI_SkinCheckedWires(block, nullptr, 99999, 0.0, 1.0, 0.0, target), 0);
    LineClass away(Pt3D(0, 0, 7), Pt3D(1, 0, 7));
    EXPECT_EQ(GEI_SkinCheckedWires(block, &away, -1, 0.0, 1.0, 0.0, target), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_GetEntity(target), kept);
    EXPECT_EQ(KernelLiveBodyCount(), alive);
}

}  // namespace
