// Parting-line drafts, moved faces, edges and vertices, deformed faces and section blends
// (elliptic rounds, chamfers with four distances) on blocks: volumes against closed forms, the
// tilt of drafted faces, validity, and the refusals of bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/ops/body_blend_sections.h"
#include "kernel/ops/body_face_moves.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/kernel_test_support.h"
#include "kernel/curves/kernel_wires.h"

namespace {

// Reshapes blocks by drafts, moves, deformation and section blends, and compares volumes with
// closed forms. Most tests find faces, edges or vertices by coordinates, pass them to one builder,
// take ownership of the raw result and then check validity, volume and a few corner points. The
// source block is expected to stay as it was, which some tests confirm by measuring it again
// afterwards. Tables of cases share one loop, with SCOPED_TRACE naming the case that failed.
// Angles are written in degrees and turned into radians with kDeg.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// Every ordered comparison with it is false, so a range check written only as value <= 0 would let
// it through. The refusal tests use it for that reason.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double Dist(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

class FaceMoves : public KernelTest {
protected:
    static double Volume(BodyData* body) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    static void ExpectRel(double actual, double expected, double rel = 1e-6) {
        // The tolerance grows with the expected value: 1e-6 on a volume of 1000 allows 0.001. An
        // expected value of zero would leave no tolerance.
        EXPECT_NEAR(actual, expected, rel * std::fabs(expected));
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
            // Either sign of the normal is accepted, and the first match is returned. The
            // coordinate test is meaningful only after the normal test, since only then do all
            // points of the plane share it.
            if (std::fabs(std::fabs(n[axis]) - 1.0) < 1e-9 && std::fabs(p[axis] - at) < 1e-9)
                return face;
        }
        return KernelRef();
    }
    // The straight edge from a to b (either way round).
    static KernelRef EdgeBetween(BodyData* body, const Pt3D& a, const Pt3D& b) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            const KernelRef edge{body, KernelKind::Edge, i};
            Pt3D s, e;
            // Skips edges for which the kernel gives no ends, as s and e would hold nothing to
            // compare.
            if (!KernelEdgeCurveEnds(edge, &s, &e))
                continue;
            if ((Dist(s, a) < 1e-9 && Dist(e, b) < 1e-9) ||
                (Dist(s, b) < 1e-9 && Dist(e, a) < 1e-9))
                return edge;
        }
        return KernelRef();
    }
    static KernelRef VertexAt(BodyData* body, const Pt3D& at) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Vertex); ++i) {
            const KernelRef v{body, KernelKind::Vertex, i};
            Pt3D p;
            // The order matters: p is compared only after the call has filled it.
            if (KernelVertexPosition(v, &p) && Dist(p, at) < 1e-9)
                return v;
        }
        return KernelRef();
    }
    // Looser than VertexAt by default, because it is used on vertices that a builder has computed,
    // while VertexAt looks up corners of an untouched block.
    static bool HasVertexAt(BodyData* body, const Pt3D& at, double tol = 1e-6) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Vertex); ++i) {
            Pt3D p;
            if (KernelVertexPosition(KernelRef{body, KernelKind::Vertex, i}, &p) &&
                Dist(p, at) < tol)
                return true;
        }
        return false;
    }
    static double Frustum(double side, double height, double angle) {
        // Each side leans in by height x tan(angle), hence the factor 2. For side 10, height 5 and
        // 5 degrees the top side is about 9.125 and the volume 5/3 x (100 + 83.27 + 91.25), about
        // 457.5.
        const double top = side - 2.0 * height * std::tan(angle);
        return height / 3.0 * (side * side + top * top + side * top);
    }
};

// ---- parting line -------------------------------------------------------------------------

TEST_F(FaceMoves, PartingLineDraftsEachSideByItsAngle) {
    BodyPtr sheet;
    {
        // Reaches 5 past the block on each side, so the sheet crosses the whole block at half
        // height.
        const Pt3D pts[] = {Pt3D(-5, -5, 5), Pt3D(15, -5, 5), Pt3D(15, 15, 5), Pt3D(-5, 15, 5)};
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakePolygonSheet(pts, 4, &b).ok());
        sheet.reset(b);
    }
    BodyPtr ring;
    {
        // Follows the block's outline at height 5, so the curves lie on the side faces themselves
        // and need no cutting tool. The true below closes the four points into a loop.
        const Pt3D pts[] = {Pt3D(0, 0, 5), Pt3D(10, 0, 5), Pt3D(10, 10, 5), Pt3D(0, 10, 5)};
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakePolylineWire(pts, 4, true, &b).ok());
        ring.reset(b);
    }
    struct Case {
        const char* name;
        KernelPartingTool tool;
        double below;  // degrees
    };
    KernelPartingTool byPlane;
    byPlane.byPlane = true;
    byPlane.planeOrigin = Pt3D(0, 0, 5);
    byPlane.planeNormal = Pt3D(0, 0, 1);
    KernelPartingTool byTool;
    // A plain pointer: the sheet, like the ring below, is declared outside the loop because it has
    // to outlive every case that uses it.
    byTool.tool = sheet.get();
    KernelPartingTool byCurves;
    byCurves.curves = {ring.get()};
    // The first three cases give the same line by different means and must therefore give the same
    // body. The fourth passes 0 for the second angle, which leaves the lower half upright instead
    // of being refused.
    const Case cases[] = {
        {"plane", byPlane, 3.0},
        {"tool body", byTool, 3.0},
        {"curves", byCurves, 3.0},
        {"plane, second side left", byPlane, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr block = Block(0, 0, 0, 10, 10, 10);
        BodyData* raw = nullptr;
        const KernelResult r = KernelPartingLineTaper(block.get(), c.tool, Pt3D(0, 0, 1),
                                                      5.0 * kDeg, c.below * kDeg, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
        // An upright lower half is a plain 10 x 10 x 5 box, 500.
        const double lower = c.below > 0.0 ? Frustum(10, 5, c.below * kDeg) : 500.0;
        ExpectRel(Volume(out.get()), Frustum(10, 5, 5.0 * kDeg) + lower);
        // Side faces: those above lean in by 5 degrees, those below by the second angle.
        int above = 0, below = 0, upright = 0;
        for (int32_t i = 1; i <= KernelCount(out.get(), KernelKind::Face); ++i) {
            Pt3D point, n;
            ASSERT_EQ(KernelFaceGeometry(KernelRef{out.get(), KernelKind::Face, i}, &point, &n),
                      KFACE_PLANE);
            if (std::fabs(std::fabs(n.z) - 1.0) < 1e-9)
                continue;  // top and bottom
            // The face's normal as it faces out of the body: away from the block's axis.
            const double out_ = (point.x - 5) * n.x + (point.y - 5) * n.y;
            // The sign of out_ tells whether the reported normal points away from the axis through
            // (5, 5), and an inward one is flipped. After that an upper face has nz = sin 5
            // degrees, about 0.087, a lower one -sin 3 degrees, about -0.052, and an upright one
            // 0.
            const double nz = out_ < 0 ? -n.z : n.z;
            if (std::fabs(nz - std::sin(5.0 * kDeg)) < 1e-9)
                ++above;
            else if (c.below > 0.0 && std::fabs(nz + std::sin(c.below * kDeg)) < 1e-9)
                ++below;
            else if (std::fabs(nz) < 1e-9)
                ++upright;
        }
        EXPECT_EQ(above, 4);
        // The line splits each of the four sides into two faces, so four lie below it, either
        // drafted or upright.
        EXPECT_EQ(c.below > 0.0 ? below : upright, 4);
        ExpectRel(Volume(block.get()), 1000.0);  // the source is left as it was
    }
}

TEST_F(FaceMoves, PartingLineRefusesBadValuesAndMissingLines) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    KernelPartingTool plane;
    plane.byPlane = true;
    plane.planeOrigin = Pt3D(0, 0, 5);
    plane.planeNormal = Pt3D(0, 0, 1);
    struct Case {
        const char* name;
        Pt3D direction;
        double above, below;
        int32_t code;
    };
    // Zero is refused only as the first angle; as the second it means that side is left alone. At
    // 90 degrees the tangent has no finite value.
    const Case cases[] = {
        {"first angle zero", Pt3D(0, 0, 1), 0.0, 3 * kDeg, KERR_BAD_ARGUMENT},
        {"first angle negative", Pt3D(0, 0, 1), -5 * kDeg, 3 * kDeg, KERR_BAD_ARGUMENT},
        {"second angle negative", Pt3D(0, 0, 1), 5 * kDeg, -3 * kDeg, KERR_BAD_ARGUMENT},
        {"not a number", Pt3D(0, 0, 1), kNaN, 3 * kDeg, KERR_BAD_ARGUMENT},
        {"right angle", Pt3D(0, 0, 1), 90 * kDeg, 3 * kDeg, KERR_BAD_ARGUMENT},
        {"no direction", Pt3D(0, 0, 0), 5 * kDeg, 3 * kDeg, KERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-null start value, so that finding null afterwards proves the refused call cleared
        // it.
        BodyData* out = reinterpret_cast<BodyData*>(1);
        const KernelResult r =
            KernelPartingLineTaper(block.get(), plane, c.direction, c.above, c.below, &out);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(out, nullptr);
    }
    // A plane that misses the body cuts no line.
    plane.planeOrigin = Pt3D(0, 0, 20);
    BodyData* out = nullptr;
    // The arguments are valid here, but height 20 is above the block's top at 10. That gives
    // KERR_NOT_FOUND rather than KERR_BAD_ARGUMENT.
    EXPECT_EQ(KernelPartingLineTaper(block.get(), plane, Pt3D(0, 0, 1), 5 * kDeg, 3 * kDeg, &out)
                  .code,
              KERR_NOT_FOUND);
    EXPECT_EQ(out, nullptr);
}

// ---- moves --------------------------------------------------------------------------------

TEST_F(FaceMoves, MovedFacesChangeTheVolumeByTheirNormalShare) {
    struct Case {
        const char* name;
        Pt3D vector;
        double volume;
    };
    // The top face is 10 x 10, so the volume changes by 100 for each unit of z. For (3, 1, 2) the
    // shares 3 and 1 slide the plane within itself and 2 adds 200.
    const Case cases[] = {
        {"out along the normal", Pt3D(0, 0, 2), 1200.0},
        {"in along the normal", Pt3D(0, 0, -2), 800.0},
        {"slanted: only the normal share counts", Pt3D(3, 1, 2), 1200.0},
        {"along its own plane", Pt3D(4, 0, 0), 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh block, and the face is looked up on it because references do not
        // carry over between bodies.
        BodyPtr block = Block(0, 0, 0, 10, 10, 10);
        BodyData* raw = nullptr;
        const KernelResult r =
            KernelMoveFaces(block.get(), {PlaneAt(block.get(), 2, 10)}, c.vector, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
        ExpectRel(Volume(out.get()), c.volume);
    }
}

TEST_F(FaceMoves, MovedEdgeAndVertexRebuildTheFacesAroundThem) {
    {
        // The top back edge pushed out by 2: a prism over a trapezoid of area 110.
        BodyPtr block = Block(0, 0, 0, 10, 10, 10);
        const KernelRef edge = EdgeBetween(block.get(), Pt3D(0, 10, 10), Pt3D(10, 10, 10));
        ASSERT_FALSE(edge.IsNull());
        BodyData* raw = nullptr;
        // At the ends the top becomes 12 long and the bottom stays 10, so the area is (12 + 10) /
        // 2 x 10 = 110, and over a width of 10 that gives 1100. The back face tilts but stays
        // flat, so there are still six faces.
        const KernelResult r = KernelMoveEdge(block.get(), edge, Pt3D(0, 2, 0), &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
        ExpectRel(Volume(out.get()), 1100.0);
        EXPECT_EQ(KernelCount(out.get(), KernelKind::Face), 6);
        EXPECT_TRUE(HasVertexAt(out.get(), Pt3D(0, 12, 10)));
    }
    {
        // A top corner lifted by 2: the top face, no longer flat, becomes two triangles from
        // the lifted corner, each adding 50 x 2/3 over the cube.
        BodyPtr block = Block(0, 0, 0, 10, 10, 10);
        const KernelRef vertex = VertexAt(block.get(), Pt3D(10, 10, 10));
        ASSERT_FALSE(vertex.IsNull());
        BodyData* raw = nullptr;
        // The lift runs within the planes of the two sides at the corner, so these stay flat and
        // only the top breaks. Two pyramids of base 50 and height 2 add 33.33 each, and five faces
        // plus two triangles make seven.
        const KernelResult r = KernelMoveVertex(block.get(), vertex, Pt3D(0, 0, 2), &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
        ExpectRel(Volume(out.get()), 1000.0 + 200.0 / 3.0);
        EXPECT_EQ(KernelCount(out.get(), KernelKind::Face), 7);
    }
}

TEST_F(FaceMoves, MovesRefuseCurvedNeighboursAndBadVectors) {
    // A vertex on a cylinder's rim: the circle there cannot follow it; the edge is blamed.
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 2);
    const KernelRef vertex{cylinder.get(), KernelKind::Vertex, 1};
    BodyData* out = nullptr;
    KernelResult r = KernelMoveVertex(cylinder.get(), vertex, Pt3D(0, 0, 1), &out);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(out, nullptr);
    // The blame falls on the edge that cannot follow, not on the vertex the caller passed in.
    EXPECT_EQ(r.blamed.kind, KernelKind::Edge);

    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const KernelRef top = PlaneAt(block.get(), 2, 10);
    EXPECT_EQ(KernelMoveFaces(block.get(), {top}, Pt3D(kNaN, 0, 0), &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMoveEdge(block.get(), KernelRef{block.get(), KernelKind::Edge, 1},
                             Pt3D(0, 0, kNaN), &out)
                  .code,
              KERR_BAD_ARGUMENT);
    // References of another body.
    BodyPtr other = Block(0, 0, 0, 1, 1, 1);
    // The reference is sound in its own body, so this is KERR_NOT_FOUND. Bad numbers in the vector
    // give KERR_BAD_ARGUMENT instead.
    EXPECT_EQ(KernelMoveFaces(block.get(), {PlaneAt(other.get(), 2, 1)}, Pt3D(0, 0, 1), &out).code,
              KERR_NOT_FOUND);
    EXPECT_EQ(KernelMoveVertex(block.get(), KernelRef{other.get(), KernelKind::Vertex, 1},
                               Pt3D(0, 0, 1), &out)
                  .code,
              KERR_NOT_FOUND);
    EXPECT_EQ(out, nullptr);
    // Measured after all the refusals, to show that none of them changed the block.
    ExpectRel(Volume(block.get()), 1000.0);
}

TEST_F(FaceMoves, DeformedFacePassesThroughItsPointsWithItsBoundaryKept) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const KernelRef top = PlaneAt(block.get(), 2, 10);
    BodyData* raw = nullptr;
    // The point lies 2 above the middle of the top face.
    KernelResult r = KernelDeformFace(block.get(), top, {Pt3D(5, 5, 12)}, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr out(raw);
    EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
    const double v = Volume(out.get());
    // The exact shape of the surface is not fixed, so the volume is only bounded. Lifting the
    // whole top by 2 would add 200, and a bulge held at its boundary must stay below that; the
    // lower bound rules out a face that hardly moved.
    EXPECT_GT(v, 1000.0 + 10.0);
    EXPECT_LT(v, 1000.0 + 200.0);
    Pt3D nearest, du, dv;
    ASSERT_TRUE(KernelProjectPointToFaces(out.get(), Pt3D(5, 5, 12), &nearest, &du, &dv));
    // Distance to the nearest point of the body: an unchanged flat top would leave it at 2.
    EXPECT_LT(Dist(nearest, Pt3D(5, 5, 12)), 1e-3);
    for (const Pt3D& corner : {Pt3D(0, 0, 10), Pt3D(10, 10, 10)})
        EXPECT_TRUE(HasVertexAt(out.get(), corner));
    // No points: nothing pulls the face.
    raw = nullptr;
    // An empty list is not an error and gives a body of the same volume.
    ASSERT_TRUE(KernelDeformFace(block.get(), top, {}, &raw).ok());
    BodyPtr same(raw);
    ExpectRel(Volume(same.get()), 1000.0);
    EXPECT_EQ(KernelDeformFace(block.get(), top, {Pt3D(kNaN, 0, 0)}, &raw).code,
              KERR_BAD_ARGUMENT);
}

// ---- section blends -----------------------------------------------------------------------

TEST_F(FaceMoves, EllipticRoundsCutConvexEdgesAndFillConcaveOnes) {
    // The area between a square corner and a quarter ellipse with half axes 1 and 2 is (1 - pi/4)
    // x 1 x 2, about 0.429. Over an edge of length 10 that is about 4.29.
    const double corner = (1.0 - kPi / 4.0) * 1.0 * 2.0;
    {
        // A 10 x 6 x 4 block, its top back edge: 1 on the top, 2 down the back.
        BodyPtr block = Block(0, 0, 0, 10, 6, 4);
        KernelSectionEdge e;
        e.edge = EdgeBetween(block.get(), Pt3D(0, 6, 4), Pt3D(10, 6, 4));
        // Names the face on which the first distance is measured; the second goes down the other
        // face. With unequal distances a swap would show in the corner points checked below.
        e.face = PlaneAt(block.get(), 2, 4);
        e.startFirst = 1.0;
        e.startSecond = 2.0;
        ASSERT_FALSE(e.edge.IsNull());
        BodyData* raw = nullptr;
        const KernelResult r = KernelEllipticRounds(block.get(), {e}, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
        ExpectRel(Volume(out.get()), 240.0 - corner * 10.0);
        // The round meets the top 1 from the edge and the back 2 below it.
        EXPECT_TRUE(HasVertexAt(out.get(), Pt3D(0, 5, 4)));
        EXPECT_TRUE(HasVertexAt(out.get(), Pt3D(0, 6, 2)));
    }
    {
        // The inner edge of an L: the round adds the same section.
        BodyPtr base = Block(0, 0, 0, 10, 10, 2);
        BodyPtr wall = Block(0, 0, 0, 10, 2, 10);
        BodyPtr ell = Boolean(KernelBooleanOp::Unite, base, wall);
        KernelSectionEdge e;
        // The edge where the floor at height 2 meets the wall at y = 2. Here the first distance
        // runs along the floor to y = 3 and the second up the wall to height 4.
        e.edge = EdgeBetween(ell.get(), Pt3D(0, 2, 2), Pt3D(10, 2, 2));
        e.face = PlaneAt(ell.get(), 2, 2);
        e.startFirst = 1.0;
        e.startSecond = 2.0;
        ASSERT_FALSE(e.edge.IsNull());
        // Measured rather than assumed. By hand it is 200 + 200 less the shared 40, so 360, and
        // the round brings it to about 364.29.
        const double before = Volume(ell.get());
        BodyData* raw = nullptr;
        const KernelResult r = KernelEllipticRounds(ell.get(), {e}, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr out(raw);
        EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
        ExpectRel(Volume(out.get()), before + corner * 10.0);
        EXPECT_TRUE(HasVertexAt(out.get(), Pt3D(0, 3, 2)));
        EXPECT_TRUE(HasVertexAt(out.get(), Pt3D(0, 2, 4)));
    }
}

TEST_F(FaceMoves, FourDistanceChamferIsTheRuledFaceThroughItsFourPoints) {
    BodyPtr block = Block(0, 0, 0, 10, 6, 4);
    KernelSectionEdge e;
    e.edge = EdgeBetween(block.get(), Pt3D(0, 6, 4), Pt3D(10, 6, 4));
    e.face = PlaneAt(block.get(), 2, 4);
    ASSERT_FALSE(e.edge.IsNull());
    Pt3D start, end;
    // The kernel decides which end is the start, so the ends are read back. The corner points
    // below use start.x and end.x instead of assuming 0 and 10.
    ASSERT_TRUE(KernelEdgeCurveEnds(e.edge, &start, &end));
    e.startFirst = 1.0;
    e.startSecond = 2.0;
    e.endFirst = 2.0;
    e.endSecond = 1.0;
    BodyData* raw = nullptr;
    const KernelResult r = KernelVariableChamfers(block.get(), {e}, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr out(raw);
    EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
    // The cut-away wedge: 10 x the mean of a(s) b(s) / 2 with a 1 -> 2 and b 2 -> 1.
    ExpectRel(Volume(out.get()), 240.0 - 10.0 * 0.5 * (13.0 / 6.0));
    for (const Pt3D& p : {Pt3D(start.x, 5, 4), Pt3D(start.x, 6, 2), Pt3D(end.x, 4, 4),
                          Pt3D(end.x, 6, 3)})
        EXPECT_TRUE(HasVertexAt(out.get(), p)) << p.x << " " << p.y << " " << p.z;

    // A distance and an angle at each end: 45 degrees at a right-angled edge takes the same
    // distance down the other face.
    e.startFirst = 1.0;
    e.startSecond = 45.0 * kDeg;
    e.endFirst = 2.0;
    e.endSecond = 45.0 * kDeg;
    // From here the second values are read as angles in radians instead of distances.
    e.secondIsAngle = true;
    raw = nullptr;
    const KernelResult angled = KernelVariableChamfers(block.get(), {e}, &raw);
    ASSERT_TRUE(angled.ok()) << angled.Message();
    BodyPtr byAngle(raw);
    // At 45 degrees both legs are 1 + s, and the mean of (1 + s) squared is 7/3. That takes about
    // 11.67 and leaves about 228.33.
    ExpectRel(Volume(byAngle.get()), 240.0 - 10.0 * 0.5 * (7.0 / 3.0));
    EXPECT_TRUE(HasVertexAt(byAngle.get(), Pt3D(end.x, 6, 2)));
    // An angle that leaves the corner is refused.
    e.endSecond = 90.0 * kDeg;
    // At 90 degrees the cut would run parallel to the other face and could not meet it.
    EXPECT_EQ(KernelVariableChamfers(block.get(), {e}, &raw).code, KERR_BAD_ARGUMENT);
}

TEST_F(FaceMoves, SetbackCornerIsOnePatchTangentToItsNeighbours) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const Pt3D corner(10, 10, 10);
    const std::vector<KernelRef> edges = {
        EdgeBetween(block.get(), Pt3D(0, 10, 10), corner),
        EdgeBetween(block.get(), Pt3D(10, 0, 10), corner),
        EdgeBetween(block.get(), Pt3D(10, 10, 0), corner),
    };
    for (const KernelRef& e : edges)
        ASSERT_FALSE(e.IsNull());
    BodyData* raw = nullptr;
    // The three edges share one corner, where the rounds of radius 1 give way to a single patch.
    const KernelResult r = KernelSetbackRounds(block.get(), edges, 1.0, 2.5, &raw);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr out(raw);
    EXPECT_EQ(GEI_CheckEntity(out.get()), 1);
    // The three rounds take (1 - pi/4) from each edge; the corner patch lies between the
    // plain rounded corner and the sharp one.
    const double rounds = 1000.0 - 3.0 * 10.0 * (1.0 - kPi / 4.0);
    const double v = Volume(out.get());
    EXPECT_GT(v, rounds - 1.0);
    EXPECT_LT(v, rounds + 1.0);
    // The patch: the one face that is neither plane nor round, tangent across its boundary
    // as far as the plate builder reaches (a patch only touching its neighbours is off by
    // tenths of a radian).
    int patches = 0;
    for (int32_t i = 1; i <= KernelCount(out.get(), KernelKind::Face); ++i) {
        const KernelRef face{out.get(), KernelKind::Face, i};
        Pt3D point, dir;
        const KernelFaceKind kind = KernelFaceGeometry(face, &point, &dir);
        // Rounds along straight edges are reported as KFACE_CONE, like the side of a cylinder, so
        // what remains is the corner patch.
        if (kind == KFACE_PLANE || kind == KFACE_CONE)
            continue;
        ++patches;
        const double seam = KernelFaceSeamAngle(out.get(), face);
        EXPECT_GE(seam, 0.0);
        // The angle is in radians: 0.02 is a little over one degree. The lower bound rejects a
        // negative return.
        EXPECT_LT(seam, 0.02);
    }
    EXPECT_EQ(patches, 1);
    // A zero here is refused rather than taken as a corner without setback.
    EXPECT_EQ(KernelSetbackRounds(block.get(), edges, 1.0, 0.0, &raw).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelSetbackRounds(block.get(), edges, kNaN, 2.0, &raw).code, KERR_BAD_ARGUMENT);
}

TEST_F(FaceMoves, SectionBlendsRefuseBadValues) {
    BodyPtr block = Block(0, 0, 0, 10, 6, 4);
    const KernelRef edge = EdgeBetween(block.get(), Pt3D(0, 6, 4), Pt3D(10, 6, 4));
    struct Case {
        const char* name;
        double a, b, c, d;
    };
    // Each row spoils one of the four values and leaves the others valid, so a refusal points to
    // that value.
    const Case cases[] = {
        {"zero", 0.0, 1.0, 1.0, 1.0},
        {"negative", 1.0, -1.0, 1.0, 1.0},
        {"not a number", 1.0, 1.0, kNaN, 1.0},
        {"infinite", 1.0, 1.0, 1.0, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KernelSectionEdge e;
        e.edge = edge;
        e.startFirst = c.a;
        e.startSecond = c.b;
        e.endFirst = c.c;
        e.endSecond = c.d;
        BodyData* out = nullptr;
        EXPECT_EQ(KernelVariableChamfers(block.get(), {e}, &out).code, KERR_BAD_ARGUMENT);
        // Elliptic rounds are tried only where a start value is bad, because the rounds in this
        // fixture are described by the two start distances alone. The last two rows spoil end
        // values.
        if (c.a <= 0.0 || c.b <= 0.0) {
            EXPECT_EQ(KernelEllipticRounds(block.get(), {e}, &out).code, KERR_BAD_ARGUMENT);
        }
        EXPECT_EQ(out, nullptr);
    }
    BodyData* out = nullptr;
    // An empty list of edges is reported as KERR_NOT_FOUND, whereas KernelBlendEdges answers one
    // with KERR_BAD_ARGUMENT.
    EXPECT_EQ(KernelEllipticRounds(block.get(), {}, &out).code, KERR_NOT_FOUND);
}

}  // namespace
