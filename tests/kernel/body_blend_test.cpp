// Rounds and chamfers of body edges and the edge queries of blends: tangent chains, the edge two
// faces share, arguments the builders refuse, and the ids a blended body keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/ops/body_blend.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_test_support.h"

namespace {

// Blends chosen edges of 10 x 10 x 10 blocks and compares the outcome with volumes, counts and ids
// worked out by hand. The fixture's lookups turn coordinates into references, since a reference is
// a body, a kind and an index, and has to be looked up again on each new body. Round covers the
// single-edge case and hands over an owned body, while other tests call KernelBlendEdges directly
// to see its result code and output pointer. The blend probe stays set between calls, so it is
// cleared after each test.
class BodyBlend : public KernelTest {
protected:
    void TearDown() override {
        // Runs even when an ASSERT ends the test early, so a probe still set at that point cannot
        // fail the blends of the next test.
        KernelSetBlendProbe(nullptr);
        KernelTest::TearDown();
    }
    static bool Near(const Pt3D& a, const Pt3D& b) {
        return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7 &&
               std::fabs(a.z - b.z) < 1e-7;
    }
    // The edge between the two points (either way); null when none.
    static KernelRef EdgeBetween(BodyData* body, const Pt3D& p, const Pt3D& q) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            const KernelRef edge{body, KernelKind::Edge, i};
            const std::vector<Pt3D> pts = KernelEdgePolyline(edge);
            // Guards front() and back() below, which are undefined on an empty vector.
            if (pts.size() < 2)
                continue;
            // Only the end points are compared, so an arc matches as well as a line. The tangent
            // chain test relies on this to find the arc from (2,0,10) to (0,2,10).
            if ((Near(pts.front(), p) && Near(pts.back(), q)) ||
                (Near(pts.front(), q) && Near(pts.back(), p)))
                return edge;
        }
        return KernelRef();
    }
    // The planar face whose normal runs along the axis (0 x, 1 y, 2 z) at the coordinate.
    static KernelRef PlaneAt(BodyData* body, int axis, double at) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            Pt3D point, dir;
            if (KernelFaceGeometry(face, &point, &dir) != KFACE_PLANE)
                continue;
            const double n[3] = {dir.x, dir.y, dir.z};
            const double p[3] = {point.x, point.y, point.z};
            // The inner fabs accepts a normal of either sign. Once the normal runs along the axis,
            // every point of the plane has the same coordinate on it, so it does not matter which
            // point was returned.
            if (std::fabs(std::fabs(n[axis]) - 1.0) < 1e-9 && std::fabs(p[axis] - at) < 1e-9)
                return face;
        }
        return KernelRef();
    }
    static double Volume(BodyData* body) {
        // A failed call leaves -1, which no expected volume equals, so the caller's comparison
        // fails too.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    static BodyPtr Round(BodyData* body, const KernelRef& edge, double radius) {
        KernelBlendEdge item;
        item.edge = edge;
        item.value1 = radius;
        BodyData* out = nullptr;
        const KernelResult r = KernelBlendEdges(body, KernelBlendForm::Round, {item}, &out);
        // A failure here does not stop the test, and the returned pointer may then be null.
        // Callers assert it before use.
        EXPECT_TRUE(r.ok()) << r.Message();
        return BodyPtr(out);
    }
};

}  // namespace

TEST_F(BodyBlend, TangentChainFollowsSmoothJointsOnly) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    // On a plain block every edge meets its neighbours at right angles.
    const KernelRef top = EdgeBetween(block.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    ASSERT_FALSE(top.IsNull());
    EXPECT_EQ(KernelTangentChain(top, 1e-4).size(), 1u);

    // Round the vertical edge at the origin: the top outline runs line, arc, line.
    BodyPtr rounded =
        Round(block.get(), EdgeBetween(block.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 10)), 2.0);
    ASSERT_TRUE(rounded);
    // A radius of 2 touches the two side faces 2 away from the old corner, so the top edge that
    // began at (0,0,10) now begins at (2,0,10).
    const KernelRef line = EdgeBetween(rounded.get(), Pt3D(2, 0, 10), Pt3D(10, 0, 10));
    ASSERT_FALSE(line.IsNull());
    const std::vector<KernelRef> chain = KernelTangentChain(line, 1e-4);
    ASSERT_EQ(chain.size(), 3u);
    // The order is checked as well: the edge asked about comes first, then its neighbours going
    // outwards. The chain ends at (10,0,10) and (0,10,10), where the corners are still square.
    EXPECT_EQ(chain[0], line);
    std::vector<KernelRef> expected = {
        EdgeBetween(rounded.get(), Pt3D(2, 0, 10), Pt3D(0, 2, 10)),
        EdgeBetween(rounded.get(), Pt3D(0, 2, 10), Pt3D(0, 10, 10))};
    EXPECT_EQ(chain[1], expected[0]);
    EXPECT_EQ(chain[2], expected[1]);
    // Not an edge: nothing.
    EXPECT_TRUE(KernelTangentChain(KernelRef::Of(rounded.get()), 1e-4).empty());
}

TEST_F(BodyBlend, CommonEdgeAndEdgeFaces) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    BodyPtr other = Block(0, 0, 0, 10, 10, 10);
    const KernelRef top = PlaneAt(block.get(), 2, 10.0);
    const KernelRef front = PlaneAt(block.get(), 1, 0.0);
    const KernelRef bottom = PlaneAt(block.get(), 2, 0.0);
    ASSERT_FALSE(top.IsNull());
    ASSERT_FALSE(front.IsNull());
    const KernelRef edge = KernelCommonEdge(top, front);
    EXPECT_EQ(edge, EdgeBetween(block.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10)));
    EXPECT_EQ(KernelCommonEdge(front, top), edge);
    EXPECT_TRUE(KernelCommonEdge(top, bottom).IsNull());
    EXPECT_TRUE(KernelCommonEdge(top, top).IsNull());
    // The other block's front face lies in the same place, but a common edge needs both faces in
    // one body.
    EXPECT_TRUE(KernelCommonEdge(top, PlaneAt(other.get(), 1, 0.0)).IsNull());
    EXPECT_TRUE(KernelEdgeHasFace(edge, top));
    EXPECT_TRUE(KernelEdgeHasFace(edge, front));
    EXPECT_FALSE(KernelEdgeHasFace(edge, bottom));
    EXPECT_EQ(KernelBodyScale(block.get()), 1.0);
    ASSERT_TRUE(KernelTranslateBody(block.get(), Pt3D(1, 2, 3)).ok());
    EXPECT_EQ(KernelBodyScale(block.get()), 1.0);
}

TEST_F(BodyBlend, RefusedArgumentsLeaveNoResult) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    BodyPtr other = Block(0, 0, 0, 10, 10, 10);
    // Starts as a non-null junk address, so the null check after the first call proves that the
    // refusal itself wrote null.
    BodyData* out = reinterpret_cast<BodyData*>(&out);
    EXPECT_EQ(KernelBlendEdges(block.get(), KernelBlendForm::Round, {}, &out).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    KernelBlendEdge foreign;
    foreign.edge = EdgeBetween(other.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    foreign.value1 = 1.0;
    EXPECT_FALSE(KernelBlendEdges(block.get(), KernelBlendForm::Round, {foreign}, &out).ok());
    EXPECT_EQ(out, nullptr);
    // The missing body decides the code, although the edge passed along belongs to another body
    // too.
    EXPECT_EQ(KernelBlendEdges(nullptr, KernelBlendForm::Round, {foreign}, &out).code, KERR_NO_BODY);
    // A radius the faces cannot hold: the builder fails, nothing is made.
    KernelBlendEdge huge;
    huge.edge = EdgeBetween(block.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    // The round would have to touch each face 20 from the edge, and the faces are only 10 wide.
    huge.value1 = 20.0;
    EXPECT_FALSE(KernelBlendEdges(block.get(), KernelBlendForm::Round, {huge}, &out).ok());
    EXPECT_EQ(out, nullptr);
    EXPECT_NEAR(Volume(block.get()), 1000.0, 1e-9);
}

TEST_F(BodyBlend, ChamferFaceAtTheEdgeOrTheEdgesFirstFace) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const KernelRef edge = EdgeBetween(block.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    const KernelRef top = PlaneAt(block.get(), 2, 10.0);
    const KernelRef bottom = PlaneAt(block.get(), 2, 0.0);
    // The distance may be measured on a face at the edge, on one away from it, or on none given.
    // At 45 degrees both legs are 1, so each case cuts 1 x 1 / 2 x 10 = 5 from 1000.
    for (const KernelRef& face : {top, bottom, KernelRef()}) {
        KernelBlendEdge item;
        item.edge = edge;
        item.face = face;
        item.value1 = 1.0;
        item.value2 = 45.0 * 3.14159265358979323846 / 180.0;
        BodyData* out = nullptr;
        ASSERT_TRUE(KernelBlendEdges(block.get(), KernelBlendForm::ChamferAngle, {item}, &out).ok());
        // Takes ownership on each turn, so the three bodies are freed one by one.
        BodyPtr held(out);
        EXPECT_NEAR(Volume(out), 995.0, 1e-6);
        EXPECT_EQ(KernelCount(out, KernelKind::Face), 7);
    }
}

TEST_F(BodyBlend, BlendedBodyKeepsTheIdsOfWhatItKeeps) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    GEI_AssignIds(block.get(), 1);
    const KernelRef edge = EdgeBetween(block.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    // Read before blending: this id belongs to the edge the round replaces, so it must be missing
    // from the result.
    const int32_t roundedId = GEI_GetEntityId(edge);
    BodyPtr rounded = Round(block.get(), edge, 1.0);
    ASSERT_TRUE(rounded);
    const std::vector<int32_t> faces = Ids(rounded.get(), KernelKind::Face);
    for (int32_t id : Ids(block.get(), KernelKind::Face))
        EXPECT_EQ(std::count(faces.begin(), faces.end(), id), 1) << id;
    EXPECT_EQ(std::count(faces.begin(), faces.end(), -1), 1);  // the round itself
    // Of the 12 block edges 11 survive with their ids. The round adds two lines where it touches
    // the faces and two arcs at its ends, which have no id yet and read -1.
    const std::vector<int32_t> edges = Ids(rounded.get(), KernelKind::Edge);
    for (int32_t id : Ids(block.get(), KernelKind::Edge))
        EXPECT_EQ(std::count(edges.begin(), edges.end(), id), id == roundedId ? 0 : 1) << id;
    EXPECT_EQ(std::count(edges.begin(), edges.end(), -1), 4);  // the round's own edges
}

TEST_F(BodyBlend, ProbeFailsARunAsTheBuilderWould) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    KernelSetBlendProbe([](const BodyData*) { return true; });
    KernelBlendEdge item;
    item.edge = EdgeBetween(block.get(), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    item.value1 = 1.0;
    BodyData* out = nullptr;
    // A radius of 1 fits this block, so the failure can only come from the probe. The same request
    // succeeds below once the probe is cleared.
    EXPECT_EQ(KernelBlendEdges(block.get(), KernelBlendForm::Round, {item}, &out).code,
              KERR_NOT_DONE);
    EXPECT_EQ(out, nullptr);
    KernelSetBlendProbe(nullptr);
    EXPECT_TRUE(KernelBlendEdges(block.get(), KernelBlendForm::Round, {item}, &out).ok());
    // No BodyPtr took this body, so it is deleted by hand.
    GEI_DeleteAcisEntity(out);
}
