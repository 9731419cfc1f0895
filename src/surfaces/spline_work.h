// The NURBS work records of curves and surfaces and the numeric steps shared by surface
// matching, knot insertion and degree elevation: knot forms and multiplicities, span search,
// evaluation, single knot insertion and degree elevation. Plain doubles, no kernel; rational
// data are worked on in homogeneous coordinates.
//
// Knot vectors come in two forms: the long form (count + degree + 1 knots, the kernel's) and
// the short form (count + degree - 1, the outermost knot at each end dropped). The numeric
// steps here take the short form: the parameter range is [knot[p - 1], knot[n - 1]].
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

struct SplineSurfData;

// The floor of divisors, weights and knot differences, and the knot tolerance after a change.
constexpr double kSplineFloor = 5e-05;
constexpr double kKnotTolerance = 5e-04;
constexpr double kKnotReadTolerance = 0.001;

// A curve's NURBS data. reservedA and reservedB come from the entity's record and go back.
struct CurveSplineRec {
    int32_t reservedA = 0;
    int32_t reservedB = 0;
    int32_t degree = 0;
    int32_t rational = 0;
    std::vector<Pt3D> points;
    std::vector<double> weights;       // one per point; 1.0 when not rational
    std::vector<double> knots;
    std::vector<int32_t> multiplicity; // one per knot (Knots_MarkMultiplicity)
    int32_t Count() const { return static_cast<int32_t>(points.size()); }
    int32_t KnotCount() const { return static_cast<int32_t>(knots.size()); }
};

// A spline surface's NURBS data: rows along u, each of vCount points (point (i, j) is
// points[i][j]).
struct SurfSplineRec {
    int32_t uDegree = 0;
    int32_t uCount = 0;
    int32_t vDegree = 0;
    int32_t vCount = 0;
    std::vector<std::vector<Pt3D>> points;
    std::vector<std::vector<double>> weights;
    std::vector<double> uKnots;
    std::vector<int32_t> uMult;
    std::vector<double> vKnots;
    std::vector<int32_t> vMult;
    int32_t rational = 0;
    int32_t spare = 0;
};

// Each group of equal knots (within the tolerance of its first knot) gets its size at its first
// index and 0 at the others.
void Knots_MarkMultiplicity(const std::vector<double>& knots, double tolerance,
                            std::vector<int32_t>* multiplicity);
// Long to short form: the first and the last knot dropped and *changed 1; a vector already in
// the short form (n + p - 1 knots) is left and *changed 0.
void Knots_ToShortForm(int32_t degree, int32_t count, std::vector<double>* knots,
                       std::vector<int32_t>* multiplicity, int32_t* changed);
// With flag: a copy of the first knot in front and of the last at the end.
void Knots_ToLongForm(int32_t degree, int32_t count, std::vector<double>* knots,
                      std::vector<int32_t>* multiplicity, int32_t flag);
// The span (p - 1 .. n - 2, short form) whose knot is the last not above t that ends a group;
// *outside when t lies outside the parameter range.
int32_t Knots_FindSpan(double t, const std::vector<double>& knots,
                       const std::vector<int32_t>& multiplicity, int32_t degree, int32_t count,
                       bool* outside);
// The span of t and the multiplicity of t (0 unless t lies within 5e-04 of the span's knot);
// 1 when t is outside the range, else 0.
int32_t CurveSpline_FindSpanMult(const CurveSplineRec& curve, double t, int32_t* span,
                                 int32_t* multiplicity);
// The point at t (de Boor) and its weight (1.0 when not rational); 0.
int32_t CurveSpline_EvalPoint(const CurveSplineRec& curve, double t, Pt3D* point,
                              double* weight);
// The derivative of the order at t in homogeneous form (x w, y w, z w, w)' into out (order 0:
// the homogeneous point); an order above the degree gives the zero vector. 0.
int32_t CurveSpline_EvalDeriv(const CurveSplineRec& curve, int32_t order, double t, double out[4]);
// One more knot t: 0 done, 1 t outside the range, 3 its multiplicity already the degree.
int32_t CurveSpline_InsertKnot(CurveSplineRec* curve, double t);
// The curve of one degree more and the same shape: each distinct knot once more. 0.
int32_t CurveSpline_Elevate(const CurveSplineRec& source, CurveSplineRec* destination);

// Records of surfaces. From a SplineSurfData (long-form knots as the kernel gives them): rows
// of points and weights (1.0 without weights), rational when rational in u or in v; the
// multiplicity vectors left empty. Back: a SplineSurfData with the forms and poles given.
void SurfSpline_FromNurbs(const SplineSurfData& data, SurfSplineRec* record);
void SurfSpline_ToNurbs(const SurfSplineRec& record, int16_t formU, int16_t formV,
                        int16_t poleU, int16_t poleV, SplineSurfData* data);
// The point at (u, v) (short-form knots) and its weight; 0.
int32_t SurfSpline_EvalPoint(const SurfSplineRec& record, double u, double v, Pt3D* point,
                             double* weight);
// The mixed derivative of the orders in u and v at (u, v) in homogeneous form into out. Where a
// plain point or a pure derivative comes out (all three coordinates below 1e-6) at an edge of
// the parameter square, the coordinate along the side (u for sides 0 and 1, v for 2 and 3) is
// moved a quarter of its knot span inwards when it lies exactly on 0 or 1, and the evaluation
// is made there once more; such a degenerate case answers 4. Otherwise 0.
int32_t SurfSpline_EvalDeriv(int32_t side, const SurfSplineRec& record, double u, double v,
                             int32_t orderU, int32_t orderV, double out[4]);
// The parameter moved a quarter of its knot span inwards when it is exactly 0 or 1 (the span's
// length from the knots of that direction, in the form the record holds); false when not moved.
bool MatchSurface_NudgeParam(const std::vector<double>& knots, double* t);
// Both degrees raised to at least 3 by single elevations, the knots brought back to the form
// they had (long or short). 0.
int32_t SurfSpline_RaiseToCubic(SurfSplineRec* record);
// The knot t once more in direction 0 (u) or 1 (v), every line of points along it changed:
// 0 done, 2 refused (outside the range or full multiplicity: the record unchanged).
int32_t SurfSpline_InsertKnotAt(int32_t direction, SurfSplineRec* record, double t);
// The destination: the source with the degree of the direction one higher. 0.
int32_t SurfSpline_ElevateDirection(int32_t direction, const SurfSplineRec& source,
                                    SurfSplineRec* destination);
