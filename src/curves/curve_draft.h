// The second boundary curve of a draft surface: a curve lying on an entity's faces moved off
// them by a length at an angle from the faces' normal.
#pragma once

#include <cstdint>

class EntData;

// Samples of the curve: at most this many, dense enough that the curve strays at most
// kDraftSampleTolerance from the chords between them.
inline constexpr int32_t kDraftMaxSamples = 250;
inline constexpr double kDraftSampleTolerance = 0.005;
// A sample farther than this from the source's faces is not on them: no curve is made.
inline constexpr double kDraftFaceReach = 0.01;

// Each sample p of the curve, with n the outward unit normal of the source's face nearest to it
// (where faces tie, as along an edge, the face nearest the curve's middle is kept while it
// stays among the nearest) and t the curve's unit tangent there, moves to
// p + length (cos a n + sin a (n x t)), a = angle in degrees, n x t negated when side is odd;
// the moved samples are fitted by a cubic B-spline (GEI_FitBSplineWire), answered as a new
// kernel-curve entity (not in the document, owned by the caller). 1 with *out; 0 (and null)
// when a sample has no face point within kDraftFaceReach, when the source has no body or the
// curve cannot be evaluated, or when the fit fails.
int16_t DraftCurveFromCurve(EntData* source, EntData* curve, double length, double angle,
                            int16_t side, EntData** out);
