// Tests of the ellipse entity: its subtypes and setters, the exact inscribed ellipse of a
// parallelogram, the kernel edge, the curve operations, the "Ellipse" record and undo, and
// elliptical body edges turned into ellipses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/circle_test_support.h"
#include "curves/curve_kernel.h"
#include "curves/curve_utils.h"
#include "curves/ellipse_class.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "kernel/ops/body_cover.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/prim_bodies.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::Owned;

constexpr double kPi = 3.141592653589793238462643383279502884;

// The subtype goes in before the points because it decides what they mean, and Changed comes last
// to work out the centre, radii and axes from them. The holder passes ownership to the caller.
Owned<EllipseClass> MakeEllipse(uint8_t subtype, std::initializer_list<Pt3D> pts) {
    Owned<EllipseClass> e(new EllipseClass());
    e->SetSubType(subtype);
    const std::vector<Pt3D> v(pts);
    e->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    e->Changed();
    return e;
}

// A subtype-5 ellipse from its values.
Owned<EllipseClass> ValueEllipse(double major, double minor, double start, double end,
                                 const Pt3D& centre = Pt3D()) {
    Owned<EllipseClass> e(new EllipseClass());
    e->SetSubType(5);
    e->AssignPts(&centre, 1);
    // Here the single point gives only the centre, so the radii and angles are written straight
    // into the geometry before Changed runs. The angles are in degrees.
    e->Geometry.MajorRadius = major;
    e->Geometry.MinorRadius = minor;
    e->Geometry.StartAngle = start;
    e->Geometry.EndAngle = end;
    e->Changed();
    return e;
}

// The parameter t runs from 0 at the start of the curve to 1 at its end, whatever the angles are.
// A failed evaluation is recorded but does not stop the test.
Pt3D At(EllipseClass* e, double t) {
    Pt3D p;
    EXPECT_EQ(e->Evaluate(1, t, &p, nullptr), 1);
    return p;
}

// The length of a curve, measured closely (the curves' own answer works to 0.01).
double Length(CurveClass* c) {
    double len = 0.0;
    EXPECT_EQ(GEI_CurveArcLength(c, 1e-10, 0.0, 1.0, &len), 1);
    return len;
}

// The area of the planar face that covers the curve's closed edge.
double CoveredArea(EllipseClass* e) {
    BodyData* wire = nullptr;
    // Both failures return -1, which no real area can equal, so the caller's comparison fails too.
    if (!GEI_EntityToWire(e, &wire))
        return -1.0;
    BodyData* sheet = nullptr;
    const bool ok = KernelCoverWires(wire, &sheet).ok();
    // The wire is deleted before the result is looked at, so it is released whether or not the
    // cover worked.
    GEI_DeleteAcisEntity(wire);
    if (!ok)
        return -1.0;
    const double area = KernelSheetArea(sheet);
    GEI_DeleteAcisEntity(sheet);
    return area;
}

// a, b with p - c = a u + b v in the plane of u and v.
void ConjugateCoordinates(const Pt3D& d, const Pt3D& u, const Pt3D& v, double* a, double* b) {
    // The vectors u and v need not be perpendicular, so plain dot products are not enough and the
    // two equations are solved together. They must not be parallel, or det is zero. With u = (2,
    // 0, 0), v = (0.5, 1, 0) and d = (2.5, 1, 0): uu = 4, vv = 1.25, uv = 1, du = 5, dv = 2.25 and
    // det = 4, which gives a = 1 and b = 1.
    const double uu = u.Dot(u), vv = v.Dot(v), uv = u.Dot(v);
    const double du = d.Dot(u), dv = d.Dot(v);
    const double det = uu * vv - uv * uv;
    *a = (du * vv - dv * uv) / det;
    *b = (dv * uu - du * uv) / det;
}

TEST_F(CircleTest, EllipseDefaultsAndRadiusSettersThatChangeNothing) {
    EllipseClass e;
    EXPECT_EQ(e.Header.typeCode, QEN_ELLIPSE);
    ExpectNear(e.GetXAxis(), Pt3D(1, 0, 0), 0);
    ExpectNear(e.GetYAxis(), Pt3D(0, 1, 0), 0);
    EXPECT_EQ(e.GetStartAngle(), 0.0);
    EXPECT_EQ(e.GetEndAngle(), 360.0);

    auto one = MakeEllipse(1, {{0, 0, 0}, {4, 2, 0}});
    // A radius of zero, or one as small as 1e-9, is ignored: the radii and the corner point must
    // stay exactly as they were.
    one->SetMajorRadius(0.0);
    one->SetMinorRadius(1e-9);
    EXPECT_DOUBLE_EQ(one->GetMajorRadius(), 2.0);
    EXPECT_DOUBLE_EQ(one->GetMinorRadius(), 1.0);
    ExpectNear(one->Pts[1], Pt3D(4, 2, 0), 0);
}

TEST_F(CircleTest, EllipseByDiagonalAndByCentreAndCorner) {
    auto one = MakeEllipse(1, {{0, 0, 0}, {4, 2, 0}});
    ExpectNear(one->GetCenter(), Pt3D(2, 1, 0));
    EXPECT_NEAR(one->GetMajorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(one->GetMinorRadius(), 1.0, 1e-12);
    EXPECT_NEAR(one->GetLength(0.0, 1.0), 9.688448220548, 1e-6);
    EXPECT_NEAR(CoveredArea(one.get()), 2.0 * kPi, 1e-9);
    // The setter holds the first corner and moves the opposite one, to x = 2 * 3 = 6. The centre
    // therefore shifts from x = 2 to x = 3, and is already right before Changed is called.
    one->SetMajorRadius(3.0);
    ExpectNear(one->Pts[1], Pt3D(6, 2, 0), 1e-12);
    ExpectNear(one->GetCenter(), Pt3D(3, 1, 0), 1e-12);
    ASSERT_EQ(one->Changed(), 1);
    EXPECT_NEAR(one->GetMajorRadius(), 3.0, 1e-12);

    // In subtype 6 the first point is the centre and the second a corner, so the radii are the
    // plain offsets 3 and 2, not half of them. Setting the minor radius moves only the corner's y.
    auto six = MakeEllipse(6, {{0, 0, 0}, {3, 2, 0}});
    EXPECT_NEAR(six->GetMajorRadius(), 3.0, 1e-12);
    EXPECT_NEAR(six->GetMinorRadius(), 2.0, 1e-12);
    six->SetMinorRadius(5.0);
    ExpectNear(six->Pts[1], Pt3D(3, 5, 0), 1e-12);
    ASSERT_EQ(six->Changed(), 1);
    EXPECT_NEAR(six->GetMinorRadius(), 5.0, 1e-12);
}

TEST_F(CircleTest, ParallelogramEllipsesAreTheExactInscribedCurve) {
    struct Case {
        const char* name;
        uint8_t subtype;
        std::vector<Pt3D> pts;
        // Half-sides of the parallelogram: the ellipse is centre + u cos(th) + v sin(th). For
        // corners (0, 0), (4, 0), (5, 2) the centre is the middle of the diagonal, (2.5, 1), with
        // u = (2, 0) and v = (0.5, 1).
        Pt3D centre, u, v;
        // The major radius goes with the X axis and may be the smaller one, as in the last case.
        // The angle of that axis is held in radians, since it is passed straight to cos and sin.
        double major, minor, degreesFromX;
        Pt3D normal;
    };
    const double slanted = 8.5513645 * kPi / 180.0;
    const Case cases[] = {
        {"three corners", 4, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}}, {2.5, 1, 0}, {2, 0, 0},
         {0.5, 1, 0}, 2.0797076269, 0.9616736382, slanted, {0, 0, 1}},
        {"rectangle", 4, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}, {2, 1, 0}, {2, 0, 0}, {0, 1, 0},
         2.0, 1.0, 0.0, {0, 0, 1}},
        // P1 at the end of the shorter axis: the axes still come out whole.
        {"three points", 2, {{0, 0, 0}, {0, 1, 0}, {2, 1, 0}}, {0, 0, 0}, {0, 1, 0}, {2, 0, 0},
         1.0, 2.0, kPi / 2.0, {0, 0, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Owned<EllipseClass> e(new EllipseClass());
        e->SetSubType(k.subtype);
        e->AssignPts(k.pts.data(), static_cast<int32_t>(k.pts.size()));
        ASSERT_EQ(e->Changed(), 1);
        ExpectNear(e->GetCenter(), k.centre, 1e-12);
        EXPECT_NEAR(e->GetMajorRadius(), k.major, 1e-9);
        EXPECT_NEAR(e->GetMinorRadius(), k.minor, 1e-9);
        ExpectNear(e->GetXAxis(), Pt3D(std::cos(k.degreesFromX), std::sin(k.degreesFromX), 0),
                   1e-9);
        // The normal follows u x v, so the order of the points matters: in the last case (0, 1, 0)
        // x (2, 0, 0) points down, giving -Z.
        Pt3D n;
        e->GetGeometry(nullptr, &n, nullptr, nullptr, nullptr);
        ExpectNear(n, k.normal, 1e-12);
        // Dividing by 49 makes the 50 samples include both ends. A point lies on the inscribed
        // ellipse exactly when its coordinates along u and v satisfy a * a + b * b = 1, so this
        // check does not depend on the computed axes or radii.
        for (int i = 0; i < 50; ++i) {
            const Pt3D p = At(e.get(), i / 49.0);
            double a = 0.0, b = 0.0;
            ConjugateCoordinates(p - k.centre, k.u, k.v, &a, &b);
            ASSERT_NEAR(a * a + b * b, 1.0, 1e-9) << i;
            ASSERT_NEAR(p.z, 0.0, 1e-12);
        }
        // The whole edge starts at c + u and its geometry agrees with it.
        ExpectNear(At(e.get(), 0.0), k.centre + k.u, 1e-9);
        // The area is pi times |u x v|, which for the slanted case is 2 pi. It also equals pi
        // times the product of the two radii, 2.0797 * 0.9617 = 2.
        EXPECT_NEAR(CoveredArea(e.get()), kPi * k.u.Cross(k.v).Length(), 1e-9);
    }
}

TEST_F(CircleTest, EllipseWithTheLongerRadiusAcrossGivesItsOwnPoints) {
    auto e = ValueEllipse(1.0, 2.0, 0.0, 360.0, Pt3D(1, 1, 0));
    for (int i = 0; i <= 16; ++i) {
        const double f = i / 16.0, th = 2.0 * kPi * f;
        ExpectNear(At(e.get(), f), Pt3D(1 + std::cos(th), 1 + 2.0 * std::sin(th), 0), 1e-9);
    }
    // The angles are those of the parametric form, not the direction from the centre to the point.
    // They run evenly with the parameter: f = 0.5 gives 75 degrees and the point (cos 75, 2 sin
    // 75).
    auto arc = ValueEllipse(1.0, 2.0, 30.0, 120.0);
    for (int i = 0; i <= 8; ++i) {
        const double f = i / 8.0, th = (30.0 + 90.0 * f) * kPi / 180.0;
        ExpectNear(At(arc.get(), f), Pt3D(std::cos(th), 2.0 * std::sin(th), 0), 1e-9);
    }
}

TEST_F(CircleTest, EllipseSplitsCoverTheCurveOnce) {
    // 10 to 370 is the whole ellipse.
    auto whole = ValueEllipse(3.0, 1.5, 10.0, 370.0);
    Pt3D near;
    double t = 0.0;
    EXPECT_EQ(whole->ClosestPoint(0, Pt3D(-5, 0, 0), &near, nullptr, &t), 1);
    EXPECT_NEAR(near.x, -3.0, 1e-3);
    const double total = Length(whole.get());

    // The cuts at 60 and 200 degrees leave one piece from 60 to 200 and one from 200 on through
    // the start to 60. Their lengths must add up to the whole, so an overlap or a gap shows. A
    // closed ellipse needs two distinct cuts: a single point gives no pieces, and two points
    // 0.00005 apart count as one.
    const Pt3D p0 = whole->PointAtAngle(60.0), p1 = whole->PointAtAngle(200.0);
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        int pieces;
    };
    const Case cases[] = {{"one point", {p0}, 0},
                          {"two points", {p0, p1}, 2},
                          {"two points together", {p0, p0 + Pt3D(0.00005, 0, 0)}, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        qenList out;
        whole->SplitAtPoints(k.pts.data(), static_cast<int32_t>(k.pts.size()), &out);
        ASSERT_EQ(out.GetCount(), k.pieces);
        double sum = 0.0;
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            auto* piece = static_cast<EntData*>(out.GetItem(i));
            auto* arc = dynamic_cast<EllipseClass*>(piece);
            ASSERT_NE(arc, nullptr);
            EXPECT_EQ(arc->Header.subtype, 5);
            sum += Length(arc);
            // The list does not free its items, so each piece is deleted here once it has been
            // measured.
            delete piece;
        }
        if (k.pieces == 2) {
            EXPECT_NEAR(sum, total, 1e-6);
        }
    }

    // An arc split at two points: three pieces end to end.
    auto arc = ValueEllipse(3.0, 1.5, 20.0, 250.0);
    const double arcLength = Length(arc.get());
    const Pt3D cut[2] = {arc->PointAtAngle(90.0), arc->PointAtAngle(180.0)};
    qenList out;
    arc->SplitAtPoints(cut, 2, &out);
    ASSERT_EQ(out.GetCount(), 3);
    double sum = 0.0;
    // Starting from the arc's own start, each piece must begin where the previous one ended. The
    // expected pieces are 20 to 90, 90 to 180 and 180 to 250 degrees, in that order.
    Pt3D prevEnd = At(arc.get(), 0.0);
    for (int32_t i = 0; i < 3; ++i) {
        auto* piece = dynamic_cast<EllipseClass*>(static_cast<EntData*>(out.GetItem(i)));
        ASSERT_NE(piece, nullptr);
        ExpectNear(At(piece, 0.0), prevEnd, 1e-9);
        prevEnd = At(piece, 1.0);
        sum += Length(piece);
        delete piece;
    }
    ExpectNear(prevEnd, At(arc.get(), 1.0), 1e-9);
    EXPECT_NEAR(sum, arcLength, 1e-6);

    // SplitAt: both pieces in the document, the ellipse as it was.
    auto* inDoc = ValueEllipse(3.0, 1.5, 0.0, 360.0).release();
    DocEntities()->Add(inDoc);
    const EllipseGeometry before = inDoc->Geometry;
    // The result comes back through the two global piece pointers. On a full ellipse 0.3 is 108
    // degrees, where the first piece must end. The original keeps its angles because the pieces
    // are new entities.
    inDoc->SplitAt(0, 0.3, Pt3D());
    ASSERT_NE(gSplitPiece1, nullptr);
    ASSERT_NE(gSplitPiece2, nullptr);
    EXPECT_NE(DocEntities()->Find(gSplitPiece1), nullptr);
    EXPECT_NE(DocEntities()->Find(gSplitPiece2), nullptr);
    EXPECT_EQ(inDoc->Geometry.StartAngle, before.StartAngle);
    EXPECT_EQ(inDoc->Geometry.EndAngle, before.EndAngle);
    ExpectNear(At(static_cast<EllipseClass*>(gSplitPiece1), 1.0), At(inDoc, 0.3), 1e-9);
    EXPECT_NEAR(Length(gSplitPiece1) + Length(gSplitPiece2), Length(inDoc), 1e-6);
    // A parameter outside 0 to 1 splits nothing, and both globals become null instead of still
    // pointing at the pieces of the previous call.
    inDoc->SplitAt(0, 1.5, Pt3D());
    EXPECT_EQ(gSplitPiece1, nullptr);
    EXPECT_EQ(gSplitPiece2, nullptr);
}

TEST_F(CircleTest, EllipseArcPicksReverseAndTrim) {
    auto arc = ValueEllipse(3.0, 1.5, 30.0, 120.0);
    Pt3D near, tan;
    // The value lies at neither end, so the 1.0 expected below must have been written by the call.
    // A pick beyond an end returns 0 but still fills in that end's point and parameter.
    double t = 0.5;
    // Beyond the end (past 120 degrees) and beyond the start (before 30).
    EXPECT_EQ(arc->ClosestPoint(0, Pt3D(-3, -0.2, 0), &near, &tan, &t), 0);
    EXPECT_EQ(t, 1.0);
    ExpectNear(near, At(arc.get(), 1.0), 1e-9);
    EXPECT_EQ(arc->ClosestPoint(0, Pt3D(3, -1, 0), &near, &tan, &t), 0);
    EXPECT_EQ(t, 0.0);
    ExpectNear(near, At(arc.get(), 0.0), 1e-9);
    // On the arc.
    const Pt3D mid = arc->PointAtAngle(75.0);
    EXPECT_EQ(arc->ClosestPoint(0, mid * 1.1, &near, &tan, &t), 1);
    ExpectNear(At(arc.get(), t), near, 1e-7);

    // The samples are taken before the reversal because Reverse changes the ellipse in place.
    std::vector<Pt3D> before;
    for (int i = 0; i <= 10; ++i)
        before.push_back(At(arc.get(), i / 10.0));
    // Reversing flips the normal, so an old angle a becomes 360 - a and the ends change places: 30
    // to 120 turns into 360 - 120 = 240 to 360 - 30 = 330. The curve keeps its points and only
    // runs the other way, so sample i matches old sample 10 - i.
    arc->Reverse(0);
    EXPECT_DOUBLE_EQ(arc->GetStartAngle(), 240.0);
    EXPECT_DOUBLE_EQ(arc->GetEndAngle(), 330.0);
    for (int i = 0; i <= 10; ++i)
        ExpectNear(At(arc.get(), i / 10.0), before[10 - i], 1e-9);
    EXPECT_EQ(arc->TrimEnd(Pt3D(1, 1, 0), 1), 0);

    // A parallelogram ellipse reversed keeps its place.
    auto corners = MakeEllipse(4, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}});
    corners->Reverse(0);
    ExpectNear(corners->GetCenter(), Pt3D(2.5, 1, 0), 1e-12);
    for (int i = 0; i < 10; ++i) {
        double a = 0.0, b = 0.0;
        ConjugateCoordinates(At(corners.get(), i / 10.0) - Pt3D(2.5, 1, 0), Pt3D(2, 0, 0),
                             Pt3D(0.5, 1, 0), &a, &b);
        EXPECT_NEAR(a * a + b * b, 1.0, 1e-9);
    }
    Pt3D n;
    corners->GetGeometry(nullptr, &n, nullptr, nullptr, nullptr);
    ExpectNear(n, Pt3D(0, 0, -1), 1e-12);
}

TEST_F(CircleTest, EllipseParameterAngleOfANullRadiusIsThePolarAngle) {
    EllipseClass e;
    e.Geometry.MajorRadius = 0.0;
    e.Geometry.MinorRadius = 1.0;
    // With a zero major radius the parameter angle cannot be solved from the point's x. The result
    // must be the polar angle, which is 90 for a point on the Y axis and is also the value passed
    // in.
    const double a = e.ParamAngleOfPoint(Pt3D(0, 1, 0), 90.0);
    EXPECT_EQ(a, 90.0);
}

TEST_F(CircleTest, EllipseProjectsOntoParallelPlanesAndKeepsItsSubtype) {
    auto e = MakeEllipse(1, {{0, 0, 1}, {4, 2, 1}});
    // The target plane is parallel to the ellipse, so the projection is a pure shift from z = 1 to
    // z = -2. The radii stay the same and the copy is still defined by its diagonal.
    Owned<CurveClass> flat(e->ProjectToPlane(Pt3D(0, 0, -2), Pt3D(0, 0, 1), 0));
    auto* projected = dynamic_cast<EllipseClass*>(flat.get());
    ASSERT_NE(projected, nullptr);
    EXPECT_EQ(projected->Header.subtype, 1);
    ExpectNear(projected->GetCenter(), Pt3D(2, 1, -2), 1e-12);
    EXPECT_NEAR(projected->GetMajorRadius(), 2.0, 1e-12);
}

TEST_F(CircleTest, ParallelogramEllipsesKeepTheirShapeUnderSettersAndScaling) {
    // Centre, side midpoint and corner of a 4 x 2 rectangle: the setters keep a rectangle.
    auto two = MakeEllipse(2, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    ASSERT_NEAR(two->GetMajorRadius(), 2.0, 1e-12);
    // Both the side midpoint and the corner must move. If only the midpoint went to (3, 0, 0) and
    // the corner stayed at (2, 1, 0), the half-side would become (-1, 1, 0), and the slanted
    // figure would have other radii than 3 and 1.
    two->SetMajorRadius(3.0);
    ASSERT_EQ(two->Changed(), 1);
    EXPECT_NEAR(two->GetMajorRadius(), 3.0, 1e-12);
    EXPECT_NEAR(two->GetMinorRadius(), 1.0, 1e-12);
    two->SetMinorRadius(0.5);
    ASSERT_EQ(two->Changed(), 1);
    EXPECT_NEAR(two->GetMajorRadius(), 3.0, 1e-12);
    EXPECT_NEAR(two->GetMinorRadius(), 0.5, 1e-12);
    ExpectNear(two->Pts[2], Pt3D(3, 0.5, 0), 1e-12);

    // Scaling the slanted parallelogram scales the ellipse and nothing more.
    auto four = MakeEllipse(4, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}});
    Matrix3D scale;
    scale.ScaleUniform(2.0);
    scale.SetType(MATRIX_SCALE);
    scale.SetScale(2.0);
    // The defining points are scaled and the radii follow without a separate call to Changed. The
    // corner goes from (5, 2) to (10, 4), and both radii double while the slant stays.
    four->Transform(XFORM_ALL_POINTS, &scale);
    EXPECT_NEAR(four->GetMajorRadius(), 2.0 * 2.0797076269, 1e-9);
    EXPECT_NEAR(four->GetMinorRadius(), 2.0 * 0.9616736382, 1e-9);
    ExpectNear(four->Pts[2], Pt3D(10, 4, 0), 1e-12);

    // An ellipse of stored values only splits into pieces of the same curve.
    auto values = ValueEllipse(2.0, 1.0, 0.0, 360.0);
    // This ellipse has no defining points, so its pieces can take their shape only from the stored
    // centre, axes and radii.
    EllipseClass bare;
    bare.SetSubType(3);
    bare.Geometry = values->Geometry;
    ASSERT_EQ(bare.Changed(), 1);
    const Pt3D cut[2] = {bare.PointAtAngle(45.0), bare.PointAtAngle(135.0)};
    qenList out;
    bare.SplitAtPoints(cut, 2, &out);
    ASSERT_EQ(out.GetCount(), 2);
    auto* piece = static_cast<EllipseClass*>(out.GetItem(0));
    // The first piece runs from the first cut to the second, 45 to 135 degrees; the other one goes
    // on through the start of the ellipse.
    ExpectNear(At(piece, 0.0), cut[0], 1e-9);
    ExpectNear(At(piece, 1.0), cut[1], 1e-9);
    delete piece;
    delete static_cast<EntData*>(out.GetItem(1));
}

TEST_F(CircleTest, EllipsePlaneIsItsOwnWithTheReverseFlagHonoured) {
    auto e = MakeEllipse(6, {{1, 2, 3}, {4, 4, 3}});
    Pt3D n, o;
    EXPECT_EQ(GetCurvePlane(e.get(), &n, &o), 1);
    ExpectNear(n, Pt3D(0, 0, 1), 1e-12);
    ExpectNear(o, Pt3D(1, 2, 3), 0);
    // The flag takes effect at once: the next query returns the opposite normal without a call to
    // Changed in between.
    e->SetReverseNormal(1);
    EXPECT_EQ(GetCurvePlane(e.get(), &n, &o), 1);
    ExpectNear(n, Pt3D(0, 0, -1), 1e-12);
}

// ---- record and undo ----------------------------------------------------------------------------

class EllipseRecordTest : public CircleTest {
protected:
    static void Fill(EllipseClass* e) {
        // These numbers are exact in binary and short in decimal, so both the byte comparison and
        // the text form can be checked without a tolerance. The radii and the end angle differ
        // from a new ellipse's values, so a field that is not read back shows up.
        e->Geometry.MajorRadius = 2.5;
        e->Geometry.MinorRadius = 1.25;
        e->Geometry.StartAngle = 30.0;
        e->Geometry.EndAngle = 120.0;
        e->Geometry.Center = Pt3D(1, -2, 0.5);
        e->Geometry.XAxis = Pt3D(1, 0, 0);
        e->Geometry.YAxis = Pt3D(0, 1, 0);
        e->Geometry.ReverseNormal = 1;
    }
};

TEST_F(EllipseRecordTest, WritesTheRecordByteForByteAndReadsBothForms) {
    EllipseClass e;
    Fill(&e);
    const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath("ellipse/ellipse_v1.bin"));
    // After the 4 leading bytes come 2 for the version, 32 for the radii and angles, 72 for the
    // centre and two axes, and 1 for the reverse flag: 107 in all.
    ASSERT_EQ(fixture.size(), 4u + 107u);
    EXPECT_EQ(Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
                  EXPECT_EQ(e.WriteData(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
              }),
              fixture);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        const std::string bytes = Write(type, [&](DocumentStream* s) { e.WriteData(s, type, 9); });
        EllipseClass back;
        Read(type, bytes, [&](DocumentStream* s) { EXPECT_EQ(back.ReadData(s, type), ENT_RECORD_DONE); });
        // One comparison covers both radii and both angles, which relies on the four doubles
        // standing next to each other from MajorRadius on. Reordering those fields breaks it.
        EXPECT_EQ(std::memcmp(&back.Geometry.MajorRadius, &e.Geometry.MajorRadius, 4 * sizeof(double)), 0);
        ExpectNear(back.Geometry.Center, e.Geometry.Center, 0);
        ExpectNear(back.Geometry.YAxis, e.Geometry.YAxis, 0);
        EXPECT_EQ(back.Geometry.ReverseNormal, 1);
        if (type == STRM_ASCII_DOCUMENT) {
            EXPECT_NE(bytes.find("Major/Minor Radius"), std::string::npos);
            EXPECT_NE(bytes.find("Y-Axis"), std::string::npos);
        }
    }
}

TEST_F(EllipseRecordTest, RefusesOtherVersionsRawStreamsAndDamagedRecords) {
    const std::string v1 = zdtest::ReadFileBytes(zdtest::FixturePath("ellipse/ellipse_v1.bin"));
    ASSERT_FALSE(v1.empty());
    std::string v2 = v1;
    // The version is a two-byte number, high byte first, right after the 4 leading bytes, so index
    // 5 is its low byte.
    v2[5] = 2;
    std::string nan = v1;
    // The minor radius starts at 4 + 2 + 8 = 14, after the leading bytes, the version and the
    // major radius. The bytes 7F F8 followed by zeros are a quiet NaN with the high byte first.
    for (int i = 0; i < 8; ++i)  // the minor radius
        nan[4 + 2 + 8 + i] = static_cast<char>(i == 0 ? 0x7F : (i == 1 ? 0xF8 : 0));
    struct Case {
        const char* name;
        uint8_t type;
        std::string bytes;
    };
    // Cutting at 60 bytes leaves the radii and angles whole, since they end at 38, and breaks off
    // inside the centre.
    const Case cases[] = {{"raw", STRM_RAW_BINARY, v1},
                          {"version 2", STRM_BINARY_DOCUMENT, v2},
                          {"truncated", STRM_BINARY_DOCUMENT, v1.substr(0, 60)},
                          {"not a number", STRM_BINARY_DOCUMENT, nan}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EllipseClass e;
        // This marker must survive. Some of the damaged records hold a readable major radius of
        // 2.5 before the bad part, so a reader that stored fields as it went would overwrite it. A
        // refused record has to leave the ellipse unchanged.
        e.Geometry.MajorRadius = 7.0;
        if (k.type == STRM_RAW_BINARY) {
            // The raw type is refused on its own account, so no stream is needed here.
            EXPECT_EQ(e.ReadData(nullptr, k.type), ENT_RECORD_DROP);
            continue;
        }
        Read(k.type, k.bytes, [&](DocumentStream* s) { EXPECT_EQ(e.ReadData(s, k.type), ENT_RECORD_DROP); });
        EXPECT_EQ(e.Geometry.MajorRadius, 7.0);
        EXPECT_EQ(e.Geometry.MinorRadius, 0.0);
        EXPECT_EQ(e.Geometry.EndAngle, 360.0);
    }
}

TEST_F(CircleTest, EllipseUndoSnapshotRestoresGeometryAndPoints) {
    auto e = MakeEllipse(6, {{0, 0, 0}, {3, 2, 0}});
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    // The snapshot must be taken while the undo list is open and before the edits. One request
    // saves the geometry and the points together, because a restored radius beside a moved corner
    // would be lost at the next Changed.
    EXPECT_EQ(e->UndoAction(UNDO_MISC_DATA, 0), 1);
    UndoCommand* cmd = DocUndo()->TopUndoCmd();
    ASSERT_NE(cmd, nullptr);
    EXPECT_NE(cmd->FindAction(UNDO_MISC_DATA, e.get()), nullptr);
    EXPECT_NE(cmd->FindAction(UNDO_PTS, e.get()), nullptr);
    DocUndo()->CloseList();
    e->SetMinorRadius(5.0);
    e->SetStartAngle(45.0);
    ASSERT_EQ(e->Changed(), 1);
    // The edits moved the corner to (3, 5) and the start angle to 45. Undo has to bring back the
    // saved values exactly, so these checks use no tolerance.
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(e->GetStartAngle(), 0.0);
    EXPECT_EQ(e->GetMinorRadius(), 2.0);
    ExpectNear(e->Pts[1], Pt3D(3, 2, 0), 0);
    EXPECT_EQ(e->UndoAction(16, 0), 0);
}

// ---- body edges -----------------------------------------------------------------------------------

TEST_F(CircleTest, EllipticalBodyEdgesBecomeEllipsesAndCircularOnesCircles) {
    struct Case {
        const char* name;
        double minor;
        int32_t type;
    };
    for (const Case& k : {Case{"elliptic", 1.0, QEN_ELLIPSE}, Case{"circular", 2.0, QEN_CIRCLE}}) {
        SCOPED_TRACE(k.name);
        BodyData* body = nullptr;
        // The cylinder stands on (1, 2, 0) and is 5 high. Its major radius is 2, so a minor radius
        // of 1 gives elliptical rims, while 2 makes both radii equal and the rims must come back
        // as circles.
        ASSERT_TRUE(KernelMakePrimCylinderCone(Pt3D(1, 2, 0), Pt3D(1, 2, 5), 2.0, k.minor, 2.0,
                                               Pt3D(5, 2, 0), &body)
                        .ok());
        qenList curves;
        ASSERT_EQ(GEI_BodyEdgesToCurves(body, 0, 2, 0, nullptr, &curves), 1);
        int found = 0;
        for (int32_t i = 0; i < curves.GetCount(); ++i) {
            auto* c = static_cast<EntData*>(curves.GetItem(i));
            // The list may hold other edge curves too, so only those of the expected type are
            // counted, and each curve is deleted either way.
            if (c->Header.typeCode == k.type) {
                ++found;
                if (auto* e = dynamic_cast<EllipseClass*>(c)) {
                    EXPECT_EQ(e->Header.subtype, 5);
                    EXPECT_NEAR(e->GetMajorRadius(), 2.0, 1e-9);
                    EXPECT_NEAR(e->GetMinorRadius(), 1.0, 1e-9);
                    // The major axis may point either way along X, so only its size is checked.
                    EXPECT_NEAR(std::fabs(e->GetXAxis().x), 1.0, 1e-9);
                    EXPECT_NEAR(e->GetCenter().x, 1.0, 1e-9);
                    EXPECT_NEAR(e->GetCenter().y, 2.0, 1e-9);
                    EXPECT_TRUE(e->IsFullEllipse());
                    EXPECT_NEAR(e->GetLength(0, 1), 9.688448220548, 1e-6);
                }
            }
            delete c;
        }
        // One rim at the bottom and one at the top.
        EXPECT_EQ(found, 2);
        GEI_DeleteAcisEntity(body);
    }
}

} // namespace
