// Tests of the face queries on entities: evaluation by fraction and by parameters, sense,
// curvatures, many points at once, projection, iso curves, face kinds, the neighbour across an
// edge, trimmed surfaces, counts and curves crossing faces.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Each coordinate is compared on its own, so tol bounds the error per axis, not the distance
// between the points.
void ExpectAt(const Pt3D& p, const Pt3D& q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// The makers return raw bodies, which the caller must hand to an entity or delete. They and
// Holding only record a failure and carry on, because ASSERT macros can't be used in functions
// that return a value.
class FaceQueryTest : public GeiTest {
protected:
    // An entity of the class holding the body (owned by the entity).
    template <class T>
    std::unique_ptr<T> Holding(BodyData* body) {
        auto e = std::make_unique<T>();
        EXPECT_NE(body, nullptr);
        GEI_SetEntity(e.get(), body, 0);
        return e;
    }
    // One corner is at the origin and the sides run along +x and +y, so the middle of a 2 by 4
    // sheet is (1, 2, z).
    static BodyData* Rectangle(double w, double h, double z = 0.0) {
        const Pt3D corners[4] = {{0, 0, z}, {w, 0, z}, {w, h, z}, {0, h, z}};
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(corners, 4, &b).ok());
        return b;
    }
    static BodyData* MakeBlock(Pt3D a, Pt3D b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return body;
    }
    static BodyData* MakeSphere(const Pt3D& centre, double r) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeSphere(centre, r, &body).ok());
        return body;
    }
    // Made as a cone with equal radii at both ends. Its side face is reported as KFACE_CONE, so
    // that is the kind the tests search for.
    static BodyData* MakeCylinder(double r, double h) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, h), r, r, &body).ok());
        return body;
    }
    // The 1-based place of the first face of the kind.
    static int32_t FaceOfKind(BodyData* body, KernelFaceKind kind) {
        for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f)
            if (KernelFaceGeometry(KernelFaceAt(body, f), nullptr, nullptr) == kind)
                return f;
        // Face indexes start at 1, so 0 can only mean that no face of the kind was found.
        return 0;
    }
    // The entity queries take ids, whereas the kernel calls count faces from 1; this turns one
    // into the other.
    static int32_t FaceId(BodyData* body, int32_t index) {
        return GEI_GetEntityId(KernelRef{body, KernelKind::Face, index});
    }
};

TEST_F(FaceQueryTest, FractionsAreReadAgainstTheParameterBox) {
    auto sheet = Holding<ASurfClass>(Rectangle(2, 4));
    double u0, u1, v0, v1;
    // The box lets the test work out the parameters of the middle itself, and so compare the two
    // ways of calling the query.
    ASSERT_TRUE(KernelFaceParamBox(KernelFaceAt(sheet->Body, 1), &u0, &u1, &v0, &v1));
    Pt3D middle, n, byParams, n2, raw, n3;
    // The last argument chooses how the two numbers are read: 1 as fractions of the parameter box,
    // 0 as plain surface parameters.
    ASSERT_EQ(GEI_EvalFaceAtFraction(sheet.get(), 0.5, 0.5, &middle, &n, 1), 1);
    ExpectAt(middle, Pt3D(1, 2, 0));
    ASSERT_EQ(GEI_EvalFaceAtFraction(sheet.get(), 0.5 * (u0 + u1), 0.5 * (v0 + v1), &byParams, &n2,
                                     0),
              1);
    ExpectAt(byParams, middle);
    ExpectAt(n, n2);
    // Without the switch 0.5 and 0.5 are surface parameters.
    ASSERT_EQ(GEI_EvalFaceAtFraction(sheet.get(), 0.5, 0.5, &raw, &n3, 0), 1);
    EXPECT_GT(Pt3DDistance(raw, middle), 0.1);

    // Reversing the body flips the face's sense. The same fraction must then give the opposite
    // normal, which shows that the normal follows the face and not just the underlying surface.
    ASSERT_TRUE(KernelReverseBody(sheet->Body).ok());
    Pt3D after, flipped;
    ASSERT_EQ(GEI_EvalFaceAtFraction(sheet.get(), 0.5, 0.5, &after, &flipped, 1), 1);
    ExpectAt(flipped, Pt3D(-n.x, -n.y, -n.z));

    // A null entity is answered with 0.
    ASSERT_EQ(GEI_EvalFaceAtFraction(nullptr, 0.5, 0.5, &after, &flipped, 1), 0);
}

TEST_F(FaceQueryTest, AFailedEvaluationAnswersZeroVectors) {
    // The apex of a cone has no normal.
    BodyData* cone = nullptr;
    // The radius shrinks from 1 at z = 0 to 0 at z = 2, which puts the apex at the top.
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0.0, &cone).ok());
    auto solid = Holding<SolidClass>(cone);
    const int32_t side = FaceOfKind(cone, KFACE_CONE);
    ASSERT_GT(side, 0);
    // Make the cone's side face the first face of a sheet of its own.
    BodyData* sheet = nullptr;
    // The query by fraction takes no face id, so the side face needs a body in which it comes
    // first. The cone stays with solid and the sheet goes to surface, each entity holding its own
    // body.
    ASSERT_TRUE(KernelSheetFromFace(cone, side, &sheet).ok());
    auto surface = Holding<ASurfClass>(sheet);
    double u0, u1, v0, v1;
    ASSERT_TRUE(KernelFaceParamBox(KernelFaceAt(sheet, 1), &u0, &u1, &v0, &v1));
    Pt3D apexEnd[2];
    for (int k = 0; k < 2; ++k) {
        // Starting from 9 proves that the zero vectors are written by the call and are not left
        // over from initialisation.
        Pt3D p(9, 9, 9), n(9, 9, 9);
        ASSERT_EQ(GEI_EvalFaceAtFraction(surface.get(), 0.5, k, &p, &n, 1), 1);
        apexEnd[k] = n;
    }
    // One end of the v range is the apex: zero vectors there, a normal at the other.
    const bool firstIsApex = apexEnd[0].Length() == 0.0;
    // Which end of v is the apex depends on the surface's parametrisation, so the test only
    // requires that exactly one of the two normals is zero.
    EXPECT_NE(firstIsApex, apexEnd[1].Length() == 0.0);
    // The curvatures there are zero as well, still with the answer 1.
    double k1 = 9, k2 = 9;
    ASSERT_EQ(GEI_EvalFaceByIdAtFraction(surface.get(), FaceId(sheet, 1), 0.5,
                                         firstIsApex ? 0.0 : 1.0, &k1, &k2),
              1);
    EXPECT_EQ(k1, 0.0);
    EXPECT_EQ(k2, 0.0);
}

TEST_F(FaceQueryTest, PrincipalCurvatures) {
    BodyData* cylinder = MakeCylinder(2.0, 3.0);
    auto solid = Holding<SolidClass>(cylinder);
    const int32_t side = FaceOfKind(cylinder, KFACE_CONE);
    const int32_t cap = FaceOfKind(cylinder, KFACE_PLANE);
    double k1 = 9, k2 = 9;
    // A cylinder of radius 2 bends by 1/2 around its axis and by 0 along it. This holds all over
    // the side, so the fractions 0.3 and 0.6 are arbitrary.
    ASSERT_EQ(GEI_EvalFaceByIdAtFraction(solid.get(), FaceId(cylinder, side), 0.3, 0.6, &k1, &k2),
              1);
    EXPECT_NEAR(k1, 0.5, 1e-9);  // convex: curving away from the outward normal
    EXPECT_NEAR(k2, 0.0, 1e-9);
    ASSERT_EQ(GEI_EvalFaceByIdAtFraction(solid.get(), FaceId(cylinder, cap), 0.5, 0.5, &k1, &k2),
              1);
    EXPECT_NEAR(k1, 0.0, 1e-12);
    EXPECT_NEAR(k2, 0.0, 1e-12);
    // An id that no face of the body carries is answered with 0.
    EXPECT_EQ(GEI_EvalFaceByIdAtFraction(solid.get(), 4242, 0.5, 0.5, &k1, &k2), 0);
}

// Each point takes the curvatures of the face it lies on (a curvature plot of a cylinder shows
// its side curved and its caps flat), also at a sphere's poles where the parameters meet.
TEST_F(FaceQueryTest, ManyPointsAreEachEvaluatedOnTheFaceTheyLieOn) {
    BodyData* cylinder = MakeCylinder(2.0, 3.0);
    auto solid = Holding<SolidClass>(cylinder);
    // In order, these lie on the side (2 from the axis), on the top cap at z = 3 and on the bottom
    // cap at z = 0. The float array repeats the same coordinates, three per point.
    const Pt3D points[3] = {{2, 0, 1}, {1, 0, 3}, {0, 1.5, 0}};
    const float floats[9] = {2, 0, 1, 1, 0, 3, 0, 1.5f, 0};
    // Two curvatures are stored per point, at 2 * i and 2 * i + 1, so three points need six
    // places.
    double fromDoubles[6], fromFloats[6];
    Pt3D dirs[3];
    // The points come either as Pt3D or as floats, with null for the other. The directions are
    // optional, and the second call leaves them out.
    GEI_EvalFacePoints(solid.get(), 3, fromDoubles, points, nullptr, dirs);
    GEI_EvalFacePoints(solid.get(), 3, fromFloats, nullptr, floats, nullptr);
    const double side[3] = {0.5, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        // Adding the absolute values makes the check independent of the sign and order of the two
        // curvatures: 0.5 and 0 give 0.5 on the side, and the caps give 0.
        EXPECT_NEAR(std::fabs(fromDoubles[2 * i]) + std::fabs(fromDoubles[2 * i + 1]), side[i], 1e-9)
            << i;
        EXPECT_NEAR(fromDoubles[2 * i], fromFloats[2 * i], 1e-6);
    }
    auto ball = Holding<SolidClass>(MakeSphere(Pt3D(0, 0, 0), 2.0));
    const Pt3D poles[2] = {{0, 0, 2}, {0, 0, -2}};
    double k[4];
    // A sphere of radius 2 bends by 1/2 in all directions, so all four values must be 0.5 in size,
    // even at the poles.
    GEI_EvalFacePoints(ball.get(), 2, k, poles, nullptr, nullptr);
    for (double v : k)
        EXPECT_NEAR(std::fabs(v), 0.5, 1e-4);
    // Without point arrays the outputs stay; a body without faces keeps the marker.
    double untouched[2] = {7, 7};
    GEI_EvalFacePoints(solid.get(), 1, untouched, nullptr, nullptr, nullptr);
    EXPECT_EQ(untouched[0], 7.0);
    // A SolidClass may hold a plain wire. Its one edge has no face for the point to lie on, so
    // both places receive the marker, which differs from a true curvature of 0.
    auto wire = std::make_unique<SolidClass>();
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelMakeStraightWire(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &w).ok());
    GEI_SetEntity(wire.get(), w, 0);
    double marked[2] = {0, 0};
    GEI_EvalFacePoints(wire.get(), 1, marked, points, nullptr, nullptr);
    EXPECT_EQ(marked[0], kCurvatureNotEvaluated);
    EXPECT_EQ(marked[1], kCurvatureNotEvaluated);
}

TEST_F(FaceQueryTest, ProjectionGivesWorldPointsAndBodyDerivatives) {
    BodyData* block = MakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    // This angle is in degrees, while KernelRevolve takes radians. The turn moves the block from x
    // 0..1 to x -1..0.
    ASSERT_TRUE(KernelRotateBody(block, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0).ok());
    auto solid = Holding<SolidClass>(block);
    Pt3D nearest, du, dv;
    // The point is straight above the turned block, so it drops to z = 1 with x and y unchanged.
    // Against the unturned block the nearest point would be (0, 0.5, 1), so the result shows that
    // the body's transform is applied.
    GEI_ProjectPointToFaces(solid.get(), Pt3D(-0.5, 0.5, 5.0), &nearest, &du, &dv);
    ExpectAt(nearest, Pt3D(-0.5, 0.5, 1.0), 1e-7);
    // The top face's derivatives, untransformed, lie in the body's own xy plane.
    EXPECT_NEAR(du.z, 0.0, 1e-9);
    EXPECT_NEAR(dv.z, 0.0, 1e-9);
    GEI_ProjectPointToFaces(solid.get(), Pt3D(5e8, 0, 0), &nearest, &du, &dv);
    ExpectAt(nearest, Pt3D(0, 0, 0));
    // Seen from so far along +x, the origin is also the block's true nearest corner. The zero
    // derivative is therefore the telling check, since a point found on a plane face would come
    // with a real one.
    ExpectAt(du, Pt3D(0, 0, 0));
}

TEST_F(FaceQueryTest, IsoCurvesByDirectionAndFraction) {
    auto sheet = Holding<ASurfClass>(Rectangle(2, 4));
    struct Case {
        int16_t direction;
        double fraction;
        int16_t result;
        int32_t curves;
    };
    // 1 and 2 name the two parameter directions, and a minus sign changes nothing. Other values, 0
    // and 3 here, are refused with the answer 0 and an empty list.
    const Case cases[] = {{1, 0.5, 1, 1}, {-1, 0.5, 1, 1}, {2, 0.25, 1, 1}, {-2, 0.25, 1, 1},
                          {3, 0.5, 0, 0}, {0, 0.5, 0, 0}};
    std::vector<std::vector<Pt3D>> ends;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        qenList curves;
        // Here -1 stands in place of a face id; the sheet has only one face.
        EXPECT_EQ(GEI_FaceIsoCurve(sheet.get(), -1, c.direction, c.fraction, &curves), c.result);
        ASSERT_EQ(curves.GetCount(), c.curves);
        if (c.curves == 1) {
            auto* curve = static_cast<CurveClass*>(curves.GetItem(0));
            Pt3D a, b;
            curve->Evaluate(1, 0.0, &a, nullptr);
            curve->Evaluate(1, 1.0, &b, nullptr);
            // Only the accepted rows add an entry, so ends[0] and ends[1] belong to directions 1
            // and -1, and ends[2] and ends[3] to 2 and -2.
            ends.push_back({a, b});
            // The list only points to the curves; the caller has to delete them.
            delete curve;
        }
    }
    // The sign of the direction is ignored; the two directions cross the face both ways.
    ExpectAt(ends[0][0], ends[1][0]);
    ExpectAt(ends[2][1], ends[3][1]);
    // One curve spans the width of 2 and the other the height of 4. Checking the sum of 6 leaves
    // open which direction is which.
    EXPECT_NEAR(Pt3DDistance(ends[0][0], ends[0][1]) + Pt3DDistance(ends[2][0], ends[2][1]), 6.0,
                1e-7);

    // Fractions 0 and 1 give the boundary lines of the parameter box.
    for (double fraction : {0.0, 1.0})
        for (int16_t direction : {1, 2}) {
            qenList curves;
            ASSERT_EQ(GEI_FaceIsoCurve(sheet.get(), -1, direction, fraction, &curves), 1);
            ASSERT_EQ(curves.GetCount(), 1);
            auto* curve = static_cast<CurveClass*>(curves.GetItem(0));
            // At fractions 0 and 1 the curve runs along a side of the rectangle, so both of its
            // ends must be corners.
            for (double t : {0.0, 1.0}) {
                Pt3D p;
                curve->Evaluate(1, t, &p, nullptr);
                const bool corner = (std::fabs(p.x) < 1e-7 || std::fabs(p.x - 2) < 1e-7) &&
                                    (std::fabs(p.y) < 1e-7 || std::fabs(p.y - 4) < 1e-7);
                EXPECT_TRUE(corner) << p.x << " " << p.y;
            }
            delete curve;
        }
    qenList none;
    EXPECT_EQ(GEI_FaceIsoCurve(sheet.get(), 4242, 1, 0.5, &none), 0);
}

TEST_F(FaceQueryTest, FaceKindsPointsAndCounts) {
    BodyData* cylinder = MakeCylinder(2.0, 3.0);
    auto solid = Holding<SolidClass>(cylinder);
    const int32_t side = FaceOfKind(cylinder, KFACE_CONE);
    Pt3D point, direction;
    // The radii start at 5 so that the zeros expected for a cylinder's side are seen to be
    // written.
    double r1 = 5, r2 = 5;
    int32_t count = 0;
    EXPECT_EQ(GEI_GetFaceGeometry(solid.get(), FaceId(cylinder, side), &point, &direction, &r1,
                                  &r2, nullptr),
              KFACE_CONE);
    ExpectAt(point, Pt3D(0, 0, 0));
    // The axis may be reported pointing either way, so only the size of its z part is checked.
    EXPECT_NEAR(std::fabs(direction.z), 1.0, 1e-12);
    EXPECT_EQ(r1, 0.0);
    EXPECT_EQ(r2, 0.0);
    // With -1 and a count pointer the query also gives the number of faces: one side and two caps.
    GEI_GetFaceGeometry(solid.get(), -1, &point, &direction, nullptr, nullptr, &count);
    EXPECT_EQ(count, 3);

    BodyData* spline = nullptr;
    BodyData* plain = Rectangle(2, 2);
    ASSERT_TRUE(KernelConvertToSpline(plain, &spline).ok());
    // The conversion makes a separate body, so the plain sheet has no owner and is deleted here.
    GEI_DeleteAcisEntity(plain);
    auto free = Holding<ASurfClass>(spline);
    EXPECT_EQ(GEI_GetFaceGeometry(free.get(), -1, &point, &direction, nullptr, nullptr, nullptr),
              KFACE_OTHER);
    ExpectAt(point, Pt3D(0, 0, 0));

    BodyData* sphere = nullptr;
    ASSERT_TRUE(KernelMakeSphere(Pt3D(1, 2, 3), 1.0, &sphere).ok());
    auto ball = Holding<SolidClass>(sphere);
    EXPECT_EQ(GEI_GetFaceGeometry(ball.get(), -1, &point, &direction, nullptr, nullptr, nullptr),
              KFACE_SPHERE);
    ExpectAt(point, Pt3D(1, 2, 3), 1e-9);

    // A plane face of a moved body: its corner in the body's own coordinates.
    BodyData* still = MakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    BodyData* moved = MakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    ASSERT_TRUE(KernelTranslateBody(moved, Pt3D(10, 0, 0)).ok());
    auto a = Holding<SolidClass>(still);
    auto b = Holding<SolidClass>(moved);
    Pt3D pa, pb, da, db;
    ASSERT_EQ(GEI_GetFaceGeometry(a.get(), -1, &pa, &da, nullptr, nullptr, nullptr), KFACE_PLANE);
    ASSERT_EQ(GEI_GetFaceGeometry(b.get(), -1, &pb, &db, nullptr, nullptr, nullptr), KFACE_PLANE);
    // The blocks differ only by the move of 10 along x. Equal points mean that the move is left
    // out of the answer; in world coordinates they would differ by 10.
    ExpectAt(pa, pb, 1e-9);
    ExpectAt(da, db, 1e-12);

    int32_t faces = -5;
    EXPECT_EQ(GEI_CountFaces(a.get(), &faces), 1);
    EXPECT_EQ(faces, 6);
    ASurfClass empty;
    faces = -5;
    EXPECT_EQ(GEI_CountFaces(&empty, &faces), 0);
    // Without a body the count is not written, so the -5 remains. Callers must look at the
    // returned value before using the count.
    EXPECT_EQ(faces, -5);
    EXPECT_EQ(GEI_GetFaceGeometry(&empty, -1, &point, &direction, nullptr, nullptr, nullptr),
              KFACE_NONE);
}

TEST_F(FaceQueryTest, TheFaceAcrossTheFirstEdge) {
    BodyData* block = MakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    auto solid = Holding<SolidClass>(block);
    const int32_t face = FaceId(block, 1);
    int32_t edge = 0, neighbour = 0;
    // The call gives the face's first edge and the id of the face on the other side of it.
    ASSERT_EQ(GEI_GetFaceEdgeIds(solid.get(), face, &edge, &neighbour), 1);
    EXPECT_GT(edge, 0);
    EXPECT_GT(neighbour, 0);
    EXPECT_NE(neighbour, face);
    int32_t f1 = 0, f2 = 0;
    ASSERT_EQ(GEI_GetEdgeFaceIds(solid.get(), edge, &f1, &f2), 1);
    // The reverse query must name the same two faces. Their order is not fixed, so both are
    // accepted.
    EXPECT_TRUE((f1 == face && f2 == neighbour) || (f2 == face && f1 == neighbour));

    auto sheet = Holding<ASurfClass>(Rectangle(1, 1));
    // The edge of a lone sheet has no second face, so the answer is 0. The neighbour found above
    // is overwritten with 0 and not left standing.
    EXPECT_EQ(GEI_GetFaceEdgeIds(sheet.get(), FaceId(sheet->Body, 1), &edge, &neighbour), 0);
    EXPECT_EQ(neighbour, 0);
    EXPECT_EQ(GEI_GetFaceEdgeIds(solid.get(), 4242, &edge, &neighbour), 0);
}

TEST_F(FaceQueryTest, TrimmedSurfaces) {
    auto patch = Holding<ASurfClass>(Rectangle(2, 1));
    int32_t loops = 0;
    // The rectangle fills its whole parameter box, so it is not trimmed, yet its single loop is
    // still counted.
    EXPECT_EQ(GEI_IsTrimmedSurface(patch.get(), &loops), 0);
    EXPECT_EQ(loops, 1);

    // A square with a square hole.
    BodyData* outer = nullptr;
    BodyData* inner = nullptr;
    const Pt3D big[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const Pt3D small[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    ASSERT_TRUE(KernelMakePolylineWire(big, 4, true, &outer).ok());
    ASSERT_TRUE(KernelMakePolylineWire(small, 4, true, &inner).ok());
    BodyData* both = nullptr;
    // Combining and covering each make a new body, so the two wires and their combination can be
    // deleted once the holed sheet exists.
    ASSERT_TRUE(KernelCombine(outer, inner, &both).ok());
    BodyData* holed = nullptr;
    ASSERT_TRUE(KernelCoverWires(both, &holed).ok());
    for (BodyData* b : {outer, inner, both})
        GEI_DeleteAcisEntity(b);
    auto withHole = Holding<ASurfClass>(holed);
    EXPECT_EQ(GEI_IsTrimmedSurface(withHole.get(), &loops), 1);
    // One loop is the outer square and the other is the hole.
    EXPECT_EQ(loops, 2);

    // A disk leaves the corners of its parameter box off its edge.
    BodyData* disk = nullptr;
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, &disk).ok());
    auto round = Holding<ASurfClass>(disk);
    // A disk has a single loop just as the rectangle does, so the loop count alone can't decide
    // whether a surface is trimmed. The loops pointer may be null.
    EXPECT_EQ(GEI_IsTrimmedSurface(round.get(), nullptr), 1);
    EXPECT_EQ(GEI_IsTrimmedSurface(nullptr, nullptr), 0);
}

TEST_F(FaceQueryTest, CurvesCrossingFaces) {
    auto cube = Holding<SolidClass>(MakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
    // The line starts and ends outside the cube and crosses it at x = 0 and x = 1.
    LineClass through(Pt3D(-1, 0.5, 0.5), Pt3D(2, 0.5, 0.5));
    Pt3D points[100];
    int32_t count = -1;
    ASSERT_EQ(GEI_IntersectCurveWithFaces(cube.get(), &through, 100, points, &count), 1);
    ASSERT_EQ(count, 2);
    // The order in which the two crossings are found is not relied on, hence the smaller and the
    // larger x.
    EXPECT_NEAR(std::min(points[0].x, points[1].x), 0.0, 1e-7);
    EXPECT_NEAR(std::max(points[0].x, points[1].x), 1.0, 1e-7);
    // The capacity stops the search.
    ASSERT_EQ(GEI_IntersectCurveWithFaces(cube.get(), &through, 1, points, &count), 1);
    EXPECT_EQ(count, 1);

    // A line lying in a face gives no point for that face.
    auto sheet = Holding<ASurfClass>(Rectangle(1, 1));
    LineClass inFace(Pt3D(-1, 0.5, 0), Pt3D(2, 0.5, 0));
    // Finding no point is also a success, and count is set back from 1 to 0. Only an entity
    // without a body, as in the last check, is answered with 0.
    ASSERT_EQ(GEI_IntersectCurveWithFaces(sheet.get(), &inFace, 100, points, &count), 1);
    EXPECT_EQ(count, 0);
    ASurfClass empty;
    EXPECT_EQ(GEI_IntersectCurveWithFaces(&empty, &through, 100, points, &count), 0);
}

}  // namespace
