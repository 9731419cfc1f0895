// The sampling fitter: a function gives the point (and tangent) of a wanted shape at a fraction
// t from 0 to 1; the fitter samples it, fits a through-point B-spline (subtype 1: the samples,
// then the start and end slope points) and adds samples wherever the B-spline strays from the
// function by more than the tolerance. Its clients make curves for shapes no curve class
// describes exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "math/pt3d.h"

class BSplClass;
class CurveClass;
class EntData;

// What the sample function reads: the entity it samples (a curve or a body), the fit
// tolerance and whether the fitted curve takes the function's end tangents as its slopes.
struct CurveFitContext {
    EntData* source = nullptr;
    double tolerance = 0.001;
    int16_t endSlopes = 1;
};

// The point (and tangent; only the end slopes use it) of the wanted shape at t; non-zero when
// a point was produced.
using CurveFitFunction =
    std::function<int16_t(double t, const CurveFitContext& context, Pt3D* point, Pt3D* tangent)>;

// The samples of one fit in increasing fraction order, and the fitted curve (owned by the set
// until a client takes it).
struct CurveSampleSet {
    std::vector<double> fractions;
    std::vector<Pt3D> points;
    std::vector<Pt3D> tangents;
    int32_t capacity = 250;
    std::unique_ptr<BSplClass> curve;
    CurveFitContext context;

    CurveSampleSet();
    ~CurveSampleSet();
    CurveSampleSet(const CurveSampleSet&) = delete;
    CurveSampleSet& operator=(const CurveSampleSet&) = delete;
    int32_t Count() const { return static_cast<int32_t>(fractions.size()); }
};

// The fit tolerances and sample capacities of the clients.
inline constexpr double kFitSampledTol = 0.001;
inline constexpr int32_t kFitSampledCapacity = 450;
inline constexpr int32_t kFitDefaultCapacity = 250;
inline constexpr double kProjectSampledTol = 0.0025;
inline constexpr double kCurveOnFaceTol = 0.0025;
inline constexpr double kOffsetOnFacesTol = 0.005;
inline constexpr double kOffsetAlongFaceTol = 0.001;
// The distance and the turn (degrees) of the offsets over faces on both sides.
inline constexpr double kBothSidesDistance = 0.01;
inline constexpr double kBothSidesAngle = 1.0;
// Offsets of samples closer than this in fraction must not cross each other.
inline constexpr double kOffsetFoldSpan = 0.01;
// Attempts of a failing evaluation before it is given up.
inline constexpr int32_t kFitEvalAttempts = 200;
// The points the doubling refinement may take in one refit (its buffer holds this many), and
// the samples of the final check.
inline constexpr int32_t kFitScratchCapacity = 4000;
inline constexpr int32_t kFitDoublingMaxPoints = 1408;
inline constexpr int32_t kFitCheckSamples = 50;

// The function at t, tried up to 200 times: a failure at 0 moves the next attempt a tenth of
// the tolerance further in, at 1 further back, elsewhere the same t is tried again. 1 with a
// point (and *used, when given, the fraction that gave it).
int16_t EvalCurveSample(double t, const CurveFitFunction& fn, const CurveFitContext& context,
                        Pt3D* point, Pt3D* tangent, double* used = nullptr);
// Sorted insertion: the first two samples are kept as they come, a later one goes between the
// neighbours whose fractions enclose it strictly and is dropped when none do. Always 1.
int16_t AddCurveSample(double t, const Pt3D& point, const Pt3D& tangent, CurveSampleSet* set);
// Both slopes of the B-spline marked as set, the slope points at the first and last through
// points plus the first and last tangents, the edge rebuilt: the result of the rebuild.
int16_t SetFitEndSlopes(BSplClass* spline, const Pt3D* tangents, int32_t count);
// Adds the sample unless its fraction is taken or its point lies within the tolerance of a
// sample point, then refits the curve through all samples keeping its slope points: 1 when
// added.
int16_t AddSampleAndRefit(double t, const Pt3D& point, const Pt3D& tangent, CurveSampleSet* set);
// Where the curve strays from the function at t, adds the sample there and refines at t -+ w
// with half the width: 1 when a sample was added at t. Stops once the samples exceed the
// capacity less 3.
int16_t RefineCurveFit(double t, double w, CurveSampleSet* set, const CurveFitFunction& fn);
// The recursive fit: eleven samples (or the set's own, or those of a seed curve given in
// set->curve: its ends and the source curve's nearest points to its inner through points), the
// through-point B-spline, its end slopes when asked, and the refinement probes. The result of
// the curve's rebuild; 0 when nothing could be fitted (set->curve stays null).
int16_t FitCurveSamples(CurveSampleSet* set, const CurveFitFunction& fn);
// The doubling fit: the start of the recursive fit (a seed's through points are taken on the
// seed itself), then while the check fails the curve is refitted through 22, 44, ... 1408
// evenly spaced samples of the function. As FitCurveSamples.
int16_t FitCurveSamplesByDoubling(CurveSampleSet* set, const CurveFitFunction& fn);
// 1 when the function's points at i/49 (where it gives one) all lie within the tolerance of
// the fitted curve.
int16_t CheckCurveFit(CurveSampleSet* set, const CurveFitFunction& fn);
// The curve refitted through the function's points at i/(n - 1) (failures skipped; at most
// the scratch capacity), keeping its held end slopes: 1 when the refit went through.
int16_t ResampleCurveFit(int32_t n, CurveSampleSet* set, const CurveFitFunction& fn);

// The curve as a fitted B-spline (tolerance 0.001, end slopes from the curve's tangents). With
// the line flag, a curve that is straight and not closed becomes a line. A new curve in *out
// (not in the document; the caller owns it) with the source's display attributes: 1, or 0
// with *out null.
int16_t FitCurveSampled(CurveClass* curve, CurveClass** out, int16_t lineFlag);

// The curve's feet on the plane, fitted (tolerance 0.0025, end slopes from the projected
// tangents). A curve whose feet at i/19 stay within 0.001 of each other in a row (a line along
// the normal, say) projects to nothing: 0 with *out null. Else 1 with a new B-spline in *out
// (not in the document) with the source's display attributes.
int16_t ProjectCurveSampled(CurveClass* curve, Pt3D planePoint, Pt3D planeNormal,
                            CurveClass** out);
// How two curves are joined, from the end distances a = |end1 - start2|, b = |end1 - end2|,
// c = |start1 - start2|, d = |start1 - end2|: 0 when a is strictly the smallest (the second
// follows the first), 1 for b (the second reversed), 2 for c (the first reversed), 3 for d
// (the second comes first); 0 on any tie.
int16_t JoinCurveOrientation(CurveClass* first, CurveClass* second);
// The two curves as one: the kernel's join of their edges (a kernel curve) when it can be
// made, else a through-point B-spline fitted by doubling to the curves run end to end (seeded
// from the through points of two through-point B-splines that meet within 0.1). The new curve
// (not in the document; the caller owns it) carries the first curve's display attributes:
// 1, or 0 with *out null. With smooth the kernel refuses a kinked join.
int16_t JoinCurvesToACurve(CurveClass* first, CurveClass* second, double tolerance,
                           CurveClass** out, int16_t smooth);

// The recursive fit of a caller's function with the caller's context, its tolerance set to
// 0.001 and end slopes on: 1 with a new B-spline in *out (not in the document), else 0.
int16_t FitCurveToFunction(CurveFitContext context, const CurveFitFunction& fn, CurveClass** out);

// The curve whose x and y run over the unit square of the first face's parameter box, mapped
// onto the face: the face's point at the fractions (x, y) of each sample (tolerance 0.0025, no
// end slopes). 1 with a new B-spline in *out (not in the document; the caller owns it), 0
// when the face or the curve cannot be evaluated or the fit fails.
int16_t CurveOnFaceSampled(EntData* face, EntData* curve, EntData** out);

// The curve offset over the faces of the body: at each sample the nearest face point, moved by
// the distance in the face's tangent plane at right angles to the curve (with the direction
// option, along the face parameter direction less aligned with the curve) and turned about the
// curve's tangent by the angle in degrees. A sample whose offset segment crosses the one of a
// sample within 0.01 in fraction is refused: the offsets would fold. Tolerance 0.005, no end
// slopes. 1 with a new B-spline in *out (not in the document), else 0.
int16_t OffsetCurveOnFaces(EntData* body, CurveClass* curve, double angle, double distance,
                           int16_t directionOption, CurveClass** out);
// The offset over faces by 0.01, turned by 1 and then -1 degree, into out[0] and out[1] (each
// null when not made): 1 when both were made.
int16_t OffsetCurveOnFacesBothSides(EntData* body, CurveClass* curve, CurveClass** out);
// The curve moved the distance along the face of the body it lies on, following the face's
// iso-curves across from the parameter edge the curve runs along. Tolerance 0.001, no end
// slopes. 1 with a new B-spline in *out (not in the document), else 0.
int16_t OffsetCurveAlongFace(EntData* body, CurveClass* curve, double distance, CurveClass** out);
