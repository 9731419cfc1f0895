// The kernel side of slices, imprints and draft skins: the planar slice as one chained wire,
// the edge-on-face test, imprints of curves along a direction in their three modes, and the
// self-intersection check and skin of the draft surface.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/ops/body_imprint.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_skins.h"
#include "kernel/ops/body_slices.h"
#include "kernel/curves/kernel_fit.h"
#include "kernel/kernel_test_support.h"
#include "kernel/curves/kernel_wires.h"

namespace {

class BodyImprintSliceTest : public KernelTest {
protected:
    static BodyPtr Line(Pt3D a, Pt3D b) {
        BodyData* w = nullptr;
        EXPECT_TRUE(KernelMakeStraightWire(a, b, &w).ok());
        return BodyPtr(w);
    }
    static double Volume(BodyData* body) {
        double v = 0.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    static int32_t Faces(const BodyData* body) { return KernelCount(body, KernelKind::Face); }
    // The 1-based place of the face whose points all have the coordinate (0 x, 1 y, 2 z) equal
    // to the value.
    static int32_t FaceAt(BodyData* body, int axis, double value) {
        for (int32_t f = 1; f <= Faces(body); ++f) {
            Pt3D lo, hi;
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(body, f, &sheet).ok())
                continue;
            BodyPtr held(sheet);
            KernelBodyBox(sheet, &lo, &hi);
            const double a = axis == 0 ? lo.x : axis == 1 ? lo.y : lo.z;
            const double b = axis == 0 ? hi.x : axis == 1 ? hi.y : hi.z;
            if (std::fabs(a - value) < 1e-6 && std::fabs(b - value) < 1e-6)
                return f;
        }
        return 0;
    }
    // Faces of the body lying in the plane of the coordinate.
    static int32_t FacesAt(BodyData* body, int axis, double value) {
        int32_t n = 0;
        for (int32_t f = 1; f <= Faces(body); ++f) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(body, f, &sheet).ok())
                continue;
            BodyPtr held(sheet);
            Pt3D lo, hi;
            KernelBodyBox(sheet, &lo, &hi);
            const double a = axis == 0 ? lo.x : axis == 1 ? lo.y : lo.z;
            const double b = axis == 0 ? hi.x : axis == 1 ? hi.y : hi.z;
            if (std::fabs(a - value) < 1e-6 && std::fabs(b - value) < 1e-6)
                ++n;
        }
        return n;
    }
};

TEST_F(BodyImprintSliceTest, PlanarSliceIsOneChainedWireAndEdgesLieOnTheirFaces) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelPlanarSliceWire(block.get(), Pt3D(1, 1, 2), Pt3D(0, 0, 7), &wire).ok());
    BodyPtr held(wire);
    ASSERT_EQ(KernelCount(wire, KernelKind::Edge), 4);
    // Each slice edge lies on exactly one face of the block: a side face.
    for (int32_t e = 1; e <= 4; ++e) {
        int32_t on = 0;
        for (int32_t f = 1; f <= Faces(block.get()); ++f)
            on += GEI_EdgeLiesOnFace(KernelRef{wire, KernelKind::Edge, e},
                                     KernelRef{block.get(), KernelKind::Face, f});
        EXPECT_EQ(on, 1) << e;
    }
    // A plane that misses the body: a wire without edges.
    BodyData* none = nullptr;
    ASSERT_TRUE(KernelPlanarSliceWire(block.get(), Pt3D(0, 0, 9), Pt3D(0, 0, 1), &none).ok());
    BodyPtr heldNone(none);
    EXPECT_EQ(KernelCount(none, KernelKind::Edge), 0);
    BodyData* bad = nullptr;
    EXPECT_FALSE(KernelPlanarSliceWire(block.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 0), &bad).ok());
    EXPECT_FALSE(KernelPlanarSliceWire(nullptr, Pt3D(0, 0, 1), Pt3D(0, 0, 1), &bad).ok());
    EXPECT_EQ(bad, nullptr);
}

TEST_F(BodyImprintSliceTest, EdgeLiesOnFaceTestsSixPointsAgainstTheSurface) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const int32_t top = FaceAt(block.get(), 2, 10);
    const int32_t bottom = FaceAt(block.get(), 2, 0);
    const int32_t side = FaceAt(block.get(), 1, 0);
    ASSERT_GT(top * bottom * side, 0);
    // The top edge along x at y = 0 bounds the top face and the side face y = 0.
    int32_t edge = 0;
    for (int32_t e = 1; e <= KernelCount(block.get(), KernelKind::Edge) && edge == 0; ++e) {
        Pt3D a, b;
        BodyData* copy = nullptr;
        ASSERT_TRUE(KernelCopyEntity(KernelRef{block.get(), KernelKind::Edge, e}, &copy).ok());
        BodyPtr held(copy);
        KernelBodyBox(copy, &a, &b);
        if (std::fabs(a.z - 10) < 1e-9 && std::fabs(b.z - 10) < 1e-9 && std::fabs(a.y) < 1e-9 &&
            std::fabs(b.y) < 1e-9)
            edge = e;
    }
    ASSERT_GT(edge, 0);
    const KernelRef e{block.get(), KernelKind::Edge, edge};
    EXPECT_EQ(GEI_EdgeLiesOnFace(e, KernelRef{block.get(), KernelKind::Face, top}), 1);
    EXPECT_EQ(GEI_EdgeLiesOnFace(e, KernelRef{block.get(), KernelKind::Face, side}), 1);
    EXPECT_EQ(GEI_EdgeLiesOnFace(e, KernelRef{block.get(), KernelKind::Face, bottom}), 0);
    // The surface counts, not the face's bounds: a line in the top plane far outside the face.
    BodyPtr far = Line(Pt3D(50, 50, 10), Pt3D(60, 50, 10));
    EXPECT_EQ(GEI_EdgeLiesOnFace(KernelRef{far.get(), KernelKind::Edge, 1},
                                 KernelRef{block.get(), KernelKind::Face, top}),
              1);
    BodyPtr lifted = Line(Pt3D(1, 1, 10.001), Pt3D(2, 1, 10.001));
    EXPECT_EQ(GEI_EdgeLiesOnFace(KernelRef{lifted.get(), KernelKind::Edge, 1},
                                 KernelRef{block.get(), KernelKind::Face, top}),
              0);
    EXPECT_EQ(GEI_EdgeLiesOnFace(KernelRef{}, KernelRef{block.get(), KernelKind::Face, top}), 0);
    EXPECT_EQ(GEI_EdgeLiesOnFace(e, e), 0);
}

TEST_F(BodyImprintSliceTest, ImprintModesSplitOnlyTheFacesTheCurveReaches) {
    struct Case {
        const char* what;
        int16_t mode;
        Pt3D a, b;
        int32_t faces;      // faces of the imprinted block
        int32_t topFaces;   // faces in the plane z = 10
    };
    const Case cases[] = {
        // Projected along -z: the top face is seen, the bottom face is hidden behind it and the
        // sides are seen edge on.
        {"project across", KIMPRINT_PROJECT, {-1, 5, 12}, {11, 5, 12}, 7, 2},
        {"project inside", KIMPRINT_PROJECT, {0, 5, 12}, {10, 5, 12}, 7, 2},
        {"up to the top face", KIMPRINT_TO_FACE, {-1, 5, 12}, {11, 5, 12}, 7, 2},
        // The sweep outside the block wraps it: the top, both ends and the bottom are split.
        {"sweep", KIMPRINT_SWEEP, {-1, 5, 12}, {11, 5, 12}, 10, 2},
    };
    for (const Case& c : cases) {
        BodyPtr block = Block(0, 0, 0, 10, 10, 10);
        GEI_AssignIds(block.get(), 1);
        const int32_t topId = GEI_GetEntityId(
            KernelRef{block.get(), KernelKind::Face, FaceAt(block.get(), 2, 10)});
        BodyPtr line = Line(c.a, c.b);
        BodyData* out = nullptr;
        const KernelResult r =
            KernelImprintAlongDirection(block.get(), line.get(), Pt3D(0, 0, -3), topId, c.mode, &out);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.Message();
        BodyPtr held(out);
        EXPECT_EQ(Faces(out), c.faces) << c.what;
        EXPECT_EQ(FacesAt(out, 2, 10), c.topFaces) << c.what;
        EXPECT_NEAR(Volume(out), 1000.0, 1e-6) << c.what;
        // The pieces of the split top face keep its id; the other faces keep theirs.
        int32_t withTopId = 0;
        for (int32_t f = 1; f <= Faces(out); ++f)
            withTopId += GEI_GetEntityId(KernelRef{out, KernelKind::Face, f}) == topId;
        EXPECT_EQ(withTopId, 2) << c.what;
        EXPECT_EQ(Faces(block.get()), 6) << c.what;  // the input is not changed
    }
}

TEST_F(BodyImprintSliceTest, ImprintUpToAFaceLiesOnThatFaceOnly) {
    // A line above the block swept down to the top face's plane ends on the top face: only
    // the top face is split.
    BodyPtr low = Block(0, 0, 0, 10, 10, 10);
    GEI_AssignIds(low.get(), 1);
    const int32_t top = GEI_GetEntityId(KernelRef{low.get(), KernelKind::Face, FaceAt(low.get(), 2, 10)});
    const int32_t bottom = GEI_GetEntityId(KernelRef{low.get(), KernelKind::Face, FaceAt(low.get(), 2, 0)});
    BodyPtr line = Line(Pt3D(2, -1, 15), Pt3D(2, 11, 15));
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelImprintAlongDirection(low.get(), line.get(), Pt3D(0, 0, -1), top,
                                            KIMPRINT_TO_FACE, &out).ok());
    BodyPtr held(out);
    EXPECT_EQ(Faces(out), 7);
    EXPECT_EQ(FacesAt(out, 2, 10), 2);
    EXPECT_EQ(FacesAt(out, 2, 0), 1);
    // Up to the bottom face's plane the sweep passes through the block: top and bottom are
    // split, and so are the two sides it crosses.
    BodyData* through = nullptr;
    ASSERT_TRUE(KernelImprintAlongDirection(low.get(), line.get(), Pt3D(0, 0, -1), bottom,
                                            KIMPRINT_TO_FACE, &through).ok());
    BodyPtr heldThrough(through);
    EXPECT_EQ(FacesAt(through, 2, 0), 2);
    // A face id that the body does not have, a curve that misses, another mode, no direction.
    BodyData* none = nullptr;
    EXPECT_EQ(KernelImprintAlongDirection(low.get(), line.get(), Pt3D(0, 0, -1), 999,
                                          KIMPRINT_TO_FACE, &none).code, KERR_NOT_FOUND);
    BodyPtr away = Line(Pt3D(20, 0, 15), Pt3D(30, 0, 15));
    EXPECT_FALSE(KernelImprintAlongDirection(low.get(), away.get(), Pt3D(0, 0, -1), top,
                                             KIMPRINT_PROJECT, &none).ok());
    EXPECT_EQ(KernelImprintAlongDirection(low.get(), line.get(), Pt3D(0, 0, -1), top, 4, &none).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelImprintAlongDirection(low.get(), line.get(), Pt3D(0, 0, 0), top, 1, &none).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

TEST_F(BodyImprintSliceTest, SelfCrossingWiresAreFoundAndTwoWiresSkin) {
    // A planar loop of one spline edge that crosses itself (a figure eight) and a plain arc.
    const Pt3D eight[] = {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {2, -2, 0}, {0, 0.5, 0}, {-2, 2, 0}, {-4, 0, 0}};
    BodyData* crossing = nullptr;
    ASSERT_EQ(GEI_FitBSplineWire(eight, 7, nullptr, nullptr, &crossing), 1);
    BodyPtr heldCrossing(crossing);
    const Pt3D bow[] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}};
    BodyData* plain = nullptr;
    ASSERT_EQ(GEI_FitBSplineWire(bow, 3, nullptr, nullptr, &plain), 1);
    BodyPtr heldPlain(plain);
    EXPECT_TRUE(KernelCheckWireSelfIntersection(plain).ok());
    const KernelResult r = KernelCheckWireSelfIntersection(crossing);
    EXPECT_EQ(r.code, KERR_CHECK);
    EXPECT_FALSE(r.Message().empty());

    BodyPtr a = Line(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    BodyPtr b = Line(Pt3D(0, 0, 2), Pt3D(5, 0, 2));
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelSkinTwoWires(a.get(), b.get(), &sheet).ok());
    BodyPtr heldSheet(sheet);
    double area = 0.0;
    ASSERT_EQ(KernelGetArea(sheet, &area), 1);
    EXPECT_NEAR(area, 10.0, 1e-6);
    EXPECT_FALSE(KernelSkinTwoWires(a.get(), nullptr, &sheet).ok());
}

}  // namespace
