// The spline fit through a sampled curve and the Hermite B-spline edge.
#include "curves/splines/spline_fit.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "base/progress_sink.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_kernel.h"
#include "curves/splines/hermite_nurbs.h"
#include "curves/splines/spline_class.h"
#include "math/point_geometry.h"

namespace {

// The samples of one fit, in order of parameter. The storage is allocated once at the start
// with room for the capacity; no sample is ever held beyond it.
struct SampleList {
    // The three vectors run in parallel: index i in each belongs to the same sample, so an
    // insertion has to touch all of them at the same place.
    std::vector<double> params;
    std::vector<Pt3D> points;
    std::vector<Pt3D> tangents;
    // Neither pointer is owned. The spline is filled in after its first successful change, and Add
    // uses it unchecked, so it must be set before Refine runs.
    SplineClass* result = nullptr;
    CurveClass* curve = nullptr;

    SampleList() {
        params.reserve(kSplineFitCapacity);
        points.reserve(kSplineFitCapacity);
        tangents.reserve(kSplineFitCapacity);
    }
    int32_t Count() const { return static_cast<int32_t>(params.size()); }

    // Between the neighbours whose parameters enclose t; a parameter outside the held range
    // or equal to one held is not inserted (still answered 1).
    int16_t Insert(double t, const Pt3D& p, const Pt3D& tan) {
        const int32_t n = Count();
        if (n >= kSplineFitCapacity)
            return 0;
        // The first two samples are appended without comparing parameters, so the caller gives the
        // lower one first; they become the range that later samples must fall inside.
        if (n < 2) {
            params.push_back(t);
            points.push_back(p);
            tangents.push_back(tan);
            return 1;
        }
        // With 0, 0.25 and 1 held, 0.5 fails the first pair, fits between 0.25 and 1 and goes in
        // at index 2.
        for (int32_t j = 0; j + 1 < n; ++j) {
            if (params[static_cast<size_t>(j)] < t && t < params[static_cast<size_t>(j + 1)]) {
                params.insert(params.begin() + j + 1, t);
                points.insert(points.begin() + j + 1, p);
                tangents.insert(tangents.begin() + j + 1, tan);
                return 1;
            }
        }
        return 1;
    }

    // Refused when more than capacity - 2 samples are held or t is held already; else the
    // spline is given the whole list again and changed.
    int16_t Add(double t, const Pt3D& p, const Pt3D& tan) {
        // With a capacity of 250, a list of 248 still takes one more and a list of 249 is refused.
        if (Count() > kSplineFitCapacity - 2)
            return 0;
        // Exact comparison is enough here, because a repeated parameter comes from the same
        // division or from a constant that it equals exactly.
        if (std::find(params.begin(), params.end(), t) != params.end())
            return 0;
        Insert(t, p, tan);
        // Handle lengths depend on the neighbouring chords, so one new point also alters the
        // handles beside it; hence the whole list is handed over again.
        result->SetPointsFromTangents(Count(), points.data(), tangents.data());
        result->Changed();
        return 1;
    }
};

bool SampleCurveAt(CurveClass* curve, double t, Pt3D* p, Pt3D* tan) {
    return curve && curve->Evaluate(2, t, p, tan) == 1;
}

// Greedy refinement: each pass measures the probes against the current spline and inserts the
// worst one, which rebuilds the spline for the next pass.
void Refine(SampleList& list) {
    constexpr int kProbes = 99;
    double t[kProbes];
    Pt3D p[kProbes], tan[kProbes];
    for (int i = 0; i < kProbes; ++i) {
        // Probes run from 0.01 to 0.99, the ends being held already. Dividing gives exactly 0.25,
        // 0.5 and 0.75, which match the extra samples of a closed curve.
        t[i] = (i + 1) / 100.0;
        if (!SampleCurveAt(list.curve, t[i], &p[i], &tan[i]))
            return;
    }
    // The loop must end: a pass either returns or uses up one of 99 parameters, and Add refuses
    // one already held.
    for (;;) {
        int worst = -1;
        double farthest = 0.0;
        for (int i = 0; i < kProbes; ++i) {
            Pt3D nearest = p[i], along;
            double u = 0.0;
            list.result->ClosestPoint(0, p[i], &nearest, &along, &u);
            // The distance goes to the nearest place on the spline, not to the same parameter, so
            // a different speed along the curve does not count as error.
            const double d = Pt3DDistance(&nearest, &p[i]);
            if (d > farthest) {
                farthest = d;
                worst = i;
            }
        }
        if (worst < 0 || farthest <= kSplineFitTolerance)
            return;
        const int32_t before = list.Count();
        // A refused sample ends the refinement with the spline as it stands, even if the tolerance
        // is not reached.
        if (!list.Add(t[worst], p[worst], tan[worst]) || list.Count() == before)
            return;
    }
}

}  // namespace

int16_t SplineFitSampled(CurveClass* curve, SplineClass** out) {
    if (!out)
        return 0;
    *out = nullptr;
    if (!curve)
        return 0;
    Progress().Advance(3);
    SampleList list;
    list.curve = curve;
    Pt3D p0, t0, p1, t1;
    if (!SampleCurveAt(curve, 0.0, &p0, &t0) || !SampleCurveAt(curve, 1.0, &p1, &t1))
        return 0;
    list.Insert(0.0, p0, t0);
    list.Insert(1.0, p1, t1);
    // Coincident ends give a chord of almost no length, and handles are scaled by chords, so two
    // samples could not describe the shape. The negated test also takes a NaN distance as closed.
    if (!(Pt3DDistance(&p0, &p1) >= 0.00001)) {
        // A closed curve: three more samples in between.
        for (double t : {0.25, 0.5, 0.75}) {
            Pt3D p, tan;
            if (!SampleCurveAt(curve, t, &p, &tan))
                return 0;
            list.Insert(t, p, tan);
        }
    }
    // The unique_ptr frees the spline on each early return; release hands it to the caller at the
    // end.
    std::unique_ptr<SplineClass> spline(new (std::nothrow) SplineClass());
    if (!spline)
        return 0;
    spline->SetSubType(3);
    spline->SetPointsFromTangents(list.Count(), list.points.data(), list.tangents.data());
    if (!spline->Changed())
        return 0;
    list.result = spline.get();
    Refine(list);
    spline->Changed();
    *out = spline.release();
    return 1;
}

bool BSpl_HermiteNurbs(BSplClass* spline, HermiteNurbs* out) {
    if (!spline || !out || !spline->Pts)
        return false;
    // Points come first, then as many handles: 8 definition points give n = 4, with points at 0 to
    // 3 and handles at 4 to 7.
    const int32_t n = spline->NumDefPts / 2;
    if (n < 2)
        return false;
    std::vector<Pt3D> points(spline->Pts, spline->Pts + n), derivatives(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        derivatives[static_cast<size_t>(i)] = (spline->Pts[n + i] - spline->Pts[i]) * 2.0;
    *out = HermiteNurbs{};
    // Set after the reset above, which would otherwise clear it. That reset also drops any arrays
    // out already pointed to, so pass a structure that owns none.
    out->pointTolerance = 0.0001;
    return NURBS_FromHermite(points.data(), derivatives.data(), n, out) == 1;
}

bool BSpl_BuildHermiteEdge(BSplClass* spline) {
    HermiteNurbs h;
    if (!BSpl_HermiteNurbs(spline, &h))
        return false;
    const int16_t made = GEI_MakeEdgeFromControlPoints(static_cast<int16_t>(h.degree), h.rational,
                                                       h.numCtrlPts, h.numKnots, h.knots, h.ctrlPts,
                                                       h.weights, spline);
    // The arrays are freed whether or not the edge was made, so the result is kept in a variable
    // first.
    delete[] h.ctrlPts;
    delete[] h.knots;
    delete[] h.weights;
    return made == 1;
}

CurveClass* CurveToSpline(CurveClass* curve) {
    CurveClass* out = nullptr;
    return FitCurveSampled(curve, &out, 0) ? out : nullptr;
}
