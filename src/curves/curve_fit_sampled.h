// Curves fitted by sampling: a curve mapped onto the face of a surface, sampled where the fit
// strays and fitted through the samples with a B-spline. The other clients of the sampling
// fitter (joins, projections, offsets over faces) come with the curve tools.
#pragma once

#include <cstdint>

class EntData;

// The tolerance of a curve mapped onto a face, and the most samples the fit takes.
inline constexpr double kCurveOnFaceTol = 0.0025;
inline constexpr int32_t kCurveOnFaceCapacity = 250;

// The curve whose x and y run over the unit square of the first face's parameter box, mapped
// onto the face: the face's point at the fractions (x, y) of each sample. A new curve entity
// in *out (not in the document; the caller owns it); 0 when the face or the curve cannot be
// evaluated or the fit fails.
int16_t CurveOnFaceSampled(EntData* face, EntData* curve, EntData** out);
