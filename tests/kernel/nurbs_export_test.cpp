// NURBS export records of faces: knots normalised, plane patches squared with a margin, points
// of rational surfaces premultiplied by their weights.
#include "kernel_test_support.h"

#include <algorithm>
#include <cmath>

#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/exchange/nurbs_export.h"
#include "kernel/spline_surfaces.h"

namespace {

// Takes faces of blocks, cylinders, a sphere and a holed plate through the export steps and checks
// the numbers after each step. A face first becomes a spline face, by GEI_PrepareFaceForNurbs or
// KernelConvertToSpline; GEI_FaceNurbsRecord then gives its record and the ranges ur and vr, and
// NurbsParamMapFor turns those ranges into the map with which KernelFaceParamEdges builds the
// trimming loops. So the record has to be fetched before the map is built. A KernelRef is a body
// pointer with an index from 1 and owns nothing, so the BodyPtr behind it must live as long as the
// reference is used.
class NurbsExportTest : public KernelTest {};

}  // namespace

// The points run with the second direction fastest: p[0] to p[1] is the side of 3, p[0] to p[2]
// the side of 2. The short side grows away from p[0] only, from 2 to 3, and then both get the
// margin. So x runs from -0.375 to 3.375, and the original 0 to 2 does not lie in its middle.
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
        // A face that is still an analytic plane has no knots or points to hand out, so the record
        // is refused until the face is converted.
        EXPECT_FALSE(GEI_FaceNurbsRecord(face, kNurbsSurfPlane, true, &r, ur, vr).ok());
        const KernelRef spline{converted.get(), KernelKind::Face, f};
        ASSERT_EQ(KernelFaceSurfaceKind(spline), kNurbsSurfSpline);
        // The kind passed is that of the face before conversion. It asks for the square patch
        // here, although the face itself is a spline by now.
        ASSERT_TRUE(GEI_FaceNurbsRecord(spline, kNurbsSurfPlane, true, &r, ur, vr).ok());
        EXPECT_DOUBLE_EQ(r.knotsU.front(), 0.0);
        EXPECT_DOUBLE_EQ(r.knotsU.back(), 1.0);
        EXPECT_DOUBLE_EQ(r.knotsV.front(), 0.0);
        EXPECT_DOUBLE_EQ(r.knotsV.back(), 1.0);
        ASSERT_EQ(r.points.size(), 4u);
        // Points 1 and 2 are both neighbours of corner 0, so equal distances mean equal sides. The
        // bare 2 x 3 face would give 2 and 3.
        const double side = (r.points[1] - r.points[0]).Length();
        EXPECT_NEAR((r.points[2] - r.points[0]).Length(), side, 1e-9);
        ++planes;
    }
    // Guards against a loop that ran too few times and so checked nothing.
    EXPECT_EQ(planes, 6);
}

TEST_F(NurbsExportTest, RationalPointsArePremultipliedByTheirWeights) {
    // A quarter turn about the z axis, 3 points along u and 2 along z, stored with v fastest:
    // point (i, j) is at i * 2 + j. Each knot count is points + degree + 1, so 3 + 2 + 1 = 6 and 2
    // + 1 + 1 = 4. The knots end at 2 and 4, not 1, so that normalising them shows.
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
    // Without normalising, the record keeps its own knot range and plain points: point 2 still has
    // x = 1, not 0.7071.
    ASSERT_TRUE(GEI_FaceNurbsRecord(face, kNurbsSurfSpline, false, &own, ur, vr).ok());
    EXPECT_DOUBLE_EQ(ur[1], 2.0);
    EXPECT_DOUBLE_EQ(vr[1], 4.0);
    EXPECT_DOUBLE_EQ(own.knotsU.back(), 2.0);
    EXPECT_NEAR(own.points[2].x, 1.0, 1e-12);
    ASSERT_TRUE(GEI_FaceNurbsRecord(face, kNurbsSurfSpline, true, &normalised, ur, vr).ok());
    EXPECT_DOUBLE_EQ(normalised.knotsU.back(), 1.0);
    EXPECT_DOUBLE_EQ(normalised.knotsV.back(), 1.0);
    for (size_t k = 0; k < arc.points.size(); ++k) {
        EXPECT_NEAR(normalised.weights[k], arc.weights[k], 1e-12);
        // Point 3, (1, 1, 2) with weight 0.7071, must come out with x = 0.7071 and z = 1.4142,
        // while the weight itself stays as it was.
        EXPECT_NEAR(normalised.points[k].x, arc.points[k].x * arc.weights[k], 1e-12);
        EXPECT_NEAR(normalised.points[k].z, arc.points[k].z * arc.weights[k], 1e-12);
    }
}

namespace {

// The box of a body (a face sheet, an edge body).
void BoxOf(const BodyData* body, Pt3D* low, Pt3D* high) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with whatever the corners then hold.
    ASSERT_EQ(KernelBodyBox(body, low, high), 1);
}

// The first face of the body whose box has the low and high corners.
int32_t FaceWithBox(BodyData* body, const Pt3D& low, const Pt3D& high) {
    // The box is measured per body, so each face is first made a sheet of its own. Faces that give
    // no sheet or no box are passed over. Numbering starts at 1, which leaves 0 free to mean that
    // no face matched; callers must check for it.
    for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f) {
        BodyData* s = nullptr;
        if (!KernelSheetFromFace(body, f, &s).ok())
            continue;
        BodyPtr sheet(s);
        Pt3D lo, hi;
        if (KernelBodyBox(sheet.get(), &lo, &hi) != 1)
            continue;
        if ((lo - low).Length() < 1e-6 && (hi - high).Length() < 1e-6)
            return f;
    }
    return 0;
}

// Owns the edge bodies that KernelFaceParamEdges writes into it, one inner vector per loop. The
// destructor frees them even when an ASSERT leaves the test early. It must not be copied, since
// both copies would delete the same bodies.
struct Loops {
    std::vector<std::vector<BodyData*>> edges;
    ~Loops() {
        for (auto& l : edges)
            for (BodyData* b : l) GEI_DeleteAcisEntity(b);
    }
};

}  // namespace

TEST_F(NurbsExportTest, BlockSideLoopLiesInsideTheMarginOfItsSquarePatch) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    const int32_t f = FaceWithBox(block.get(), Pt3D(0, 0, 4), Pt3D(2, 3, 4));
    ASSERT_GT(f, 0);
    const KernelRef side{block.get(), KernelKind::Face, f};
    ASSERT_EQ(KernelFaceSurfaceKind(side), kNurbsSurfPlane);

    BodyData* p = nullptr;
    // The prepared face comes back as a new body with that face as number 1; the block keeps its
    // plane.
    ASSERT_TRUE(GEI_PrepareFaceForNurbs(kNurbsSurfPlane, false, side, &p).ok());
    BodyPtr prepared(p);
    const KernelRef face{prepared.get(), KernelKind::Face, 1};
    EXPECT_EQ(KernelFaceSurfaceKind(face), kNurbsSurfSpline);
    SplineSurfData r;
    double ur[2], vr[2];
    ASSERT_TRUE(GEI_FaceNurbsRecord(face, kNurbsSurfPlane, true, &r, ur, vr).ok());
    EXPECT_DOUBLE_EQ(r.knotsU.front(), 0.0);
    EXPECT_DOUBLE_EQ(r.knotsU.back(), 1.0);
    EXPECT_DOUBLE_EQ(r.knotsV.back(), 1.0);
    // The plane patch: a square of side 3 * 1.25 around the face.
    ASSERT_EQ(r.points.size(), 4u);
    for (const Pt3D& q : r.points) EXPECT_NEAR(q.z, 4.0, 1e-9);
    EXPECT_NEAR((r.points[1] - r.points[0]).Length(), 3.75, 1e-9);
    EXPECT_NEAR((r.points[2] - r.points[0]).Length(), 3.75, 1e-9);

    Loops loops;
    ASSERT_TRUE(KernelFaceParamEdges(face, NurbsParamMapFor(kNurbsSurfPlane, ur, vr),
                                     &loops.edges).ok());
    ASSERT_EQ(loops.edges.size(), 1u);
    ASSERT_EQ(loops.edges[0].size(), 4u);
    // Starts inverted, so that the first edge's box replaces both corners.
    Pt3D low(1e12, 1e12, 1e12), high(-1e12, -1e12, -1e12);
    for (BodyData* e : loops.edges[0]) {
        Pt3D lo, hi;
        BoxOf(e, &lo, &hi);
        low = Pt3D(std::min(low.x, lo.x), std::min(low.y, lo.y), std::min(low.z, lo.z));
        high = Pt3D(std::max(high.x, hi.x), std::max(high.y, hi.y), std::max(high.z, hi.z));
    }
    // The margin as a share of the patch: 0.375 of 3.75 is 0.1.
    EXPECT_NEAR(low.x, 0.1, 1e-6);
    EXPECT_NEAR(low.y, 0.1, 1e-6);
    EXPECT_NEAR(low.z, 0.0, 1e-6);  // boxes carry the edge tolerance
    EXPECT_NEAR(high.z, 0.0, 1e-6);
    // The longer side (3) reaches 0.9, the shorter (2) 0.1 + 0.8 * 2 / 3.
    const double longer = std::max(high.x, high.y), shorter = std::min(high.x, high.y);
    // Which parameter the side of 3 falls on is left open, hence the larger and the smaller of the
    // two. The shorter one ends at 0.6333.
    EXPECT_NEAR(longer, 0.9, 1e-6);
    EXPECT_NEAR(shorter, 0.1 + 0.8 * 2.0 / 3.0, 1e-6);
}

TEST_F(NurbsExportTest, ParameterMapsOfPlanesAndOtherKinds) {
    // The map is linear, m = s * p + o. For the plane the longer range, 4 in u, fills 0.1 to 0.9,
    // so both directions scale by 0.8 / 4 = 0.2. The v range of 2 then covers only 0.4 and ends at
    // 0.5. The offsets follow as ou = 0.1 - 0.2 * 2 = -0.3 and ov = 0.1 + 0.2 = 0.3. The other
    // kinds stretch each range by itself to 0 to 1.
    const double ur[2] = {2, 6}, vr[2] = {-1, 1};
    struct Case {
        const char* name;
        int16_t kind;
        double u, v, mu, mv;
    } cases[] = {
        {"plane low corner", kNurbsSurfPlane, 2, -1, 0.1, 0.1},
        {"plane keeps proportions", kNurbsSurfPlane, 6, 1, 0.9, 0.5},
        {"spline stretched", kNurbsSurfSpline, 6, 1, 1.0, 1.0},
        {"cone mid", kNurbsSurfCone, 4, 0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        const NurbsParamMap m = NurbsParamMapFor(c.kind, ur, vr);
        EXPECT_NEAR(m.su * c.u + m.ou, c.mu, 1e-12) << c.name;
        EXPECT_NEAR(m.sv * c.v + m.ov, c.mv, 1e-12) << c.name;
    }
    // A range of no width cannot be scaled to 1 without dividing by zero, so u has to keep scale 1
    // and offset 0.
    const double empty[2] = {1, 1};
    const NurbsParamMap id = NurbsParamMapFor(kNurbsSurfSpline, empty, vr);
    EXPECT_EQ(id.su, 1.0);
    EXPECT_EQ(id.ou, 0.0);
}

TEST_F(NurbsExportTest, FourSidedFacesAreUntrimmedOthersStay) {
    // Half a cylinder: its curved face is bounded by two lines and two half circles.
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0);
    // The block ends at x = 0 and cuts the cylinder through its axis, which leaves x <= 0, y from
    // -1 to 1 and z from 0 to 2.
    BodyPtr half = Block(-2, -2, -1, 0, 2, 3);
    BodyPtr part = Boolean(KernelBooleanOp::Intersect, cylinder, half);
    ASSERT_TRUE(part);
    // The side of a cylinder is reported under the cone kind.
    int32_t curved = 0;
    for (int32_t f = 1; f <= KernelCount(part.get(), KernelKind::Face); ++f)
        if (KernelFaceSurfaceKind(KernelRef{part.get(), KernelKind::Face, f}) == kNurbsSurfCone)
            curved = f;
    ASSERT_GT(curved, 0);
    const KernelRef face{part.get(), KernelKind::Face, curved};
    BodyData* u = nullptr;
    ASSERT_TRUE(GEI_UntrimFourSidedFace(face, &u).ok());
    // Success alone does not prove a patch: a face that is not four-sided also succeeds, but
    // leaves the pointer null.
    ASSERT_NE(u, nullptr);
    BodyPtr untrimmed(u);
    const KernelRef patch{untrimmed.get(), KernelKind::Face, 1};
    EXPECT_EQ(KernelFaceSurfaceKind(patch), kNurbsSurfSpline);
    // Through the same four edges: on the cylinder, across the half of it.
    double zLow = 1e9, zHigh = -1e9, yLow = 1e9, yHigh = -1e9;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            Pt3D q;
            // The grid covers 0 to 1 in steps of 0.25, so its outer rows lie on the four edges and
            // reach the extremes exactly. The inner points show that the patch follows the
            // cylinder between them.
            ASSERT_TRUE(KernelEvalFaceAt(patch, i / 4.0, j / 4.0, true, &q, nullptr));
            EXPECT_NEAR(std::hypot(q.x, q.y), 1.0, 1e-9);
            EXPECT_LE(q.x, 1e-9);
            zLow = std::min(zLow, q.z);
            zHigh = std::max(zHigh, q.z);
            yLow = std::min(yLow, q.y);
            yHigh = std::max(yHigh, q.y);
        }
    EXPECT_NEAR(zLow, 0.0, 1e-9);
    EXPECT_NEAR(zHigh, 2.0, 1e-9);
    EXPECT_NEAR(yLow, -1.0, 1e-9);
    EXPECT_NEAR(yHigh, 1.0, 1e-9);
    // The Coons patch is untrimmed: its record's loop is the whole unit square.
    SplineSurfData r;
    double ur[2], vr[2];
    ASSERT_TRUE(GEI_FaceNurbsRecord(patch, kNurbsSurfSpline, true, &r, ur, vr).ok());
    Loops loops;
    ASSERT_TRUE(KernelFaceParamEdges(patch, NurbsParamMapFor(kNurbsSurfSpline, ur, vr),
                                     &loops.edges).ok());
    ASSERT_EQ(loops.edges.size(), 1u);
    EXPECT_EQ(loops.edges[0].size(), 4u);

    // A whole cylinder's side (seam and two circles) and a face of a sphere are not four-sided.
    BodyPtr sphere = Sphere(Pt3D(), 1.0);
    const int32_t side = FaceWithBox(cylinder.get(), Pt3D(-1, -1, 0), Pt3D(1, 1, 2));
    ASSERT_GT(side, 0);
    for (const KernelRef& other : {KernelRef{cylinder.get(), KernelKind::Face, side},
                                   KernelRef{sphere.get(), KernelKind::Face, 1}}) {
        BodyData* none = nullptr;
        EXPECT_TRUE(GEI_UntrimFourSidedFace(other, &none).ok());
        EXPECT_EQ(none, nullptr);
        EXPECT_TRUE(GEI_NetFaceFromEdges(other, &none).ok());
        EXPECT_EQ(none, nullptr);
    }
    BodyData* none = nullptr;
    // An empty reference is a failure, unlike a real face of another shape, which succeeds with
    // null.
    EXPECT_FALSE(GEI_UntrimFourSidedFace(KernelRef{}, &none).ok());

    // Prepared for export, the whole side is converted (it has no patch of four sides).
    BodyData* p = nullptr;
    ASSERT_TRUE(
        GEI_PrepareFaceForNurbs(kNurbsSurfCone, false, KernelRef{cylinder.get(), KernelKind::Face, side}, &p)
            .ok());
    BodyPtr prepared(p);
    EXPECT_EQ(KernelFaceSurfaceKind(KernelRef{prepared.get(), KernelKind::Face, 1}),
              kNurbsSurfSpline);
}

TEST_F(NurbsExportTest, FacesToWriteAreSplinesOwnedByTheSet) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0);
    NurbsFaceSet set;
    ASSERT_TRUE(KernelFaceToNurbsData(block.get(), &set).ok());
    ASSERT_EQ(set.faces.size(), 6u);
    // The converted copy and one patch per rectangle.
    EXPECT_EQ(set.BodyCount(), 7);
    // The same set is filled again: 6 faces of the block plus the side and two ends of the
    // cylinder.
    ASSERT_TRUE(KernelFaceToNurbsData(cylinder.get(), &set).ok());
    EXPECT_EQ(set.faces.size(), 9u);  // appended
    for (const KernelRef& f : set.faces)
        EXPECT_EQ(KernelFaceSurfaceKind(f), kNurbsSurfSpline);
    // The entity's own bodies are untouched.
    EXPECT_EQ(KernelFaceSurfaceKind(KernelRef{block.get(), KernelKind::Face, 1}), kNurbsSurfPlane);
    // The source must be left empty, because the face references point into bodies that now belong
    // to the new set.
    NurbsFaceSet moved(std::move(set));
    EXPECT_TRUE(set.faces.empty());
    EXPECT_EQ(moved.faces.size(), 9u);
    moved.Clear();
    EXPECT_EQ(moved.BodyCount(), 0);
    EXPECT_FALSE(KernelFaceToNurbsData(nullptr, &moved).ok());
    EXPECT_TRUE(moved.faces.empty());
}

TEST_F(NurbsExportTest, PlateWithAHoleGivesTwoParameterLoopsAndEdgesById) {
    BodyPtr plate = Block(0, 0, 0, 4, 2, 1);
    // The pin sticks out by 1 on both sides, so its ends do not coincide with the plate's faces.
    BodyPtr pin = Cylinder(Pt3D(1, 1, -1), Pt3D(1, 1, 2), 0.5);
    BodyPtr holed = Boolean(KernelBooleanOp::Subtract, plate, pin);
    ASSERT_TRUE(holed);
    GEI_AssignIds(holed.get(), 0);
    const int32_t top = FaceWithBox(holed.get(), Pt3D(0, 0, 1), Pt3D(4, 2, 1));
    ASSERT_GT(top, 0);
    const KernelRef face{holed.get(), KernelKind::Face, top};
    std::vector<std::vector<KernelRef>> edges;
    ASSERT_TRUE(KernelFaceLoopEdges(face, &edges).ok());
    ASSERT_EQ(edges.size(), 2u);
    // Four outer sides and one circle; the sum does not depend on which loop comes first.
    EXPECT_EQ(edges[0].size() + edges[1].size(), 5u);

    BodyData* p = nullptr;
    ASSERT_TRUE(GEI_PrepareFaceForNurbs(kNurbsSurfPlane, false, face, &p).ok());
    BodyPtr prepared(p);
    const KernelRef spline{prepared.get(), KernelKind::Face, 1};
    double ur[2], vr[2];
    SplineSurfData r;
    ASSERT_TRUE(GEI_FaceNurbsRecord(spline, kNurbsSurfPlane, true, &r, ur, vr).ok());
    Loops loops;
    ASSERT_TRUE(KernelFaceParamEdges(spline, NurbsParamMapFor(kNurbsSurfPlane, ur, vr),
                                     &loops.edges).ok());
    ASSERT_EQ(loops.edges.size(), 2u);
    for (const auto& loop : loops.edges)
        for (BodyData* e : loop) {
            Pt3D lo, hi;
            BoxOf(e, &lo, &hi);
            // The plate's 4 in x fills 0.1 to 0.9, a scale of 0.2, so its 2 in y spans 0.4 and
            // ends at 0.5. The hole's loop lies inside the same bounds.
            EXPECT_GE(lo.x, 0.1 - 1e-6);
            EXPECT_LE(hi.x, 0.9 + 1e-6);
            EXPECT_GE(lo.y, 0.1 - 1e-6);
            EXPECT_LE(hi.y, 0.5 + 1e-6);
        }

    // One edge by id, in the surface's own parameters; an id not on the face gives none.
    const KernelRef first = edges[0][0];
    // The id is read from, and looked up on, the holed body that was given ids, not on the
    // prepared copy.
    const int32_t id = GEI_GetEntityId(first);
    ASSERT_GT(id, 0);
    BodyData* e = nullptr;
    ASSERT_TRUE(KernelFaceEdgeParamEdge(face, id, &e).ok());
    ASSERT_NE(e, nullptr);
    BodyPtr edge(e);
    Pt3D lo, hi;
    BoxOf(edge.get(), &lo, &hi);
    // Parameter edges are drawn in the plane z = 0, with u as x and v as y.
    EXPECT_NEAR(lo.z, 0.0, 1e-6);
    BodyData* missing = nullptr;
    // An unknown id is no error: the call succeeds and leaves the pointer null.
    ASSERT_TRUE(KernelFaceEdgeParamEdge(face, 987654, &missing).ok());
    EXPECT_EQ(missing, nullptr);
}
