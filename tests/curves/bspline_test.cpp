// Tests of the B-spline entity: the kernel edge of each kind, slope points, display segments,
// the "BSpline" record (fixtures, old versions, damaged counts), reversal, point and slope
// editing, undo, the pick test, points turned into points with handles, curves sampled into
// Hermite B-splines, the two makers and spline edges turned into exact B-splines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "common/test_support.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "workplane/cp_class.h"

namespace {

using circletest::ExpectNear;

constexpr double kPi = 3.141592653589793;

using Owned = std::unique_ptr<BSplClass>;

// Takes the points by value, so a call can pass a braced list. Nothing is regenerated here: a test
// first sets whatever else the curve needs (knots, weights, statuses) and then calls Changed(),
// which tells by 1 or 0 whether the edge came out.
Owned Make(uint8_t subtype, std::vector<Pt3D> pts) {
    Owned b(new BSplClass());
    b->SetSubType(subtype);
    b->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    return b;
}

// The nine poles of the full unit circle as rational quadratic pieces.
Owned UnitCircle(std::vector<double> knots) {
    // The corner poles need the weight cos 45° = 0.7071 for the pieces to be true quarter circles.
    // In the middle of the first one x is (0.25 + 0.5 * 0.7071) / (0.5 + 0.5 * 0.7071) = 0.6036 /
    // 0.8536 = 0.7071, and y is the same, so the point lies at distance 1.
    const double s = std::sqrt(0.5);
    Owned b = Make(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0},
                       {1, -1, 0}, {1, 0, 0}});
    b->S4 = BSPL_EXACT_NURBS;
    b->NurbDegree = 2;
    // The caller picks the knots, so the same poles serve for both knot forms, for a refused count
    // and for uneven knots.
    b->Knots = knots;
    b->Weights = {1, s, 1, s, 1, s, 1, s, 1};
    return b;
}

// Points at evenly spaced parameters from 0 to 1, both ends included. The count must be at least
// 2, since the step divides by count - 1. Two curves compared sample by sample must agree in
// parametrization too, not just in shape.
std::vector<Pt3D> Samples(CurveClass* c, int count = 20) {
    std::vector<Pt3D> out;
    for (int i = 0; i < count; ++i) {
        Pt3D p;
        EXPECT_EQ(c->Evaluate(1, i / double(count - 1), &p, nullptr), 1);
        out.push_back(p);
    }
    return out;
}

double DistanceToCurve(CurveClass* c, const Pt3D& p) {
    Pt3D foot, tan;
    double t = 0.0;
    c->ClosestPoint(0, p, &foot, &tan, &t);
    return Pt3DDistance(foot, p);
}

// The derivative is returned with its length, not as a unit vector: the Hermite test checks the
// magnitude as well as the direction.
Pt3D Derivative(CurveClass* c, double t) {
    Pt3D p, d;
    EXPECT_EQ(GEI_CurvePointAt(c, t, &p, &d), 1);
    return d;
}

// The length of the cross product is |a| |b| sin(angle), so tol bounds the sine of the angle
// whatever the lengths are. The dot product rejects opposite directions, and also a zero vector,
// which would pass the first condition.
bool Parallel(const Pt3D& a, const Pt3D& b, double tol = 1e-6) {
    return a.Cross(b).Length() <= tol * a.Length() * b.Length() && a.Dot(b) > 0.0;
}

class BSplineTest : public circletest::CircleTest {
protected:
    void TearDown() override {
        // A test may have pointed this global at a plane on its own stack. It is reset here
        // because TearDown also runs after a failed ASSERT has left the test early.
        gWorkPlane = nullptr;
        circletest::CircleTest::TearDown();
    }
    // A record written by the class and read back into a fresh B-spline with the points.
    std::string WriteRecord(BSplClass* b, int16_t format, uint8_t type = STRM_BINARY_DOCUMENT) {
        // The bytes begin with the four length bytes, so they compare directly with Block() of a
        // fixture body.
        return Write(type, [&](DocumentStream* s) { EXPECT_EQ(b->WriteData(s, type, format), ENT_RECORD_DONE); });
    }
    // The points are not part of what is read here. The target must already hold as many as the
    // record was written for, because the weight count is checked against them.
    int16_t ReadRecord(BSplClass* into, const std::string& bytes, uint8_t type = STRM_BINARY_DOCUMENT) {
        int16_t r = 0;
        Read(type, bytes, [&](DocumentStream* s) { r = into->ReadData(s, type); });
        return r;
    }
    // Four bytes of block length (the total) and the body.
    static std::string Block(const std::string& body) {
        // The length counts its own four bytes and is stored high byte first: a body of 72 bytes
        // gets 76, written as 00 00 00 4C.
        const uint32_t n = static_cast<uint32_t>(body.size() + 4);
        std::string b;
        for (int shift : {24, 16, 8, 0})
            b.push_back(static_cast<char>((n >> shift) & 0xFF));
        return b + body;
    }
};

// ---- the kernel edge of each kind ------------------------------------------------------------------

TEST_F(BSplineTest, ControlPointsGiveUniformClampedCubicKnots) {
    Owned b = Make(3, {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -1, 0}, {5, 0, 1}});
    ASSERT_EQ(b->Changed(), 1);
    NurbDataClass r;
    ASSERT_EQ(GEI_GetCurveSplineData(b.get(), &r, true), 1);
    EXPECT_EQ(r.degree, 3);
    ASSERT_EQ(r.numKnots, 8);  // the stored form of 0,0,0,0,1/3,2/3,1,1,1,1
    // Six poles of degree 3 make 6 - 3 = 3 spans, hence the two inner knots at 1/3 and 2/3. The
    // full form would have 6 + 3 + 1 = 10 knots; the stored one leaves out the first and the last.
    const double expected[8] = {0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(r.knots[i], expected[i], 1e-12) << i;
    Pt3D p;
    // With clamped knots the curve starts exactly in the first pole and ends in the last, which it
    // does not do for the poles between.
    b->Evaluate(1, 0.0, &p, nullptr);
    ExpectNear(p, b->Pts[0], 1e-12);
    b->Evaluate(1, 1.0, &p, nullptr);
    ExpectNear(p, b->Pts[5], 1e-12);
}

TEST_F(BSplineTest, ExactNurbsTakesEitherKnotFormAndRefusesAnyOther) {
    // Nine poles of degree 2 take 9 + 2 - 1 = 10 knots in the short form or 9 + 2 + 1 = 12 in the
    // full one.
    const std::vector<std::vector<double>> forms = {
        {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1},
        {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}};
    for (const auto& knots : forms) {
        SCOPED_TRACE(knots.size());
        Owned b = UnitCircle(knots);
        ASSERT_EQ(b->Changed(), 1);
        // Bit 0 of DisplayMethod is clear after a good regeneration and set after a failed one, as
        // the refused curve at the end of this test shows.
        EXPECT_EQ(b->DisplayMethod & 1, 0);
        // This also proves that the weights are used: without them the middle of the first quarter
        // would be (0.75, 0.75), at distance 1.06 instead of 1.
        for (const Pt3D& p : Samples(b.get(), 37))
            EXPECT_NEAR(p.Length(), 1.0, 1e-12);
        EXPECT_NEAR(b->GetLength(0.0, 1.0), 2 * kPi, 1e-6);
    }
    // The same curve from lists.
    Owned model = UnitCircle(forms[0]);
    qenList points(sizeof(Pt3D), 4), weights(sizeof(double), 4), knots(sizeof(double), 4);
    for (int i = 0; i < model->NumDefPts; ++i)
        points.Append(&model->Pts[i], 0);
    for (const double& w : model->Weights)
        weights.Append(&w, 0);
    for (const double& k : model->Knots)
        knots.Append(&k, 0);
    // The lists hold the ten-knot form. The maker switches the exact definition on itself, so S4
    // is not set here.
    Owned listed(BSplClass::BSplClassFromLists(2, &points, &weights, &knots));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->S4, BSPL_EXACT_NURBS);
    ASSERT_EQ(listed->Changed(), 1);
    for (const Pt3D& p : Samples(listed.get(), 37))
        EXPECT_NEAR(p.Length(), 1.0, 1e-12);

    // Eleven knots fit neither 10 nor 12. The curve is then left without a kernel entity instead
    // of falling back to uniform knots.
    Owned bad = UnitCircle({0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1});
    EXPECT_EQ(bad->Changed(), 0);
    EXPECT_EQ(bad->DisplayMethod & 1, 1);
    EXPECT_EQ(GEI_GetEntity(bad.get()), nullptr);
}

TEST_F(BSplineTest, ThroughPointsFitWithinToleranceAndPlaceFreeSlopes) {
    const std::vector<Pt3D> through = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 2, 1}, {8, 1, 0}};
    std::unique_ptr<BSplClass> b(BSplClass::BSplClassFromPoints(through.data(), 5, 1));
    ASSERT_NE(b, nullptr);
    // Five through points and two slope points behind them: one for the start, one for the end.
    ASSERT_EQ(b->NumDefPts, 7);
    // With n definition points the through points are 0 to n - 3, the start slope is n - 2 and the
    // end slope n - 1. For n = 7 these are 0 to 4, 5 and 6.
    auto check = [&]() {
        const int n = b->NumDefPts;
        for (int i = 0; i < n - 2; ++i)
            EXPECT_LE(DistanceToCurve(b.get(), b->Pts[i]), b->R7) << i;
        // Free slopes: along the end tangents at a third of the end chords.
        const Pt3D s0 = b->Pts[n - 2] - b->Pts[0];
        // The end slope point is measured from the last through point and lies ahead of it in the
        // direction of travel, so it runs with the end tangent, not against it.
        const Pt3D s1 = b->Pts[n - 1] - b->Pts[n - 3];
        EXPECT_TRUE(Parallel(s0, Derivative(b.get(), 0.0)));
        EXPECT_TRUE(Parallel(s1, Derivative(b.get(), 1.0)));
        // The first chord, from (0,0,0) to (2,1,0), is 2.236 long, which puts the slope point
        // 0.745 from the start. The last chord of 2.449 gives 0.816.
        EXPECT_NEAR(s0.Length(), Pt3DDistance(b->Pts[0], b->Pts[1]) / 3, 1e-12);
        EXPECT_NEAR(s1.Length(), Pt3DDistance(b->Pts[n - 4], b->Pts[n - 3]) / 3, 1e-12);
    };
    ASSERT_EQ(b->Changed(), 1);
    // The index of the first slope point, which equals the number of through points.
    EXPECT_EQ(b->SlopeStart, 5);
    ASSERT_EQ(b->SlopeStatus.size(), 2u);
    check();
    // The middle point belongs to neither end chord, so the handle lengths stay as they were. What
    // the second check covers is the end tangents, which must be followed again after the refit.
    b->Pts[2] = Pt3D(4, -2, 1);
    ASSERT_EQ(b->Changed(), 1);
    check();

    // A set start slope is held: the start tangent runs along it.
    b->Pts[5] = b->Pts[0] + Pt3D(0, 1, 0);
    // The status has to be set before Changed(): with status 0 the slope counts as free and the
    // point just placed would be moved back onto the computed tangent.
    b->SlopeStatus[0] = 1;
    ASSERT_EQ(b->Changed(), 1);
    EXPECT_TRUE(Parallel(Derivative(b.get(), 0.0), Pt3D(0, 1, 0)));
    // Zero tolerance: the regeneration must leave a held slope point untouched, not merely close.
    ExpectNear(b->Pts[5], Pt3D(0, 1, 0), 0);
}

TEST_F(BSplineTest, BezierChainPassesItsJointsAndNeedsFourPoints) {
    // A chain of k cubic pieces has 3k + 1 points, here 7 for two pieces. Points 0, 3 and 6 lie on
    // the curve; the others are handles that shape it.
    Owned b = Make(2, {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -1, 1}, {6, 0, 0}});
    ASSERT_EQ(b->Changed(), 1);
    for (int i : {0, 3, 6})
        EXPECT_LT(DistanceToCurve(b.get(), b->Pts[i]), 1e-9) << i;
    Pt3D p;
    b->Evaluate(1, 0.5, &p, nullptr);  // one parameter unit per piece: the joint P3
    ExpectNear(p, b->Pts[3], 1e-9);

    Owned few = Make(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EXPECT_EQ(few->Changed(), 0);
    EXPECT_EQ(GEI_GetEntity(few.get()), nullptr);
}

TEST_F(BSplineTest, HermiteEdgeTakesTwiceTheHandlesAsDerivatives) {
    // The first half of the points are the points passed, the second half their handles, in the
    // same order. Both handles lie 0.5 beyond their points, so the doubled derivative is 1. With
    // ends 1 apart this gives x = t, a straight run of length 1.
    Owned b = Make(4, {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}, {1.5, 0, 0}});
    ASSERT_EQ(b->Changed(), 1);
    ExpectNear(Derivative(b.get(), 0.0), Pt3D(1, 0, 0), 1e-9);
    ExpectNear(Derivative(b.get(), 1.0), Pt3D(1, 0, 0), 1e-9);
    EXPECT_NEAR(b->GetLength(0.0, 1.0), 1.0, 1e-9);
    for (const Pt3D& p : Samples(b.get()))
        EXPECT_NEAR(p.y * p.y + p.z * p.z, 0.0, 1e-18);
}

TEST_F(BSplineTest, DisplaySegmentsByQualityAndPointCount) {
    struct Case {
        uint8_t quality;
        int points;
        int16_t segments;
    };
    // Quality 4 gives 100 segments per point up to the limit of 3998: 30 points give 3000, while
    // 40 would give 4000 and are cut. For other qualities the factor also depends on the number of
    // points: quality 1 gives 2.5 per point for 10 points but 1 per point for 150.
    const Case cases[] = {{4, 40, 3998}, {2, 500, 2500}, {4, 30, 3000}, {1, 10, 25},  {2, 10, 50},
                          {3, 10, 75},   {5, 10, 100},   {1, 150, 150}, {3, 150, 1500}, {5, 150, 3000},
                          {5, 300, 3998}, {0, 10, 10},   {4, 700, 3998}};
    for (const Case& c : cases) {
        BSplClass b;
        std::vector<Pt3D> pts(static_cast<size_t>(c.points));
        // The points keep their default position and no edge is regenerated, since the count and
        // the quality are enough for the result.
        b.AssignPts(pts.data(), c.points);
        b.Header.displayQuality = c.quality;
        EXPECT_EQ(b.GetDisplaySegments(), c.segments) << int(c.quality) << " " << c.points;
    }
}

// ---- the record --------------------------------------------------------------------------------------

TEST_F(BSplineTest, RecordBytesMatchTheFixtures) {
    Owned b = Make(1, std::vector<Pt3D>(7));
    // The fields get different values so that two of them swapped in the record would show up in
    // the bytes.
    b->S1 = 1;
    b->S2 = 2;
    b->S3 = 3;
    b->SlopeStart = 5;
    b->R1 = 1.5;
    b->R2 = 2.5;
    b->R3 = 3.5;
    b->R4 = 4.5;
    b->R5 = 5.5;
    b->R6 = 6.5;
    b->ReverseNormals = 1;
    b->SlopeStatus = {1, 0};
    b->Knots = {9, 9};  // not written in version 3
    const std::string v3 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v3_body.bin"));
    ASSERT_EQ(v3.size(), 72u);
    // Formats 0 and 1 both produce the version-3 record; format 9, used below, produces version 4
    // with the degree, knots and weights added.
    for (int16_t format : {0, 1}) {
        const std::string bytes = WriteRecord(b.get(), format);
        EXPECT_EQ(bytes, Block(v3)) << format;
    }

    Owned c = Make(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    c->S4 = BSPL_EXACT_NURBS;
    c->NurbDegree = 2;
    c->Knots = {0, 0, 1, 1};
    c->Weights = {1, 0.5, 1};
    const std::string v4 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v4_body.bin"));
    // The first 72 bytes are followed by the degree (2 bytes), the knot count (4), four knots
    // (32), the weight count (4) and three weights (24): 72 + 2 + 4 + 32 + 4 + 24 = 138.
    ASSERT_EQ(v4.size(), 138u);
    EXPECT_EQ(WriteRecord(c.get(), 9), Block(v4));

    // Both fixtures read back as written.
    Owned back = Make(1, std::vector<Pt3D>(7));
    ASSERT_EQ(ReadRecord(back.get(), Block(v3)), ENT_RECORD_DONE);
    EXPECT_EQ(back->S3, 3);
    EXPECT_EQ(back->SlopeStart, 5);
    EXPECT_EQ(back->R6, 6.5);
    // The tolerance follows from the version number and not from a stored value: the same bytes
    // marked as version 2 give 0.001 in the next test.
    EXPECT_EQ(back->R7, 0.0005);
    EXPECT_EQ(back->StartStatus(), 1);
    EXPECT_EQ(back->EndStatus(), 0);
    Owned back4 = Make(3, std::vector<Pt3D>(3));
    ASSERT_EQ(ReadRecord(back4.get(), Block(v4)), ENT_RECORD_DONE);
    EXPECT_EQ(back4->NurbDegree, 2);
    EXPECT_EQ(back4->Knots, std::vector<double>({0, 0, 1, 1}));
    EXPECT_EQ(back4->Weights, std::vector<double>({1, 0.5, 1}));
    EXPECT_TRUE(back4->SlopeStatus.empty());
}

TEST_F(BSplineTest, OldVersionsAreReadAndUnknownOnesRefused) {
    const std::string v3 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v3_body.bin"));
    ASSERT_EQ(v3.size(), 72u);
    // Version 2: the same layout; the fit tolerance becomes 0.001.
    std::string v2 = v3;
    // The version fills the first two bytes of the body, high byte first, so changing byte 1 is
    // enough for small numbers.
    v2[1] = 2;
    Owned b = Make(1, std::vector<Pt3D>(7));
    ASSERT_EQ(ReadRecord(b.get(), Block(v2)), ENT_RECORD_DONE);
    EXPECT_EQ(b->R7, 0.001);
    EXPECT_EQ(b->R6, 6.5);
    EXPECT_EQ(b->StartStatus(), 1);

    // Version 1: N/2 status bytes (here 4 of 8 points), dropped; N/2 + 2 points remain.
    std::string v1 = v3.substr(0, 70);
    v1[1] = 1;
    // The cut at 70 removed the two status bytes that end a version-3 body; the four old ones take
    // their place. The length is passed along with the literal.
    v1 += std::string("\x01\x01\x01\x01", 4);
    const std::vector<Pt3D> old = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    Owned b1 = Make(1, old);
    ASSERT_EQ(ReadRecord(b1.get(), Block(v1)), ENT_RECORD_DONE);
    EXPECT_EQ(b1->R7, 0.001);
    // Four through points, from N/2 = 4, plus two new slope points. The four points at (9, 9, 9)
    // must not survive as points of the curve.
    EXPECT_EQ(b1->NumDefPts, 6);
    EXPECT_EQ(b1->StartStatus(), 0);
    EXPECT_EQ(b1->EndStatus(), 0);
    EXPECT_EQ(b1->SlopeStart, 4);
    // Changed() is not called by the test here, so the edge has to exist once the record has been
    // read.
    ASSERT_NE(GEI_GetEntity(b1.get()), nullptr);
    EXPECT_LE(DistanceToCurve(b1.get(), Pt3D(1, 1, 0)), 0.001);

    // A version-3 record of an exact curve holds no knots: the control points take the
    // uniform ones (the rest of the block is skipped).
    std::string exact3 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v4_body.bin"));
    ASSERT_EQ(exact3.size(), 138u);
    exact3[1] = 3;
    // Four points instead of the three in the record, because without its own degree and knots the
    // curve becomes a cubic, and that needs at least four poles.
    Owned e3 = Make(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    ASSERT_EQ(ReadRecord(e3.get(), Block(exact3)), ENT_RECORD_DONE);
    EXPECT_EQ(e3->S4, 0);
    EXPECT_EQ(e3->Changed(), 1);

    // Version 5 and a raw stream are refused.
    std::string v5 = v3;
    v5[1] = 5;
    Owned b5 = Make(1, std::vector<Pt3D>(7));
    EXPECT_EQ(ReadRecord(b5.get(), Block(v5)), ENT_RECORD_DROP);
    // A refused record leaves the tolerance as the constructor set it.
    EXPECT_EQ(b5->R7, 0.0005);
    // The stream is null, so the raw type has to be turned down before the stream is used.
    EXPECT_EQ(b5->ReadData(nullptr, STRM_RAW_BINARY), ENT_RECORD_DROP);
}

TEST_F(BSplineTest, DamagedCountsAreRefusedAndTheBlockSkipped) {
    const std::string v4 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v4_body.bin"));
    ASSERT_EQ(v4.size(), 138u);
    auto put32 = [](std::string& s, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
    };
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
        // True for the degree, which takes two bytes in the record; the counts take four.
        bool shortField;
    };
    // Offsets in the body: degree at 72, knot count at 74, weight count at 110.
    const Case cases[] = {{"knots beyond the block", 74, 1000000, false},
                          {"negative knot count", 74, -3, false},
                          {"weights beyond the block", 110, 400, false},
                          {"degree 26", 72, 26, true},
                          {"knot count of neither form", 74, 3, false},
                          {"weights for other points", 110, 2, false}};
    // The fixture has three points of degree 2, so it accepts 4 or 6 knots and exactly 3 weights:
    // counts of 3 knots and 2 weights fail although they fit into the block. 400 weights would
    // need 3200 bytes, far more than the 138 of the body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = v4;
        if (c.shortField) {
            bad[c.at] = static_cast<char>((c.value >> 8) & 0xFF);
            bad[c.at + 1] = static_cast<char>(c.value & 0xFF);
        } else {
            put32(bad, c.at, c.value);
        }
        // A second record behind the damaged one still reads: the block was skipped.
        const std::string stream = Block(bad) + Block(v4);
        Owned b = Make(3, std::vector<Pt3D>(3));
        Owned next = Make(3, std::vector<Pt3D>(3));
        Read(STRM_BINARY_DOCUMENT, stream, [&](DocumentStream* s) {
            EXPECT_EQ(b->ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DROP);
            EXPECT_EQ(next->ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        // A refused record must not leave a partly filled knot list behind, even where the damage
        // comes after the knots, as with the weight counts.
        EXPECT_TRUE(b->Knots.empty());
        EXPECT_EQ(next->Knots.size(), 4u);
    }
}

// The slope start is kept as the record holds it, whatever its value (the slope tools and the
// drawing check it against the points before they use it), so a record written back is the
// record read: a value of -2 (what a curve of no points sets up) once came back as 0.
TEST_F(BSplineTest, SlopeStartIsStoredAsRead) {
    const std::string v3 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v3_body.bin"));
    ASSERT_EQ(v3.size(), 72u);
    // Besides the usual 5 the values cover a negative index, one far beyond the seven points and
    // the smallest a 16-bit field can hold.
    for (int16_t start : {int16_t(-2), int16_t(0), int16_t(5), int16_t(400), int16_t(-32768)}) {
        for (uint8_t subtype : {uint8_t(1), uint8_t(2)}) {
            SCOPED_TRACE(testing::Message() << start << " subtype " << int(subtype));
            std::string body = v3;
            // The slope start is the 16-bit value at bytes 10 and 11 of the body. It is made
            // unsigned before the shift: -2 becomes 0xFFFE and is stored as FF FE.
            body[10] = static_cast<char>((static_cast<uint16_t>(start) >> 8) & 0xFF);
            body[11] = static_cast<char>(static_cast<uint16_t>(start) & 0xFF);
            Owned b = Make(subtype, std::vector<Pt3D>(7));
            ASSERT_EQ(ReadRecord(b.get(), Block(body)), ENT_RECORD_DONE);
            EXPECT_EQ(b->SlopeStart, start);
            // Format 9 writes version 4, so this record differs from the version-3 body it was
            // read from. The comparison below is therefore between two written records.
            const std::string once = WriteRecord(b.get(), 9);
            Owned back = Make(subtype, std::vector<Pt3D>(7));
            ASSERT_EQ(ReadRecord(back.get(), once), ENT_RECORD_DONE);
            EXPECT_EQ(back->SlopeStart, start);
            EXPECT_EQ(WriteRecord(back.get(), 9), once);
            // The slope tools read no point outside the curve.
            EXPECT_GE(back->GetStartSlopeAngle(), 0.0);
            EXPECT_GE(back->GetEndSlopeAngle(), 0.0);
        }
    }
}

// A knot or weight count is bounded by what the file still holds, also when the record's
// length is not known (0) or runs past the end of the file: a record of a few hundred bytes
// that counts 2^27 knots asks for no gigabyte. The read runs in a child whose address space
// leaves no room for such a block.
TEST_F(BSplineTest, CountsNeverAskForMoreThanTheFileHolds) {
    if (!zdtest::CanCapAddressSpace())
        GTEST_SKIP() << "the sanitizers reserve their shadow memory as address space";
    const std::string v4 = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/bspline_v4_body.bin"));
    ASSERT_EQ(v4.size(), 138u);
    auto put32 = [](std::string& s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    struct Case {
        const char* name;
        uint32_t length;  // the block length field
        size_t at;        // knot count at 74, weight count at 110
    };
    const Case cases[] = {{"knots, length unknown", 0, 74},
                          {"knots, length past the file", 0x7FFFFFF0u, 74},
                          {"weights, length unknown", 0, 110},
                          {"weights, length past the file", 0x7FFFFFF0u, 110}};
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child process runs the test binary again from the start instead of
    // continuing from a fork. The previous style is put back after the loop because the flag
    // applies to the whole program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string record = Block(v4);
        put32(record, 0, c.length);
        // The offsets count from the start of the body, hence 4 more for the length field. 2^27
        // values of 8 bytes come to 1 GiB, twice the 512 MiB the child is allowed.
        put32(record, 4 + c.at, 1u << 27);
        // The child ends with 0 if the record was refused and no knots were kept, with 1 for any
        // other result and with 2 if the limit could not be set. A child that dies from a failed
        // allocation does not exit with 0 either, so that fails the test too.
        EXPECT_EXIT(
            {
                if (!zdtest::CapAddressSpace(size_t(512) << 20))
                    std::_Exit(2);
                Owned b = Make(3, std::vector<Pt3D>(3));
                const int16_t r = ReadRecord(b.get(), record);
                std::_Exit(r == ENT_RECORD_DROP && b->Knots.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(BSplineTest, EverySubtypeRoundTripsWithItsShape) {
    std::vector<Owned> curves;
    // The last two points are placeholders for the slopes. Their status is free, so the first
    // Changed() moves them onto the end tangents.
    curves.push_back(Make(1, {{0, 0, 0}, {1, 1, 0}, {3, 0, 1}, {4, 2, 0}, {0, 0, 0}, {0, 0, 0}}));
    curves.push_back(Make(2, {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -1, 1}, {6, 0, 0}}));
    curves.push_back(Make(3, {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -1, 0}}));
    curves.push_back(UnitCircle({0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1}));
    curves.push_back(Make(4, {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {0.5, 0.5, 0}, {2.5, 1, 0}, {4, -1, 1}}));
    curves[0]->SlopeStatus = {0, 0};
    for (Owned& c : curves) {
        SCOPED_TRACE(int(c->Header.subtype));
        ASSERT_EQ(c->Changed(), 1);
        if (c->Header.subtype == 1) {
            c->SlopeStatus[1] = 1;  // one slope set by the user
            // The end slope point is placed relative to the last through point, which is third
            // from the end. It needs a second Changed() for the curve to follow it.
            c->Pts[c->NumDefPts - 1] = c->Pts[c->NumDefPts - 3] + Pt3D(0, -1, 0);
            ASSERT_EQ(c->Changed(), 1);
        }
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            const std::string bytes =
                Write(type, [&](DocumentStream* s) { EXPECT_EQ(c->WriteBinary(s, type, 9), ENT_RECORD_DONE); });
            // Starts out empty: unlike WriteData and ReadData, this pair also carries the subtype
            // and the points.
            BSplClass back;
            Read(type, bytes, [&](DocumentStream* s) { EXPECT_EQ(back.ReadBinary(s, type), ENT_RECORD_DONE); });
            EXPECT_EQ(back.Header.subtype, c->Header.subtype);
            EXPECT_EQ(back.StartStatus(), c->StartStatus());
            EXPECT_EQ(back.EndStatus(), c->EndStatus());
            ASSERT_EQ(back.Changed(), 1);
            const auto a = Samples(c.get()), b = Samples(&back);
            for (size_t i = 0; i < a.size(); ++i)
                ExpectNear(a[i], b[i], 1e-9);
        }
    }
}

// ---- reversal and editing ------------------------------------------------------------------------------

TEST_F(BSplineTest, ReverseKeepsTheShapeOfEveryKind) {
    std::vector<Owned> curves;
    curves.push_back(Make(1, {{0, 0, 0}, {1, 1, 0}, {3, 0, 1}, {4, 2, 0}, {0, 0, 0}, {0, 0, 0}}));
    curves.push_back(Make(2, {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -1, 1}, {6, 0, 0}}));
    curves.push_back(Make(3, {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -1, 0}}));
    // The inner knots are uneven on purpose. Reversal has to mirror them, 0.1, 0.5, 0.75 becoming
    // 0.25, 0.5, 0.9; with evenly spaced knots a reversal that left them alone would still pass.
    curves.push_back(UnitCircle({0, 0, 0.1, 0.1, 0.5, 0.5, 0.75, 0.75, 1, 1}));
    curves.push_back(Make(4, {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {0.5, 0.5, 0}, {2.5, 1, 0}, {4, -1, 1}}));
    for (Owned& c : curves) {
        SCOPED_TRACE(int(c->Header.subtype));
        ASSERT_EQ(c->Changed(), 1);
        if (c->Header.subtype == 1) {
            c->SlopeStatus = {1, 0};
            // With four through points index 4 is the start slope; it is held, while the end stays
            // free. After the reversal the held slope must be found at the end.
            c->Pts[4] = Pt3D(0, 2, 0);
            ASSERT_EQ(c->Changed(), 1);
        }
        const auto before = Samples(c.get());
        c->Reverse(0);
        const auto after = Samples(c.get());
        for (size_t i = 0; i < before.size(); ++i)
            ExpectNear(after[i], before[before.size() - 1 - i], 1e-7);
        if (c->Header.subtype == 1) {
            EXPECT_EQ(c->StartStatus(), 0);
            EXPECT_EQ(c->EndStatus(), 1);
        }
    }
}

TEST_F(BSplineTest, PointEditingByKind) {
    // Control points: four cannot lose one; an added one drops the exact definition.
    Owned c = Make(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    ASSERT_EQ(c->Changed(), 1);
    c->RemovePoint(Pt3D(1, 1, 0));
    EXPECT_EQ(c->NumDefPts, 4);
    c->S4 = BSPL_EXACT_NURBS;
    // Four poles of degree 3 take 4 + 3 - 1 = 6 knots in the short form. The weights stay empty,
    // which is accepted for a curve without them.
    c->Knots = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(c->Changed(), 1);
    c->AddPoint(Pt3D(1.5, 1.2, 0));  // projects into the middle leg
    ASSERT_EQ(c->NumDefPts, 5);
    // Six knots no longer fit five poles, so the curve goes back to the uniform ones and can still
    // be regenerated.
    EXPECT_EQ(c->S4, 0);
    ExpectNear(c->Pts[2], Pt3D(1.5, 1.2, 0), 0);
    EXPECT_NE(GEI_GetEntity(c.get()), nullptr);
    c->RemovePoint(Pt3D(1.5, 1.2, 0));
    EXPECT_EQ(c->NumDefPts, 4);

    // Through points: inserted in curve order, removal keeps two.
    std::unique_ptr<BSplClass> t(BSplClass::BSplClassFromPoints(
        std::vector<Pt3D>{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}.data(), 3, 1));
    ASSERT_EQ(t->Changed(), 1);
    t->AddPoint(Pt3D(3, 0.8, 0));
    // Four through points and two slopes. The new point goes between (2,1,0) and (4,0,0), and the
    // slope start moves from 3 to 4 with it.
    ASSERT_EQ(t->NumDefPts, 6);
    ExpectNear(t->Pts[2], Pt3D(3, 0.8, 0), 0);
    EXPECT_EQ(t->SlopeStart, 4);
    t->AddPoint(Pt3D(3, 0.8, 0));  // already there
    EXPECT_EQ(t->NumDefPts, 6);
    t->SlopeStatus = {1, 1};
    // Removing the first through point frees the slope held there, as it belonged to a point that
    // is gone; the one at the other end stays held.
    t->RemovePoint(Pt3D(0, 0, 0));
    EXPECT_EQ(t->NumDefPts, 5);
    EXPECT_EQ(t->StartStatus(), 0);
    EXPECT_EQ(t->EndStatus(), 1);
    t->RemovePoint(Pt3D(2, 1, 0));
    // Refused: the removal before it has left two through points, which with the two slopes make
    // the four counted below.
    t->RemovePoint(Pt3D(3, 0.8, 0));
    EXPECT_EQ(t->NumDefPts, 4);

    // Hermite: a point appended after the end takes a fifth of its distance to the old last
    // point as its handle length.
    Owned h = Make(4, {{0, 0, 0}, {10, 0, 0}, {1, 0, 0}, {11, 0, 0}});
    ASSERT_EQ(h->Changed(), 1);
    h->AddPoint(Pt3D(15, 0, 0));
    // Three points followed by three handles. The new point is inserted at index 2, in front of
    // the handles, and its own handle ends up at index 5.
    ASSERT_EQ(h->NumDefPts, 6);
    ExpectNear(h->Pts[2], Pt3D(15, 0, 0), 0);
    EXPECT_NEAR(Pt3DDistance(h->Pts[5], h->Pts[2]), 1.0, 1e-9);
    // The handle goes together with its point, so the count falls by two. The next removal is
    // refused because two points are the least a curve can keep.
    h->RemovePoint(Pt3D(10, 0, 0));
    EXPECT_EQ(h->NumDefPts, 4);
    h->RemovePoint(Pt3D(15, 0, 0));
    EXPECT_EQ(h->NumDefPts, 4);
}

TEST_F(BSplineTest, SlopeAnglesFollowTheWorkPlane) {
    const Pt3D x = Pt3D(0, 1, 1).GetNormalized();
    const Pt3D normal = Pt3D(1, 0, 0);
    CPClass plane(Pt3D(0, 0, 0), x, normal);
    gWorkPlane = &plane;
    // Completes a right-handed frame in the plane. The angles run from x towards y, so 30 degrees
    // is x cos 30° + y sin 30°, as checked below.
    const Pt3D y = normal.Cross(x);
    const std::vector<Pt3D> through = {Pt3D(), x * 2, x * 4 + y};
    std::unique_ptr<BSplClass> b(BSplClass::BSplClassFromPoints(through.data(), 3, 1));
    ASSERT_EQ(b->Changed(), 1);
    b->SetStartSlope(30);
    EXPECT_NEAR(b->GetStartSlopeAngle(), 30.0, 1e-9);
    EXPECT_EQ(b->StartStatus(), 1);
    // Given and returned as 300, not as -60.
    b->SetEndSlope(300);
    EXPECT_NEAR(b->GetEndSlopeAngle(), 300.0, 1e-9);
    ASSERT_EQ(b->Changed(), 1);
    EXPECT_TRUE(Parallel(Derivative(b.get(), 0.0), x * std::cos(kPi / 6) + y * std::sin(kPi / 6)));
    // Takes the index of a slope point, not of a through point. SlopeStart is the one for the
    // start, so the end slope remains held.
    b->ClearSlopeStatus(b->SlopeStart, true);
    EXPECT_EQ(b->StartStatus(), 0);
    EXPECT_EQ(b->EndStatus(), 1);
}

TEST_F(BSplineTest, UndoRestoresStatusesAndExactData) {
    Owned b = UnitCircle({0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1});
    ASSERT_EQ(b->Changed(), 1);
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    // The state has to be recorded while the list is open and before the edit, since this is what
    // the undo goes back to.
    EXPECT_EQ(b->UndoAction(UNDO_PTS, 0), 1);
    DocUndo()->CloseList();
    b->AddPoint(Pt3D(1.2, 0.5, 0));
    // Emptied by hand after AddPoint has dropped the exact definition, so the sizes checked below
    // can come from nowhere but the undo record.
    b->Knots.clear();
    b->Weights.clear();
    ASSERT_EQ(b->S4, 0);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(b->S4, BSPL_EXACT_NURBS);
    EXPECT_EQ(b->Knots.size(), 10u);
    EXPECT_EQ(b->Weights.size(), 9u);
    ASSERT_EQ(b->NumDefPts, 9);
    // Restoring the data is not relied on to rebuild the edge; the samples are taken after a new
    // regeneration.
    ASSERT_EQ(b->Changed(), 1);
    for (const Pt3D& p : Samples(b.get()))
        EXPECT_NEAR(p.Length(), 1.0, 1e-12);
}

TEST_F(BSplineTest, PickTestOffersThePointsOfEachKind) {
    struct Case {
        uint8_t subtype;
        int points;
        Pt3D pick;
        int index;  // -1: no hit
    };
    // Points along x at 0, 1, 2, ...
    const Case cases[] = {{2, 7, Pt3D(3, 0, 0), 3}, {2, 7, Pt3D(2, 0, 0), -1}, {3, 5, Pt3D(4, 0, 0), 4},
                          {3, 5, Pt3D(2, 0, 0), -1}, {4, 6, Pt3D(1, 0, 0), 1}, {4, 6, Pt3D(4, 0, 0), -1},
                          {1, 5, Pt3D(2, 0, 0), 2},  {1, 5, Pt3D(3, 0, 0), -1}};
    // The points lie at x = index, so the pick position names the point it aims at. The misses are
    // an inner Bezier handle (2), an inner control point (2), a Hermite handle (4 of 6) and a
    // slope point (3 of 5).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.subtype) << " " << c.pick.x);
        std::vector<Pt3D> pts;
        for (int i = 0; i < c.points; ++i)
            pts.emplace_back(i, 0, 0);
        Owned b = Make(c.subtype, pts);
        SelFilter filter;
        filter.pickVertices = 1;
        filter.pickSegments = 0;
        // Half a width of 0.1 against a spacing of 1: the box can hold one point at the most.
        const double box[4] = {c.pick.x - 0.1, c.pick.y - 0.1, c.pick.x + 0.1, c.pick.y + 0.1};
        SelHit hit;
        const int16_t r = b->HitTest(&filter, box, &hit);
        // The test must leave the definition points as they were.
        EXPECT_EQ(b->NumDefPts, c.points);
        if (c.index < 0) {
            EXPECT_EQ(r, 0);
        } else {
            ASSERT_EQ(r, 1);
            ASSERT_GT(hit.IndexCount(), 0);
            EXPECT_EQ(hit.indices[0], c.index);
        }
        // With the points shown every point is offered.
        b->Header.displayFlags |= 0x01;
        SelHit all;
        EXPECT_EQ(b->HitTest(&filter, box, &all), 1);
    }
}

// ---- points with handles, sampled edges, makers -----------------------------------------------------

TEST_F(BSplineTest, FitThroughPointsPutsHandlesAtHalfTheShorterChord) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {2, 1, 0}, {3, 0, 0}, {6, 1, 1}};
    Owned b = Make(4, pts);
    std::vector<Pt3D> handles;
    ASSERT_TRUE(BSpl_FitThroughPoints(b.get(), true, &handles));
    ASSERT_EQ(b->NumDefPts, 8);
    BSplClass* fit = nullptr;
    // A curve through the same points serves as the reference for the handle directions.
    ASSERT_EQ(SetBSplineFromPoints(pts.data(), 4, 1, &fit), 1);
    std::unique_ptr<BSplClass> through(fit);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // An end point has one neighbour; the 1e9 for the other never wins the minimum. For point
        // 1 the chords are 2.236 and 1.414, so its handle is 0.707 long.
        const double before = i > 0 ? Pt3DDistance(pts[i - 1], pts[i]) : 1e9;
        const double after = i < 3 ? Pt3DDistance(pts[i], pts[i + 1]) : 1e9;
        const Pt3D h = b->Pts[4 + i] - pts[i];
        EXPECT_NEAR(h.Length(), std::min(before, after) / 2, 1e-9);
        Pt3D foot, tan;
        double t = 0.0;
        through->ClosestPoint(0, pts[i], &foot, &tan, &t);
        EXPECT_TRUE(Parallel(h, tan, 1e-6));
    }
    ASSERT_EQ(b->Changed(), 1);
    for (const Pt3D& p : pts)
        EXPECT_LT(DistanceToCurve(b.get(), p), 1e-7);
}

TEST_F(BSplineTest, ArcEdgeBecomesAHermiteBSplineOnTheArc) {
    std::unique_ptr<CircleClass> arc(new CircleClass(Pt3D(1, 2, 0), 3.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10.0, 250.0));
    ASSERT_EQ(arc->Changed(), 1);
    BSplClass* made = nullptr;
    ASSERT_EQ(BSpl_FromEdgeEntity(arc.get(), &made), 1);
    std::unique_ptr<BSplClass> b(made);
    EXPECT_EQ(b->Header.subtype, 4);
    EXPECT_GE(b->NumDefPts, 4);
    // Between its points the Hermite curve merely approximates the arc, hence 1e-4 here, while the
    // two ends below are held to 1e-9.
    for (const Pt3D& p : Samples(b.get(), 60))
        EXPECT_NEAR(Pt3DDistance(p, Pt3D(1, 2, 0)), 3.0, 1e-4);
    Pt3D s, e, as, ae;
    b->Evaluate(1, 0, &s, nullptr);
    b->Evaluate(1, 1, &e, nullptr);
    arc->Evaluate(1, 0, &as, nullptr);
    arc->Evaluate(1, 1, &ae, nullptr);
    ExpectNear(s, as, 1e-9);
    ExpectNear(e, ae, 1e-9);

    // A long curve has no limit of samples: a chain of 2100 Bezier pieces, one knot each.
    std::vector<Pt3D> wavy;
    for (int i = 0; i < 3 * 2100 + 1; ++i)
        wavy.emplace_back(i, (i % 2) * 0.5, 0);
    Owned many = Make(2, wavy);
    ASSERT_EQ(many->Changed(), 1);
    ASSERT_EQ(BSpl_FromEdgeEntity(many.get(), &made), 1);
    std::unique_ptr<BSplClass> long_(made);
    // Half of the definition points are handles. 2100 pieces have 2101 ends, and each of them
    // becomes a point of the result.
    EXPECT_EQ(long_->NumDefPts / 2, 2101);
}

TEST_F(BSplineTest, MakersTakeThePointsOfTheirKind) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}, {7, 7, 7}, {8, 8, 8}};
    struct Case {
        int16_t subtype;
        int count;
        int definitionPoints;
    };
    // Subtypes 2 and 3 drop the last two points; the Bezier chain (like every kind but control
    // points) is given two slope points of its own.
    const Case cases[] = {{1, 6, 8}, {2, 6, 6}, {3, 6, 4}, {3, 8, 6}, {4, 3, 6}};
    // The expected counts: subtype 1 has 6 + 2 slopes = 8, subtype 2 has 6 - 2 + 2 = 6, subtype 3
    // has 6 - 2 = 4 or 8 - 2 = 6, and subtype 4 has 3 points + 3 handles = 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        BSplClass* b = nullptr;
        ASSERT_EQ(SetBSplineFromPoints(pts.data(), c.count, c.subtype, &b), 1);
        std::unique_ptr<BSplClass> owned(b);
        EXPECT_EQ(b->Header.subtype, c.subtype);
        EXPECT_EQ(b->NumDefPts, c.definitionPoints);
        if (c.subtype == 1) {
            for (int i = 0; i < 6; ++i)
                EXPECT_LE(DistanceToCurve(b, pts[i]), b->R7);
        }
        // Refitted in place: the slopes set up again.
        if (c.subtype == 1) {
            b->SlopeStatus = {1, 1};
            // The pointer is not null this time, so the existing curve is refilled and stays with
            // its owner. The two held statuses must not carry over to the new points.
            ASSERT_EQ(SetBSplineFromPoints(pts.data(), 3, 1, &b), 1);
            EXPECT_EQ(b->NumDefPts, 5);
            EXPECT_EQ(b->StartStatus(), 0);
            EXPECT_EQ(b->SlopeStart, 3);
        }
    }
    // A failed first regeneration makes nothing.
    const Pt3D same[] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    BSplClass* none = nullptr;
    // Coinciding points give no curve. The pointer stays null, so the caller has nothing to
    // delete.
    EXPECT_EQ(SetBSplineFromPoints(same, 3, 1, &none), 0);
    EXPECT_EQ(none, nullptr);

    // A through-point curve refitted as control points drops its slope points.
    std::unique_ptr<BSplClass> t(BSplClass::BSplClassFromPoints(pts.data(), 5, 1));
    ASSERT_EQ(t->Changed(), 1);
    std::unique_ptr<BSplClass> refit(RefitAsBSpline(t.get(), 3));
    ASSERT_NE(refit, nullptr);
    // The refit gives a separate curve and leaves the source with its owner. Of the seven
    // definition points the five through points become control points.
    EXPECT_EQ(refit->NumDefPts, 5);
    std::unique_ptr<BSplClass> again(RefitAsBSpline(t.get(), 1));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->NumDefPts, 9);
}

TEST_F(BSplineTest, SplineEdgesConvertToExactBSplinesInTheirOwnSense) {
    const std::vector<Pt3D> poles = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, 0, 2}};
    // Five poles of degree 3 take 5 + 3 - 1 = 7 knots in the short form. The inner knot at 0.3 is
    // off centre, so the spline is not symmetric.
    const double knots[7] = {0, 0, 0, 0.3, 1, 1, 1};
    BodyData* wire = nullptr;
    ASSERT_EQ(KernelMakeNurbsWire(3, 0, 5, 7, knots, poles.data(), nullptr, &wire), 1);
    BodyHolder hold(wire);
    Matrix3D move;
    move.Translate(0, 0, 10);
    move.SetType(MATRIX_TRANSLATION);
    EntData* made = nullptr;
    // Mode 6 gives the exact B-spline, with the matrix applied to the poles: the first one,
    // (0,0,0), arrives at (0,0,10).
    ASSERT_EQ(GEI_EdgeToCurve(KernelRef{wire, KernelKind::Edge, 1}, &move, 6, 3, &made), 1);
    std::unique_ptr<EntData> owned(made);
    auto* b = dynamic_cast<BSplClass*>(made);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Header.subtype, 3);
    EXPECT_EQ(b->S4, BSPL_EXACT_NURBS);
    EXPECT_EQ(b->NurbDegree, 3);
    ExpectNear(b->Pts[0], Pt3D(0, 0, 10), 1e-12);
    Pt3D mid;
    b->Evaluate(1, 1.0, &mid, nullptr);
    // The end of the curve is the last pole (6,0,2) moved by 10 along z. Together with the first
    // pole this shows that the direction of the edge was kept.
    ExpectNear(mid, Pt3D(6, 0, 12), 1e-9);
    // Mode 3 keeps the kernel curve.
    ASSERT_EQ(GEI_EdgeToCurve(KernelRef{wire, KernelKind::Edge, 1}, nullptr, 3, 3, &made), 1);
    std::unique_ptr<EntData> kept(made);
    EXPECT_EQ(made->IsType(0), QEN_ACURVE);
}

}  // namespace
