// Tests of the curve kernel services: kernel edges of curve entities and what is refused,
// polyline wires, NURBS edges in both knot forms and spline data back in the stored form,
// fractions over reversed edges, facets by display quality, splits, offsets, nearest points,
// intersections and plane cuts.
#include "curves/curve_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "drafting/poly_class.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/point_class.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/curves/kernel_wires.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"

namespace {

// Each coordinate is compared by itself, so a point may lie up to about 1.7 times tol away and
// still pass. A NaN coordinate fails, because EXPECT_NEAR cannot hold for it.
void ExpectPt(const Pt3D& p, double x, double y, double z, double tol = 1e-7) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

using CurveKernelTest = GeiTest;

// A kernel curve holding a cubic NURBS edge through (0,0,0) .. (6,0,0) bulging in +y.
std::unique_ptr<ACurveClass> Cubic() {
    // The poles are symmetric about x = 3. At the inner knot 1, which is fraction 0.5 of the range
    // 0 to 2, only the three middle poles have influence, and all have y = 2, so the curve passes
    // through (3,2,0) there. The offset test relies on this middle point.
    const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};  // stored form: n + degree - 1
    auto curve = std::make_unique<ACurveClass>();
    // A helper that returns a value cannot use the ASSERT macros, which need a void function.
    // After a failure here the curve is still returned, without an edge, and the calling test goes
    // on to fail at its own checks.
    EXPECT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 5, 7, knots, poles, nullptr, curve.get()), 1);
    return curve;
}

// A kernel curve holding a straight edge from a to b.
std::unique_ptr<ACurveClass> Straight(Pt3D a, Pt3D b) {
    // Degree 1 with two poles needs 2 + 1 - 1 = 2 knots in the stored form. The fraction then
    // grows evenly with the distance from a, which lets the tests name expected points by simple
    // proportion.
    const Pt3D poles[2] = {a, b};
    const double knots[2] = {0, 1};
    auto curve = std::make_unique<ACurveClass>();
    EXPECT_EQ(GEI_MakeEdgeFromControlPoints(1, 0, 2, 2, knots, poles, nullptr, curve.get()), 1);
    return curve;
}

TEST_F(CurveKernelTest, KernelEdgesOfCurvesAndWhatIsRefused) {
    struct Case {
        const char* what;
        Pt3D a, b;
        int16_t made;
    };
    // The first pair is about 1.56e-6 apart as a distance (0.9e-6 times the root of 3) and is
    // still refused, so ends count as equal when every coordinate differs by less than a limit
    // near 1e-6. A comparison of the distance with 1e-6 would let this line through.
    const Case cases[] = {
        {"ends 0.9e-6 apart in each coordinate", {0, 0, 0}, {9e-7, -9e-7, 9e-7}, 0},
        {"ends 2e-6 apart along x", {0, 0, 0}, {2e-6, 0, 0}, 1},
        {"an ordinary line", {1, 2, 3}, {4, 6, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass line(c.a, c.b);
        BodyData* wire = nullptr;
        KernelRef edge;
        EXPECT_EQ(GEI_MakeCurveEntity(&line, &edge, &wire), c.made);
        // The body belongs to the caller. It is wrapped before the remaining checks so that it is
        // released at the end of each pass; after a refusal the pointer wrapped is null.
        BodyPtr owned(wire);
        EXPECT_EQ(wire != nullptr, c.made == 1);
        EXPECT_EQ(edge.IsNull(), c.made == 0);
    }
    // The radius 9e-7 lies under the same small limit as the coincident line ends. The null second
    // argument shows that the edge reference is optional.
    CircleClass tiny(Pt3D(0, 0, 0), 9e-7, Pt3D(0, 0, 1));
    BodyData* wire = nullptr;
    EXPECT_EQ(GEI_MakeCurveEntity(&tiny, nullptr, &wire), 0);
    EXPECT_EQ(wire, nullptr);
    CircleClass arc(Pt3D(1, 0, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    ASSERT_EQ(GEI_MakeCurveEntity(&arc, nullptr, &wire), 1);
    BodyPtr arcWire(wire);
    double length = 0;
    // The length is asked of the circle entity itself, between fractions 0 and 1. A quarter turn
    // at radius 2 gives 2 * pi / 2 = pi.
    ASSERT_EQ(GEI_CurveArcLength(&arc, 0.01, 0, 1, &length), 1);
    EXPECT_NEAR(length, 3.141592653589793, 1e-6);
    // Separate segments are one body of separate edges; a point is a body without edges.
    const Pt3D pairs[4] = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {7, 0, 0}};
    // Points are taken in pairs, 0 to 1 and 5 to 7, and the gap from 1 to 5 is not bridged. A
    // polyline through the same four points would have three edges.
    LineClass segments(pairs, 4, LINE_SEGMENTS);
    ASSERT_EQ(GEI_MakeCurveEntity(&segments, nullptr, &wire), 1);
    BodyPtr segWire(wire);
    EXPECT_EQ(KernelCount(wire, KernelKind::Edge), 2);
    PointClass point;
    const Pt3D p(1, 1, 1);
    point.AssignPts(&p, 1);
    ASSERT_EQ(GEI_MakeCurveEntity(&point, nullptr, &wire), 1);
    BodyPtr pointBody(wire);
    EXPECT_EQ(KernelCount(wire, KernelKind::Edge), 0);
    EXPECT_EQ(KernelCount(wire, KernelKind::Vertex), 1);
}

TEST_F(CurveKernelTest, PolylineWiresDropRepeatedPointsAndClose) {
    // Two near-coincidences are built in: the second point is 5e-6 from the first, and the last is
    // 1e-6 from the first. Dropping the second leaves four points, so the open wire has three
    // edges.
    const Pt3D pts[5] = {{0, 0, 0}, {0.000005, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0.000001}};
    BodyData* open = nullptr;
    ASSERT_EQ(GEI_MakePolylineWire(pts, 5, 0, 0, &open), 1);
    BodyPtr a(open);
    EXPECT_EQ(KernelCount(open, KernelKind::Edge), 3);  // the point 0.000005 along is dropped
    BodyData* closed = nullptr;
    // With the closing flag set, a naive closing edge would run the 1e-6 from the last point back
    // to the first. The last point is merged with the first instead, so the flag adds no fourth
    // edge to this input.
    ASSERT_EQ(GEI_MakePolylineWire(pts, 5, 1, 0, &closed), 1);
    BodyPtr b(closed);
    // The last point is the first: three edges and three vertices.
    EXPECT_EQ(KernelCount(closed, KernelKind::Edge), 3);
    EXPECT_EQ(KernelCount(closed, KernelKind::Vertex), 3);
    BodyData* none = nullptr;
    EXPECT_EQ(GEI_MakePolylineWire(pts, 1, 0, 0, &none), 0);
    // Three points are given, but the second and third both lie 4e-6 from the first, so the list
    // shrinks to a single point. The count has to be tested after the repeats are dropped, not
    // just on entry.
    const Pt3D bunched[3] = {{0, 0, 0}, {0.000004, 0, 0}, {0, 0.000004, 0}};
    EXPECT_EQ(GEI_MakePolylineWire(bunched, 3, 1, 0, &none), 0);
    EXPECT_EQ(MessageBox_Count(), 0);  // nothing reached the kernel: nothing to report
    EXPECT_EQ(GEI_MakePolylineWire(nullptr, 4, 0, 0, &none), 0);
    // A polygon entity's wire is closed; a line whose last point repeats its first as well.
    const Pt3D square[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    // The fifth point closes the loop and must not become a fifth vertex or a zero-length edge.
    // The four corners give four of each.
    LineClass loop(square, 5);
    BodyData* wire = nullptr;
    ASSERT_EQ(GEI_EntityToWire(&loop, &wire), 1);
    BodyPtr c(wire);
    EXPECT_EQ(KernelCount(wire, KernelKind::Vertex), 4);
    EXPECT_EQ(KernelCount(wire, KernelKind::Edge), 4);
    // A frame rectangle keeps one defining point: its wire is its outline.
    const Pt3D centre(0, 0, 0);
    // The outline comes from the centre, the two axis directions and the size set below: 4 by 2
    // around the origin. Treating the single stored point as a polyline would give no wire, as
    // with the one-point list above.
    PolyClass frame(&centre, 1, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    frame.SetSubType(kPolyFrameRect);
    frame.Width = 4;
    frame.Height = 2;
    BodyData* frameWire = nullptr;
    ASSERT_EQ(GEI_EntityToWire(&frame, &frameWire), 1);
    BodyPtr f(frameWire);
    EXPECT_EQ(KernelCount(frameWire, KernelKind::Edge), 4);
}

TEST_F(CurveKernelTest, BothKnotFormsBuildOtherCountsAreRefused) {
    const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    // For 5 poles of degree 3 the stored form has 5 + 3 - 1 = 7 knots and the full form 5 + 3 + 1
    // = 9. The full form repeats the first and last knot once more, so both arrays describe the
    // same curve.
    const double stored[7] = {0, 0, 0, 1, 2, 2, 2};
    const double full[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    struct Case {
        const char* what;
        int16_t degree;
        int32_t n, m;
        const double* knots;
        int16_t made;
    };
    const double falling[7] = {0, 0, 0, 2, 1, 2, 2};
    // The cases for degree 26, degree 0 and three poles have 30, 4 and 5 knots, which all satisfy
    // n + degree - 1. Their refusal therefore cannot come from the knot count. Where m is larger
    // than the array passed, the refusal has to come before the knots are read.
    const Case cases[] = {
        {"stored form", 3, 5, 7, stored, 1},
        {"full form", 3, 5, 9, full, 1},
        {"one knot short of the full form", 3, 5, 8, full, 0},
        {"one knot more than the full form", 3, 5, 10, full, 0},
        {"falling knots", 3, 5, 7, falling, 0},
        {"degree above 25", 26, 5, 30, full, 0},
        {"degree 0", 0, 5, 4, stored, 0},
        {"fewer poles than degree + 1", 3, 3, 5, stored, 0},
    };
    // Holds the samples of the first case that builds. The later one is compared with them, so it
    // is not enough that both knot forms build: they must give the same curve to 1e-12.
    std::vector<Pt3D> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyData* wire = nullptr;
        EXPECT_EQ(KernelMakeNurbsWire(c.degree, 0, c.n, c.m, c.knots, poles, nullptr, &wire),
                  c.made);
        BodyPtr owned(wire);
        if (!c.made)
            continue;
        ACurveClass curve;
        // The body passes from the smart pointer to the curve. Without the release both would own
        // it.
        curve.KernelCurve = owned.release();
        std::vector<Pt3D> samples;
        // The ends and one fraction on each side of the inner knot, which sits at 0.5, so both
        // spans of the spline are sampled.
        for (double t : {0.0, 0.3, 0.7, 1.0}) {
            Pt3D p;
            ASSERT_EQ(GEI_CurvePointAt(&curve, t, &p, nullptr), 1);
            samples.push_back(p);
        }
        if (first.empty()) {
            first = samples;
        } else {
            for (size_t i = 0; i < samples.size(); ++i)
                ExpectPt(samples[i], first[i].x, first[i].y, first[i].z, 1e-12);
        }
    }
    // A rational curve with a weight of 0 is refused.
    const double weights[5] = {1, 0, 1, 1, 1};
    BodyData* wire = nullptr;
    // The rational flag is 1 here, so the weights count. The poles and knots are the ones that
    // built above, which leaves the zero weight as the reason for the refusal.
    EXPECT_EQ(KernelMakeNurbsWire(3, 1, 5, 7, stored, poles, weights, &wire), 0);
}

TEST_F(CurveKernelTest, SplineDataComesBackInTheStoredForm) {
    auto curve = Cubic();
    NurbDataClass record;
    ASSERT_EQ(GEI_GetCurveSplineData(curve.get(), &record, false), 1);
    EXPECT_EQ(record.degree, 3);
    EXPECT_EQ(record.rational, 0);
    ASSERT_EQ(record.numCtrlPts, 5);
    ASSERT_EQ(record.numKnots, 7);
    // The record gives back 7 knots, not the 9 of the full form, so it can be passed straight to
    // the maker again. A reader of the record must add the extra knot at each end if it needs the
    // full form.
    const double stored[7] = {0, 0, 0, 1, 2, 2, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(record.knots[i], stored[i]) << i;
    ExpectPt(record.ctrlPts[1], 1, 2, 0);
    // The curve is not rational, yet the weights are filled with 1, so code reading the record
    // need not branch on the rational flag.
    EXPECT_EQ(record.weights[3], 1.0);
    // The range is in knot values, 0 to 2, while the evaluation calls take fractions from 0 to 1.
    // Fraction 0.37 below is therefore the parameter 0.74.
    EXPECT_EQ(record.paramStart, 0.0);
    EXPECT_EQ(record.paramEnd, 2.0);
    // Built again from the record, the curve is the same.
    ACurveClass again;
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(record.degree, record.rational, record.numCtrlPts,
                                            record.numKnots, record.knots, record.ctrlPts,
                                            record.weights, &again),
              1);
    Pt3D a, b;
    GEI_CurvePointAt(curve.get(), 0.37, &a, nullptr);
    GEI_CurvePointAt(&again, 0.37, &b, nullptr);
    ExpectPt(a, b.x, b.y, b.z, 1e-12);
    std::unique_ptr<NurbDataClass> copy(record.Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->numKnots, 7);
    // The copy has its own knot array. A shared pointer would tie the two records together, so
    // that changing or releasing one would affect the other.
    EXPECT_NE(copy->knots, record.knots);
    // Lists of the same data; a line without spline form still has one (degree 1).
    qenList points(sizeof(Pt3D), 0), weights(sizeof(double), 0), knots(sizeof(double), 0);
    int16_t degree = 0, rational = 0;
    ASSERT_EQ(GEI_GetCurveSplineLists(curve.get(), &degree, &rational, &points, &weights, &knots), 1);
    EXPECT_EQ(knots.GetCount(), 7);
    EXPECT_EQ(points.GetCount(), 5);
    ACurveClass empty;
    // The record still holds the cubic's data at this point, so the return value, not the content
    // of the record, tells whether data was found.
    EXPECT_EQ(GEI_GetCurveSplineData(&empty, &record, false), 0);
}

TEST_F(CurveKernelTest, FractionsRunInTheEdgesOwnSense) {
    auto curve = Straight(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // After the reversal the edge runs from x = 10 to x = 0, so fraction f lies at x = 10 * (1 -
    // f). The values expected below follow from this; a service that used the underlying curve's
    // sense would give 10 * f instead.
    ASSERT_EQ(GEI_ReverseBody(curve->KernelCurve), 1);
    Pt3D p, d;
    ASSERT_EQ(GEI_CurvePointAt(curve.get(), 0.0, &p, &d), 1);
    ExpectPt(p, 10, 0, 0);
    ExpectPt(d, -10, 0, 0);  // the derivative by the fraction
    GEI_CurvePointAt(curve.get(), 0.25, &p, nullptr);
    ExpectPt(p, 7.5, 0, 0);
    double t = 0;
    Pt3D nearest, tan;
    // The foot of (2,3,0) is x = 2, which is fraction 1 - 2 / 10 = 0.8. The tangent here has unit
    // length, unlike the derivative of length 10 checked above.
    ASSERT_TRUE(GEI_ClosestPointOnEdge(curve.get(), Pt3D(2, 3, 0), &nearest, &tan, &t));
    EXPECT_NEAR(t, 0.8, 1e-9);
    ExpectPt(tan, -1, 0, 0);
    double len = 0;
    // Fractions 0.1 to 0.4 cover three tenths of a length of 10. The length is positive although x
    // falls along the edge.
    ASSERT_EQ(GEI_CurveArcLength(curve.get(), 0.01, 0.1, 0.4, &len), 1);
    EXPECT_NEAR(len, 3.0, 1e-9);
    // Four units from the start at x = 10 lead to x = 6, fraction 0.4. The distance is measured
    // from the edge's own start, not from the origin.
    ASSERT_EQ(GEI_CurvePointAtLength(curve.get(), 0.01, 4.0, &t, &p, &tan), 1);
    ExpectPt(p, 6, 0, 0);
    EXPECT_NEAR(t, 0.4, 1e-9);
    // A distance past the end stops at the end point, and the fraction is exactly 1, so callers
    // may compare it without a tolerance.
    GEI_CurvePointAtLength(curve.get(), 0.01, 40.0, &t, &p, &tan);
    ExpectPt(p, 0, 0, 0);
    EXPECT_EQ(t, 1.0);
    Pt3D start, startTan;
    ASSERT_EQ(GEI_GetWireEnds(curve->KernelCurve, nullptr, &start, &startTan), 1);
    ExpectPt(start, 10, 0, 0);
    ExpectPt(startTan, -1, 0, 0);
    // Pieces of a split come in the edge's order.
    qenList pieces;
    // The split point lies 1 off the edge and is first brought onto it at (3,0,0), fraction 0.7.
    // The pieces then run 10 to 3 and 3 to 0, meeting in the same point.
    ASSERT_EQ(GEI_SplitCurveAt(curve.get(), Pt3D(3, 1, 0), &pieces), 2);
    Pt3D firstEnd, secondStart;
    auto* first = static_cast<CurveClass*>(pieces.GetItem(0));
    auto* second = static_cast<CurveClass*>(pieces.GetItem(1));
    first->Evaluate(1, 0.0, &p, nullptr);
    first->Evaluate(1, 1.0, &firstEnd, nullptr);
    second->Evaluate(1, 0.0, &secondStart, nullptr);
    ExpectPt(p, 10, 0, 0);
    ExpectPt(firstEnd, 3, 0, 0);
    ExpectPt(secondStart, 3, 0, 0);
    // The list holds plain pointers and the pieces belong to the caller, so they are deleted here.
    delete first;
    delete second;
}

TEST_F(CurveKernelTest, ClosestPointClampsUnlessAskedNotTo) {
    // A kernel curve on a straight line: the line goes on past the edge's ends.
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto curve = std::make_unique<ACurveClass>();
    ASSERT_EQ(GEI_MakeCurveEntity(&line, nullptr, &curve->KernelCurve), 1);
    Pt3D nearest, tan;
    // The value of t on entry is an instruction: -10 lets the result run past the ends, 0 keeps it
    // on the edge. On return t holds the fraction found, so it has to be set again before each
    // call whose mode matters.
    double t = -10;
    EXPECT_EQ(curve->ClosestPoint(0, Pt3D(15, 1, 0), &nearest, &tan, &t), 0);  // above 1
    EXPECT_NEAR(t, 1.5, 1e-9);
    ExpectPt(nearest, 15, 0, 0);
    t = 0;
    // The point is clamped to (10,0,0), yet the result is still 0. The return value says whether
    // the true foot lies within the edge, not whether a point was delivered.
    EXPECT_EQ(curve->ClosestPoint(0, Pt3D(15, 1, 0), &nearest, &tan, &t), 0);
    EXPECT_EQ(t, 1.0);
    ExpectPt(nearest, 10, 0, 0);
    t = 0;
    EXPECT_EQ(curve->ClosestPoint(0, Pt3D(4, 1, 0), &nearest, &tan, &t), 1);
    EXPECT_NEAR(t, 0.4, 1e-9);
    ExpectPt(tan, 1, 0, 0);
    // A spline ends where it ends: the nearest point is its end.
    auto cubic = Cubic();
    // The unclamped mode is asked for again, but a spline has no continuation to run onto. From
    // (8,-1,0) the result is the end (6,0,0) with fraction 1, where the straight line above gave
    // 1.5.
    t = -10;
    cubic->ClosestPoint(0, Pt3D(8, -1, 0), &nearest, &tan, &t);
    EXPECT_NEAR(t, 1.0, 1e-9);
    ExpectPt(nearest, 6, 0, 0);
    // A curve without an edge has no nearest point.
    ACurveClass empty;
    EXPECT_EQ(empty.ClosestPoint(0, Pt3D(), &nearest, &tan, &t), 0);
}

TEST_F(CurveKernelTest, ClosednessLengthsAndPointsAlongKernelCurves) {
    struct Case {
        const char* what;
        Pt3D last;
        bool closed;
    };
    // The two gaps bracket the tolerance for closedness, which lies between 9e-6 and 2e-5. Both
    // loops have the same shape apart from the last pole.
    const Case cases[] = {
        {"ends 0.000009 apart", {0.000009, 0, 0}, true},
        {"ends 0.00002 apart", {0.00002, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pt3D poles[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, c.last};
        const double knots[4] = {0, 1, 2, 3};
        ACurveClass loop;
        ASSERT_EQ(GEI_MakeEdgeFromControlPoints(1, 0, 4, 4, knots, poles, nullptr, &loop), 1);
        EXPECT_EQ(loop.IsClosed(), c.closed);
    }
    auto cubic = Cubic();
    EXPECT_FALSE(cubic->IsClosed());
    // The straight distance between the ends is 6, so a bulging curve must be longer. The two
    // halves must also add up to the whole, which would fail if a part were measured from the
    // wrong fraction.
    const double whole = cubic->GetLength(0, 1);
    EXPECT_GT(whole, 6.0);
    EXPECT_NEAR(cubic->GetLength(0, 0.5) + cubic->GetLength(0.5, 1), whole, 1e-6);
    Pt3D p, tan;
    double t = 0;
    // A round trip: the fraction found for half the length is measured again from the start. The
    // tolerance of 1e-4 is wider than elsewhere because both the search and the measurement are
    // numeric.
    EXPECT_EQ(cubic->PointAtLength(whole / 2, &p, &tan, &t), 1);
    EXPECT_NEAR(cubic->GetLength(0, t), whole / 2, 1e-4);
    // Three times the length is not an error: the call still returns 1 and gives the end point
    // with fraction 1.
    EXPECT_EQ(cubic->PointAtLength(whole * 3, &p, &tan, &t), 1);
    ExpectPt(p, 6, 0, 0);
    EXPECT_NEAR(t, 1.0, 1e-12);
}

TEST_F(CurveKernelTest, FacetsFollowTheDisplayQualityWithinTheBudget) {
    EXPECT_EQ(KernelChordTolerance(0), 0.0);
    // The index is the quality. The values do not fall steadily: 5 gives 0.005, which lies between
    // qualities 3 and 4. Quality 0 and values above 5 give 0, meaning no tolerance, so a caller
    // must not take 0 for an extremely fine one.
    const double expected[6] = {0.0, 0.075, 0.05, 0.01, 0.001, 0.005};
    for (int16_t q = 0; q <= 5; ++q)
        EXPECT_EQ(KernelChordTolerance(q), expected[q]) << q;
    EXPECT_EQ(KernelChordTolerance(6), 0.0);
    // A radius-5 circle: every chord's sagitta within the tolerance of its quality, and never
    // more points than the class allows.
    for (int16_t q : {1, 2, 3, 5}) {
        SCOPED_TRACE(q);
        CircleClass circle(Pt3D(1, 1, 0), 5.0, Pt3D(0, 0, 1));
        circle.Header.displayQuality = static_cast<uint8_t>(q);
        ASSERT_EQ(GEI_TessellateCurve(&circle), 1);
        ASSERT_GE(circle.NumDPts, 2);
        EXPECT_LE(circle.NumDPts, std::max<int32_t>(circle.GetDisplaySegments(), 2));
        for (int32_t i = 0; i + 1 < circle.NumDPts; ++i) {
            // The middle of the chord relative to the centre (1,1). The radius minus its distance
            // from the centre is the sagitta, the largest gap between chord and circle.
            const double mx = 0.5 * (circle.DPts[i].x + circle.DPts[i + 1].x) - 1.0;
            const double my = 0.5 * (circle.DPts[i].y + circle.DPts[i + 1].y) - 1.0;
            // The tolerance is promised only while points are left over. Once the limit is reached
            // the chords may be coarser than the quality asks.
            if (circle.NumDPts < circle.GetDisplaySegments()) {
                EXPECT_LE(5.0 - std::hypot(mx, my), KernelChordTolerance(q) + 1e-5);
            }
        }
    }
    // The finest quality asks for more points than the class allows: the budget wins.
    CircleClass fine(Pt3D(0, 0, 0), 50.0, Pt3D(0, 0, 1));
    fine.Header.displayQuality = 4;
    ASSERT_EQ(GEI_TessellateCurve(&fine), 1);
    EXPECT_EQ(fine.NumDPts, fine.GetDisplaySegments());
    // A curve without an edge keeps its display points.
    LineClass broken(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    const Pt3D keep[2] = {{1, 1, 1}, {2, 2, 2}};
    broken.AssignDPts(keep, 1, 2);
    EXPECT_EQ(GEI_TessellateCurve(&broken), 0);
    EXPECT_EQ(broken.NumDPts, 2);
}

TEST_F(CurveKernelTest, OffsetsAndProjections) {
    auto cubic = Cubic();
    EntData* made = nullptr;
    ASSERT_TRUE(GEI_OffsetCurve(cubic.get(), Pt3D(0, 0, 1), 1.0, 0.1, &made));
    std::unique_ptr<EntData> offset(made);
    Pt3D a, b;
    static_cast<CurveClass*>(made)->Evaluate(1, 0.0, &a, nullptr);
    // The curve starts along (1,2,0). Crossed with the normal (0,0,1) this gives (2,-1,0), which
    // divided by the root of 5 is the point expected at distance 1. A positive distance therefore
    // goes to the right of the direction of travel when seen from the tip of the normal.
    ExpectPt(a, 2 / std::sqrt(5.0), -1 / std::sqrt(5.0), 0, 1e-6);  // tangent x normal side
    // The base Offset picks the side of the pick.
    std::unique_ptr<CurveClass> toward(cubic->Offset(1, 0, 0, Pt3D(0, 0, 1), Pt3D(3, 5, 0)));
    ASSERT_NE(toward, nullptr);
    toward->Evaluate(1, 0.5, &b, nullptr);
    EXPECT_NEAR(b.y, 5.0, 1e-3);
    // An offset in a plane whose normal runs along the curve fails without throwing.
    auto straight = Straight(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The tangent and the normal are parallel here, their cross product is zero and there is no
    // side to move to. The variable still held the earlier offset, which the smart pointer owns,
    // so the failed call must clear it; otherwise a caller could release that curve twice.
    EXPECT_FALSE(GEI_OffsetCurve(straight.get(), Pt3D(1, 0, 0), 1.0, 0.1, &made));
    EXPECT_EQ(made, nullptr);
    // Projection onto z = -2 keeps x and y.
    auto lifted = Straight(Pt3D(0, 0, 5), Pt3D(4, 3, 1));
    // The end (4,3,1) drops along the normal to (4,3,-2). The slope of the source line does not
    // matter, as only the distance to the plane is taken out.
    std::unique_ptr<CurveClass> flat(lifted->ProjectToPlane(Pt3D(0, 0, -2), Pt3D(0, 0, 1), 0));
    ASSERT_NE(flat, nullptr);
    flat->Evaluate(1, 1.0, &b, nullptr);
    ExpectPt(b, 4, 3, -2);
    // A point projects to a point.
    PointClass point;
    const Pt3D p(1, 2, 3);
    point.AssignPts(&p, 1);
    std::unique_ptr<CurveClass> foot(point.ProjectToPlane(Pt3D(), Pt3D(0, 0, 1), 0));
    ASSERT_NE(foot, nullptr);
    ExpectPt(foot->Pts[0], 1, 2, 0);
}

TEST_F(CurveKernelTest, IntersectionsAreCappedAndPlaneCutsFound) {
    // The zigzag crosses y = 0 in the middle of each of its three spans, at x = 1, 3 and 5.
    const Pt3D zig[4] = {{0, -1, 0}, {2, 1, 0}, {4, -1, 0}, {6, 1, 0}};
    const double knots[4] = {0, 1, 2, 3};
    ACurveClass a;
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(1, 0, 4, 4, knots, zig, nullptr, &a), 1);
    auto axis = Straight(Pt3D(-1, 0, 0), Pt3D(7, 0, 0));
    Pt3D out[50];
    // The count goes in as a limit and comes back as the number found. Zero means no limit from
    // the caller, so the array has to be roomy, and the variable must be set again before each
    // call or the last result becomes the next limit.
    int16_t count = 0;
    ASSERT_EQ(GEI_IntersectCurves(&a, axis.get(), 0, out, &count), 1);
    EXPECT_EQ(count, 3);
    count = 2;
    GEI_IntersectCurves(&a, axis.get(), 0, out, &count);
    EXPECT_EQ(count, 2);
    // A negative limit is taken by its size: -1 allows one point here, and -2 allows two in the
    // plane cut below.
    count = -1;
    GEI_IntersectCurves(&a, axis.get(), 0, out, &count);
    EXPECT_EQ(count, 1);
    auto apart = Straight(Pt3D(0, 5, 0), Pt3D(6, 5, 0));
    count = 0;
    GEI_IntersectCurves(&a, apart.get(), 0, out, &count);
    EXPECT_EQ(count, 0);
    // The plane x = 3 cuts the zigzag once, y = 0 three times (capacity 2 when asked).
    count = 0;
    // The second span runs from (2,1,0) to (4,-1,0), so it is at y = 0 where x = 3. The other two
    // spans do not reach that plane.
    ASSERT_EQ(GEI_PlanarSliceVertices(&a, Pt3D(3, 0, 0), Pt3D(1, 0, 0), out, &count), 1);
    ASSERT_EQ(count, 1);
    ExpectPt(out[0], 3, 0, 0);
    count = 0;
    GEI_PlanarSliceVertices(&a, Pt3D(0, 0, 0), Pt3D(0, 1, 0), out, &count);
    EXPECT_EQ(count, 3);
    count = -2;
    GEI_PlanarSliceVertices(&a, Pt3D(0, 0, 0), Pt3D(0, 1, 0), out, &count);
    EXPECT_EQ(count, 2);
}

TEST_F(CurveKernelTest, CoveredProfileFacesTheDirectionGiven) {
    const Pt3D ccw[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const Pt3D cw[4] = {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
    // The normal of the covered face's middle.
    auto faceNormal = [](const Pt3D* corners, const Pt3D& direction, Pt3D* n) {
        BodyData* wire = nullptr;
        ASSERT_EQ(GEI_MakePolylineWire(corners, 4, 1, 0, &wire), 1);
        BodyPtr ownedWire(wire);
        BodyData* face = nullptr;
        ASSERT_EQ(GEI_CoverPlanarProfile(wire, direction, &face), 1);
        BodyPtr ownedFace(face);
        // The face is found by its id in the evaluation below, so the ids have to be assigned
        // first.
        GEI_AssignIds(face, 0);
        Pt3D p;
        ASSERT_EQ(GEI_EvalFace(face, GEI_GetEntityId(KernelRef{face, KernelKind::Face, 1}),
                               1000.5, 1000.5, &p, n),
                  1);
    };
    // The same square is given in both windings. With a direction along z the result must agree
    // with that direction whichever way the corners run; only a zero or perpendicular direction
    // leaves the winding's own normal in place.
    for (const Pt3D* corners : {ccw, cw}) {
        SCOPED_TRACE(corners == ccw ? "counterclockwise" : "clockwise");
        Pt3D asIs, up, down, sideways;
        faceNormal(corners, Pt3D(), &asIs);
        faceNormal(corners, Pt3D(0, 0, 1), &up);
        faceNormal(corners, Pt3D(0, 0, -1), &down);
        faceNormal(corners, Pt3D(1, 0, 0), &sideways);  // no dot product: left as it comes
        EXPECT_NEAR(up.z, 1.0, 1e-12);
        EXPECT_NEAR(down.z, -1.0, 1e-12);
        EXPECT_EQ(sideways.z, asIs.z);
    }
}

TEST_F(CurveKernelTest, IntersectionsFarOutAreSkipped) {
    struct Case {
        double x;  // where the two lines cross
        int16_t found;
    };
    // The limit lies between 1e15 and 1e16 and applies to the size of the coordinate, so the
    // negative side is skipped as well. The call still returns 1: a crossing left out is not a
    // failure, it just is not counted.
    for (const Case& c : {Case{1e15, 1}, Case{1e16, 0}, Case{-1e16, 0}}) {
        SCOPED_TRACE(c.x);
        auto across = Straight(Pt3D(c.x, -1, 0), Pt3D(c.x, 1, 0));
        auto along = Straight(Pt3D(0, 0, 0), Pt3D(c.x, 0, 0));
        Pt3D out[50];
        int16_t count = 0;
        ASSERT_EQ(GEI_IntersectCurves(across.get(), along.get(), 0, out, &count), 1);
        EXPECT_EQ(count, c.found);
    }
}

TEST_F(CurveKernelTest, TangentPointsFromAPoint) {
    CircleClass circle(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    Pt3D out[4];
    int16_t count = 0;
    // For a circle of radius 1 seen from distance 2 the tangent points lie at x = 1 / 2 and y =
    // plus or minus sqrt(1 - 0.25). The order of the two is not fixed, which is why y is compared
    // by its absolute value.
    ASSERT_EQ(GEI_TangentLinePointCurve(&circle, Pt3D(2, 0, 0), Pt3D(0, 0, 1), out, &count, 4), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(out[i].x, 0.5, 1e-6);
        EXPECT_NEAR(std::fabs(out[i].y), std::sqrt(0.75), 1e-6);
    }
    // The last argument is the room in the array. With room for one, the second tangent point is
    // left out and the result is 1.
    EXPECT_EQ(GEI_TangentLinePointCurve(&circle, Pt3D(2, 0, 0), Pt3D(0, 0, 1), out, &count, 1), 1);
    // Through the base class: points kept only when on the curve.
    auto cubic = Cubic();
    count = 0;
    const int16_t kept = cubic->TangentPointsFrom(Pt3D(3, -5, 0), out, &count, 4);
    EXPECT_EQ(kept, count);
    for (int16_t i = 0; i < kept; ++i) {
        Pt3D nearest;
        // Zero on entry keeps the nearest point within the curve's ends, so a candidate lying on
        // an extension beyond them would fail the distance check below.
        double t = 0;
        cubic->ClosestPoint(0, out[i], &nearest, nullptr, &t);
        EXPECT_LT(std::hypot(nearest.x - out[i].x, nearest.y - out[i].y), 0.01);
    }
}

TEST_F(CurveKernelTest, EdgesBackToCurvesAndRebuilds) {
    SolidClass solidEntity;
    SolidClass* solid = &solidEntity;
    // The body is released into the solid, which owns it from here on.
    GEI_SetEntity(solid, Block(0, 0, 0, 2, 3, 4).release(), 1);
    const std::vector<int32_t> ids = Ids(GEI_GetEntity(solid), KernelKind::Edge);
    ASSERT_FALSE(ids.empty());
    EntData* made = nullptr;
    ASSERT_EQ(GEI_EdgeByIdToCurve(solid, ids[0], &made), 1);
    std::unique_ptr<EntData> line(made);
    EXPECT_EQ(made->IsType(0), QEN_LINE);
    // The curve remembers the edge it came from and the two faces that meet there. Both face ids
    // must be set, since each edge of a block lies between two faces.
    EXPECT_EQ(static_cast<CurveClass*>(made)->GetEdgeId(), ids[0]);
    EXPECT_NE(static_cast<CurveClass*>(made)->faceId1, 0);
    EXPECT_NE(static_cast<CurveClass*>(made)->faceId2, 0);
    // An id that no edge of the block has gives 0 and no new curve. The line made before stays
    // with its smart pointer.
    EXPECT_EQ(GEI_EdgeByIdToCurve(solid, 99999, &made), 0);
    qenList all;
    ASSERT_EQ(GEI_BodyEdgesToCurves(GEI_GetEntity(solid), 0, 2, 0, nullptr, &all), 1);
    // A block has 12 edges, and each gives one curve. The list does not own them, so they are
    // deleted one by one.
    EXPECT_EQ(all.GetCount(), 12);
    for (int32_t i = 0; i < all.GetCount(); ++i)
        delete static_cast<EntData*>(all.GetItem(i));

    // The circles of a cylinder's edges keep their display points and definition, not a
    // wire: whatever reads their edge gets it built again from the circle.
    SolidClass cylinder;
    BodyData* round = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 2.0, 2.0, &round).ok());
    GEI_SetEntity(&cylinder, round, 1);
    qenList edges;
    ASSERT_EQ(GEI_BodyEdgesToCurves(GEI_GetEntity(&cylinder), 0, 2, 0, nullptr, &edges), 1);
    int32_t circles = 0;
    for (int32_t i = 0; i < edges.GetCount(); ++i) {
        auto* curve = static_cast<CurveClass*>(edges.GetItem(i));
        if (!curve->IsType(QEN_CIRCLE))
            continue;
        ++circles;
        // This check has to come before the length and nearest-point calls, which need an edge and
        // have it built from the circle's definition. After them the curve does give an edge, as
        // the last check in the loop shows.
        EXPECT_EQ(GEI_GetEntity(curve), nullptr);
        EXPECT_GT(curve->NumDPts, 2);
        EXPECT_NE(curve->GetEdgeId(), 0);
        double around = 0;
        ASSERT_EQ(GEI_CurveArcLength(curve, 1e-6, 0, 1, &around), 1);
        EXPECT_NEAR(around, 4.0 * M_PI, 1e-6);
        Pt3D nearest;
        // The height is taken from the circle's own display point, so the query lies in its plane
        // for the bottom and the top circle alike. From x = 5 the nearest point is at the radius,
        // x = 2.
        ASSERT_EQ(curve->ClosestPoint(0, Pt3D(5, 0, curve->DPts[0].z), &nearest, nullptr, nullptr),
                  1);
        EXPECT_NEAR(nearest.x, 2.0, 1e-6);
        EXPECT_FALSE(GEI_GetEdge(curve).IsNull());
    }
    // One circle at each end of the cylinder. Without this count the loop could skip every curve
    // and still pass.
    EXPECT_EQ(circles, 2);
    for (int32_t i = 0; i < edges.GetCount(); ++i)
        delete static_cast<EntData*>(edges.GetItem(i));

    // A rebuilt line follows its changed points.
    LineClass edgeLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The edge has to exist before the point is moved; the aim is to replace an edge that no
    // longer fits. Changing the points alone does not renew it, so code that edits them must ask
    // for the rebuild.
    ASSERT_NE(GEI_EnsureEntity(&edgeLine), nullptr);
    edgeLine.Pts[1] = Pt3D(3, 0, 0);
    ASSERT_TRUE(GEI_RebuildCurveEntity(&edgeLine));
    double len = 0;
    ASSERT_EQ(GEI_CurveArcLength(&edgeLine, 0.01, 0, 1, &len), 1);
    EXPECT_NEAR(len, 3.0, 1e-9);
    // Now both ends coincide, and the rebuild reports failure just as making such a line for the
    // first time does.
    edgeLine.Pts[1] = Pt3D(0, 0, 0);
    EXPECT_FALSE(GEI_RebuildCurveEntity(&edgeLine));
}

TEST_F(CurveKernelTest, SplineEditsJoinsAndCurvature) {
    // A non-uniform scale through the control points.
    auto cubic = Cubic();
    Matrix3D stretch;
    // Only the y scale is set, to 3, so pole (1,2,0) goes to (1,6,0) while the end at y = 0 stays.
    // Moving the poles is enough for an affine map of a spline, and the knots need no change.
    stretch.m[1][1] = 3.0;
    ASSERT_EQ(GEI_TransformSplineEdge(cubic.get(), stretch), 1);
    NurbDataClass record;
    ASSERT_EQ(GEI_GetCurveSplineData(cubic.get(), &record, false), 1);
    ExpectPt(record.ctrlPts[1], 1, 6, 0);
    ExpectPt(record.ctrlPts[4], 6, 0, 0);
    EXPECT_EQ(GEI_TransformSplineEdge(nullptr, stretch), 0);

    // Two pieces meeting at (6,0,0): tangent for the smooth join, at a corner for the other.
    auto first = Cubic();
    // The first piece arrives from (5,2,0) at (6,0,0), along (1,-2,0). The smooth piece leaves
    // along the same direction to (7,-2,0); the other leaves straight up to (6,3,0), which makes
    // the corner.
    const Pt3D smoothPoles[4] = {{6, 0, 0}, {7, -2, 0}, {9, -2, 0}, {10, 0, 0}};
    const Pt3D kinkPoles[4] = {{6, 0, 0}, {6, 3, 0}, {9, 3, 0}, {10, 0, 0}};
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    struct Case {
        const char* what;
        const Pt3D* poles;
        int16_t smooth;
        int16_t joined;
    };
    const Case cases[] = {
        {"tangent pieces, smooth asked", smoothPoles, 1, 1},
        {"a corner, smooth asked", kinkPoles, 1, 0},
        {"a corner, smooth not asked", kinkPoles, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ACurveClass second, target;
        ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, c.poles, nullptr, &second), 1);
        qenList pair;
        pair.Append(first.get());
        pair.Append(&second);
        // The first piece serves all three cases, so joining must leave its inputs usable. The
        // smooth flag turns a corner into a refusal; without it, meeting ends are enough.
        ASSERT_EQ(GEI_JoinCurveEdges(&pair, &target, c.smooth), c.joined);
        if (!c.joined)
            continue;
        Pt3D a, b;
        target.Evaluate(1, 0.0, &a, nullptr);
        target.Evaluate(1, 1.0, &b, nullptr);
        ExpectPt(a, 0, 0, 0);
        ExpectPt(b, 10, 0, 0);
    }

    // The curvature vector of a radius-2 circle points at the centre with length 1/2.
    CircleClass circle(Pt3D(1, 1, 0), 2.0, Pt3D(0, 0, 1));
    Pt3D p, k;
    ASSERT_TRUE(GEI_EvalEdgeFrame(&circle, 0.3, &p, &k));
    EXPECT_NEAR(k.Length(), 0.5, 1e-9);
    const Pt3D towardCentre(1 - p.x, 1 - p.y, 0);
    // With the length of 1/2 already checked and a radius of 2, the product reaches 0.5 * 2 = 1
    // only when the vector points exactly at the centre. A vector pointing outwards would give -1.
    EXPECT_NEAR(k.x * towardCentre.x + k.y * towardCentre.y, 1.0, 1e-9);  // |k| |2| cos 0
    EXPECT_FALSE(GEI_EvalEdgeFrame(nullptr, 0.3, &p, &k));
}

TEST_F(CurveKernelTest, MovingARectangleOntoAPoint) {
    const Pt3D rect[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    BodyData* wire = nullptr;
    ASSERT_EQ(GEI_MakePolylineWire(rect, 4, 1, 0, &wire), 1);
    BodyPtr owned(wire);
    // The point given becomes the middle of the wire's box. The rectangle's middle is (2,1,0), so
    // the whole wire moves by (8,9,5); moving its first corner to the point instead would put the
    // middle at (12,11,5).
    ASSERT_EQ(GEI_MoveWireEnds(wire, Pt3D(10, 10, 5)), 1);
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(wire, &low, &high), 1);
    ExpectPt(Pt3D((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2), 10, 10, 5,
             1e-6);
    EXPECT_EQ(GEI_MoveWireEnds(nullptr, Pt3D()), 0);
}

} // namespace

namespace {

using CurveBadInputTest = GeiTest;

// Lines with unusable points: no kernel edge is made, and every curve service answers
// without crashing.
TEST_F(CurveBadInputTest, LinesWithUnusablePointsMakeNoEdgeAndNothingCrashes) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
        uint8_t subtype;
    };
    // The bad value sits in different places, also past the first points, so checking just the
    // ends is not enough. The pair at 1e300 is finite, but the square of its length overflows a
    // double, so a test for finite coordinates alone would let it pass.
    const Case cases[] = {
        {"a NaN end", {{0, 0, 0}, {nan, 1, 0}}, LINE_POLYLINE},
        {"an infinite end", {{0, 0, 0}, {1, inf, 0}}, LINE_POLYLINE},
        {"a NaN polyline vertex", {{0, 0, 0}, {1, 0, 0}, {1, nan, 0}, {2, 2, 0}}, LINE_POLYLINE},
        {"NaN segment pair", {{0, 0, 0}, {1, 0, 0}, {nan, 0, 0}, {3, 0, 0}}, LINE_SEGMENTS},
        {"coordinates past the kernel's range", {{-1e300, 0, 0}, {1e300, 0, 0}}, LINE_POLYLINE},
        {"one point", {{1, 1, 1}}, LINE_POLYLINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass line(c.pts.data(), static_cast<int32_t>(c.pts.size()), c.subtype);
        BodyData* wire = nullptr;
        KernelRef edge;
        const int16_t made = GEI_MakeCurveEntity(&line, &edge, &wire);
        BodyPtr owned(wire);
        EXPECT_EQ(made, 0);
        EXPECT_EQ(made == 0, wire == nullptr);
        Pt3D p, tan, nearest;
        double t = 0.5;
        // From here on mostly the calls themselves are the test: what they return for such a line
        // is left open, and they just have to come back.
        line.Evaluate(1, 0.5, &p, &tan);
        line.Evaluate(1, nan, &p, &tan);
        line.ClosestPoint(0, Pt3D(0.5, 0.5, 0), &nearest, &tan, &t);
        line.ClosestPoint(0, Pt3D(nan, 0, 0), &nearest, &tan, &t);
        (void)line.GetLength(0, 1);
        (void)line.GetLength(nan, inf);
        line.PointAtLength(nan, &p, &tan, &t);
        GEI_TessellateCurve(&line);
        // The result may be null, which the smart pointer accepts, and whatever is made is
        // released with each pass.
        std::unique_ptr<CurveClass> offset(line.Offset(1, 0, 1.0, Pt3D(0, 0, 1), Pt3D(0, 1, 0)));
        std::unique_ptr<CurveClass> flat(line.ProjectToPlane(Pt3D(), Pt3D(0, 0, 1), 0));
        Pt3D cuts[10];
        int16_t count = 0;
        GEI_PlanarSliceVertices(&line, Pt3D(0.5, 0, 0), Pt3D(1, 0, 0), cuts, &count);
        EXPECT_LE(count, 10);
        // The calls that change the line come after the queries, so that those see the points as
        // the case gives them.
        line.SetLength(nan);
        line.Reverse(0);
        qenList pieces;
        GEI_SplitCurveAt(&line, Pt3D(0.5, 0, 0), &pieces);
        for (int32_t i = 0; i < pieces.GetCount(); ++i)
            delete static_cast<EntData*>(pieces.GetItem(i));
    }
}

// A good curve asked with values that are not numbers answers without crashing or hanging,
// and gives no point that is not a number as a result.
TEST_F(CurveBadInputTest, GoodCurveAskedWithUnusableValues) {
    const double nan = std::nan("");
    const Pt3D bad(nan, 0, 0);
    std::unique_ptr<ACurveClass> curves[2] = {Cubic(), Straight(Pt3D(0, 0, 0), Pt3D(10, 0, 0))};
    for (const auto& curve : curves) {
        Pt3D p, d, nearest, tan;
        double t = nan, len = 0;
        (void)GEI_CurvePointAt(curve.get(), nan, &p, &d);
        (void)GEI_CurveArcLength(curve.get(), 0.01, nan, 1, &len);
        (void)GEI_CurvePointAtLength(curve.get(), 0.01, nan, &t, &p, &tan);
        // Either answer is allowed for a NaN query: no point at all, or a finite one. A success
        // that hands back NaN is the one outcome refused.
        if (GEI_ClosestPointOnEdge(curve.get(), bad, &nearest, &tan, &t)) {
            EXPECT_TRUE(std::isfinite(nearest.x));
        }
        qenList pieces;
        EXPECT_EQ(GEI_SplitCurveAt(curve.get(), bad, &pieces), 0);
        EntData* made = nullptr;
        // One argument is bad at a time: the normal, then the distance, then the plane's point and
        // its normal. Each must be caught by itself, and the output has to be null after all four.
        EXPECT_FALSE(GEI_OffsetCurve(curve.get(), bad, 1.0, 0.1, &made));
        EXPECT_FALSE(GEI_OffsetCurve(curve.get(), Pt3D(0, 0, 1), nan, 0.1, &made));
        EXPECT_EQ(GEI_ProjectCurveToPlane(curve.get(), bad, Pt3D(0, 0, 1), 0, &made), 0);
        EXPECT_EQ(GEI_ProjectCurveToPlane(curve.get(), Pt3D(), bad, 0, &made), 0);
        EXPECT_EQ(made, nullptr);
        Pt3D out[10];
        int16_t count = 0;
        GEI_TangentLinePointCurve(curve.get(), bad, Pt3D(0, 0, 1), out, &count, 10);
        EXPECT_EQ(count, 0);
        count = 0;
        GEI_PlanarSliceVertices(curve.get(), bad, Pt3D(1, 0, 0), out, &count);
        EXPECT_EQ(count, 0);
        GEI_PlanarSliceVertices(curve.get(), Pt3D(), bad, out, &count);
        EXPECT_EQ(count, 0);
        (void)GEI_EvalEdgeFrame(curve.get(), nan, &p, &d);
    }
}

// Arcs with values that are not numbers are refused; angles far out of any turn are built at
// once (never a search over the turns that does not end).
TEST_F(CurveBadInputTest, ArcsWithUnusableValues) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        Pt3D centre;
        double radius, start, end;
        int16_t made;
    };
    // The first case has about 1e17 / 360, or 2.8e14, turns between its angles, so stepping by 360
    // until the end passes the start would not finish in practice. The angle has to be reduced by
    // a division.
    const Case cases[] = {
        {"start far past the end", {0, 0, 0}, 1.0, 1e17, 0.0, 1},
        {"end a thousand turns back", {0, 0, 0}, 1.0, 90.0, 90.0 - 360000.0 + 45.0, 1},
        {"NaN start", {0, 0, 0}, 1.0, nan, 90.0, 0},
        {"infinite radius", {0, 0, 0}, HUGE_VAL, 0.0, 90.0, 0},
        {"NaN centre", {nan, 0, 0}, 1.0, 0.0, 90.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CircleClass arc(c.centre, c.radius, Pt3D(0, 0, 1), Pt3D(1, 0, 0), c.start, c.end);
        BodyData* wire = nullptr;
        const int16_t made = GEI_MakeCurveEntity(&arc, nullptr, &wire);
        BodyPtr owned(wire);
        EXPECT_EQ(made, c.made);
    }
    // The end a thousand turns back still gives the 45 degrees after the start.
    CircleClass turned(Pt3D(), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 90.0, 90.0 - 360000.0 + 45.0);
    BodyData* wire = nullptr;
    ASSERT_EQ(GEI_MakeCurveEntity(&turned, nullptr, &wire), 1);
    BodyPtr owned(wire);
    double length = 0;
    ASSERT_EQ(GEI_CurveArcLength(&turned, 0.01, 0, 1, &length), 1);
    EXPECT_NEAR(length, 3.141592653589793 / 4, 1e-9);
}

// NURBS data that cannot make a curve is refused before it reaches the kernel.
TEST_F(CurveBadInputTest, UnusableNurbsDataIsRefused) {
    const double nan = std::nan("");
    const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    const Pt3D nanPoles[5] = {{0, 0, 0}, {1, nan, 0}, {3, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    const double stored[7] = {0, 0, 0, 1, 2, 2, 2};
    const double nanKnots[7] = {0, 0, 0, nan, 2, 2, 2};
    const double flatKnots[7] = {1, 1, 1, 1, 1, 1, 1};
    // In the stored form an end knot of a cubic appears three times. The fourth 0 counts as an
    // inner knot, and a multiplicity above the degree would let the curve break apart there.
    const double tooMany[7] = {0, 0, 0, 0, 2, 2, 2};  // an inner knot past the degree
    const double weights[5] = {1, nan, 1, 1, 1};
    const double negative[5] = {1, -1, 1, 1, 1};
    struct Case {
        const char* what;
        int16_t rational;
        int32_t n, m;
        const double* knots;
        const Pt3D* poles;
        const double* weights;
    };
    // The last rows test the counts: with n = 2147483647, n + 3 - 1 no longer fits in 32 bits, so
    // the sum must not be formed in that width. The arrays hold just 5 poles and 7 knots, so these
    // counts must be refused before any element is read.
    const Case cases[] = {
        {"NaN knot", 0, 5, 7, nanKnots, poles, nullptr},
        {"NaN pole", 0, 5, 7, stored, nanPoles, nullptr},
        {"NaN weight", 1, 5, 7, stored, poles, weights},
        {"negative weight", 1, 5, 7, stored, poles, negative},
        {"all knots equal", 0, 5, 7, flatKnots, poles, nullptr},
        {"multiplicity above the degree inside", 0, 5, 7, tooMany, poles, nullptr},
        {"no knots", 0, 5, 7, nullptr, poles, nullptr},
        {"negative counts", 0, -5, -7, stored, poles, nullptr},
        {"counts that overflow", 0, 2147483647, 2147483647, stored, poles, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ACurveClass curve;
        EXPECT_EQ(GEI_MakeEdgeFromControlPoints(3, c.rational, c.n, c.m, c.knots, c.poles,
                                                c.weights, &curve),
                  0);
        // A refusal leaves the target curve without a body, so a half-made wire is not left
        // behind.
        EXPECT_EQ(GEI_GetEntity(&curve), nullptr);
    }
    EXPECT_EQ(MessageBox_Count(), 0);
}

// Circles and ellipses made from edges at each display quality are drawn as a curve regenerated
// at that quality is; the circle keeps the kernel wire it was made with.
TEST_F(CurveKernelTest, EdgeCurvesAreDrawnAtTheQualityAsked) {
    const Pt3D poles[] = {Pt3D(0, 0, 0), Pt3D(1, 3, 0), Pt3D(3, -2, 0), Pt3D(5, 4, 0),
                          Pt3D(7, 0, 0)};
    // The full form, 5 + 3 + 1 = 9 knots, with the inner knot at 0.5.
    const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    struct Case {
        const char* name;
        double ratio;    // of an ellipse edge; 0: a spline edge
        int16_t mode;    // 6 makes B-splines of spline edges, 3 kernel curves
        int32_t type;
    };
    // A ratio of 1 makes both axes equal, so the ellipse edge is a circle of radius 3 and must
    // come back as one; 0.5 gives half-axes 3 and 1.5. The two spline rows use the same edge and
    // differ by the mode.
    const Case cases[] = {{"circle", 1.0, 3, QEN_CIRCLE},
                          {"ellipse", 0.5, 3, QEN_ELLIPSE},
                          {"kernel curve", 0.0, 3, QEN_ACURVE},
                          {"B-spline", 0.0, 6, QEN_BSPLINE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> counts;
        for (int16_t level : {0, 2, 4}) {
            SCOPED_TRACE(level);
            BodyData* edge = nullptr;
            if (c.ratio > 0.0) {
                ASSERT_TRUE(KernelMakeEllipseEdge(Pt3D(1, 2, 0), Pt3D(0, 0, 1), Pt3D(3, 0, 0),
                                                  c.ratio, 0.0, 2.0 * M_PI, &edge)
                                .ok());
            } else {
                ASSERT_TRUE(KernelMakeNurbsWire(3, 0, 5, 9, knots, poles, nullptr, &edge));
            }
            EntData* made = nullptr;
            ASSERT_EQ(GEI_EdgeToCurve(KernelRef{edge, KernelKind::Edge, 1}, nullptr, c.mode,
                                      level, &made),
                      1);
            // The source edge is deleted before the curve is used. The curve must therefore hold
            // all it needs itself, including the circle's wire checked below.
            GEI_DeleteAcisEntity(edge);
            std::unique_ptr<EntData> curve(made);
            ASSERT_NE(curve, nullptr);
            ASSERT_TRUE(curve->IsType(c.type));
            EXPECT_EQ(curve->Header.displayQuality, level);
            // What it draws is what it draws once regenerated at its quality.
            const std::vector<DPt3D> drawn(curve->DPts, curve->DPts + curve->NumDPts);
            counts.push_back(curve->NumDPts);
            curve->Changed();
            ASSERT_EQ(curve->NumDPts, static_cast<int32_t>(drawn.size()));
            for (size_t i = 0; i < drawn.size(); ++i) {
                EXPECT_FLOAT_EQ(curve->DPts[i].x, drawn[i].x);
                EXPECT_FLOAT_EQ(curve->DPts[i].y, drawn[i].y);
                EXPECT_FLOAT_EQ(curve->DPts[i].z, drawn[i].z);
            }
            if (c.type == QEN_CIRCLE) {
                // Unlike the circles taken from a cylinder's edges, this one has a kernel wire.
                // Its start lies 3 from the centre (1,2), so the wire has the right size and
                // place.
                ASSERT_NE(GEI_GetEntity(curve.get()), nullptr);
                Pt3D start, end;
                ASSERT_TRUE(KernelEdgeCurveEnds(GEI_GetEdge(curve.get()), &start, &end));
                EXPECT_NEAR(std::hypot(start.x - 1.0, start.y - 2.0), 3.0, 1e-7);
            }
        }
        // Levels 0 and 4 are compared. If the level were stored but not used for drawing, each
        // pass above could still succeed, and this check would catch it.
        EXPECT_NE(counts.front(), counts.back()) << "the quality shows in the drawing";
    }
}

} // namespace
