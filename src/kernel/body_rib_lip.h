// Rib and lip features at body level: profile curves carried to a base body (a wall grown
// from the curves, a covered profile run along the base's edges) and the helpers they share.
#pragma once

#include "kernel/kernel_types.h"

// The longest straight extension GEI_CurveFaceIntersections adds at an end.
inline constexpr double kCurveExtensionLength = 100.0;

// The open curve (a wire body) extended at its start and its end along the end tangents by
// straight lines of up to kCurveExtensionLength, each cut at its nearest hit on the body's
// faces; an end that hits nothing stays as it is. True with the joined wire, a new body owned
// by the caller, in *out; false (and *out null) when neither end reaches the body, the curve
// is closed or either body is missing. The curve itself is not changed.
bool GEI_CurveFaceIntersections(const BodyData* curve, const BodyData* body, BodyData** out);
