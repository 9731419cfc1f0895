// Knot insertion and degree elevation of spline surfaces and curves: each makes a new entity
// of the same shape (not in the document) and leaves its input alone; and the end knots of a
// short-form surface record completed to the long form.
#pragma once

#include <cstdint>

class EntData;
struct SplineSurfData;
struct SurfSplineRec;

// Direction 0 u, 1 v. 1 with *result set; 2 when the knot cannot go in (outside the range or
// at full multiplicity); 0 when the surface cannot be read or the result cannot be built.
int16_t SurfSpline_InsertKnot(EntData* surface, int16_t direction, double t, EntData** result);
// Both degrees one higher: 1 with *result; -1 when either degree is above 22; 0 on failure.
int16_t SurfSpline_ElevateDegree(EntData* surface, EntData** result);
// The curve's degree one higher as a new NURBS curve (an ACurve of subtype 20): 1 with *result;
// -1 when the degree is above 21; 0 when the curve has no NURBS data.
int16_t CurveSpline_ElevateDegree(EntData* curve, EntData** result);
// One more copy of the first and of the last knot in both knot vectors. 1.
int16_t SplineSurfData_AddEndKnots(SplineSurfData* record);
// A new kernel surface (not in the document) holding the one-face sheet of the record, whose
// knots must be in the long form, with the forms and poles (u, v) given; it keeps the record as
// its spline data. 1 with *out; 0 with *out null when the kernel refuses the data (reported).
int16_t MatchSurface_MakeResult(const SurfSplineRec& record, const int16_t forms[2],
                                const int16_t poles[2], EntData** out);

// Exact knot refinement of the entity's first face, stored back in the entity (the shape is
// unchanged): count 0 inserts one knot at u and one at v; a count c >= 1 inserts c knots in
// each direction, evenly spaced inside the knot span that holds (u, v). u and v are fractions
// (0 to 1) of the face's parameter ranges. 1 when the entity holds the refined face; 0 when
// the face cannot be read as a spline, no knot could go in, or the result cannot be built (the
// entity unchanged).
int16_t GEI_DeformSurfaceSplit(EntData* entity, int16_t count, double u, double v);
