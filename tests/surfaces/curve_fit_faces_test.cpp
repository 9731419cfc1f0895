// Tests of the fitter's clients that work over the faces of a body: curves mapped onto a face,
// offsets over faces and offsets along a face.
#include "curves/splines/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/gei_slices.h"
#include "curves/line_class.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"

namespace {

using circletest::CircleTest;

class CurveFitFacesTest : public CircleTest {
protected:
    static std::unique_ptr<ASurfClass> Holding(BodyData* body) {
        auto e = std::make_unique<ASurfClass>();
        EXPECT_NE(body, nullptr);
        GEI_SetEntity(e.get(), body, 0);
        return e;
    }
    // The sheet of the square [0, 4] x [0, 4] at z = 0.
    static std::unique_ptr<ASurfClass> Square() {
        const Pt3D corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(corners, 4, &b).ok());
        return Holding(b);
    }
    // The curve's points at n fractions.
    static std::vector<Pt3D> Points(CurveClass* c, int n) {
        std::vector<Pt3D> pts;
        for (int i = 0; i < n; ++i) {
            Pt3D p;
            EXPECT_EQ(c->Evaluate(1, i / (n - 1.0), &p, nullptr), 1);
            pts.push_back(p);
        }
        return pts;
    }
};

TEST_F(CurveFitFacesTest, CurvesInTheUnitSquareAreMappedOntoTheFace) {
    // A half cylinder of radius 1 about z, height 1.
    BodyData* line = nullptr;
    ASSERT_TRUE(KernelMakeStraightWire(Pt3D(1, 0, 0), Pt3D(1, 0, 1), &line).ok());
    BodyData* half = nullptr;
    ASSERT_TRUE(KernelRevolve(line, Pt3D(0, 0, 0), Pt3D(0, 0, 1), M_PI, 0.0, &half).ok());
    GEI_DeleteAcisEntity(line);
    auto face = Holding(half);
    LineClass diagonal(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    diagonal.Header.layer = 3;
    EntData* out = nullptr;
    ASSERT_EQ(CurveOnFaceSampled(face.get(), &diagonal, &out), 1);
    std::unique_ptr<EntData> mapped(out);
    auto* spline = dynamic_cast<BSplClass*>(mapped.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->Header.subtype, 1);
    EXPECT_EQ(spline->Header.layer, 3);
    EXPECT_EQ(spline->StartStatus(), 0);  // no end slopes
    for (const Pt3D& p : Points(spline, 73)) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, kCurveOnFaceTol);
        EXPECT_GE(p.z, -kCurveOnFaceTol);
        EXPECT_LE(p.z, 1 + kCurveOnFaceTol);
    }
    // The ends are opposite corners of the face.
    Pt3D a, b;
    ASSERT_EQ(spline->Evaluate(1, 0.0, &a, nullptr), 1);
    ASSERT_EQ(spline->Evaluate(1, 1.0, &b, nullptr), 1);
    EXPECT_NEAR(std::fabs(a.z - b.z), 1.0, 1e-6);
    EXPECT_NEAR(Pt3DDistance(a, b), std::sqrt(4.0 + 1.0), 1e-6);

    // Nothing to map onto: an entity without a body.
    ASurfClass empty;
    EXPECT_EQ(CurveOnFaceSampled(&empty, &diagonal, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CurveFitFacesTest, OffsetsOverFacesRunParallelInTheFace) {
    auto square = Square();
    LineClass line(Pt3D(1, 1, 0), Pt3D(3, 1, 0));
    CurveClass* out = nullptr;
    ASSERT_EQ(OffsetCurveOnFaces(square.get(), &line, 0.0, 0.5, 0, &out), 1);
    std::unique_ptr<CurveClass> offset(out);
    const std::vector<Pt3D> pts = Points(offset.get(), 40);
    const double side = pts.front().y - 1.0;
    for (const Pt3D& p : pts) {
        EXPECT_NEAR(std::fabs(p.y - 1.0), 0.5, kOffsetOnFacesTol);
        EXPECT_GT((p.y - 1.0) * side, 0.0);  // one side throughout
        EXPECT_NEAR(p.z, 0.0, 1e-9);
    }
    EXPECT_NEAR(pts.front().x, 1.0, 1e-6);
    EXPECT_NEAR(pts.back().x, 3.0, 1e-6);

    // With the direction option the face's own parameter direction across the line is taken.
    ASSERT_EQ(OffsetCurveOnFaces(square.get(), &line, 0.0, 0.5, 1, &out), 1);
    std::unique_ptr<CurveClass> alongParameters(out);
    for (const Pt3D& p : Points(alongParameters.get(), 20))
        EXPECT_NEAR(std::fabs(p.y - 1.0), 0.5, kOffsetOnFacesTol);

    // Both sides: turned out of the face one way and the other.
    CurveClass* pair[2] = {nullptr, nullptr};
    ASSERT_EQ(OffsetCurveOnFacesBothSides(square.get(), &line, pair), 1);
    std::unique_ptr<CurveClass> up(pair[0]), down(pair[1]);
    Pt3D a, b;
    ASSERT_EQ(up->Evaluate(1, 0.5, &a, nullptr), 1);
    ASSERT_EQ(down->Evaluate(1, 0.5, &b, nullptr), 1);
    EXPECT_NEAR(std::fabs(a.y - 1.0), 0.01, 1e-4);
    EXPECT_NEAR(std::fabs(a.z), 0.01 * std::sin(M_PI / 180.0), 1e-6);
    EXPECT_LT(a.z * b.z, 0.0);

    // An arc of radius 0.25 offset by 0.5: outwards a circle of radius 0.75; inwards the
    // offsets of neighbouring samples cross, and those samples are refused.
    CircleClass arc(Pt3D(2, 2, 0), 0.25, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 180);
    arc.Changed();
    ASSERT_EQ(OffsetCurveOnFaces(square.get(), &arc, 0.0, 0.5, 0, &out), 1);
    std::unique_ptr<CurveClass> around(out);
    const std::vector<Pt3D> ring = Points(around.get(), 40);
    const bool outwards = std::fabs(Pt3DDistance(ring[20], Pt3D(2, 2, 0)) - 0.75) < 0.01;
    CurveClass* other = nullptr;
    OffsetCurveOnFaces(square.get(), &arc, 0.0, -0.5, 0, &other);
    std::unique_ptr<CurveClass> opposite(other);
    CurveClass* outer = outwards ? around.get() : opposite.get();
    CurveClass* inner = outwards ? opposite.get() : around.get();
    ASSERT_NE(outer, nullptr);
    for (const Pt3D& p : Points(outer, 40))
        EXPECT_NEAR(Pt3DDistance(p, Pt3D(2, 2, 0)), 0.75, kOffsetOnFacesTol);
    // The folded side keeps only samples whose offsets do not cross: the refinement's samples
    // near others are all refused.
    auto* folded = dynamic_cast<BSplClass*>(inner);
    ASSERT_NE(folded, nullptr);
    EXPECT_LE(folded->NumDefPts - 2, 16);
}

TEST_F(CurveFitFacesTest, OffsetsAlongABlockFaceFollowItsIsoCurves) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2), &block).ok());
    auto body = Holding(block);
    // Each edge of the block face z = 0 moved 0.5 over one of the faces it bounds.
    // The last case covers only the middle of an edge, against its direction.
    const Pt3D corners[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    int made = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Pt3D from = i < 4 ? corners[i] : Pt3D(1.5, 0, 0);
        const Pt3D to = i < 4 ? corners[i + 1] : Pt3D(0.5, 0, 0);
        LineClass edge(from, to);
        CurveClass* out = nullptr;
        if (!OffsetCurveAlongFace(body.get(), &edge, 0.5, &out))
            continue;
        ++made;
        std::unique_ptr<CurveClass> moved(out);
        const Pt3D dir = (to - from) * (1.0 / Pt3DDistance(from, to));
        const std::vector<Pt3D> pts = Points(moved.get(), 20);
        EXPECT_NEAR(Dot(pts.front() - from, dir), 0.0, 1e-6);  // runs as the curve does
        EXPECT_NEAR(Dot(pts.back() - to, dir), 0.0, 1e-6);
        for (const Pt3D& p : pts) {
            // 0.5 from the edge's line, on the block's boundary.
            const Pt3D rel = p - from;
            const Pt3D across = rel - dir * Dot(rel, dir);
            EXPECT_NEAR(across.Length(), 0.5, 2 * kOffsetAlongFaceTol);
            const bool onBoundary = std::fabs(p.x) < 1e-6 || std::fabs(p.x - 2) < 1e-6 ||
                                    std::fabs(p.y) < 1e-6 || std::fabs(p.y - 2) < 1e-6 ||
                                    std::fabs(p.z) < 1e-6 || std::fabs(p.z - 2) < 1e-6;
            EXPECT_TRUE(onBoundary) << p.x << " " << p.y << " " << p.z;
        }
    }
    EXPECT_EQ(made, 5);
}

TEST_F(CurveFitFacesTest, OffsetsAlongAFaceOffItsIsoRouteFollowThePlaneSlice) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2), &block).ok());
    auto body = Holding(block);
    // The slice itself: the plane x = 1 cuts the four faces around x.
    qenList sections;
    ASSERT_EQ(GEI_PlanarSliceToCurves(body.get(), Pt3D(1, 0, 0), Pt3D(3, 0, 0), 0.0001, &sections), 1);
    EXPECT_EQ(sections.GetCount(), 4);
    for (int32_t i = 0; i < sections.GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(sections.GetItem(i)));
        ASSERT_NE(c, nullptr);
        for (const Pt3D& p : Points(c, 5))
            EXPECT_NEAR(p.x, 1.0, 1e-9);
        delete c;
    }
    sections.RemoveAll(0, 0);
    ASSERT_EQ(GEI_PlanarSliceToCurves(body.get(), Pt3D(5, 0, 0), Pt3D(1, 0, 0), 0.0001, &sections), 1);
    EXPECT_EQ(sections.GetCount(), 0);  // the plane misses the block
    ASurfClass empty;
    EXPECT_EQ(GEI_PlanarSliceToCurves(&empty, Pt3D(1, 0, 0), Pt3D(1, 0, 0), 0.0001, &sections), 0);

    // A line across the middle of the top face lies on no parameter edge: each sample is the
    // point 0.5 along the slice across the line from the slice's end nearer the line.
    LineClass across(Pt3D(0.2, 1.4, 2), Pt3D(1.8, 1.4, 2));
    CurveClass* out = nullptr;
    ASSERT_EQ(OffsetCurveAlongFace(body.get(), &across, 0.5, &out), 1);
    std::unique_ptr<CurveClass> moved(out);
    for (const Pt3D& p : Points(moved.get(), 20)) {
        EXPECT_NEAR(p.y, 1.5, kOffsetAlongFaceTol);
        EXPECT_NEAR(p.z, 2.0, kOffsetAlongFaceTol);
    }
    const std::vector<Pt3D> ends = Points(moved.get(), 2);
    EXPECT_NEAR(ends[0].x, 0.2, 1e-6);
    EXPECT_NEAR(ends[1].x, 1.8, 1e-6);
}

}  // namespace
