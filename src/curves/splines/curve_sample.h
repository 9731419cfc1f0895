// A curve sampled into a new curve entity: a line when the samples lie on one, else a B-spline
// through them (the form importers and writers use for curves they cannot take as they are).
#pragma once

#include <cstdint>

class EntData;

// The new entity (owned by the caller, in no list) in *out; option is 0. 1 when one was made,
// else 0 with *out null (the curve cannot be evaluated or the fit failed).
int16_t SampleCurvePoints(EntData* curve, EntData** out, int16_t option);
