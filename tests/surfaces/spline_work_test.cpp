// The NURBS work records: knot forms and multiplicities, spans, and knot insertion and degree
// elevation keeping the shape of a rational quadratic, a cubic curve and a bicubic patch; the
// refusals at full multiplicity and outside the range, and the end knots of a short record;
// derivatives of curves and surfaces against differences, the collapsed-edge rule, and the
// raise to cubic.
#include "surfaces/spline_work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <memory>

#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/spline_surf_data.h"
#include "surfaces/face_nurbs_data.h"
#include "surfaces/spline_edits.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surface_test_support.h"

namespace {

// Knots are given in the short form: points plus degree minus 1 of them, so six points of degree 3
// take 8. A curve without weights still gets one weight of 1.0 for each point, with the rational
// flag at 0, so code that indexes weights by point needs no special case.
CurveSplineRec Curve(int32_t degree, std::vector<Pt3D> pts, std::vector<double> knots,
                     std::vector<double> weights = {}) {
    CurveSplineRec c;
    c.degree = degree;
    c.rational = weights.empty() ? 0 : 1;
    c.points = std::move(pts);
    c.weights = weights.empty() ? std::vector<double>(c.points.size(), 1.0) : weights;
    c.knots = std::move(knots);
    // The multiplicity list is derived from the knots and has to match them; it is marked last,
    // once the knots are in place.
    Knots_MarkMultiplicity(c.knots, kKnotReadTolerance, &c.multiplicity);
    return c;
}

// The rational quadratic quarter circle and a cubic of three spans (short knot forms).
CurveSplineRec QuarterCircle() {
    // The middle weight is cos 45°, half of the 90° sweep. Points are stored undivided by weight:
    // at t = 0.5, x = (0.25 + 0.5 w) / (0.5 + 0.5 w) = 0.7071, and y is the same, which lies on
    // the unit circle.
    const double w = std::sqrt(0.5);
    return Curve(2, {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)}, {0, 0, 1, 1}, {1, w, 1});
}
CurveSplineRec Cubic() {
    return Curve(3,
                 {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2, -1, 1), Pt3D(3, 3, 0), Pt3D(4, 0, 2),
                  Pt3D(5, 1, 0)},
                 {0, 0, 0, 0.3, 0.7, 1, 1, 1});
}

// Takes 40 points evenly spaced over the whole range, both ends included. Equal samples before and
// after an edit mean that the parametrisation is kept too, not just the outline.
std::vector<Pt3D> Samples(const CurveSplineRec& c) {
    std::vector<Pt3D> out;
    // These indices hold for short-form knots only. For the cubic they are knots[2] = 0 and
    // knots[5] = 1; a long-form list would need both indices one higher.
    const double lo = c.knots[static_cast<size_t>(c.degree - 1)];
    const double hi = c.knots[static_cast<size_t>(c.Count() - 1)];
    for (int i = 0; i < 40; ++i) {
        Pt3D p;
        CurveSpline_EvalPoint(c, lo + (hi - lo) * i / 39.0, &p, nullptr);
        out.push_back(p);
    }
    return out;
}

// The size check guards the indexing below it. A failed ASSERT leaves only this helper, so the
// calling test carries on with its next step.
void ExpectSameShape(const std::vector<Pt3D>& a, const std::vector<Pt3D>& b,
                     const std::string& what) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_LT(Distance(a[i], b[i]), 1e-12) << what << " at " << i;
}

TEST(SplineWork, KnotFormsAndMultiplicities) {
    std::vector<double> knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    std::vector<int32_t> mult;
    Knots_MarkMultiplicity(knots, kKnotReadTolerance, &mult);
    // The first knot of a run carries the run's length and its repeats carry 0, so the entries add
    // up to the number of knots: 4 + 1 + 4 = 9.
    EXPECT_EQ(mult, (std::vector<int32_t>{4, 0, 0, 0, 1, 4, 0, 0, 0}));
    const std::vector<double> longForm = knots;
    int32_t changed = 0;
    // Long form has count + degree + 1 knots, here 5 + 3 + 1 = 9. Short form drops one knot at
    // each end, leaving 7, and the end multiplicities fall from 4 to 3.
    Knots_ToShortForm(3, 5, &knots, &mult, &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_EQ(mult, (std::vector<int32_t>{3, 0, 0, 1, 3, 0, 0}));
    Knots_ToShortForm(3, 5, &knots, &mult, &changed);
    EXPECT_EQ(changed, 0) << "already short";
    EXPECT_EQ(knots.size(), 7u);
    // The last argument is the flag that the shortening reported. Passing it back restores the
    // long form only for a list that was long before.
    Knots_ToLongForm(3, 5, &knots, &mult, 1);
    EXPECT_EQ(knots, longForm);
    Knots_ToLongForm(3, 5, &knots, &mult, 0);
    EXPECT_EQ(knots, longForm) << "no flag, no change";

    // Spans skip empty ones; the range ends report outside beyond them.
    const CurveSplineRec c = Cubic();
    // Starts as true so that the check after the call proves the flag is cleared for a parameter
    // inside the range.
    bool outside = true;
    // The result is the index of the knot that starts the span. 0.0 gives 2, the last of the three
    // zeros, because the spans between equal knots have no length.
    EXPECT_EQ(Knots_FindSpan(0.0, c.knots, c.multiplicity, 3, 6, &outside), 2);
    EXPECT_FALSE(outside);
    EXPECT_EQ(Knots_FindSpan(0.5, c.knots, c.multiplicity, 3, 6, &outside), 3);
    // The upper end belongs to the last span, 0.7 to 1, so it gives 4 and is not reported as
    // outside.
    EXPECT_EQ(Knots_FindSpan(1.0, c.knots, c.multiplicity, 3, 6, &outside), 4);
    EXPECT_FALSE(outside);
    Knots_FindSpan(1.5, c.knots, c.multiplicity, 3, 6, &outside);
    EXPECT_TRUE(outside);
}

TEST(SplineWork, InsertionAndElevationKeepTheShape) {
    struct Case {
        const char* what;
        CurveSplineRec curve;
        double t;
    };
    // The third case inserts at an existing simple knot, which raises its multiplicity instead of
    // splitting a span.
    const Case cases[] = {{"rational quadratic", QuarterCircle(), 0.4},
                          {"cubic", Cubic(), 0.55},
                          {"cubic at a knot", Cubic(), 0.3}};
    for (const Case& k : cases) {
        const std::vector<Pt3D> before = Samples(k.curve);
        // The quarter circle stays on the unit circle.
        if (k.curve.rational) {
            for (const Pt3D& p : before)
                EXPECT_NEAR(p.Length(), 1.0, 1e-12) << k.what;
        }
        // Insertion changes the record in place, so it works on a copy. Elevation below reads the
        // untouched case and writes to a separate record.
        CurveSplineRec inserted = k.curve;
        ASSERT_EQ(CurveSpline_InsertKnot(&inserted, k.t), 0) << k.what;
        // One insertion adds one point and one knot, which keeps the short-form relation between
        // the two counts.
        EXPECT_EQ(inserted.Count(), k.curve.Count() + 1);
        EXPECT_EQ(inserted.KnotCount(), k.curve.KnotCount() + 1);
        ExpectSameShape(before, Samples(inserted), std::string(k.what) + " inserted");
        CurveSplineRec up;
        ASSERT_EQ(CurveSpline_Elevate(k.curve, &up), 0);
        // Each distinct knot has to gain one multiplicity for the joints to keep their smoothness.
        // The cubic's 3 + 1 + 1 + 3 knots become 4 + 2 + 2 + 4 = 12, which at degree 4 belong to 9
        // points.
        EXPECT_EQ(up.degree, k.curve.degree + 1);
        EXPECT_EQ(up.KnotCount(), up.Count() + up.degree - 1) << "short form";
        ExpectSameShape(before, Samples(up), std::string(k.what) + " elevated");
    }
    // The simple knot 0.3 (given within the tolerance) becomes double.
    CurveSplineRec c = Cubic();
    // 0.3002 is taken as the existing knot 0.3, so the lookup at 0.3 finds a double knot rather
    // than two simple ones close together.
    ASSERT_EQ(CurveSpline_InsertKnot(&c, 0.3002), 0);
    int32_t span = 0, mult = 0;
    CurveSpline_FindSpanMult(c, 0.3, &span, &mult);
    EXPECT_EQ(mult, 2);
    // Full multiplicity and outside the range are refused, the record unchanged.
    ASSERT_EQ(CurveSpline_InsertKnot(&c, 0.3), 0);
    // The knot 0.3 now has multiplicity 3, equal to the degree, which is the most that insertion
    // accepts. The copy is the reference for the refusals that follow.
    const CurveSplineRec full = c;
    EXPECT_EQ(CurveSpline_InsertKnot(&c, 0.3), 3);
    // In short form the end knot 1.0 already stands three times, so it is refused with the same
    // code as the full inner knot. A parameter outside the range has its own code, 1.
    EXPECT_EQ(CurveSpline_InsertKnot(&c, 1.0), 3) << "the clamped end";
    EXPECT_EQ(CurveSpline_InsertKnot(&c, 1.2), 1);
    EXPECT_EQ(c.knots, full.knots);
    EXPECT_EQ(c.Count(), full.Count());
    // A single span of degree p with p + 1 points gives p + 2 points.
    const CurveSplineRec bezier =
        Curve(3, {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(3, 0, 0)}, {0, 0, 0, 1, 1, 1});
    CurveSplineRec up;
    CurveSpline_Elevate(bezier, &up);
    EXPECT_EQ(up.Count(), 5);
    EXPECT_EQ(up.weights, std::vector<double>(5, 1.0)) << "no weights: 1.0 each";
}

// The kernel started around each test.
class SplineEditsTest : public GeiTest {};

// The program's records against the kernel's own InsertKnot and IncreaseDegree: the same
// knots, poles and weights.
TEST_F(SplineEditsTest, InsertionAndElevationAgreeWithTheKernel) {
    struct Case {
        const char* what;
        CurveSplineRec curve;
        double t;
    };
    const Case cases[] = {{"rational quadratic", QuarterCircle(), 0.4}, {"cubic", Cubic(), 0.55}};
    // The sizes are asserted before each loop because the loops index both records together.
    // Points and weights are compared separately, so a record holding points multiplied by their
    // weights would fail on the rational curve.
    auto expectSame = [](const CurveSplineRec& mine, const KernelSplineData& kernel,
                         const std::string& what) {
        ASSERT_EQ(mine.degree, kernel.degree) << what;
        ASSERT_EQ(mine.knots.size(), kernel.knots.size()) << what;
        for (size_t i = 0; i < mine.knots.size(); ++i)
            EXPECT_NEAR(mine.knots[i], kernel.knots[i], 1e-12) << what << " knot " << i;
        ASSERT_EQ(mine.points.size(), kernel.points.size()) << what;
        for (size_t i = 0; i < mine.points.size(); ++i) {
            EXPECT_LT(Distance(mine.points[i], kernel.points[i]), 1e-12) << what << " pole " << i;
            EXPECT_NEAR(mine.weights[i], kernel.weights[i], 1e-12) << what << " weight " << i;
        }
    };
    for (const Case& k : cases) {
        // The knots go over in short form as they are, and the results are compared in that form
        // too, without any conversion.
        KernelSplineData in;
        in.degree = static_cast<int16_t>(k.curve.degree);
        in.rational = static_cast<int16_t>(k.curve.rational);
        in.points = k.curve.points;
        in.weights = k.curve.weights;
        in.knots = k.curve.knots;
        KernelSplineData inserted, elevated;
        // The second argument selects the operation: the result of 1 is held against the knot
        // insertion, that of 2 against the elevation.
        ASSERT_TRUE(KernelNurbsRefine(in, 1, k.t, &inserted)) << k.what;
        ASSERT_TRUE(KernelNurbsRefine(in, 2, 0.0, &elevated)) << k.what;
        CurveSplineRec mine = k.curve;
        ASSERT_EQ(CurveSpline_InsertKnot(&mine, k.t), 0);
        expectSame(mine, inserted, std::string(k.what) + " inserted");
        CurveSplineRec up;
        ASSERT_EQ(CurveSpline_Elevate(k.curve, &up), 0);
        expectSame(up, elevated, std::string(k.what) + " elevated");
    }
}

// A single bicubic span with long-form knots, 4 + 3 + 1 = 8 in each direction. Points and weights
// run with v fastest, so entry (i, j) is at i * 4 + j. The weights vary with i only, and only the
// u flag is set.
SplineSurfData Patch(bool rationalInU) {
    SplineSurfData d;
    d.nu = d.nv = 4;
    d.degreeU = d.degreeV = 3;
    d.knotsU = d.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    d.knotCountU = d.knotCountV = 8;
    d.rationalU = rationalInU ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            d.points.push_back(Pt3D(i, j, std::sin(i + 2.0 * j)));
            d.weights.push_back(rationalInU ? 1.0 + 0.25 * i : 1.0);
        }
    return d;
}

// Samples a 7 by 6 grid over 0 to 1 in both directions, so the record must have that range.
// Callers convert the knots to short form first.
std::vector<Pt3D> SurfaceSamples(const SurfSplineRec& r) {
    std::vector<Pt3D> out;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 6; ++j) {
            Pt3D p;
            SurfSpline_EvalPoint(r, i / 6.0, j / 5.0, &p, nullptr);
            out.push_back(p);
        }
    return out;
}

TEST(SplineWork, SurfaceRecordsInsertAndElevateKeepingTheShape) {
    for (bool rational : {false, true}) {
        SurfSplineRec r;
        SurfSpline_FromNurbs(Patch(rational), &r);
        EXPECT_EQ(r.rational, rational ? 1 : 0) << "rational only in u counts";
        // Row 3, column 2 has the weight 1 + 0.25 * 3 = 1.75. The first index is u; swapped
        // indices would give 1.5.
        EXPECT_DOUBLE_EQ(r.weights[3][2], rational ? 1.75 : 1.0);
        int32_t changed = 0;
        Knots_ToShortForm(3, 4, &r.uKnots, &r.uMult, &changed);
        Knots_ToShortForm(3, 4, &r.vKnots, &r.vMult, &changed);
        const std::vector<Pt3D> before = SurfaceSamples(r);

        SurfSplineRec inserted = r;
        // Direction 1 is v and 0 is u. The sample row j = 2 lies at v = 0.4, so the shape is also
        // compared exactly on the new knot.
        ASSERT_EQ(SurfSpline_InsertKnotAt(1, &inserted, 0.4), 0);
        EXPECT_EQ(inserted.vCount, 5);
        EXPECT_EQ(inserted.uCount, 4);
        ExpectSameShape(before, SurfaceSamples(inserted), "inserted in v");
        const SurfSplineRec kept = inserted;
        // The surface version answers both refusals with 2, unlike the curve version, which tells
        // a full knot from a parameter outside the range.
        EXPECT_EQ(SurfSpline_InsertKnotAt(0, &inserted, 1.0), 2) << "the clamped end";
        EXPECT_EQ(SurfSpline_InsertKnotAt(0, &inserted, -0.5), 2) << "outside";
        EXPECT_EQ(inserted.uCount, kept.uCount);
        EXPECT_EQ(inserted.uKnots, kept.uKnots);

        SurfSplineRec second, third;
        // One call raises one direction, so the second starts from the result of the first. With a
        // single span, each direction goes from 4 to 5 points.
        ASSERT_EQ(SurfSpline_ElevateDirection(0, r, &second), 0);
        ASSERT_EQ(SurfSpline_ElevateDirection(1, second, &third), 0);
        EXPECT_EQ(third.uDegree, 4);
        EXPECT_EQ(third.vDegree, 4);
        EXPECT_EQ(third.uCount, 5);
        EXPECT_EQ(third.vCount, 5);
        ExpectSameShape(before, SurfaceSamples(third), "elevated");
    }
}

// Homogeneous (x w, y w, z w, w) of a curve point.
std::vector<double> HomogeneousAt(const CurveSplineRec& c, double t) {
    Pt3D p;
    double w = 1.0;
    CurveSpline_EvalPoint(c, t, &p, &w);
    return {p.x * w, p.y * w, p.z * w, w};
}

TEST(SplineWork, DerivativesAgreeWithDifferencesOfPoints) {
    const double h = 1e-5;
    for (const CurveSplineRec& c : {QuarterCircle(), Cubic()}) {
        // None of these parameters is within h of the cubic's knots 0.3 and 0.7. Each difference
        // therefore stays inside one polynomial piece, and a jump in a higher derivative cannot
        // disturb it.
        for (double t : {0.1, 0.35, 0.5, 0.9}) {
            double d0[4], d1[4], d2[4];
            ASSERT_EQ(CurveSpline_EvalDeriv(c, 0, t, d0), 0);
            ASSERT_EQ(CurveSpline_EvalDeriv(c, 1, t, d1), 0);
            ASSERT_EQ(CurveSpline_EvalDeriv(c, 2, t, d2), 0);
            const std::vector<double> a = HomogeneousAt(c, t - h), m = HomogeneousAt(c, t),
                                      b = HomogeneousAt(c, t + h);
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(d0[k], m[static_cast<size_t>(k)], 1e-12) << "point " << t;
                EXPECT_NEAR(d1[k], (b[static_cast<size_t>(k)] - a[static_cast<size_t>(k)]) / (2 * h), 1e-6)
                    << "first derivative at " << t << " coordinate " << k;
                // Dividing by h * h = 1e-10 magnifies rounding errors of about 1e-15 to about
                // 1e-5, hence a far wider tolerance than for the first derivative.
                EXPECT_NEAR(d2[k],
                            (b[static_cast<size_t>(k)] - 2 * m[static_cast<size_t>(k)] +
                             a[static_cast<size_t>(k)]) / (h * h),
                            2e-3)
                    << "second derivative at " << t << " coordinate " << k;
            }
        }
        // Filled with nines so that the zeros can only come from the call: it has to write all
        // four values even when the order exceeds the degree.
        double high[4] = {9, 9, 9, 9};
        CurveSpline_EvalDeriv(c, c.degree + 1, 0.5, high);
        for (double x : high)
            EXPECT_EQ(x, 0.0) << "an order above the degree";
    }
    // The bicubic patch: the mixed derivative against a difference of differences.
    for (bool rational : {false, true}) {
        SurfSplineRec r;
        SurfSpline_FromNurbs(Patch(rational), &r);
        int32_t changed = 0;
        Knots_ToShortForm(3, 4, &r.uKnots, &r.uMult, &changed);
        Knots_ToShortForm(3, 4, &r.vKnots, &r.vMult, &changed);
        auto at = [&](double u, double v) {
            double o[4];
            // The two numbers before the output are the derivative orders in u and v; 0, 0 gives
            // the point itself in homogeneous form.
            SurfSpline_EvalDeriv(0, r, u, v, 0, 0, o);
            return std::vector<double>(o, o + 4);
        };
        const double u = 0.3, v = 0.6, e = 1e-4;
        double duv[4];
        ASSERT_EQ(SurfSpline_EvalDeriv(0, r, u, v, 1, 1, duv), 0);
        const std::vector<double> pp = at(u + e, v + e), pm = at(u + e, v - e),
                                  mp = at(u - e, v + e), mm = at(u - e, v - e);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(duv[k],
                        (pp[static_cast<size_t>(k)] - pm[static_cast<size_t>(k)] -
                         mp[static_cast<size_t>(k)] + mm[static_cast<size_t>(k)]) / (4 * e * e),
                        1e-4)
                << "mixed derivative, coordinate " << k << (rational ? " (rational)" : "");
        Pt3D point;
        double w = 1.0;
        SurfSpline_EvalPoint(r, u, v, &point, &w);
        const std::vector<double> plain = at(u, v);
        EXPECT_NEAR(plain[0], point.x * w, 1e-12);
        EXPECT_NEAR(plain[3], w, 1e-12);
    }
}

TEST(SplineWork, ACollapsedEdgeIsLeftAQuarterSpanInwards) {
    // A bilinear patch whose edge u = 0 is one point: the derivative in v vanishes along it.
    SurfSplineRec r;
    r.uDegree = r.vDegree = 1;
    r.uCount = r.vCount = 2;
    // The outer index is u. The patch is S(u, v) = (u, 2uv, 0), so its derivative in v is (0, 2u,
    // 0): zero at u = 0 and 0.5 at u = 0.25.
    r.points = {{Pt3D(0, 0, 0), Pt3D(0, 0, 0)}, {Pt3D(1, 0, 0), Pt3D(1, 2, 0)}};
    r.weights = {{1, 1}, {1, 1}};
    r.uKnots = r.vKnots = {0, 1};
    Knots_MarkMultiplicity(r.uKnots, kKnotTolerance, &r.uMult);
    Knots_MarkMultiplicity(r.vKnots, kKnotTolerance, &r.vMult);
    double d[4];
    // The 4 tells the caller that the derivative vanished at the given place; the values returned
    // with it belong to the moved parameter.
    EXPECT_EQ(SurfSpline_EvalDeriv(0, r, 0.0, 0.5, 0, 1, d), 4);
    // Taken at u = 0.25 instead: a quarter of the edge (1, 2) - (1, 0).
    EXPECT_NEAR(d[0], 0.0, 1e-12);
    EXPECT_NEAR(d[1], 0.5, 1e-12);
    // The side decides which coordinate moves: on side 2 v moves, which does not help.
    EXPECT_EQ(SurfSpline_EvalDeriv(2, r, 0.0, 0.5, 0, 1, d), 4);
    EXPECT_NEAR(d[1], 0.0, 1e-12);
    // Away from the edge, or a mixed derivative, is no degenerate case.
    EXPECT_EQ(SurfSpline_EvalDeriv(0, r, 0.5, 0.5, 0, 1, d), 0);
    // The mixed derivative of this patch is (0, 2, 0) even on the collapsed edge, so nothing has
    // to be moved.
    EXPECT_EQ(SurfSpline_EvalDeriv(0, r, 0.0, 0.5, 1, 1, d), 0);
    // Only a parameter at an end of the range moves, by a quarter of the span next to it. 1e-9 is
    // not taken as the end and stays as it is.
    for (const auto& [t, moved, expected] : std::vector<std::tuple<double, bool, double>>{
             {0.0, true, 0.25}, {1.0, true, 0.75}, {0.5, false, 0.5}, {1e-9, false, 1e-9}}) {
        double x = t;
        EXPECT_EQ(MatchSurface_NudgeParam({0, 1}, &x), moved) << t;
        EXPECT_DOUBLE_EQ(x, expected) << t;
    }
    // The span of non-zero length counts: long-form knots of a cubic on two spans.
    double x = 1.0;
    // The last span with length runs from 0.6 to 1, so a quarter of it is 0.1 and the parameter
    // moves from 1.0 to 0.9.
    EXPECT_TRUE(MatchSurface_NudgeParam({0, 0, 0, 0, 0.6, 1, 1, 1, 1}, &x));
    EXPECT_DOUBLE_EQ(x, 0.9);
}

TEST(SplineWork, RaisingToCubicKeepsTheShapeAndTheKnotForm) {
    // A bilinear patch in long-form knots becomes bicubic, long-form again, same shape.
    SurfSplineRec r;
    r.uDegree = r.vDegree = 1;
    r.uCount = r.vCount = 2;
    r.points = {{Pt3D(0, 0, 0), Pt3D(0, 1, 0.5)}, {Pt3D(1, 0, 0.2), Pt3D(1, 1, 1)}};
    r.weights = {{1, 1}, {1, 1}};
    r.uKnots = r.vKnots = {0, 0, 1, 1};
    Knots_MarkMultiplicity(r.uKnots, kKnotTolerance, &r.uMult);
    Knots_MarkMultiplicity(r.vKnots, kKnotTolerance, &r.vMult);
    // Takes the record by value: the sampling needs short-form knots, while the record under test
    // has to stay in long form for the raise.
    auto shortOf = [](SurfSplineRec s) {
        int32_t changed = 0;
        Knots_ToShortForm(s.uDegree, s.uCount, &s.uKnots, &s.uMult, &changed);
        Knots_ToShortForm(s.vDegree, s.vCount, &s.vKnots, &s.vMult, &changed);
        return s;
    };
    const std::vector<Pt3D> before = SurfaceSamples(shortOf(r));
    // Going from degree 1 to 3 takes two elevations in each direction, and on a single span each
    // adds a point: 2, 3, 4.
    ASSERT_EQ(SurfSpline_RaiseToCubic(&r), 0);
    EXPECT_EQ(r.uDegree, 3);
    EXPECT_EQ(r.vDegree, 3);
    EXPECT_EQ(r.uCount, 4);
    EXPECT_EQ(r.vCount, 4);
    EXPECT_EQ(r.uKnots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1})) << "long form again";
    ExpectSameShape(before, SurfaceSamples(shortOf(r)), "raised to cubic");
    // A cubic stays as it is.
    const SurfSplineRec cubic = r;
    SurfSpline_RaiseToCubic(&r);
    EXPECT_EQ(r.uCount, cubic.uCount);
    EXPECT_EQ(r.uKnots, cubic.uKnots);
}

// Six knots for four points of degree 3 are the short form. One repeat of each end knot brings
// them to the 4 + 3 + 1 = 8 of the long form. The record has no points, so the counts and knots
// must suffice.
TEST(SplineWork, EndKnotsOfAShortRecord) {
    SplineSurfData d;
    d.nu = d.nv = 4;
    d.degreeU = d.degreeV = 3;
    d.knotsU = d.knotsV = {0, 0, 0, 1, 1, 1};
    d.knotCountU = d.knotCountV = 6;
    EXPECT_EQ(SplineSurfData_AddEndKnots(&d), 1);
    EXPECT_EQ(d.knotCountU, 8);
    EXPECT_EQ(d.knotsU, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(d.knotCountV, 8);
}

TEST_F(SplineEditsTest, EntitiesElevateAndTakeKnotsKeepingTheirShape) {
    ASurfClass patch;
    const SplineSurfData data = Patch(false);
    ASSERT_EQ(GEI_MakeSplineFaceFromPoints(&data, &patch), 1);
    EntData* made = nullptr;
    ASSERT_EQ(SurfSpline_ElevateDegree(&patch, &made), 1);
    // The new entity belongs to the caller. Each result is put in its own unique_ptr before the
    // pointer variable is used again.
    std::unique_ptr<EntData> up(made);
    SplineSurfData read;
    ASSERT_EQ(GEI_SurfaceToNurbs(up.get(), &read, -1, nullptr), 1);
    EXPECT_EQ(read.degreeU, 4);
    EXPECT_EQ(read.degreeV, 4);
    EXPECT_EQ(read.nu, 5);
    EXPECT_EQ(read.nv, 5);
    EXPECT_EQ(read.knotCountU, 10) << "long form again";

    // Before this call the variable still points to the elevated entity, so the null check below
    // proves that a refusal clears the output.
    EXPECT_EQ(SurfSpline_InsertKnot(&patch, 0, 1.0, &made), 2) << "an end knot";
    EXPECT_EQ(made, nullptr);
    // The entity functions return 1 for success, whereas the record functions above return 0.
    ASSERT_EQ(SurfSpline_InsertKnot(&patch, 1, 0.5, &made), 1);
    std::unique_ptr<EntData> more(made);
    SplineSurfData knotted;
    ASSERT_EQ(GEI_SurfaceToNurbs(more.get(), &knotted, -1, nullptr), 1);
    EXPECT_EQ(knotted.nv, 5);
    EXPECT_EQ(knotted.nu, 4);
    // The same shape: the records of input and result evaluate alike.
    SurfSplineRec a, b;
    SurfSpline_FromNurbs(data, &a);
    SurfSpline_FromNurbs(knotted, &b);
    int32_t changed = 0;
    // Both records were read with long-form knots and must be shortened before they are evaluated.
    for (SurfSplineRec* r : {&a, &b}) {
        Knots_ToShortForm(r->uDegree, r->uCount, &r->uKnots, &r->uMult, &changed);
        Knots_ToShortForm(r->vDegree, r->vCount, &r->vKnots, &r->vMult, &changed);
    }
    const std::vector<Pt3D> pa = SurfaceSamples(a), pb = SurfaceSamples(b);
    for (size_t i = 0; i < pa.size(); ++i)
        EXPECT_LT(Distance(pa[i], pb[i]), 1e-9) << i;

    // A cubic curve entity becomes a degree-4 NURBS curve of the same shape.
    const Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2, -1, 1), Pt3D(3, 3, 0),
                         Pt3D(4, 0, 2)};
    std::unique_ptr<BSplClass> cubic(BSplClass::BSplClassFromPoints(pts, 5, 3));
    ASSERT_TRUE(cubic && cubic->Changed());
    ASSERT_EQ(CurveSpline_ElevateDegree(cubic.get(), &made), 1);
    std::unique_ptr<EntData> curve(made);
    // The cast only gives a typed view; the unique_ptr above remains the owner.
    auto* elevated = dynamic_cast<ACurveClass*>(curve.get());
    ASSERT_NE(elevated, nullptr);
    EXPECT_TRUE(elevated->IsSubType(20));
    ASSERT_TRUE(elevated->Changed());
    NurbDataClass back;
    ASSERT_EQ(GEI_GetCurveSplineData(elevated, &back, true), 1);
    EXPECT_EQ(back.degree, 4);
    // Both curves are evaluated at the same 21 parameters, ends included, so the elevated curve
    // must also run through its points at the same pace.
    for (int i = 0; i <= 20; ++i) {
        Pt3D p, q;
        ASSERT_TRUE(cubic->Evaluate(0, i / 20.0, &p, nullptr));
        ASSERT_TRUE(elevated->Evaluate(0, i / 20.0, &q, nullptr));
        EXPECT_LT(Distance(p, q), 1e-7) << i;
    }
}

}  // namespace
