// Tests of the sampling fitter: the starting samples and their nudging, the refinement's
// probes and capacity, and the conversion of curves into fitted B-splines or lines.
#include "curves/splines/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/conic_class.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/splines/spline_class.h"
#include "document/stream/document_stream.h"
#include "math/point_geometry.h"

namespace {

using circletest::CircleTest;

class CurveFitTest : public CircleTest {
protected:
    // A right-hand helix about z: radius 1, pitch 1, three turns (or as many as the height).
    static std::unique_ptr<ACurveClass> Helix(double height = 3) {
        auto c = std::make_unique<ACurveClass>();
        c->SetSubType(10);
        const Pt3D pts[3] = {{0, 0, 0}, {0, 0, height}, {1, 0, 0}};
        c->AssignPts(pts, 3);
        c->R1 = 1;
        c->R2 = 2;
        c->R4 = height;
        c->S1 = 1;
        EXPECT_EQ(c->Changed(), 1);
        return c;
    }
    // A cubic kernel curve on the poles.
    static std::unique_ptr<ACurveClass> Nurbs(const std::vector<Pt3D>& poles) {
        NurbDataClass r;
        std::vector<double> knots = {0, 0, 0, 0};
        for (size_t i = 4; i < poles.size(); ++i)
            knots.push_back(static_cast<double>(i - 3) / static_cast<double>(poles.size() - 3));
        knots.insert(knots.end(), {1, 1, 1, 1});
        EXPECT_TRUE(r.Assign(3, 0, poles.data(), nullptr, static_cast<int32_t>(poles.size()),
                             knots.data(), static_cast<int32_t>(knots.size())));
        r.paramStart = 0;
        r.paramEnd = 1;
        std::unique_ptr<ACurveClass> c(ACurveClass::ACurveClassFromNurbs(r));
        EXPECT_EQ(c->Changed(), 1);
        return c;
    }
    // The largest distance from n samples of the source to the fitted curve.
    static double Deviation(CurveClass* source, CurveClass* fitted, int n) {
        double worst = 0.0;
        for (int i = 0; i < n; ++i) {
            Pt3D p, q, tan;
            double t = 0.0;
            EXPECT_EQ(source->Evaluate(1, i / (n - 1.0), &p, nullptr), 1);
            fitted->ClosestPoint(0, p, &q, &tan, &t);
            worst = std::max(worst, Pt3DDistance(p, q));
        }
        return worst;
    }
};

TEST_F(CurveFitTest, StraightCurvesBecomeLinesOnlyWithTheFlagAndWhenOpen) {
    auto straight = Nurbs({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}});
    CurveClass* out = nullptr;
    ASSERT_EQ(FitCurveSampled(straight.get(), &out, 1), 1);
    std::unique_ptr<CurveClass> line(out);
    auto* asLine = dynamic_cast<LineClass*>(line.get());
    ASSERT_NE(asLine, nullptr);
    EXPECT_LT(Pt3DDistance(asLine->Pts[0], Pt3D(0, 0, 0)), 1e-9);
    EXPECT_LT(Pt3DDistance(asLine->Pts[1], Pt3D(4, 4, 0)), 1e-9);

    // Without the flag the same curve is a fitted B-spline.
    ASSERT_EQ(FitCurveSampled(straight.get(), &out, 0), 1);
    std::unique_ptr<CurveClass> spline(out);
    ASSERT_NE(dynamic_cast<BSplClass*>(spline.get()), nullptr);
    EXPECT_LT(Deviation(straight.get(), spline.get(), 50), kFitSampledTol);

    // A closed curve never becomes a line.
    CircleClass circle(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    ASSERT_EQ(FitCurveSampled(&circle, &out, 1), 1);
    std::unique_ptr<CurveClass> closed(out);
    auto* fitted = dynamic_cast<BSplClass*>(closed.get());
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->Header.subtype, 1);
    EXPECT_LT(Deviation(&circle, fitted, 50), kFitSampledTol);
}

TEST_F(CurveFitTest, HelixBecomesAThroughPointBSplineWithinTheTolerance) {
    auto helix = Helix();
    CurveClass* out = nullptr;
    ASSERT_EQ(FitCurveSampled(helix.get(), &out, 1), 1);
    std::unique_ptr<CurveClass> fitted(out);
    auto* spline = dynamic_cast<BSplClass*>(fitted.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->Header.subtype, 1);
    EXPECT_EQ(spline->SlopeStart, spline->NumDefPts - 2);
    EXPECT_EQ(spline->StartStatus(), 1);
    EXPECT_EQ(spline->EndStatus(), 1);
    EXPECT_LE(spline->NumDefPts - 2, kFitSampledCapacity - 2);
    EXPECT_LT(Deviation(helix.get(), spline, 50), kFitSampledTol);
    EXPECT_LT(Deviation(helix.get(), spline, 73), kFitSampledTol);  // between those samples
    // The ends are the helix's.
    Pt3D a, b;
    ASSERT_EQ(spline->Evaluate(1, 0.0, &a, nullptr), 1);
    ASSERT_EQ(spline->Evaluate(1, 1.0, &b, nullptr), 1);
    EXPECT_LT(Pt3DDistance(a, Pt3D(1, 0, 0)), 1e-6);
    EXPECT_LT(Pt3DDistance(b, Pt3D(1, 0, 3)), 1e-6);

    // The spline conversion is the same fit, with the source's attributes and never a line.
    helix->Header.layer = 7;
    std::unique_ptr<CurveClass> converted(CurveToSpline(helix.get()));
    ASSERT_NE(dynamic_cast<BSplClass*>(converted.get()), nullptr);
    EXPECT_EQ(converted->Header.layer, 7);
    EXPECT_LT(Deviation(helix.get(), converted.get(), 50), kFitSampledTol);
    auto straight = Nurbs({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    std::unique_ptr<CurveClass> notALine(CurveToSpline(straight.get()));
    EXPECT_NE(dynamic_cast<BSplClass*>(notALine.get()), nullptr);
    EXPECT_EQ(CurveToSpline(nullptr), nullptr);
}

TEST_F(CurveFitTest, ProjectionsFitTheFeetOrMakeNothing) {
    // A turn of a helix of radius 1 about z falls onto the unit circle of z = 0. (Windings
    // that fall onto each other are beyond the fit: its nearest-point check finds the other
    // winding.)
    auto helix = Helix(1);
    helix->Header.layer = 4;
    CurveClass* out = nullptr;
    ASSERT_EQ(ProjectCurveSampled(helix.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 2), &out), 1);
    std::unique_ptr<CurveClass> projected(out);
    ASSERT_NE(dynamic_cast<BSplClass*>(projected.get()), nullptr);
    EXPECT_EQ(projected->Header.layer, 4);
    for (int i = 0; i <= 200; ++i) {
        Pt3D p;
        ASSERT_EQ(projected->Evaluate(1, i / 200.0, &p, nullptr), 1);
        EXPECT_NEAR(p.z, 0.0, 1e-9) << i;
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, kProjectSampledTol) << i;
    }

    // A line along the normal, and a short wiggle whose feet stay within 0.001 in a row,
    // project to nothing.
    LineClass along(Pt3D(1, 2, 0), Pt3D(1, 2, 5));
    EXPECT_EQ(ProjectCurveSampled(&along, Pt3D(0, 0, 0), Pt3D(0, 0, 1), &out), 0);
    EXPECT_EQ(out, nullptr);
    LineClass tilted(Pt3D(0, 0, 0), Pt3D(0.01, 0, 5));
    EXPECT_EQ(ProjectCurveSampled(&tilted, Pt3D(0, 0, 0), Pt3D(0, 0, 1), &out), 0);
    // A zero normal is refused.
    EXPECT_EQ(ProjectCurveSampled(helix.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 0), &out), 0);
    EXPECT_EQ(out, nullptr);

    // A line across the plane at a slant projects onto its shadow.
    LineClass slant(Pt3D(0, 0, -1), Pt3D(3, 4, 2));
    ASSERT_EQ(ProjectCurveSampled(&slant, Pt3D(0, 0, 0), Pt3D(0, 0, 1), &out), 1);
    std::unique_ptr<CurveClass> shadow(out);
    Pt3D a, b;
    ASSERT_EQ(shadow->Evaluate(1, 0.0, &a, nullptr), 1);
    ASSERT_EQ(shadow->Evaluate(1, 1.0, &b, nullptr), 1);
    EXPECT_LT(Pt3DDistance(a, Pt3D(0, 0, 0)), 1e-9);
    EXPECT_LT(Pt3DDistance(b, Pt3D(3, 4, 0)), 1e-9);
}

TEST_F(CurveFitTest, CurvesWithoutAnExactProjectionProjectBySampling) {
    // The base projection of a kernel curve and a conic's projection onto a plane that is not
    // their own are sampled fits: through-point B-splines on the plane.
    auto helix = Helix(1);
    std::unique_ptr<CurveClass> flat(helix->ProjectToPlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0));
    ASSERT_NE(dynamic_cast<BSplClass*>(flat.get()), nullptr);
    for (int i = 0; i <= 50; ++i) {
        Pt3D p;
        ASSERT_EQ(flat->Evaluate(1, i / 50.0, &p, nullptr), 1);
        EXPECT_NEAR(p.z, 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, kProjectSampledTol);
    }
    std::unique_ptr<ConicClass> conic(ConicClass::CreateFromPoints(
        Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 2, 0), Pt3D(2, 1.2, 0)));
    ASSERT_NE(conic, nullptr);
    const Pt3D tiltedNormal(0, 1, 1);
    std::unique_ptr<CurveClass> shadow(conic->ProjectToPlane(Pt3D(0, 0, 1), tiltedNormal, 0));
    ASSERT_NE(dynamic_cast<BSplClass*>(shadow.get()), nullptr);
    Pt3D unitNormal = tiltedNormal;
    unitNormal.Normalize();
    const Pt3D planePoint(0, 0, 1);
    for (int i = 0; i <= 40; ++i) {
        Pt3D p, q, foot, tan;
        double t = 0.0;
        ASSERT_EQ(conic->Evaluate(1, i / 40.0, &p, nullptr), 1);
        ProjectPointToPlane(&foot, &p, &unitNormal, &planePoint);
        shadow->ClosestPoint(0, foot, &q, &tan, &t);
        EXPECT_LT(Pt3DDistance(foot, q), kProjectSampledTol) << i;
    }
}

TEST_F(CurveFitTest, CallersFunctionsAreFittedAtTheFineTolerance) {
    CurveFitContext context;
    context.tolerance = 0.5;  // overridden: a caller's function is fitted to 0.001
    context.endSlopes = 0;
    const CurveFitFunction parabola = [](double t, const CurveFitContext& c, Pt3D* p, Pt3D* d) {
        EXPECT_EQ(c.tolerance, kFitSampledTol);
        EXPECT_EQ(c.endSlopes, 1);
        const double x = 4 * t - 2;
        *p = Pt3D(x, x * x * x, 0);
        *d = Pt3D(4, 12 * x * x, 0);
        return int16_t{1};
    };
    CurveClass* out = nullptr;
    ASSERT_EQ(FitCurveToFunction(context, parabola, &out), 1);
    std::unique_ptr<CurveClass> fitted(out);
    for (int i = 0; i <= 60; ++i) {
        Pt3D p, q, tan;
        double t = 0.0;
        const double x = 4 * (i / 60.0) - 2;
        p = Pt3D(x, x * x * x, 0);
        fitted->ClosestPoint(0, p, &q, &tan, &t);
        EXPECT_LT(Pt3DDistance(p, q), kFitSampledTol) << i;
    }
    const CurveFitFunction nothing = [](double, const CurveFitContext&, Pt3D*, Pt3D*) {
        return int16_t{0};
    };
    EXPECT_EQ(FitCurveToFunction(context, nothing, &out), 0);
    EXPECT_EQ(out, nullptr);
}

// A straight line sampled through a function that counts its calls and fails where asked.
struct CountingLine {
    int calls = 0;
    double failBelow = -1.0;
    std::vector<double> failAt;
    CurveFitFunction Function() {
        return [this](double t, const CurveFitContext&, Pt3D* p, Pt3D* d) -> int16_t {
            ++calls;
            if (t < failBelow)
                return 0;
            for (double f : failAt)
                if (t == f)
                    return 0;
            *p = Pt3D(2 * t, 0, 0);
            *d = Pt3D(2, 0, 0);
            return 1;
        };
    }
};

TEST_F(CurveFitTest, StartingSamplesNudgeFailingEndsAndSkipFailingInteriors) {
    CountingLine line;
    line.failBelow = 0.00035;  // fails at 0 and for the first three nudges
    line.failAt = {0.5};
    CurveSampleSet set;
    set.context.tolerance = 0.001;
    ASSERT_NE(FitCurveSamples(&set, line.Function()), 0);
    ASSERT_NE(set.curve, nullptr);
    ASSERT_GE(set.Count(), 2);
    EXPECT_NEAR(set.fractions.front(), 0.0004, 1e-12);
    EXPECT_EQ(set.fractions.back(), 1.0);
    // The interior fraction that failed took no slot: ten samples, in order.
    EXPECT_EQ(set.Count(), 10);
    for (double t : set.fractions)
        EXPECT_NE(t, 0.5);
    EXPECT_TRUE(std::is_sorted(set.fractions.begin(), set.fractions.end()));
    // 0.5 was tried 200 times; 0 five times; the others once; then the 22 probes and one check
    // in each of the nine spans, none of which adds a sample to a straight fit.
    EXPECT_EQ(line.calls, 5 + 1 + 8 + kFitEvalAttempts + 22 + 9);

    // A function that never gives its start point fits nothing.
    CountingLine never;
    never.failBelow = 2.0;
    CurveSampleSet none;
    EXPECT_EQ(FitCurveSamples(&none, never.Function()), 0);
    EXPECT_EQ(none.curve, nullptr);
}

TEST_F(CurveFitTest, RefinementStopsAtTheCapacityAndInsertsInOrder) {
    const CurveFitFunction wave = [](double t, const CurveFitContext&, Pt3D* p, Pt3D* d) {
        *p = Pt3D(10 * t, std::sin(60 * t), 0);
        *d = Pt3D(10, 60 * std::cos(60 * t), 0);
        return int16_t{1};
    };
    for (int32_t capacity : {16, 40}) {
        CurveSampleSet set;
        set.capacity = capacity;
        ASSERT_NE(FitCurveSamples(&set, wave), 0);
        EXPECT_LE(set.Count(), capacity - 2) << capacity;
        EXPECT_GT(set.Count(), 11) << capacity;
        EXPECT_TRUE(std::is_sorted(set.fractions.begin(), set.fractions.end()));
        EXPECT_EQ(set.curve->NumDefPts, set.Count() + 2);
    }

    // Sorted insertion drops a fraction outside the first two.
    CurveSampleSet set;
    AddCurveSample(0.2, Pt3D(), Pt3D(), &set);
    AddCurveSample(0.8, Pt3D(), Pt3D(), &set);
    AddCurveSample(0.5, Pt3D(), Pt3D(), &set);
    AddCurveSample(0.9, Pt3D(), Pt3D(), &set);
    AddCurveSample(0.5, Pt3D(), Pt3D(), &set);
    EXPECT_EQ(set.fractions, (std::vector<double>{0.2, 0.5, 0.8}));
}

TEST_F(CurveFitTest, FreeFormCurvesAreSeededFromTheirControlPoints) {
    // A wavy kernel curve and a control-point B-spline on the same poles: both seed the fit
    // from their nearest points to the poles, and the fit still follows them closely.
    const std::vector<Pt3D> poles = {{0, 0, 0}, {1, 2, 0},  {2, -2, 1}, {3, 2, 0},
                                     {4, -2, 1}, {5, 2, 0}, {6, 0, 0}};
    auto kernel = Nurbs(poles);
    std::unique_ptr<BSplClass> control(
        BSplClass::BSplClassFromPoints(poles.data(), static_cast<int32_t>(poles.size()), 3));
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->Changed(), 1);
    for (CurveClass* source : {static_cast<CurveClass*>(kernel.get()),
                               static_cast<CurveClass*>(control.get())}) {
        CurveClass* out = nullptr;
        ASSERT_EQ(FitCurveSampled(source, &out, 1), 1);
        std::unique_ptr<CurveClass> fitted(out);
        auto* spline = dynamic_cast<BSplClass*>(fitted.get());
        ASSERT_NE(spline, nullptr);
        EXPECT_EQ(spline->Header.subtype, 1);
        EXPECT_EQ(spline->StartStatus(), 1);
        EXPECT_EQ(spline->EndStatus(), 1);
        EXPECT_LT(Deviation(source, spline, 50), kFitSampledTol);
        EXPECT_LT(Deviation(source, spline, 97), kFitSampledTol);
    }
}

TEST_F(CurveFitTest, DoublingRefitsUntilTheCheckPassesOrTheLastCount) {
    const CurveFitFunction wave = [](double t, const CurveFitContext&, Pt3D* p, Pt3D* d) {
        *p = Pt3D(10 * t, std::sin(20 * t), 0);
        *d = Pt3D(10, 20 * std::cos(20 * t), 0);
        return int16_t{1};
    };
    CurveSampleSet set;
    set.context.tolerance = 0.001;
    ASSERT_NE(FitCurveSamplesByDoubling(&set, wave), 0);
    EXPECT_EQ(CheckCurveFit(&set, wave), 1);
    const int32_t through = set.curve->NumDefPts - 2;
    EXPECT_TRUE(through == 22 || through == 44 || through == 88 || through == 176) << through;
    // The held end slopes survive the refits.
    EXPECT_EQ(set.curve->StartStatus(), 1);
    Pt3D p, tan;
    ASSERT_EQ(set.curve->Evaluate(2, 0.0, &p, &tan), 1);
    Pt3D expected(10, 20, 0);
    tan.Normalize();
    expected.Normalize();
    EXPECT_LT(Pt3DDistance(tan, expected), 1e-6);

    // A fit that never passes stops after 1408 points.
    const CurveFitFunction rough = [](double t, const CurveFitContext&, Pt3D* p, Pt3D* d) {
        *p = Pt3D(10 * t, std::sin(2000 * t), 0);
        *d = Pt3D(10, 2000 * std::cos(2000 * t), 0);
        return int16_t{1};
    };
    CurveSampleSet hard;
    hard.context.tolerance = 1e-7;
    hard.context.endSlopes = 0;
    FitCurveSamplesByDoubling(&hard, rough);
    ASSERT_NE(hard.curve, nullptr);
    EXPECT_EQ(hard.curve->NumDefPts - 2, kFitDoublingMaxPoints);
}

TEST_F(CurveFitTest, JoinOrientationFollowsTheNearestEnds) {
    struct Case {
        Pt3D a0, a1, b0, b1;
        int16_t mode;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0},   // end to start
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1},   // end to end
        {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 2},   // start to start
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, 3},   // start to end
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0},   // a alone is smallest
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0},   // a tie: mode 0
    };
    for (const Case& c : cases) {
        LineClass a(c.a0, c.a1), b(c.b0, c.b1);
        EXPECT_EQ(JoinCurveOrientation(&a, &b), c.mode) << &c - cases;
    }
}

TEST_F(CurveFitTest, JoinsAreTheKernelsOrAFittedThroughPointSpline) {
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    // Two tangent arcs: (1,0) to (0,1) about the origin, then on about (0,-1) with radius 2.
    CircleClass first(Pt3D(0, 0, 0), 1, z, x, 0, 90);
    first.Changed();
    first.Header.layer = 5;
    CircleClass second(Pt3D(0, -1, 0), 2, z, x, 90, 150);
    second.Changed();
    CurveClass* out = nullptr;
    ASSERT_EQ(JoinCurvesToACurve(&first, &second, 0.001, &out, 1), 1);
    std::unique_ptr<CurveClass> joined(out);
    EXPECT_EQ(joined->Header.layer, 5);
    EXPECT_LT(Deviation(&first, joined.get(), 50), 0.001);
    EXPECT_LT(Deviation(&second, joined.get(), 50), 0.001);

    // A gap the kernel does not close: the fit by doubling, ends and tangents the curves'.
    CircleClass apart(Pt3D(0, -1, 0.0003), 2, z, x, 90, 150);
    apart.Changed();
    ASSERT_EQ(JoinCurvesToACurve(&first, &apart, 0.001, &out, 0), 1);
    std::unique_ptr<CurveClass> fitted(out);
    auto* spline = dynamic_cast<BSplClass*>(fitted.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->Header.subtype, 1);
    EXPECT_EQ(spline->Header.layer, 5);
    EXPECT_LT(Deviation(&first, spline, 50), 0.001);
    EXPECT_LT(Deviation(&apart, spline, 50), 0.001);
    Pt3D p;
    ASSERT_EQ(spline->Evaluate(1, 0.0, &p, nullptr), 1);
    EXPECT_LT(Pt3DDistance(p, Pt3D(1, 0, 0)), 1e-9);

    // Meeting start to start: the first is run backwards, so the join starts at its end.
    CircleClass before(Pt3D(2, 0, 0.0003), 1, z, x, 180, 270);
    before.Changed();
    ASSERT_EQ(JoinCurveOrientation(&before, &first), 2);
    ASSERT_EQ(JoinCurvesToACurve(&before, &first, 0.001, &out, 0), 1);
    std::unique_ptr<CurveClass> backwards(out);
    ASSERT_EQ(backwards->Evaluate(1, 0.0, &p, nullptr), 1);
    EXPECT_LT(Pt3DDistance(p, Pt3D(2, -1, 0.0003)), 1e-9);
    ASSERT_EQ(backwards->Evaluate(1, 1.0, &p, nullptr), 1);
    EXPECT_LT(Pt3DDistance(p, Pt3D(0, 1, 0)), 1e-9);
    EXPECT_LT(Deviation(&before, backwards.get(), 50), 0.001);

    EXPECT_EQ(JoinCurvesToACurve(&first, &first, 0.001, &out, 0), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CurveFitTest, ThroughPointSplinesJoinSeededFromTheirPoints) {
    const std::vector<Pt3D> a = {{0, 0, 0}, {1, 0.5, 0}, {2, 0.8, 0}, {3, 1, 0}};
    const std::vector<Pt3D> b = {{3, 1, 0.005}, {4, 1.1, 0}, {5, 1, 0}, {6, 0.5, 0}};
    std::unique_ptr<BSplClass> first(BSplClass::BSplClassFromPoints(a.data(), 4, 1));
    std::unique_ptr<BSplClass> second(BSplClass::BSplClassFromPoints(b.data(), 4, 1));
    ASSERT_EQ(first->Changed(), 1);
    ASSERT_EQ(second->Changed(), 1);
    CurveClass* out = nullptr;
    ASSERT_EQ(JoinCurvesToACurve(first.get(), second.get(), 0.05, &out, 0), 1);
    std::unique_ptr<CurveClass> joined(out);
    auto* spline = dynamic_cast<BSplClass*>(joined.get());
    ASSERT_NE(spline, nullptr);
    // The seed passed the check: its through points are the two curves' (the second's first
    // left out), A + B - 5 of them.
    ASSERT_EQ(spline->NumDefPts - 2, 7);
    const Pt3D expected[] = {a[0], a[1], a[2], a[3], b[1], b[2], b[3]};
    for (int i = 0; i < 7; ++i)
        EXPECT_LT(Pt3DDistance(spline->Pts[i], expected[i]), 1e-9) << i;
    // Through points of the second given first and reversed: the same points, the first curve
    // run backwards.
    std::vector<Pt3D> ra(a.rbegin(), a.rend());
    std::unique_ptr<BSplClass> reversed(BSplClass::BSplClassFromPoints(ra.data(), 4, 1));
    ASSERT_EQ(reversed->Changed(), 1);
    ASSERT_EQ(JoinCurveOrientation(reversed.get(), second.get()), 2);
    ASSERT_EQ(JoinCurvesToACurve(reversed.get(), second.get(), 0.05, &out, 0), 1);
    std::unique_ptr<CurveClass> again(out);
    auto* seeded = dynamic_cast<BSplClass*>(again.get());
    ASSERT_NE(seeded, nullptr);
    ASSERT_EQ(seeded->NumDefPts - 2, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_LT(Pt3DDistance(seeded->Pts[i], expected[i]), 1e-9) << i;
}

TEST_F(CurveFitTest, FittedJoinedAndProjectedCurvesRoundTripWithTheirShapes) {
    auto helix = Helix(1);
    CurveClass* out = nullptr;
    ASSERT_EQ(FitCurveSampled(helix.get(), &out, 0), 1);
    std::unique_ptr<CurveClass> fitted(out);
    ASSERT_EQ(ProjectCurveSampled(helix.get(), Pt3D(0, 0, 0), Pt3D(0, 1, 1), &out), 1);
    std::unique_ptr<CurveClass> projected(out);
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    CircleClass first(Pt3D(0, 0, 0), 1, z, x, 0, 90);
    first.Changed();
    CircleClass apart(Pt3D(0, -1, 0.0003), 2, z, x, 90, 150);
    apart.Changed();
    ASSERT_EQ(JoinCurvesToACurve(&first, &apart, 0.001, &out, 0), 1);
    std::unique_ptr<CurveClass> joined(out);
    for (CurveClass* c : {fitted.get(), projected.get(), joined.get()}) {
        auto* spline = dynamic_cast<BSplClass*>(c);
        ASSERT_NE(spline, nullptr);
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            const std::string bytes = Write(type, [&](DocumentStream* s) {
                EXPECT_EQ(spline->WriteBinary(s, type, 9), ENT_RECORD_DONE);
            });
            BSplClass back;
            Read(type, bytes,
                 [&](DocumentStream* s) { EXPECT_EQ(back.ReadBinary(s, type), ENT_RECORD_DONE); });
            EXPECT_EQ(back.Header.subtype, 1);
            EXPECT_EQ(back.NumDefPts, spline->NumDefPts);
            EXPECT_EQ(back.StartStatus(), spline->StartStatus());
            ASSERT_EQ(back.Changed(), 1);
            for (int i = 0; i < 20; ++i) {
                Pt3D p, q;
                ASSERT_EQ(spline->Evaluate(1, i / 19.0, &p, nullptr), 1);
                ASSERT_EQ(back.Evaluate(1, i / 19.0, &q, nullptr), 1);
                EXPECT_LT(Pt3DDistance(p, q), 1e-9) << i;
            }
        }
    }
}

}  // namespace

// A fit reads its curves through a sampler that makes each edge ready once: every point and
// tangent it gives is the one the curve's own Evaluate gives, for kernel curves, a circle, a
// through-point spline and a line (which answers from its points); the fractions run over the
// curve in an order that jumps between its spans, as a fit's refinement does.
TEST_F(CurveFitTest, ASamplerGivesThePointsTheCurveEvaluates) {
    auto helix = Helix(2);
    auto nurbs = Nurbs({{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {4, 0, 2}, {5, 1, 0}, {6, 0, 0}});
    CircleClass circle(Pt3D(1, 2, 3), 2.5, Pt3D(0, 0, 1));
    LineClass line(Pt3D(0, 0, 0), Pt3D(3, 4, 5));
    CurveClass* through = nullptr;
    ASSERT_EQ(FitCurveSampled(helix.get(), &through, 0), 1);
    std::unique_ptr<CurveClass> fitted(through);
    struct Case {
        const char* name;
        CurveClass* curve;
    };
    const Case cases[] = {{"helix", helix.get()},
                          {"nurbs", nurbs.get()},
                          {"circle", &circle},
                          {"through-point spline", fitted.get()},
                          {"line", &line}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveSampler sampler(c.curve);
        for (int k = 0; k <= 100; ++k) {
            const double t = ((k * 37) % 101) / 100.0;
            Pt3D p, d, q, e;
            ASSERT_EQ(sampler.At(t, &p, &d), 1) << t;
            ASSERT_EQ(c.curve->Evaluate(2, t, &q, &e), 1) << t;
            EXPECT_NEAR(p.x, q.x, 1e-12) << t;
            EXPECT_NEAR(p.y, q.y, 1e-12) << t;
            EXPECT_NEAR(p.z, q.z, 1e-12) << t;
            EXPECT_NEAR(Pt3DDistance(d, e), 0.0, 1e-9 * std::max(1.0, e.Length())) << t;
        }
    }
    // A curve that cannot be sampled answers as it evaluates: no point.
    CurveSampler none(nullptr);
    Pt3D p;
    EXPECT_EQ(none.At(0.5, &p, nullptr), 0);
}
