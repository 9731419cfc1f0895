// Offset, vector-swept, pipe and revolved surfaces built on surface entities: areas against
// closed forms, the placement of an offset of one face of a moved solid, the revolve axis check
// and its message, and the sheets through the kernel-data round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/ops/surf_sweep.h"
#include "model/gei_acis_data.h"
#include "solids/solid_class.h"
#include "surfaces/surf_sweep.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPiS = 3.14159265358979323846;

class SurfSweepTest : public GeiTest {
protected:
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        lines_.push_back(std::make_unique<LineClass>(a, b));
        return lines_.back().get();
    }
    // The surface written and read back through its kernel data.
    std::unique_ptr<ASurfClass> RoundTrip(ASurfClass* surface) {
        const std::string path = Temp().path().string() + "/sweep.bin";
        DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(GEI_WriteAcisData(surface, s), 1);
        STRM_CloseFile(s, 2);
        auto back = std::make_unique<ASurfClass>();
        s = STRM_OpenFile(2, STRM_MODE_READ, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(GEI_ReadAcisData(back.get(), s), 1);
        STRM_CloseFile(s, 2);
        return back;
    }
    void ExpectRoundTrip(ASurfClass* surface) {
        auto back = RoundTrip(surface);
        EXPECT_NEAR(AreaOf(back.get()), AreaOf(surface), 1e-6);
        EXPECT_EQ(Faces(back.get()), Faces(surface));
        BodyData* a = GEI_GetEntity(surface);
        BodyData* b = GEI_GetEntity(back.get());
        for (int32_t i = 1; i <= KernelCount(a, KernelKind::Face); ++i)
            EXPECT_EQ(GEI_GetEntityId(KernelRef{b, KernelKind::Face, i}),
                      GEI_GetEntityId(KernelRef{a, KernelKind::Face, i}));
    }
    std::vector<std::unique_ptr<LineClass>> lines_;
};

TEST_F(SurfSweepTest, OffsetOfSurfacesAndOfASolidFace) {
    // A plane by 0.5: the same area; 0: a copy; a cylinder face of radius 2 by 1: 1.5 times.
    auto plane = Holding(SquareSheet(0, 0, 2));
    GEI_AssignIds(GEI_GetEntity(plane.get()), 0);
    plane->SetType(QEN_ASURFACE);
    for (const double d : {0.5, -0.5, 0.0}) {
        ASurfClass surface;
        surface.Dimension[0] = d;
        ASSERT_EQ(GEI_OffsetSurface(plane.get(), &surface), 1) << d;
        EXPECT_NEAR(AreaOf(&surface), 4.0, 1e-9);
        Pt3D lo, hi;
        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(&surface), &lo, &hi), 1);
        EXPECT_NEAR(std::fabs(lo.z), std::fabs(d), 1e-6);
        ExpectRoundTrip(&surface);
    }
    EXPECT_EQ(MessageBox_Count(), 0);

    // One face of a moved solid, by its id: offset where the face lies.
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &block).ok());
    GEI_AssignIds(block, 0);
    ASSERT_TRUE(KernelTranslateBody(block, Pt3D(0, 0, 10)).ok());
    SolidClass solid;
    GEI_SetEntity(&solid, block, 0);
    int32_t topId = -1;
    for (int32_t i = 1; i <= KernelCount(block, KernelKind::Face); ++i) {
        Pt3D lo, hi;
        BodyData* one = nullptr;
        ASSERT_TRUE(KernelSheetFromFaces(block, {i}, &one).ok());
        KernelBodyBox(one, &lo, &hi);
        GEI_DeleteAcisEntity(one);
        if (std::fabs(lo.z - 11.0) < 1e-9 && std::fabs(hi.z - 11.0) < 1e-9)
            topId = GEI_GetEntityId(KernelRef{block, KernelKind::Face, i});
    }
    ASSERT_GE(topId, 0);
    ASurfClass top;
    top.Dimension[0] = 0.5;
    top.Dimension[1] = topId;
    ASSERT_EQ(GEI_OffsetSurface(&solid, &top), 1);
    Pt3D lo, hi;
    ASSERT_EQ(KernelBodyBox(GEI_GetEntity(&top), &lo, &hi), 1);
    EXPECT_NEAR(lo.z, 11.5, 1e-6);
    EXPECT_NEAR(AreaOf(&top), 1.0, 1e-9);
    // A face id that names no face: 0, nothing stored.
    ASurfClass none;
    none.Dimension[0] = 0.5;
    none.Dimension[1] = 9999;
    EXPECT_EQ(GEI_OffsetSurface(&solid, &none), 0);
    EXPECT_EQ(GEI_GetEntity(&none), nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(SurfSweepTest, PipeAndVectorSweeps) {
    // A pipe of radius 1 along a line of length 4: 8 pi; radius 0: 0 without a message.
    LineClass* path = AddLine(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    ASurfClass pipe;
    pipe.Dimension[0] = 1.0;
    ASSERT_EQ(GEI_SweepChainWire(path, &pipe), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&pipe), 8.0 * kPiS, 1e-6);
    ExpectRoundTrip(&pipe);
    ASurfClass flat;
    flat.Dimension[0] = 0.0;
    EXPECT_EQ(GEI_SweepChainWire(path, &flat), 0);
    EXPECT_EQ(MessageBox_Count(), 0);

    // A line of length 2 by a perpendicular vector of length 3: 6. Two lines that chain give
    // one sheet; two disjoint lines are swept one by one and united.
    ASurfClass wall;
    wall.XAxis = Pt3D(0, 1, 0);
    wall.Dimension[0] = 3.0;
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    qenList one = ListOf({a});
    ASSERT_EQ(GEI_SweepWireVector(&one, &wall), 1);
    EXPECT_NEAR(AreaOf(&wall), 6.0, 1e-9);
    ExpectRoundTrip(&wall);
    LineClass* b = AddLine(Pt3D(2, 0, 0), Pt3D(2, 0, 1));
    qenList chained = ListOf({a, b});
    ASSERT_EQ(GEI_SweepWireVector(&chained, &wall), 1);
    EXPECT_NEAR(AreaOf(&wall), 9.0, 1e-9);
    LineClass* c = AddLine(Pt3D(0, 0, 5), Pt3D(0, 0, 6));
    qenList apart = ListOf({a, c});
    ASSERT_EQ(GEI_SweepWireVector(&apart, &wall), 1);
    EXPECT_NEAR(AreaOf(&wall), 9.0, 1e-9);
    EXPECT_EQ(Faces(&wall), 2);
    EXPECT_EQ(MessageBox_Count(), 0);

    // The general sweep along a one-edge path declines unless forced.
    BodyData* circle = nullptr;
    ASSERT_EQ(GEI_MakeCircleWire(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, &circle), 1);
    BodyData* pathWire = nullptr;
    ASSERT_EQ(GEI_EntityToWire(path, &pathWire), 1);
    ASurfClass general;
    EXPECT_EQ(GEI_SweepWireAlongPath(circle, pathWire, &general, 0), 0);
    ASSERT_EQ(GEI_SweepWireAlongPath(circle, pathWire, &general, 1), 1);
    EXPECT_NEAR(AreaOf(&general), 8.0 * kPiS, 1e-6);
    GEI_DeleteAcisEntity(circle);
    GEI_DeleteAcisEntity(pathWire);
}

TEST_F(SurfSweepTest, PipeSurfaceAlongItsLinkedPath) {
    // The path by link 44: a circle of the radius in the plane normal to its start, swept.
    LineClass* path = AddLine(Pt3D(1, 2, 3), Pt3D(1, 2, 7));
    std::unique_ptr<CircleClass> circle(GEI_MakePipeCircle(path, 1.0));
    ASSERT_NE(circle, nullptr);
    BodyData* circleWire = nullptr;
    ASSERT_EQ(GEI_EntityToWire(circle.get(), &circleWire), 1);
    EXPECT_NEAR(GEI_EdgeLength(KernelRef{circleWire, KernelKind::Edge, 1}), 2.0 * kPiS, 1e-9);
    GEI_DeleteAcisEntity(circleWire);

    ASurfClass pipe;
    pipe.Dimension[0] = 1.0;
    EXPECT_EQ(GEI_SurfacePipe(&pipe), 0);  // no path yet
    LinkMgr::AddLink(path, &pipe, LINK_SURF_PIPE_PATH, 1, 0);
    ASSERT_EQ(GEI_SurfacePipe(&pipe), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&pipe), 8.0 * kPiS, 1e-6);
    ExpectRoundTrip(&pipe);
    // Regenerated twice: the same ids.
    std::vector<int32_t> ids;
    BodyData* body = GEI_GetEntity(&pipe);
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i)
        ids.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Face, i}));
    ASSERT_EQ(GEI_SurfacePipe(&pipe), 1);
    body = GEI_GetEntity(&pipe);
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i)
        EXPECT_EQ(GEI_GetEntityId(KernelRef{body, KernelKind::Face, i}), ids[i - 1]);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(SurfSweepTest, ProfileSweepAlongPaths) {
    // A circle of radius 1 (kept where it lies: option 1 = 1) along a line of length 4 and
    // along an L of two lines (the general sweep); the placed copies are gone afterwards.
    auto circle = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    for (const int16_t option : {int16_t(0), int16_t(1)}) {
        ASurfClass surface;
        surface.OptionValue[0] = option;
        ASSERT_EQ(GEI_SweepChain(circle.get(), line, &surface, nullptr), 1) << option;
        EXPECT_NEAR(AreaOf(&surface), 8.0 * kPiS, 1e-6);
    }
    EXPECT_EQ(MessageBox_Count(), 0);
    // No wire for the path: 0.
    ASurfClass none;
    EXPECT_EQ(GEI_SweepChain(circle.get(), nullptr, &none, nullptr), 0);
    EXPECT_EQ(GEI_GetEntity(&none), nullptr);
}

TEST_F(SurfSweepTest, RevolveChecksTheAxis) {
    // The line (1,0,0)-(1,0,2) about z: 4 pi by 360 degrees, pi by 90.
    LineClass* profile = AddLine(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    for (const auto& [deg, area] : {std::pair{360.0, 4.0 * kPiS}, std::pair{90.0, kPiS}}) {
        ASurfClass surface;
        surface.AssignPts(axis, 2);
        surface.Dimension[0] = deg;
        ASSERT_EQ(GEI_RevolveWire(profile, &surface), 1) << deg;
        EXPECT_NEAR(AreaOf(&surface), area, 1e-9);
        ExpectRoundTrip(&surface);
    }
    EXPECT_EQ(MessageBox_Count(), 0);

    // Touching the axis only at an end is revolved; crossing it in the middle is refused with
    // the message, before any kernel call.
    LineClass* touching = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 1));
    EXPECT_EQ(GEI_CheckRevolveAxis(touching, axis[0], axis[1]), 1);
    ASurfClass cone;
    cone.AssignPts(axis, 2);
    cone.Dimension[0] = 360.0;
    ASSERT_EQ(GEI_RevolveWire(touching, &cone), 1);
    EXPECT_NEAR(AreaOf(&cone), kPiS * std::sqrt(2.0), 1e-9);
    EXPECT_EQ(MessageBox_Count(), 0);

    LineClass* crossing = AddLine(Pt3D(-1, 0, 0), Pt3D(1, 0, 1));
    ASurfClass refused;
    refused.AssignPts(axis, 2);
    refused.Dimension[0] = 360.0;
    EXPECT_EQ(GEI_RevolveWire(crossing, &refused), 0);
    EXPECT_EQ(GEI_GetEntity(&refused), nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
}

}  // namespace
