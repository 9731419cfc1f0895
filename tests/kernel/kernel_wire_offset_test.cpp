// The planar wire offset of a chain of edges: the corner kinds of an open chain, the side of a
// positive distance, a closed chain, and the chains it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/kernel_ids.h"
#include "kernel/curves/kernel_wire_offset.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel_test_support.h"

namespace {

// Builds chains from single straight wires, offsets them with KernelOffsetPlanarWire and checks
// the edges that come back. Segment makes a wire and keeps it in the fixture, EdgeOf turns it into
// the reference that a chain holds, and Pieces reads the result back as points. The references
// carry plain body pointers, so the wires have to live as long as the chain is used. The checks
// search the pieces for the expected one and do not rely on the order or direction of the result's
// edges.
class WireOffsetTest : public KernelTest {
protected:
    // The returned pointer is only borrowed: owned_ deletes the wire when the fixture is
    // destroyed, so a test must not wrap it in a BodyPtr of its own.
    BodyData* Segment(const Pt3D& a, const Pt3D& b) {
        BodyData* w = nullptr;
        EXPECT_TRUE(KernelMakeStraightWire(a, b, &w).ok());
        owned_.emplace_back(w);
        return w;
    }
    // Edge indices start at 1, and a straight wire has just this one.
    static KernelRef EdgeOf(BodyData* w) { return KernelRef{w, KernelKind::Edge, 1}; }
    // The ends and middles of the result's edges.
    struct Piece {
        Pt3D start, end, middle;
    };
    // Takes the middle at 0.5 of the edge's range, which tells an arc from a line with the same
    // ends. The body stays the caller's.
    static std::vector<Piece> Pieces(BodyData* body) {
        std::vector<Piece> out;
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            Piece p;
            const KernelRef e{body, KernelKind::Edge, i};
            EXPECT_TRUE(KernelEdgeCurveEnds(e, &p.start, &p.end));
            EXPECT_TRUE(KernelEdgePointAt(e, 0.5, &p.middle, nullptr));
            out.push_back(p);
        }
        return out;
    }
    std::vector<BodyPtr> owned_;
};

// An L of two lines, (0,0) to (1,0) to (1,1), offset 0.5 to tangent x normal of the first line
// (y < 0, the outside of the corner).
TEST_F(WireOffsetTest, OpenCornerGetsAnArcOrTheProlongedLines) {
    const std::vector<KernelRef> chain = {EdgeOf(Segment(Pt3D(0, 0, 0), Pt3D(1, 0, 0))),
                                          EdgeOf(Segment(Pt3D(1, 0, 0), Pt3D(1, 1, 0)))};
    BodyData* arcs = nullptr;
    // The first line gives (1,0,0) x (0,0,1) = (0,-1,0), so it moves to y = -0.5; the second gives
    // (0,1,0) x (0,0,1) = (1,0,0) and moves to x = 1.5. That leaves a gap at the corner for the
    // join to fill.
    ASSERT_TRUE(KernelOffsetPlanarWire(chain, Pt3D(0, 0, 1), 0.5, kWireOffsetArcs, &arcs).ok());
    BodyPtr ownArcs(arcs);
    std::vector<Piece> p = Pieces(arcs);
    ASSERT_EQ(p.size(), 3u) << "two offset lines and the corner arc";
    int onCorner = 0;
    for (const Piece& q : p) {
        EXPECT_GE(q.middle.x, -1e-6);
        EXPECT_LE(q.middle.y, 1.0 + 1e-6);
        EXPECT_NEAR(q.middle.z, 0.0, 1e-9);
        // Every piece keeps 0.5 from the L: the arc's middle from the corner.
        const double toCorner = std::hypot(q.middle.x - 1.0, q.middle.y);
        // Adds 1 only for the arc, whose middle is near (1.354, -0.354). The line middles (0.5,
        // -0.5) and (1.5, 0.5) fail the tests on x and y.
        onCorner += std::fabs(toCorner - 0.5) < 1e-6 && q.middle.x > 1.0 && q.middle.y < 0.0;
    }
    EXPECT_EQ(onCorner, 1) << "one arc round the corner";
    bool first = false;
    for (const Piece& q : p)
        first = first || (std::fabs(q.middle.y + 0.5) < 1e-6 && std::fabs(q.middle.x - 0.5) < 1e-6);
    EXPECT_TRUE(first) << "the first line offset to y = -0.5";

    BodyData* extended = nullptr;
    ASSERT_TRUE(
        KernelOffsetPlanarWire(chain, Pt3D(0, 0, 1), 0.5, kWireOffsetExtend, &extended).ok());
    BodyPtr ownExtended(extended);
    p = Pieces(extended);
    ASSERT_EQ(p.size(), 2u) << "the two lines prolonged, no arc";
    // Either end of either line may be the meeting point, so both ends of each piece are tried.
    bool corner = false;
    for (const Piece& q : p)
        for (const Pt3D& end : {q.start, q.end})
            corner = corner || (std::fabs(end.x - 1.5) < 1e-6 && std::fabs(end.y + 0.5) < 1e-6);
    EXPECT_TRUE(corner) << "the lines meet at (1.5, -0.5)";

    // The normal turned round takes a positive distance to the other side.
    BodyData* inside = nullptr;
    // With the normal at -z the first line goes to y = 0.5 and the second to x = 0.5, inside the
    // corner, so each middle has a positive y.
    ASSERT_TRUE(KernelOffsetPlanarWire(chain, Pt3D(0, 0, -1), 0.5, kWireOffsetArcs, &inside).ok());
    BodyPtr ownInside(inside);
    for (const Piece& q : Pieces(inside))
        EXPECT_GT(q.middle.y, 0.0);
}

TEST_F(WireOffsetTest, ClosedSquareStaysClosed) {
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    std::vector<KernelRef> chain;
    // The modulo joins the last corner to the first. The square runs counter-clockwise about +z,
    // so tangent x normal points outwards and the offset grows it.
    for (int i = 0; i < 4; ++i)
        chain.push_back(EdgeOf(Segment(c[i], c[(i + 1) % 4])));
    for (int16_t join : {kWireOffsetArcs, kWireOffsetExtend}) {
        SCOPED_TRACE(join);
        BodyData* out = nullptr;
        ASSERT_TRUE(KernelOffsetPlanarWire(chain, Pt3D(0, 0, 1), 0.25, join, &out).ok());
        BodyPtr own(out);
        const std::vector<Piece> p = Pieces(out);
        // Arcs give four lines and four corner arcs; prolonged lines meet at the corners and stay
        // four.
        EXPECT_EQ(p.size(), join == kWireOffsetArcs ? 8u : 4u);
        // Closed: every end meets another piece's start.
        for (const Piece& q : p) {
            // The inner loop also visits q itself, which counts 1 for its own end; a closed result
            // needs at least one more from a neighbour. Starts and ends are both compared because
            // neighbours may run in opposite directions.
            int meets = 0;
            for (const Piece& r : p)
                meets += (q.end - r.start).Length() < 1e-6 || (q.end - r.end).Length() < 1e-6;
            EXPECT_GE(meets, 2) << "its own end and a neighbour's";
        }
    }
}

TEST_F(WireOffsetTest, RefusedChains) {
    const KernelRef a = EdgeOf(Segment(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    const KernelRef along = EdgeOf(Segment(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    const KernelRef apart = EdgeOf(Segment(Pt3D(5, 5, 0), Pt3D(6, 5, 0)));
    // Shares the point (1,0,0) with a but runs along the normal, so no plane with that normal
    // holds both.
    const KernelRef up = EdgeOf(Segment(Pt3D(1, 0, 0), Pt3D(1, 0, 1)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one thing. The first five give KERR_BAD_ARGUMENT, while the last is a
    // connected chain with valid numbers and gives KERR_NOT_DONE.
    struct Case {
        const char* what;
        std::vector<KernelRef> edges;
        double dist;
        int16_t join;
        int32_t code;
    } cases[] = {
        {"no edge", {}, 1.0, kWireOffsetArcs, KERR_BAD_ARGUMENT},
        {"zero distance", {a, along}, 0.0, kWireOffsetArcs, KERR_BAD_ARGUMENT},
        {"NaN distance", {a, along}, nan, kWireOffsetArcs, KERR_BAD_ARGUMENT},
        {"unknown join", {a, along}, 1.0, 3, KERR_BAD_ARGUMENT},
        {"not one chain", {a, apart}, 1.0, kWireOffsetArcs, KERR_BAD_ARGUMENT},
        {"across the normal's plane", {a, up}, 1.0, kWireOffsetArcs, KERR_NOT_DONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A non-null marker that is never dereferenced: finding nullptr afterwards proves that the
        // refusal cleared the output.
        BodyData* out = reinterpret_cast<BodyData*>(1);
        EXPECT_EQ(KernelOffsetPlanarWire(c.edges, Pt3D(0, 0, 1), c.dist, c.join, &out).code, c.code);
        EXPECT_EQ(out, nullptr);
    }
    // A straight chain is offset in the plane of the normal.
    BodyData* out = nullptr;
    // Two lines in a row have no corner to fix a plane, so the normal alone decides it: the result
    // lies at y = -1, from x = 0 to 2.
    ASSERT_TRUE(KernelOffsetPlanarWire({a, along}, Pt3D(0, 0, 1), 1.0, kWireOffsetArcs, &out).ok());
    BodyPtr own(out);
    const std::vector<Piece> p = Pieces(out);
    ASSERT_EQ(p.size(), 1u) << "one line, the two pieces merged";
    EXPECT_NEAR(p[0].middle.y, -1.0, 1e-9);
    EXPECT_NEAR(p[0].middle.z, 0.0, 1e-9);
}

}  // namespace
