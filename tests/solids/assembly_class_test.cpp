// The assembly solid: where each connection mode puts the copy of the moved solid, the failures
// that keep the last body, the maker's clean-up and what flattening leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "common/test_support.h"
#include "document/stream/document_stream.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "model/model_test_support.h"
#include "solids/assembly_class.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"

namespace {

// Absolute bound for coordinates, unit direction components and the determinant after a placement;
// FaceAt uses its own looser 1e-7 for the picked point.
constexpr double kTol = 1e-9;

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Sub(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}
double Len(const Pt3D& a) {
    return std::sqrt(Dot(a, a));
}
// Needs a vector of non-zero length. A zero vector gives NaN components, and NaN fails both
// EXPECT_NEAR and EXPECT_LT, so a degenerate normal shows up as a test failure.
Pt3D Unit(const Pt3D& a) {
    const double l = Len(a);
    return Pt3D(a.x / l, a.y / l, a.z / l);
}

// A face of a solid with the surface parameters of one point on it. FaceAt fills it and T() turns
// it into an assembly target; the tests also keep it to find the same face and point again on the
// copy.
struct FacePick {
    int32_t id = 0;
    double u = 0, v = 0;
};

// Fixture that builds the kernel bodies, wraps them in document solids and measures the results.
// The helpers that return a value use EXPECT, because a GoogleTest ASSERT only compiles in a
// function returning void.
class AssemblyTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        OtherRegen_Register();
    }
    // Hands the body over to a new solid that is already in the document's entity list. The
    // document owns the solid, so the tests never delete the returned pointer.
    SolidClass* Add(BodyData* body) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, body, 0);
        return solid;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return Add(body);
    }
    SolidClass* Cylinder(const Pt3D& base, const Pt3D& top, double r) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(base, top, r, r, &body).ok());
        return Add(body);
    }
    SolidClass* Sphere(const Pt3D& c, double r) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeSphere(c, r, &body).ok());
        return Add(body);
    }
    // The face under a point of the solid and the point's face parameters.
    static FacePick FaceAt(SolidClass* s, const Pt3D& at) {
        FacePick f;
        f.id = -1;  // any face
        Pt3D p;
        EXPECT_EQ(GEI_EntityClosestPoint(s, at, &p, &f.u, &f.v, &f.id), 1);
        EXPECT_LT(Len(Sub(p, at)), 1e-7);
        return f;
    }
    // The buffer takes 64 positions, far more than the 8 corners of a block, and is then cut to
    // the number really returned.
    static std::vector<Pt3D> Vertices(SolidClass* s) {
        std::vector<Pt3D> pts(64);
        int32_t n = 0;
        EXPECT_EQ(GEI_GetVertexPositions(s, pts.data(), 64, &n), 1);
        pts.resize(n);
        return pts;
    }
    // Bounds of the vertices only, so the result is the true box for blocks but not for solids
    // with curved faces. It returns through pointers because ASSERT_FALSE needs a void function;
    // that check also keeps pts[0] from being read on an empty list.
    static void Box(SolidClass* s, Pt3D* lo, Pt3D* hi) {
        const auto pts = Vertices(s);
        ASSERT_FALSE(pts.empty());
        *lo = *hi = pts[0];
        for (const Pt3D& p : pts) {
            lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
            hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
        }
    }
    // Compares both corners of the vertex box. A block turned by a half turn about its own centre
    // gives the same box as an unturned one, so tests that care about the turn also check a face
    // normal.
    static void ExpectBox(SolidClass* s, const Pt3D& lo, const Pt3D& hi) {
        Pt3D a, b;
        Box(s, &a, &b);
        EXPECT_NEAR(a.x, lo.x, kTol);
        EXPECT_NEAR(a.y, lo.y, kTol);
        EXPECT_NEAR(a.z, lo.z, kTol);
        EXPECT_NEAR(b.x, hi.x, kTol);
        EXPECT_NEAR(b.y, hi.y, kTol);
        EXPECT_NEAR(b.z, hi.z, kTol);
    }
    // Starts at -1, a value no volume has, so a failed query cannot pass for a measured one.
    static double Volume(SolidClass* s) {
        double v = -1;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    // An assembly of the mode between the solids with the targets, linked and regenerated.
    AssemblyClass* Make(int16_t mode, SolidClass* moved, const AssemblyTarget& a, SolidClass* base,
                        const AssemblyTarget& b, double offset = 0.0) {
        // Mode, targets and offset must be set before Assembly_Place, which runs the first
        // regeneration with them. The target kind and the axis faces are not set here, so the
        // point-to-point and insert tests build their assembly by hand. A failed placement returns
        // null and leaves the object in failed_ for later checks.
        auto* as = new AssemblyClass();
        AssemblyClass::SetMode(as, mode);
        AssemblyClass::SetTargetA(as, a.id, a.t1, a.t2);
        AssemblyClass::SetTargetB(as, b.id, b.t1, b.t2);
        AssemblyClass::SetOffset(as, offset);
        made_ = Assembly_Place(as, moved, base);
        if (made_ == nullptr)
            failed_.push_back(as);  // still in the document, which owns it
        return made_;
    }
    AssemblyClass* made_ = nullptr;
    std::vector<AssemblyClass*> failed_;
};

// For a face target, t1 and t2 are the u and v of the picked point. Edge targets use the same two
// fields differently: t1 is the fraction along the edge.
AssemblyTarget T(const FacePick& f) {
    return AssemblyTarget{f.id, f.u, f.v};
}

TEST_F(AssemblyTest, TurningMatrixIsARotationAboutTheCentreForEveryPairOfDirections) {
    // Lies off the origin on purpose: a matrix that turned about the origin instead would still
    // turn the directions correctly but would move this point.
    const Pt3D c(1.5, -2, 0.25);
    const struct {
        Pt3D from, to;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}},   {{0, 0, 1}, {0, 0, -1}},  {{0, 0, -1}, {0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}},  {{0, 1, 0}, {0, -1, 0}},  {{1, 2, 3}, {-1, -2, -3}},
        {{1, 0, 0}, {0, 1, 0}},   {{0, 0, 1}, {1, 0, -1}},  {{3, -1, 2}, {-2, 5, 1}},
    };
    // The first pair needs no turn. The next five are exactly opposed, where the cross product is
    // zero and gives no axis, so the function has to choose one. The last three are ordinary
    // turns, and several vectors are not of unit length.
    for (const auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.from.x << e.from.y << e.from.z << " to " << e.to.x
                                        << e.to.y << e.to.z);
        const Matrix3D m = Assembly_RotationTurning(e.from, e.to, c);
        // A mirror could also carry one direction onto the other, but its determinant would be -1.
        EXPECT_NEAR(m.Determinant3(), 1.0, kTol);
        // The centre stays; the direction (as a vector, no translation) goes onto the other.
        const Pt3D cc = TransformPoint(&c, &m);
        EXPECT_LT(Len(Sub(cc, c)), kTol);
        // The matrix includes a translation, so the direction is tested as the point centre +
        // from, and the centre is subtracted again after the transform.
        const Pt3D tip(c.x + e.from.x, c.y + e.from.y, c.z + e.from.z);
        const Pt3D moved = Sub(TransformPoint(&tip, &m), c);
        // Compared as unit vectors because the two lengths may differ: in the last pair they are
        // the square roots of 14 and 30. The turned vector must keep the length of from, which the
        // next check covers.
        EXPECT_LT(Len(Sub(Unit(moved), Unit(e.to))), kTol);
        EXPECT_NEAR(Len(moved), Len(e.from), kTol);
    }
}

// The bottom of the first block faces -z and the top of the second faces +z, so the normals are
// already opposed as a mate wants them. The copy rises by 1 + 2/25.4, about 1.0787 inches, and its
// height of 3 puts the top at 4 + offset.
TEST_F(AssemblyTest, MateOfOpposedFacesOnlyTranslatesAndKeepsTheOffsetInInches) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 2, 3));
    SolidClass* b = Block(Pt3D(5, 5, 0), Pt3D(7, 7, 1));
    const FacePick bottomA = FaceAt(a, Pt3D(0.5, 0.5, 0));
    const FacePick topB = FaceAt(b, Pt3D(6, 6, 1));
    const double offset = UnitsToInches(2.0, kUnitMillimeters);
    EXPECT_DOUBLE_EQ(offset, 2.0 / 25.4);
    AssemblyClass* as = Make(ASSEMBLY_MATE, a, T(bottomA), b, T(topB), offset);
    ASSERT_NE(as, nullptr);
    EXPECT_EQ(AssemblyClass::GetOffset(as), 2.0 / 25.4);
    // No turn: x and y stay, the bottom lies 2 mm above the base's top.
    ExpectBox(as, Pt3D(0, 0, 1 + offset), Pt3D(1, 2, 4 + offset));
    // The moved solid itself stays where it was; only the assembly's copy is placed.
    ExpectBox(a, Pt3D(0, 0, 0), Pt3D(1, 2, 3));
}

// Both picked faces look towards +z, so the copy has to be turned over. A half turn about a
// horizontal axis through the centroid (0.5, 1, 1.5) brings the top face to z = 0, and a move of 1
// then puts it on the base top. The axis must run along x or y: about the xy diagonal the 1 by 2
// footprint would become 2 by 1.
TEST_F(AssemblyTest, MateOfAgreeingFacesTurnsTheCopyByAHalfTurnNeverAMirror) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 2, 3));
    SolidClass* b = Block(Pt3D(5, 5, 0), Pt3D(7, 7, 1));
    const FacePick topA = FaceAt(a, Pt3D(0.25, 0.5, 3));
    const FacePick topB = FaceAt(b, Pt3D(6, 6, 1));
    const double volume = Volume(a);
    AssemblyClass* as = Make(ASSEMBLY_MATE, a, T(topA), b, T(topB));
    ASSERT_NE(as, nullptr);
    EXPECT_NEAR(Volume(as), volume, 1e-9);
    // Target A's face, found again by its id on the copy, now faces down onto the base top.
    Pt3D p, n;
    ASSERT_EQ(GEI_EvalFaceOfEntity(as, topA.id, topA.u, topA.v, &p, &n), 1);
    EXPECT_NEAR(Unit(n).z, -1.0, kTol);
    EXPECT_NEAR(p.z, 1.0, kTol);
    // The half turn about the centroid keeps the footprint; the copy stands on the base.
    ExpectBox(as, Pt3D(0, 0, 1), Pt3D(1, 2, 4));
    ExpectBox(a, Pt3D(0, 0, 0), Pt3D(1, 2, 3));
}

// The base top lies at z = 3, so the copy's top goes to 3 + 0.5 = 3.5 and its bottom to 2.5. The
// base stands 5 units away in x and y, yet the copy stays over its original footprint, because
// aligning planes fixes only the distance along the normal.
TEST_F(AssemblyTest, AlignOfAgreeingPlanesOnlyMovesAlongTheBaseNormalByTheOffset) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(5, 5, 0), Pt3D(6, 6, 3));
    AssemblyClass* as = Make(ASSEMBLY_ALIGN_PLANES, a, T(FaceAt(a, Pt3D(0.5, 0.5, 1))), b,
                             T(FaceAt(b, Pt3D(5.5, 5.5, 3))), 0.5);
    ASSERT_NE(as, nullptr);
    ExpectBox(as, Pt3D(0, 0, 2.5), Pt3D(1, 1, 3.5));
}

TEST_F(AssemblyTest, AlignOfATiltedPlaneTurnsItOntoTheBaseDirection) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(5, 5, 0), Pt3D(6, 6, 3));
    const FacePick sideA = FaceAt(a, Pt3D(1, 0.5, 0.5));  // +x
    const FacePick topB = FaceAt(b, Pt3D(5.5, 5.5, 3));
    AssemblyClass* as = Make(ASSEMBLY_ALIGN_PLANES, a, T(sideA), b, T(topB));
    ASSERT_NE(as, nullptr);
    Pt3D p, n;
    // The same id and parameters on the copy give the picked point after the move. Its normal was
    // +x and must now be +z, and with no offset it lies in the base plane z = 3.
    ASSERT_EQ(GEI_EvalFaceOfEntity(as, sideA.id, sideA.u, sideA.v, &p, &n), 1);
    EXPECT_NEAR(Unit(n).z, 1.0, kTol);
    EXPECT_NEAR(p.z, 3.0, kTol);
}

// The first axis runs along z and the second along (1, 0, -1), so as lines they meet at 45
// degrees. An axis has no preferred sense, so the placement may leave the two directions opposed
// when that takes the smaller turn.
TEST_F(AssemblyTest, ConcentricAxesTurnByTheSmallerAngleAndIgnoreTheOffset) {
    SolidClass* a = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 0.5);
    SolidClass* b = Cylinder(Pt3D(5, 5, 0), Pt3D(6, 5, -1), 1.0);
    const FacePick sideA = FaceAt(a, Pt3D(0.5, 0, 1));
    const FacePick capA = FaceAt(a, Pt3D(0.1, 0.1, 2));
    const FacePick sideB = FaceAt(b, Pt3D(5.5, 6, -0.5));
    Pt3D pB, dB;
    double r1, r2;
    ASSERT_EQ(GEI_GetFaceGeometry(b, sideB.id, &pB, &dB, &r1, &r2, nullptr), KFACE_CONE);
    dB = Unit(dB);
    Pt3D capNormal0, capPoint0;
    ASSERT_EQ(GEI_EvalFaceOfEntity(a, capA.id, capA.u, capA.v, &capPoint0, &capNormal0), 1);
    // The axes point more against each other than with each other.
    Pt3D pA, dA;
    ASSERT_EQ(GEI_GetFaceGeometry(a, sideA.id, &pA, &dA, &r1, &r2, nullptr), KFACE_CONE);
    // Guards the set-up, since the kernel chooses the sense of each axis. With these directions
    // the product is about -0.707, an angle of 135 degrees. If it were positive, the smaller turn
    // would simply bring the directions together and the cap check below would expect the wrong
    // sign.
    ASSERT_LT(Dot(dA, dB), 0.0);

    AssemblyClass* as = Make(ASSEMBLY_CONCENTRIC, a, T(sideA), b, T(sideB), 7.0);
    ASSERT_NE(as, nullptr);
    Pt3D pC, dC;
    ASSERT_EQ(GEI_GetFaceGeometry(as, sideA.id, &pC, &dC, &r1, &r2, nullptr), KFACE_CONE);
    dC = Unit(dC);
    // Either sign is concentric; the cap normal below tells which way the copy was turned.
    EXPECT_NEAR(std::fabs(Dot(dC, dB)), 1.0, kTol);
    // The copy's axis point lies on the base axis.
    const Pt3D w = Sub(pC, pB);
    // Taking away the part of w along the base axis leaves the distance from that axis, so the
    // position along the axis does not matter here.
    EXPECT_LT(Len(Sub(w, Pt3D(Dot(w, dB) * dB.x, Dot(w, dB) * dB.y, Dot(w, dB) * dB.z))), kTol);
    // The smaller turn (45 degrees, not 135) takes the top cap's normal against the base axis.
    Pt3D cp, cn;
    ASSERT_EQ(GEI_EvalFaceOfEntity(as, capA.id, capA.u, capA.v, &cp, &cn), 1);
    EXPECT_NEAR(Dot(Unit(cn), dB), -1.0, kTol);
}

// The copy moves by (7, -1, 0.5) - (1, 2, 3) = (6, -3, -2.5). The radii differ, 1 and 2, to show
// that only the centres count.
TEST_F(AssemblyTest, SphereCentresMoveTheCopyByTheCentresDifference) {
    SolidClass* a = Sphere(Pt3D(1, 2, 3), 1.0);
    SolidClass* b = Sphere(Pt3D(7, -1, 0.5), 2.0);
    const FacePick fa = FaceAt(a, Pt3D(2, 2, 3));
    const FacePick fb = FaceAt(b, Pt3D(9, -1, 0.5));
    AssemblyClass* as = Make(ASSEMBLY_SPHERE_CENTRES, a, T(fa), b, T(fb));
    ASSERT_NE(as, nullptr);
    Pt3D c, d;
    double r1, r2;
    ASSERT_EQ(GEI_GetFaceGeometry(as, fa.id, &c, &d, &r1, &r2, nullptr), KFACE_SPHERE);
    EXPECT_LT(Len(Sub(c, Pt3D(7, -1, 0.5))), kTol);
    // A plane target fails the mode.
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    EXPECT_EQ(Make(ASSEMBLY_SPHERE_CENTRES, block, T(FaceAt(block, Pt3D(0.5, 0.5, 1))), b, T(fb)),
              nullptr);
}

// The edge of the solid's display curves that passes through the point, and its fraction there.
CurveClass* EdgeThrough(SolidClass* s, const Pt3D& at, double* t, bool circle) {
    // Edge curves come from tessellation, so it is run once here if the solid has none yet.
    if (s->EdgeCurves.GetCount() == 0)
        s->Tessellate(1, 0, 0);
    for (int32_t i = 0; i < s->EdgeCurves.GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves.GetItem(i)));
        if (c == nullptr)
            continue;
        if ((c->IsType(QEN_CIRCLE) != 0) != circle)
            continue;
        if (circle) {
            Pt3D centre;
            static_cast<CircleClass*>(c)->GetCenter(&centre);
            if (Len(Sub(centre, at)) < 1e-9)
                return c;
            continue;
        }
        Pt3D near, tan;
        double f = 0;
        if (c->ClosestPoint(0, at, &near, &tan, &f) && Len(Sub(near, at)) < 1e-9) {
            *t = f;
            return c;
        }
    }
    return nullptr;
}

// The kernel decides which way the edge runs. At fraction 0.25 the point is (1, 0, 0) or (3, 0,
// 0), and the copy moves by (9, 10, 2) or (7, 10, 2). The expected box is therefore derived from
// the evaluated point, not from fixed numbers.
TEST_F(AssemblyTest, PointToPointPutsAnEdgePointOnACircleCentre) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(4, 1, 1));
    SolidClass* b = Cylinder(Pt3D(10, 10, 0), Pt3D(10, 10, 2), 1.0);
    double t = 0;
    CurveClass* edge = EdgeThrough(a, Pt3D(1, 0, 0), &t, false);
    ASSERT_NE(edge, nullptr);
    // The edge along x from (0,0,0) to (4,0,0) or back: its point at 0.25.
    Pt3D at;
    ASSERT_EQ(edge->Evaluate(0, 0.25, &at, nullptr), 1);
    CurveClass* rim = EdgeThrough(b, Pt3D(10, 10, 2), &t, true);
    ASSERT_NE(rim, nullptr);
    auto* as = new AssemblyClass();
    AssemblyClass::SetMode(as, ASSEMBLY_POINT_TO_POINT);
    AssemblyClass::SetTargetKind(as, ASSEMBLY_POINT_TARGETS);
    AssemblyClass::SetTargetA(as, edge->GetEdgeId(), 0.25, 0);
    // The pair 0.5, 0.5 on a circular edge stands for its centre; a point on an edge has t2 = 0.
    AssemblyClass::SetTargetB(as, rim->GetEdgeId(), 0.5, 0.5);
    ASSERT_EQ(Assembly_Place(as, a, b), as);
    const Pt3D d = Sub(Pt3D(10, 10, 2), at);
    ExpectBox(as, d, Pt3D(4 + d.x, 1 + d.y, 1 + d.z));

    // An edge id that is not on the solid fails; the solid keeps its last body.
    AssemblyClass::SetTargetA(as, 987654, 0.25, 0);
    // The object was placed successfully above, so it has a body to fall back on. The unchanged
    // box shows that a failed regeneration neither clears nor moves it.
    EXPECT_EQ(as->Regenerate(), 0);
    ExpectBox(as, d, Pt3D(4 + d.x, 1 + d.y, 1 + d.z));
    // A target kind other than points fails too.
    AssemblyClass::SetTargetA(as, edge->GetEdgeId(), 0.25, 0);
    AssemblyClass::SetTargetKind(as, 0);
    EXPECT_EQ(AssemblyClass::Regenerate(as), 0);
}

// Each case clicks one solid at a point and states whether a target is found. An expected t1 of -1
// means any fraction from 0 to 1 with t2 = 0, since the edge's direction is not known: the quarter
// point may come back as 0.25 or 0.75. The near misses bracket the tolerances: a rim centre is
// still found at 5e-5 off, a sphere centre at 5e-6 but not at 1e-4.
TEST_F(AssemblyTest, ConnectionClicksNameCentresEdgePointsAndSphereCentres) {
    // A block, a disc of radius 1 and a ball, each a solid of its own.
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 1, 1));
    SolidClass* disc = Cylinder(Pt3D(2, 0, 1), Pt3D(2, 0, 1.5), 1.0);
    SolidClass* ball = Sphere(Pt3D(-5, 2, 1), 1.5);
    const int32_t ballFace = FaceAt(ball, Pt3D(-3.5, 2, 1)).id;
    double t = 0;
    CurveClass* rim = EdgeThrough(disc, Pt3D(2, 0, 1), &t, true);
    ASSERT_NE(rim, nullptr);
    const struct {
        const char* what;
        SolidClass* solid;
        int32_t face;
        Pt3D at;
        bool found;
        double t1, t2;
    } cases[] = {
        {"rim centre", disc, 0, Pt3D(2, 0, 1), true, 0.5, 0.5},
        {"rim centre, 5e-5 off", disc, 0, Pt3D(2, 0.00005, 1), true, 0.5, 0.5},
        {"on the rim", disc, 0, Pt3D(3, 0, 1.5), true, -1, 0},
        {"edge point at a quarter", block, 0, Pt3D(1, 0, 0), true, -1, 0},
        {"beside an edge beyond its end", block, 0, Pt3D(4.5, 0, 0.00005), false, 0, 0},
        {"in a face, off every edge", block, 0, Pt3D(2, 0.5, 1), false, 0, 0},
        {"sphere centre", ball, ballFace, Pt3D(-5, 2, 1), true, 0, 1},
        {"sphere centre, 5e-6 off", ball, ballFace, Pt3D(-5, 2, 1.000005), true, 0, 1},
        {"near the sphere centre, 1e-4 off", ball, ballFace, Pt3D(-5, 2, 1.0001), false, 0, 0},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.what);
        AssemblyTarget target;
        ASSERT_EQ(Assembly_ConnectionTarget(e.solid, e.face, e.at, &target), e.found);
        // A target that was not found carries nothing to compare.
        if (!e.found)
            continue;
        if (e.t1 >= 0) {
            EXPECT_EQ(target.t1, e.t1);
            EXPECT_EQ(target.t2, e.t2);
        } else {
            EXPECT_GE(target.t1, 0.0);
            EXPECT_LE(target.t1, 1.0);
            EXPECT_EQ(target.t2, 0.0);
        }
        // A sphere centre is named by the id of its face, a rim centre by the id of its edge.
        if (e.solid == ball) {
            EXPECT_EQ(target.id, ballFace);
        }
        if (std::string(e.what) == "rim centre") {
            EXPECT_EQ(target.id, rim->GetEdgeId());
        }
    }
}

TEST_F(AssemblyTest, ACircleCentreWinsOverAnEdgePassingThroughTheClick) {
    // A half cylinder: its straight diameter edge passes through the centre of its half-circle
    // rim.
    BodyData* whole = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, 1.0, &whole).ok());
    BodyData* cutter = nullptr;
    // The block reaches past the cylinder in x and z and covers y from -2 to 0, so its only side
    // passing through the cylinder is the plane y = 0, which holds the axis.
    ASSERT_TRUE(KernelMakeBlock(Pt3D(-2, -2, -1), Pt3D(2, 0, 2), &cutter).ok());
    ASSERT_TRUE(KernelBooleanInto(1, whole, cutter, 0).ok());
    // Only the cylinder's body goes to a solid through Add; the cutter stays with the test and is
    // freed here.
    GEI_DeleteAcisEntity(cutter);
    SolidClass* s = Add(whole);
    double t = 0;
    ASSERT_NE(EdgeThrough(s, Pt3D(0.5, 0, 0), &t, false), nullptr);  // the diameter edge
    AssemblyTarget target;
    ASSERT_TRUE(Assembly_ConnectionTarget(s, 0, Pt3D(0, 0, 0), &target));
    EXPECT_EQ(target.t1, 0.5);
    // This value decides the test. The origin is also the middle of the diameter edge, so an edge
    // point would give t1 = 0.5 as well, but with t2 = 0.
    EXPECT_EQ(target.t2, 0.5);
    // And the rim centre is what mode 5 then moves to.
    SolidClass* a = Block(Pt3D(10, 0, 0), Pt3D(11, 1, 1));
    auto* as = new AssemblyClass();
    AssemblyClass::SetMode(as, ASSEMBLY_POINT_TO_POINT);
    AssemblyClass::SetTargetKind(as, ASSEMBLY_POINT_TARGETS);
    AssemblyTarget corner;
    // Several edges meet at this corner. Whichever one is found, its id and fraction describe the
    // same point, so the copy moves by (-10, 0, 0) in any case.
    ASSERT_TRUE(Assembly_ConnectionTarget(a, 0, Pt3D(10, 0, 0), &corner));
    AssemblyClass::SetTargetA(as, corner.id, corner.t1, corner.t2);
    AssemblyClass::SetTargetB(as, target.id, target.t1, target.t2);
    ASSERT_EQ(Assembly_Place(as, a, s), as);
    ExpectBox(as, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
}

// Insert needs two pairs of faces: the planar ones go in as targets A and B, the cylindrical ones
// as axis faces. The axis step moves the peg to x = y = 5, then the mate sets its bottom at the
// hub's top plus the offset, 1 + 0.25 = 1.25, facing down.
TEST_F(AssemblyTest, InsertMakesTheAxesConcentricThenMatesThePlanarFaces) {
    SolidClass* peg = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 0.5);
    SolidClass* hub = Cylinder(Pt3D(5, 5, 0), Pt3D(5, 5, 1), 1.0);
    const FacePick pegSide = FaceAt(peg, Pt3D(0.5, 0, 1));
    const FacePick pegBottom = FaceAt(peg, Pt3D(0.1, 0.1, 0));
    const FacePick hubSide = FaceAt(hub, Pt3D(6, 5, 0.5));
    const FacePick hubTop = FaceAt(hub, Pt3D(5.1, 5.1, 1));
    auto* as = new AssemblyClass();
    AssemblyClass::SetMode(as, ASSEMBLY_INSERT);
    AssemblyClass::SetTargetA(as, pegBottom.id, pegBottom.u, pegBottom.v);
    AssemblyClass::SetTargetB(as, hubTop.id, hubTop.u, hubTop.v);
    AssemblyClass::SetAxisFaces(as, pegSide.id, hubSide.id);
    AssemblyClass::SetOffset(as, 0.25);
    ASSERT_EQ(Assembly_Place(as, peg, hub), as);
    // The targets are back after the axis step.
    EXPECT_EQ(AssemblyClass::GetTargetA(as).id, pegBottom.id);
    EXPECT_EQ(AssemblyClass::GetTargetB(as).t1, hubTop.u);
    Pt3D p, d;
    double r1, r2;
    ASSERT_EQ(GEI_GetFaceGeometry(as, pegSide.id, &p, &d, &r1, &r2, nullptr), KFACE_CONE);
    EXPECT_NEAR(p.x, 5, kTol);
    EXPECT_NEAR(p.y, 5, kTol);
    Pt3D q, n;
    ASSERT_EQ(GEI_EvalFaceOfEntity(as, pegBottom.id, pegBottom.u, pegBottom.v, &q, &n), 1);
    EXPECT_NEAR(q.z, 1.25, kTol);
    EXPECT_NEAR(Unit(n).z, -1.0, kTol);
}

// For modes 0 and 7 the assembly's own step has nothing to do and reports success even without a
// body. The full regeneration then succeeds only if the solid already has a body, which it leaves
// in place.
TEST_F(AssemblyTest, ModesOutsideOneToSixKeepTheBodyAndNeedOne) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    for (int16_t mode : {int16_t{0}, int16_t{7}}) {
        SCOPED_TRACE(mode);
        AssemblyClass bare;
        AssemblyClass::SetMode(&bare, mode);
        EXPECT_EQ(AssemblyClass::Regenerate(&bare), 1);
        EXPECT_EQ(bare.Regenerate(), 0);  // through the regeneration chain: no body
        AssemblyClass bodied;
        AssemblyClass::SetMode(&bodied, mode);
        GEI_CopyEntity(a, &bodied, 0);
        EXPECT_EQ(bodied.Regenerate(), 1);
        ExpectBox(&bodied, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    }
}

TEST_F(AssemblyTest, MissingParentsOrFacesFailAndTheMakerLeavesNothingLinked) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(5, 5, 0), Pt3D(6, 6, 1));
    for (int16_t mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        AssemblyClass lone;
        AssemblyClass::SetMode(&lone, mode);
        // Point-to-point also fails on a wrong target kind. Setting the right one leaves the
        // missing parents as the cause of failure in that mode too.
        AssemblyClass::SetTargetKind(&lone, ASSEMBLY_POINT_TARGETS);
        EXPECT_EQ(AssemblyClass::Regenerate(&lone), 0);
    }
    // A face id that is on neither solid: the first regeneration fails.
    AssemblyClass* as = Make(ASSEMBLY_MATE, a, AssemblyTarget{424242, 0, 0}, b,
                             T(FaceAt(b, Pt3D(5.5, 5.5, 1))));
    EXPECT_EQ(as, nullptr);
    ASSERT_EQ(failed_.size(), 1u);
    AssemblyClass* left = failed_[0];
    // After a failed placement the object is marked deleted and has no links of its own.
    EXPECT_EQ(left->Links, nullptr);
    EXPECT_TRUE(left->IsDeleted(2));
    EXPECT_EQ(Assembly_MovedSolid(left), nullptr);
    EntData* child = nullptr;
    // Both parents are checked, because a child link left on either one would still lead to the
    // deleted assembly.
    EXPECT_FALSE(LinkMgr::GetChild(a->Links, LINK_ASSEMBLY, 1, &child));
    EXPECT_FALSE(LinkMgr::GetChild(b->Links, LINK_ASSEMBLY, 1, &child));
}

// Flattening turns the assembly into a plain body solid and drops its links, but its mode field
// stays readable. The base is then raised by 10 and both solids are regenerated. A copy still tied
// to the base would end at z = 11 to 12; this one stays at 1 to 2.
TEST_F(AssemblyTest, FlatteningLeavesAPlainSolidThatTheBaseNoLongerMoves) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(5, 5, 0), Pt3D(6, 6, 1));
    AssemblyClass* as =
        Make(ASSEMBLY_MATE, a, T(FaceAt(a, Pt3D(0.5, 0.5, 0))), b, T(FaceAt(b, Pt3D(5.5, 5.5, 1))));
    ASSERT_NE(as, nullptr);
    FlattenDocumentHistory();
    EXPECT_EQ(as->GetKind(), SOLID_KIND_BODY);
    EXPECT_EQ(as->Links, nullptr);
    EXPECT_EQ(AssemblyClass::GetMode(as), ASSEMBLY_MATE);
    Matrix3D up;
    up.Translate(0, 0, 10);
    ASSERT_EQ(GEI_TransformEntity(b, &up), 1);
    b->Regenerate();
    EXPECT_EQ(as->Regenerate(), 1);
    ExpectBox(as, Pt3D(0, 0, 1), Pt3D(1, 1, 2));
}

TEST_F(AssemblyTest, AFlattenedAssemblySavedAndReadKeepsItsBodyAndFields) {
    SolidClass* peg = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 0.5);
    SolidClass* hub = Cylinder(Pt3D(5, 5, 0), Pt3D(5, 5, 1), 1.0);
    const FacePick pegBottom = FaceAt(peg, Pt3D(0.1, 0.1, 0));
    const FacePick hubTop = FaceAt(hub, Pt3D(5.1, 5.1, 1));
    auto* as = new AssemblyClass();
    AssemblyClass::SetMode(as, ASSEMBLY_INSERT);
    AssemblyClass::SetTargetA(as, pegBottom.id, pegBottom.u, pegBottom.v);
    AssemblyClass::SetTargetB(as, hubTop.id, hubTop.u, hubTop.v);
    AssemblyClass::SetAxisFaces(as, FaceAt(peg, Pt3D(0.5, 0, 1)).id, FaceAt(hub, Pt3D(6, 5, 0.5)).id);
    // 0.125 is exact in binary and short in decimal, so it can be compared for equality after both
    // the binary and the text round trip.
    AssemblyClass::SetOffset(as, 0.125);
    ASSERT_EQ(Assembly_Place(as, peg, hub), as);
    FlattenDocumentHistory();
    ASSERT_EQ(as->GetKind(), SOLID_KIND_BODY);

    // The format version is a global setting, so the old value is kept and put back after the loop
    // for the tests that follow.
    const int16_t savedFormat = GetFileFormatVersion();
    zdtest::TempDir dir;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(type);
        const std::string path = dir.file("assembly" + std::to_string(type));
        SetFileFormatVersion(9);
        DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        ASSERT_NE(out, nullptr);
        as->WriteData(out, type, 9);
        STRM_CloseFile(out, type);
        // Read back as a plain SolidClass, not an AssemblyClass. The static getters accept it
        // because the assembly's values are stored in fields of the solid.
        SolidClass back;
        back.SetKind(SOLID_KIND_BODY);
        DocumentStream* in = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
        ASSERT_NE(in, nullptr);
        back.ReadData(in, type);
        STRM_CloseFile(in, type);
        EXPECT_EQ(AssemblyClass::GetMode(&back), ASSEMBLY_INSERT);
        EXPECT_EQ(AssemblyClass::GetTargetA(&back).id, pegBottom.id);
        // Text documents carry doubles to 15 digits.
        const double digits = type == STRM_BINARY_DOCUMENT ? 0.0 : 1e-14;
        // The binary document must return the parameters bit for bit, hence a tolerance of zero
        // there.
        EXPECT_NEAR(AssemblyClass::GetTargetA(&back).t1, pegBottom.u, digits);
        EXPECT_NEAR(AssemblyClass::GetTargetB(&back).t2, hubTop.v, digits);
        EXPECT_EQ(AssemblyClass::GetOffset(&back), 0.125);
        EXPECT_EQ(back.Dim[5], as->Dim[5]);
        EXPECT_EQ(back.Dim[6], as->Dim[6]);
        ASSERT_NE(back.Body, nullptr);
        Pt3D q, n;
        // The saved body must keep its face ids: the peg's bottom is looked up by the id picked
        // before placement and lies at 1 + 0.125 = 1.125.
        ASSERT_EQ(GEI_EvalFaceOfEntity(&back, pegBottom.id, pegBottom.u, pegBottom.v, &q, &n), 1);
        EXPECT_NEAR(q.z, 1.125, kTol);
        EXPECT_EQ(back.Regenerate(), 1);  // a body-only solid keeps its body
    }
    SetFileFormatVersion(savedFormat);
}

}  // namespace
