// The sampling fitter and its curve conversion client.
#include "curves/splines/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/gei_slices.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"

namespace {

constexpr int32_t kStartSamples = 11;
// Ends closer than this make a closed curve, which never becomes a line.
constexpr double kClosedEndTol = 0.0001;

struct Probe {
    double t, w;
};
// The probes after the first fit: the middle and its neighbourhood, near the ends, and a
// sweep in fifteenths.
constexpr Probe kFixedProbes[] = {{0.33, 0.16},  {0.66, 0.13},  {0.49, 0.01}, {0.51, 0.01},
                                  {0.499, 0.005}, {0.501, 0.005}, {0.05, 0.01}, {0.95, 0.01}};
constexpr int32_t kSweepProbes = 14;
// Rounds of checks at the middles of the spans between samples after the probes.
constexpr int32_t kCheckRounds = 6;

// Feet at i/19 of a curve whose projection is to be fitted; successive feet further apart
// than this mean there is a curve to fit.
constexpr int32_t kCollapseSamples = 20;
constexpr double kCollapseTol = 0.001;

// Evaluations of the fitted curve over the span a probe falls in, before the search narrows.
constexpr int32_t kSpanSamples = 16;
constexpr int32_t kSpanSearchSteps = 30;

// The distance from p, the function's point at t, to the stretch of the fitted curve between
// the samples around t. The fitted through-point curve runs over its samples in proportion to
// the chords between them, so that stretch is known; a nearest point over the whole curve
// could lie on another part of it (the other end of a closed curve, a winding that falls onto
// this one) and hide a stray. Infinity when the curve cannot be evaluated.
double DistanceToFitNear(const CurveSampleSet& set, double t, const Pt3D& p) {
    BSplClass* curve = set.curve.get();
    const int32_t n = set.Count();
    std::vector<double> chord(static_cast<size_t>(n), 0.0);
    for (int32_t i = 1; i < n; ++i)
        chord[i] = chord[i - 1] + Pt3DDistance(set.points[i - 1], set.points[i]);
    double lo = 0.0, hi = 1.0;
    if (n >= 2 && chord[n - 1] > 0.0) {
        int32_t i = 0;
        while (i + 2 < n && set.fractions[i + 1] <= t)
            ++i;
        lo = chord[i] / chord[n - 1];
        hi = chord[i + 1] / chord[n - 1];
    }
    // The fit is read at every step below: its edge is made ready once.
    CurveSampler fit(curve);
    auto distanceAt = [&](double u) {
        Pt3D q;
        return fit.At(std::clamp(u, 0.0, 1.0), &q, nullptr)
                   ? Pt3DDistance(p, q)
                   : std::numeric_limits<double>::infinity();
    };
    double best = std::numeric_limits<double>::infinity(), bestU = lo;
    for (int32_t k = 0; k <= kSpanSamples; ++k) {
        const double u = lo + (hi - lo) * k / kSpanSamples;
        const double d = distanceAt(u);
        if (d < best) {
            best = d;
            bestU = u;
        }
    }
    // Narrow down around the best sample.
    double a = bestU - (hi - lo) / kSpanSamples, b = bestU + (hi - lo) / kSpanSamples;
    for (int32_t step = 0; step < kSpanSearchSteps; ++step) {
        const double m1 = a + (b - a) / 3.0, m2 = b - (b - a) / 3.0;
        if (distanceAt(m1) < distanceAt(m2))
            b = m2;
        else
            a = m1;
    }
    return std::min(best, distanceAt(0.5 * (a + b)));
}

}  // namespace

CurveSampleSet::CurveSampleSet() = default;
CurveSampleSet::~CurveSampleSet() = default;

int16_t EvalCurveSample(double t, const CurveFitFunction& fn, const CurveFitContext& context,
                        Pt3D* point, Pt3D* tangent, double* used) {
    if (!fn)
        return 0;
    const double step = context.tolerance / 10.0;
    const bool atStart = t == 0.0, atEnd = t == 1.0;
    for (int32_t attempt = 0; attempt < kFitEvalAttempts; ++attempt) {
        Pt3D p, d;
        if (fn(t, context, &p, &d)) {
            if (point)
                *point = p;
            if (tangent)
                *tangent = d;
            if (used)
                *used = t;
            return 1;
        }
        // A failing end moves on inward; an interior fraction is retried where it is.
        if (atStart)
            t += step;
        else if (atEnd)
            t -= step;
    }
    return 0;
}

int16_t AddCurveSample(double t, const Pt3D& point, const Pt3D& tangent, CurveSampleSet* set) {
    if (set == nullptr)
        return 1;
    if (set->Count() < 2) {
        set->fractions.push_back(t);
        set->points.push_back(point);
        set->tangents.push_back(tangent);
        return 1;
    }
    for (int32_t i = 0; i + 1 < set->Count(); ++i) {
        if (set->fractions[i] < t && t < set->fractions[i + 1]) {
            set->fractions.insert(set->fractions.begin() + i + 1, t);
            set->points.insert(set->points.begin() + i + 1, point);
            set->tangents.insert(set->tangents.begin() + i + 1, tangent);
            return 1;
        }
    }
    return 1;  // no enclosing pair: dropped
}

int16_t SetFitEndSlopes(BSplClass* spline, const Pt3D* tangents, int32_t count) {
    if (spline == nullptr || tangents == nullptr || count < 1 || spline->NumDefPts < 4)
        return 0;
    const int32_t n = spline->NumDefPts;
    spline->SlopeStatus.assign(2, 1);
    spline->SlopeStart = static_cast<int16_t>(n - 2);
    spline->Pts[n - 2] = spline->Pts[0] + tangents[0];
    spline->Pts[n - 1] = spline->Pts[n - 3] + tangents[count - 1];
    return spline->Changed();
}

int16_t AddSampleAndRefit(double t, const Pt3D& point, const Pt3D& tangent, CurveSampleSet* set) {
    if (set == nullptr || !set->curve)
        return 0;
    for (int32_t i = 0; i < set->Count(); ++i)
        if (set->fractions[i] == t || Pt3DDistance(set->points[i], point) < set->context.tolerance)
            return 0;
    AddCurveSample(t, point, tangent, set);
    BSplClass* curve = set->curve.get();
    const int32_t n = curve->NumDefPts;
    // The current slope points stay behind the new through points.
    const Pt3D startSlope = n >= 4 ? curve->Pts[n - 2] : set->points.front();
    const Pt3D endSlope = n >= 4 ? curve->Pts[n - 1] : set->points.back();
    std::vector<Pt3D> pts(set->points);
    pts.push_back(startSlope);
    pts.push_back(endSlope);
    curve->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    if (curve->NumDefPts != static_cast<int32_t>(pts.size()))
        return 0;
    curve->SlopeStart = static_cast<int16_t>(set->Count());
    curve->Changed();
    return 1;
}

int16_t RefineCurveFit(double t, double w, CurveSampleSet* set, const CurveFitFunction& fn) {
    Progress().Advance(kProgressSpinner);
    if (t < 0.0 || t > 1.0 || !fn || set == nullptr || !set->curve ||
        set->Count() > set->capacity - 3)
        return 0;
    Pt3D x, tangent;
    if (!fn(t, set->context, &x, &tangent))
        return 0;
    if (DistanceToFitNear(*set, t, x) <= set->context.tolerance)
        return 0;
    if (!AddSampleAndRefit(t, x, tangent, set))
        return 0;
    RefineCurveFit(t - w, w / 2.0, set, fn);
    RefineCurveFit(t + w, w / 2.0, set, fn);
    return 1;
}

namespace {

// The samples of a seed curve: its ends (the function's points there, with their tangents) and,
// for each inner through point, the nearest point of the curve the samples lie on (the
// context's source, or the seed itself) at that point's fraction. False when the function
// gives no end point.
bool SeedSamples(CurveSampleSet* set, const CurveFitFunction& fn, bool ontoSeed) {
    BSplClass* seed = set->curve.get();
    auto* onto = ontoSeed ? static_cast<CurveClass*>(seed) : dynamic_cast<CurveClass*>(set->context.source);
    Pt3D p0, d0, p1, d1;
    double t0 = 0.0, t1 = 1.0;
    if (!EvalCurveSample(0.0, fn, set->context, &p0, &d0, &t0) ||
        !EvalCurveSample(1.0, fn, set->context, &p1, &d1, &t1))
        return false;
    AddCurveSample(t0, p0, d0, set);
    AddCurveSample(t1, p1, d1, set);
    const int32_t through = seed->IsSubType(1) ? seed->CurvePointCount() : 0;
    for (int32_t i = 1; onto != nullptr && i + 1 < through; ++i) {
        Pt3D nearest, tangent;
        double t = 0.0;
        if (!onto->ClosestPoint(0, seed->Pts[i], &nearest, &tangent, &t))
            continue;
        if (t <= t0 || t >= t1)
            continue;
        bool taken = false;
        for (double f : set->fractions)
            taken = taken || f == t;
        if (!taken)
            AddCurveSample(t, nearest, tangent, set);
    }
    return true;
}

// Steps shared by both fits: the starting samples (a seed's, the set's own, or eleven of the
// function) and the first curve through them. With displayLater the curve makes no display
// points once it is first made: the caller regenerates it with them at the end. False when
// nothing could be fitted.
bool StartCurveFit(CurveSampleSet* set, const CurveFitFunction& fn, bool seedOntoItself,
                   bool displayLater) {
    Progress().Advance(kProgressSpinner);
    if (set->Count() == 0 && set->curve) {
        if (!SeedSamples(set, fn, seedOntoItself)) {
            set->curve.reset();
            return false;
        }
        // The seed's ends are the function's: it takes the function's end tangents.
        if (displayLater)
            set->curve->displayDeferred = true;
        if (set->context.endSlopes)
            SetFitEndSlopes(set->curve.get(), set->tangents.data(), set->Count());
        return true;
    }
    if (set->Count() == 0) {
        Pt3D p, d;
        double used = 0.0;
        if (!EvalCurveSample(0.0, fn, set->context, &p, &d, &used))
            return false;
        const double firstT = used;
        const Pt3D firstP = p, firstD = d;
        if (!EvalCurveSample(1.0, fn, set->context, &p, &d, &used))
            return false;
        AddCurveSample(firstT, firstP, firstD, set);
        AddCurveSample(used, p, d, set);
        // An interior fraction that gives no point takes no sample.
        for (int32_t i = 1; i < kStartSamples - 1; ++i) {
            const double t = static_cast<double>(i) / (kStartSamples - 1);
            if (EvalCurveSample(t, fn, set->context, &p, &d))
                AddCurveSample(t, p, d, set);
        }
    }
    if (!set->curve) {
        if (set->Count() < 2)
            return false;
        BSplClass* made = nullptr;
        if (!SetBSplineFromPoints(set->points.data(), set->Count(), 1, &made) || made == nullptr)
            return false;
        set->curve.reset(made);
        if (displayLater)
            made->displayDeferred = true;
        if (set->context.endSlopes)
            SetFitEndSlopes(made, set->tangents.data(), set->Count());
    }
    return true;
}

}  // namespace

int16_t FitCurveSamples(CurveSampleSet* set, const CurveFitFunction& fn) {
    if (set == nullptr || !fn)
        return 0;
    // The refits measure the samples against the fit's edge only: its display waits for the
    // last regeneration below.
    if (!StartCurveFit(set, fn, false, true))
        return 0;
    set->curve->displayDeferred = true;
    for (const Probe& probe : kFixedProbes)
        RefineCurveFit(probe.t, probe.w, set, fn);
    for (int32_t j = 1; j <= kSweepProbes; ++j)
        RefineCurveFit(static_cast<double>(j) / 15.0, 0.05, set, fn);
    // The probes' half-widths shrink geometrically, so a stretch between them (next to a held
    // end slope, say) can stay unchecked: the middle of every span between samples is checked
    // and refined where the fit strays, for a few rounds while there is room.
    for (int32_t round = 0; round < kCheckRounds; ++round) {
        const std::vector<double> fractions = set->fractions;
        bool added = false;
        for (size_t i = 0; i + 1 < fractions.size(); ++i) {
            const double half = 0.5 * (fractions[i + 1] - fractions[i]);
            if (RefineCurveFit(fractions[i] + half, 0.5 * half, set, fn))
                added = true;
        }
        if (!added)
            break;
    }
    set->curve->displayDeferred = false;
    return set->curve->Changed();
}

int16_t CheckCurveFit(CurveSampleSet* set, const CurveFitFunction& fn) {
    if (set == nullptr || !set->curve || !fn)
        return 0;
    for (int32_t i = 0; i < kFitCheckSamples; ++i) {
        Pt3D x, tangent, y, ytan;
        if (!fn(static_cast<double>(i) / (kFitCheckSamples - 1), set->context, &x, &tangent))
            continue;
        double u = 0.0;
        set->curve->ClosestPoint(0, x, &y, &ytan, &u);
        if (!(Pt3DDistance(x, y) <= set->context.tolerance))
            return 0;
    }
    return 1;
}

int16_t ResampleCurveFit(int32_t n, CurveSampleSet* set, const CurveFitFunction& fn) {
    if (set == nullptr || !set->curve || !fn || n < 2)
        return 0;
    n = std::min(n, kFitScratchCapacity);
    BSplClass* curve = set->curve.get();
    // Points closer than the interpolation's own tolerance are one point to it: the later one
    // is left out (the last point replaces the one before it, so that the curve keeps its end).
    const double apart = curve->R7 > 0.0 && std::isfinite(curve->R7) ? curve->R7 : 0.0005;
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        Pt3D p, d;
        if (!fn(static_cast<double>(i) / (n - 1), set->context, &p, &d))
            continue;
        if (!points.empty() && Pt3DDistance(points.back(), p) <= apart) {
            if (i == n - 1 && points.size() > 1)
                points.back() = p;
            continue;
        }
        points.push_back(p);
    }
    if (points.size() < 2)
        return 0;
    // The held end slopes go along: the ends are the function's ends as before.
    const int32_t m = curve->NumDefPts;
    const bool held = m >= 4 && curve->StartStatus() && curve->EndStatus();
    const Pt3D startSlope = held ? curve->Pts[m - 2] - curve->Pts[0] : Pt3D();
    const Pt3D endSlope = held ? curve->Pts[m - 1] - curve->Pts[m - 3] : Pt3D();
    BSplClass* target = curve;
    if (!SetBSplineFromPoints(points.data(), static_cast<int32_t>(points.size()), 1, &target))
        return 0;
    if (held) {
        const Pt3D tangents[2] = {startSlope, endSlope};
        return SetFitEndSlopes(curve, tangents, 2) ? 1 : 0;
    }
    return (curve->DisplayMethod & 1) ? 0 : 1;
}

int16_t FitCurveSamplesByDoubling(CurveSampleSet* set, const CurveFitFunction& fn) {
    if (set == nullptr || !fn)
        return 0;
    if (!StartCurveFit(set, fn, true, false))
        return 0;
    int32_t n = kStartSamples;
    while (n < 1000 && !CheckCurveFit(set, fn)) {
        n *= 2;
        Progress().Advance(kProgressSpinner);
        ResampleCurveFit(std::min(n, kFitDoublingMaxPoints), set, fn);
    }
    return set->curve->Changed();
}

namespace {

// The seed of a free-form curve's conversion: for a kernel curve or a control-point B-spline,
// a through-point B-spline through the curve's nearest points to its control points (its own
// ends first and last, inner points in the order of their fractions). Null for other curves
// or when nothing could be fitted.
BSplClass* SplineThroughNearestPoints(CurveClass* curve) {
    const bool kernelCurve = dynamic_cast<ACurveClass*>(curve) != nullptr;
    const bool controlPoints = dynamic_cast<BSplClass*>(curve) != nullptr && curve->IsSubType(3);
    if (!kernelCurve && !controlPoints)
        return nullptr;
    NurbDataClass record;
    if (!GEI_GetCurveSplineData(curve, &record, false) || record.numCtrlPts < 2)
        return nullptr;
    Pt3D first, last;
    if (!curve->Evaluate(1, 0.0, &first, nullptr) || !curve->Evaluate(1, 1.0, &last, nullptr))
        return nullptr;
    std::vector<std::pair<double, Pt3D>> inner;
    for (int32_t i = 1; i + 1 < record.numCtrlPts; ++i) {
        Pt3D nearest, tangent;
        double t = 0.0;
        curve->ClosestPoint(0, record.ctrlPts[i], &nearest, &tangent, &t);
        if (t > 0.0 && t < 1.0 && std::isfinite(nearest.x + nearest.y + nearest.z))
            inner.push_back({t, nearest});
    }
    std::sort(inner.begin(), inner.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Pt3D> points{first};
    for (const auto& [t, p] : inner)
        if (Pt3DDistance(points.back(), p) > kFitSampledTol)
            points.push_back(p);
    if (Pt3DDistance(points.back(), last) <= kFitSampledTol)
        points.pop_back();
    points.push_back(last);
    if (points.size() < 3 || Pt3DDistance(points.front(), points.back()) <= kClosedEndTol)
        return nullptr;  // too few to seed, or a closed curve the interpolation cannot take
    BSplClass* seed = nullptr;
    if (!SetBSplineFromPoints(points.data(), static_cast<int32_t>(points.size()), 1, &seed))
        return nullptr;
    return seed;
}

}  // namespace

namespace {

// A point of a fit's source: through the sampler made for it, any other curve as it evaluates.
bool SampleAt(CurveSampler& sampler, EntData* source, double t, Pt3D* point, Pt3D* tangent) {
    if (source != nullptr && source == sampler.Curve())
        return sampler.At(t, point, tangent) != 0;
    auto* curve = dynamic_cast<CurveClass*>(source);
    return curve != nullptr && curve->Evaluate(2, t, point, tangent) != 0;
}

}  // namespace

int16_t FitCurveSampled(CurveClass* curve, CurveClass** out, int16_t lineFlag) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr)
        return 0;
    if (lineFlag) {
        Pt3D a, b;
        if (curve->Evaluate(1, 0.0, &a, nullptr) && curve->Evaluate(1, 1.0, &b, nullptr) &&
            Pt3DDistance(a, b) > kClosedEndTol) {
            bool straight = true;
            for (int32_t i = 1; i <= 9 && straight; ++i) {
                Pt3D p;
                straight = curve->Evaluate(1, i / 10.0, &p, nullptr) &&
                           ArePointsCollinear(&a, &p, &b);
            }
            if (straight) {
                *out = new LineClass(a, b);
                EntData::CopyAttributes(curve, *out);
                return 1;
            }
        }
    }
    CurveSampleSet set;
    set.capacity = kFitSampledCapacity;
    set.context.source = curve;
    set.context.tolerance = kFitSampledTol;
    set.context.endSlopes = 1;
    set.curve.reset(SplineThroughNearestPoints(curve));
    // The curve is read at every sample of the fit: its edge is made ready once.
    CurveSampler sampler(curve);
    const CurveFitFunction evalCurve = [&sampler](double t, const CurveFitContext& c, Pt3D* p,
                                                  Pt3D* d) {
        return SampleAt(sampler, c.source, t, p, d) ? int16_t{1} : int16_t{0};
    };
    FitCurveSamples(&set, evalCurve);
    if (!set.curve)
        return 0;
    EntData::CopyAttributes(curve, set.curve.get());
    *out = set.curve.release();
    return 1;
}

namespace {

Pt3D FootOnPlane(const Pt3D& p, const Pt3D& planePoint, const Pt3D& planeNormal) {
    Pt3D foot;
    ProjectPointToPlane(&foot, &p, &planeNormal, &planePoint);
    return foot;
}

// True when the curve's feet on the plane never move more than the collapse tolerance from one
// sample to the next: its projection is no curve.
bool ProjectionCollapses(CurveSampler& curve, const Pt3D& planePoint, const Pt3D& planeNormal) {
    Pt3D previous;
    for (int32_t i = 0; i < kCollapseSamples; ++i) {
        Pt3D p;
        if (!curve.At(static_cast<double>(i) / (kCollapseSamples - 1), &p, nullptr))
            continue;
        const Pt3D foot = FootOnPlane(p, planePoint, planeNormal);
        if (i > 0 && Pt3DDistance(foot, previous) > kCollapseTol)
            return false;
        previous = foot;
    }
    return true;
}

}  // namespace

int16_t ProjectCurveSampled(CurveClass* curve, Pt3D planePoint, Pt3D planeNormal,
                            CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr || planeNormal.Length() < 1e-12)
        return 0;
    planeNormal.Normalize();
    // The curve is read at every sample of the fit: its edge is made ready once.
    CurveSampler sampler(curve);
    if (ProjectionCollapses(sampler, planePoint, planeNormal))
        return 0;
    CurveSampleSet set;
    set.capacity = kFitDefaultCapacity;
    set.context.source = curve;
    set.context.tolerance = kProjectSampledTol;
    set.context.endSlopes = 1;
    const CurveFitFunction projected = [planePoint, planeNormal, &sampler](
                                           double t, const CurveFitContext& c, Pt3D* point,
                                           Pt3D* tangent) {
        Pt3D p, d;
        if (!SampleAt(sampler, c.source, t, &p, &d))
            return int16_t{0};
        *point = FootOnPlane(p, planePoint, planeNormal);
        *tangent = FootOnPlane(p + d, planePoint, planeNormal) - *point;
        return int16_t{1};
    };
    FitCurveSamples(&set, projected);
    if (!set.curve)
        return 0;
    EntData::CopyAttributes(curve, set.curve.get());
    *out = set.curve.release();
    return 1;
}

int16_t FitCurveToFunction(CurveFitContext context, const CurveFitFunction& fn, CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    CurveSampleSet set;
    set.capacity = kFitDefaultCapacity;
    set.context = context;
    set.context.tolerance = kFitSampledTol;
    set.context.endSlopes = 1;
    FitCurveSamples(&set, fn);
    if (!set.curve)
        return 0;
    *out = set.curve.release();
    return 1;
}

int16_t JoinCurveOrientation(CurveClass* first, CurveClass* second) {
    Pt3D s1, e1, s2, e2;
    if (first == nullptr || second == nullptr || !first->Evaluate(1, 0.0, &s1, nullptr) ||
        !first->Evaluate(1, 1.0, &e1, nullptr) || !second->Evaluate(1, 0.0, &s2, nullptr) ||
        !second->Evaluate(1, 1.0, &e2, nullptr))
        return 0;
    const double d[4] = {Pt3DDistance(e1, s2), Pt3DDistance(e1, e2), Pt3DDistance(s1, s2),
                         Pt3DDistance(s1, e2)};
    for (int16_t mode = 0; mode < 4; ++mode) {
        bool strictly = true;
        for (int16_t other = 0; other < 4; ++other)
            strictly = strictly && (other == mode || d[mode] < d[other]);
        if (strictly)
            return mode;
    }
    return 0;
}

namespace {

// Chains closer than this at their meeting ends seed a join from their through points.
constexpr double kJoinSeedTol = 0.1;

// The through points of two through-point B-splines run end to start (as the join mode puts
// them), the second's first point left out, fitted as one through-point B-spline; null when
// the curves are not both through-point B-splines, hold too many points together, or do not
// meet within kJoinSeedTol.
BSplClass* JoinThroughPointSplines(CurveClass* first, CurveClass* second, int16_t mode) {
    auto* a = dynamic_cast<BSplClass*>(first);
    auto* b = dynamic_cast<BSplClass*>(second);
    if (a == nullptr || b == nullptr || !a->IsSubType(1) || !b->IsSubType(1) ||
        a->NumDefPts < 4 || b->NumDefPts < 4 ||
        a->NumDefPts + b->NumDefPts >= kFitScratchCapacity)
        return nullptr;
    std::vector<Pt3D> pa(a->Pts, a->Pts + a->NumDefPts - 2);
    std::vector<Pt3D> pb(b->Pts, b->Pts + b->NumDefPts - 2);
    if (mode == 2)
        std::reverse(pa.begin(), pa.end());
    if (mode == 1)
        std::reverse(pb.begin(), pb.end());
    if (Pt3DDistance(pa.back(), pb.front()) > kJoinSeedTol)
        return nullptr;
    std::vector<Pt3D> points(pa);
    points.insert(points.end(), pb.begin() + 1, pb.end());
    BSplClass* seed = nullptr;
    if (!SetBSplineFromPoints(points.data(), static_cast<int32_t>(points.size()), 1, &seed))
        return nullptr;
    return seed;
}

}  // namespace

int16_t JoinCurvesToACurve(CurveClass* first, CurveClass* second, double tolerance,
                           CurveClass** out, int16_t smooth) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (first == nullptr || second == nullptr || first == second)
        return 0;
    // The kernel's join of the two edges, kept as a kernel curve.
    auto joined = std::make_unique<ACurveClass>();
    EntData::CopyAttributes(first, joined.get());
    {
        qenList pair;
        pair.Append(first);
        pair.Append(second);
        if (GEI_JoinCurveEdges(&pair, joined.get(), smooth)) {
            *out = joined.release();
            return 1;
        }
    }
    joined.reset();  // the fitted B-spline takes its place

    CurveClass* const attributesFrom = first;
    int16_t mode = JoinCurveOrientation(first, second);
    CurveSampleSet set;
    set.context.source = first;
    set.context.tolerance = tolerance > 0.0 && std::isfinite(tolerance) ? tolerance : kFitSampledTol;
    set.context.endSlopes = 1;
    set.curve.reset(JoinThroughPointSplines(first, second, mode));
    set.capacity = set.curve ? std::max<int32_t>(set.curve->NumDefPts, 2) : kFitDefaultCapacity;
    if (mode == 3) {
        std::swap(first, second);
        mode = 0;
    }
    const CurveFitFunction joinSample = [first, second, mode](double t, const CurveFitContext&,
                                                             Pt3D* point, Pt3D* tangent) {
        Pt3D p, d;
        int16_t made = 0;
        if (t < 0.5) {
            made = first->Evaluate(2, mode == 2 ? 1.0 - 2.0 * t : 2.0 * t, &p, &d);
            if (mode == 2)
                d = d * -1.0;
        } else {
            made = second->Evaluate(2, mode == 1 ? 2.0 - 2.0 * t : 2.0 * t - 1.0, &p, &d);
            if (mode == 1)
                d = d * -1.0;
        }
        if (made) {
            *point = p;
            *tangent = d;
        }
        return made;
    };
    FitCurveSamplesByDoubling(&set, joinSample);
    if (!set.curve)
        return 0;
    EntData::CopyAttributes(attributesFrom, set.curve.get());
    *out = set.curve.release();
    return 1;
}

namespace {

// A fit of a client's function with its source, tolerance and end slopes: 1 with the curve
// handed to *out.
int16_t FitToOut(EntData* source, double tolerance, int16_t endSlopes, const CurveFitFunction& fn,
                 CurveClass** out) {
    CurveSampleSet set;
    set.capacity = kFitDefaultCapacity;
    set.context.source = source;
    set.context.tolerance = tolerance;
    set.context.endSlopes = endSlopes;
    FitCurveSamples(&set, fn);
    if (!set.curve)
        return 0;
    *out = set.curve.release();
    return 1;
}

}  // namespace

int16_t CurveOnFaceSampled(EntData* face, EntData* curveEntity, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    auto* curve = dynamic_cast<CurveClass*>(curveEntity);
    if (face == nullptr || curve == nullptr)
        return 0;
    const CurveFitFunction onFace = [curve](double t, const CurveFitContext& c, Pt3D* point,
                                            Pt3D* tangent) -> int16_t {
        Pt3D q, normal;
        if (!curve->Evaluate(1, t, &q, nullptr))
            return 0;
        // A failed face evaluation answers zero vectors.
        if (!GEI_EvalFaceAtFraction(c.source, q.x, q.y, point, &normal, 1) ||
            normal.LengthSq() == 0.0)
            return 0;
        *tangent = normal;
        return 1;
    };
    CurveClass* made = nullptr;
    if (!FitToOut(face, kCurveOnFaceTol, 0, onFace, &made))
        return 0;
    EntData::CopyAttributes(curve, made);
    *out = made;
    return 1;
}

int16_t OffsetCurveOnFaces(EntData* body, CurveClass* curve, double angle, double distance,
                           int16_t directionOption, CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (body == nullptr || curve == nullptr || !std::isfinite(distance) || !std::isfinite(angle))
        return 0;
    // The previous sample: its fraction, base and offset points.
    struct Previous {
        double t = 0.0;
        Pt3D base, offset;
    };
    auto previous = std::make_shared<Previous>();
    const CurveFitFunction offsetSample = [curve, angle, distance, directionOption, previous](
                                              double t, const CurveFitContext& c, Pt3D* point,
                                              Pt3D* tangent) -> int16_t {
        Pt3D p, d;
        if (!curve->Evaluate(2, t, &p, &d) || d.LengthSq() == 0.0)
            return 0;
        Pt3D f, su, sv;
        GEI_ProjectPointToFaces(c.source, p, &f, &su, &sv);
        if (su.LengthSq() == 0.0 || sv.LengthSq() == 0.0)
            return 0;
        Pt3D direction;
        if (!directionOption) {
            direction = Cross(Cross(su, sv), d);
        } else {
            su.Normalize();
            sv.Normalize();
            direction = std::fabs(Dot(su, d)) >= std::fabs(Dot(sv, d)) ? sv : su;
        }
        if (direction.LengthSq() == 0.0)
            return 0;
        Pt3D q = f + Pt3DScaleToLength(direction, distance);
        if (angle != 0.0) {
            Matrix3D turn;
            MakeAxisRotation(&f, d, angle, &turn);
            q = TransformPoint(&q, &turn);
        }
        if (std::fabs(previous->t - t) <= kOffsetFoldSpan) {
            const Pt3D segments[4] = {f, q, previous->base, previous->offset};
            Pt3D meet;
            double params[2] = {0.0, 0.0};
            if (Pt3DDistance(previous->base, previous->offset) > 0.0 &&
                Pt3DDistance(f, previous->base) > 1e-9 &&
                Seg3DIntersectInPlane(segments, &meet, params, 0, false))
                return 0;  // the offsets fold over
        }
        previous->t = t;
        previous->base = f;
        previous->offset = q;
        *point = q;
        *tangent = Pt3D();
        return 1;
    };
    CurveClass* made = nullptr;
    if (!FitToOut(body, kOffsetOnFacesTol, 0, offsetSample, &made))
        return 0;
    EntData::CopyAttributes(curve, made);
    *out = made;
    return 1;
}

int16_t OffsetCurveOnFacesBothSides(EntData* body, CurveClass* curve, CurveClass** out) {
    if (out == nullptr)
        return 0;
    out[0] = out[1] = nullptr;
    OffsetCurveOnFaces(body, curve, kBothSidesAngle, kBothSidesDistance, 0, &out[0]);
    OffsetCurveOnFaces(body, curve, -kBothSidesAngle, kBothSidesDistance, 0, &out[1]);
    return out[0] != nullptr && out[1] != nullptr ? 1 : 0;
}

namespace {

// The nearest point of the face (id -1: of any face, whose id is written back) to p, as
// fractions of the face's parameter box. False when there is none.
bool NearestFaceFractions(EntData* body, const Pt3D& p, int32_t* faceId, double* fu, double* fv) {
    Pt3D nearest;
    double u = 0.0, v = 0.0;
    if (!GEI_EntityClosestPoint(body, p, &nearest, &u, &v, faceId))
        return false;
    BodyData* kernel = GEI_GetEntity(body);
    const KernelRef face = kernel != nullptr ? GEI_FindFace(kernel, *faceId, 0) : KernelRef{};
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (face.IsNull() || !KernelFaceParamBox(face, &u0, &u1, &v0, &v1) || !(u1 > u0) ||
        !(v1 > v0))
        return false;
    *fu = (u - u0) / (u1 - u0);
    *fv = (v - v0) / (v1 - v0);
    return true;
}

// Which parameter edge of its face the curve runs along, from the face point nearest to the
// curve's middle: 1 on u = 0, -1 on u = 1, 2 on v = 0, -2 on v = 1 (a later test wins), else
// 0. The face's id goes to *faceId.
int16_t AlongFaceDirection(EntData* body, CurveClass* curve, int32_t* faceId) {
    Pt3D middle;
    double u = 0.0, v = 0.0;
    *faceId = -1;
    if (!curve->Evaluate(1, 0.5, &middle, nullptr) ||
        !NearestFaceFractions(body, middle, faceId, &u, &v))
        return 0;
    constexpr double kOnEdge = 1e-6;
    int16_t code = 0;
    if (std::fabs(u) < kOnEdge)
        code = 1;
    if (std::fabs(u - 1.0) < kOnEdge)
        code = -1;
    if (std::fabs(v) < kOnEdge)
        code = 2;
    if (std::fabs(v - 1.0) < kOnEdge)
        code = -2;
    return code;
}

// Deletes the curves of a list (owned by the caller of the kernel query).
void DeleteCurves(qenList* curves) {
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        delete static_cast<EntData*>(curves->GetItem(i));
    curves->RemoveAll(0, 0);
}

}  // namespace

int16_t OffsetCurveAlongFace(EntData* body, CurveClass* curve, double distance, CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (body == nullptr || curve == nullptr || !std::isfinite(distance))
        return 0;
    int32_t onFace = -1;
    const int16_t code = AlongFaceDirection(body, curve, &onFace);
    const CurveFitFunction alongSample = [curve, code, onFace, distance](
                                             double t, const CurveFitContext& c, Pt3D* point,
                                             Pt3D* tangent) -> int16_t {
        // The samples stay on the face the curve's middle lies on, and each takes the iso-curve
        // through its own foot: the curve need not run over the whole edge, nor with the face's
        // parameter.
        Pt3D p, d;
        if (!curve->Evaluate(2, t, &p, &d))
            return 0;
        double fu = 0.0, fv = 0.0;
        int32_t faceId = onFace;
        if (code != 0 && NearestFaceFractions(c.source, p, &faceId, &fu, &fv)) {
            const double across = std::clamp(code == 1 || code == -1 ? fv : fu, 0.0, 1.0);
            qenList isoCurves;
            GEI_FaceIsoCurve(c.source, faceId, code, across, &isoCurves);
            auto* iso = isoCurves.GetCount() > 0
                            ? dynamic_cast<CurveClass*>(static_cast<EntData*>(isoCurves.GetItem(0)))
                            : nullptr;
            int16_t made = 0;
            if (iso != nullptr) {
                const double along = code < 0 ? iso->GetLength(0.0, 1.0) - distance : distance;
                Pt3D q, qt;
                double at = 0.0;
                if (iso->PointAtLength(along, &q, &qt, &at)) {
                    *point = q;
                    *tangent = qt;
                    made = 1;
                }
            }
            DeleteCurves(&isoCurves);
            if (made)
                return made;
        }
        // Off the iso route: the body sliced across the curve at P; the first section curve
        // through P gives the point at the distance from its end nearer P.
        if (!d.Normalize())
            return 0;
        qenList sections;
        GEI_PlanarSliceToCurves(c.source, p, d, 0.0001, &sections);
        int16_t made = 0;
        for (int32_t i = 0; i < sections.GetCount() && !made; ++i) {
            auto* section = dynamic_cast<CurveClass*>(static_cast<EntData*>(sections.GetItem(i)));
            if (section == nullptr)
                continue;
            Pt3D foot, footTan;
            double at = 0.0;
            section->ClosestPoint(0, p, &foot, &footTan, &at);
            if (Pt3DDistance(foot, p) > kOffsetAlongFaceTol)
                continue;
            const double along = at >= 0.5 ? section->GetLength(0.0, 1.0) - distance : distance;
            Pt3D q, qt;
            double u = 0.0;
            if (section->PointAtLength(along, &q, &qt, &u)) {
                *point = q;
                *tangent = qt;
                made = 1;
            }
        }
        DeleteCurves(&sections);
        return made;
    };
    CurveClass* made = nullptr;
    if (!FitToOut(body, kOffsetAlongFaceTol, 0, alongSample, &made))
        return 0;
    EntData::CopyAttributes(curve, made);
    *out = made;
    return 1;
}
