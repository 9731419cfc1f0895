// Curves laid onto entity bodies: a curve projected onto one face, tools of every kind
// imprinted onto a copy of a body with its faces split into sheets, curves projected along a
// direction as the new edges' curves, and a curve sampled onto a body. The input entities'
// bodies are never changed.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// Distances of the imprints.
inline constexpr double kProjectFeatureDistance = 200.0;
inline constexpr double kCurveBackOff = 10.0;
inline constexpr double kCurveFallbackDistance = 1000.0;
inline constexpr double kSectionPlaneSize = 1000.0;
inline constexpr double kImprintPlaneMinSize = 1000.0;

// The curve projected onto the untrimmed surface of one face of the target (face id -1: the
// first face; the body's placement applied), as a new curve entity (not in the document; the
// caller owns it) with the curve's display quality in *out. 1 when made; failures report
// nothing. The target's body is not changed.
int16_t GEI_ProjectCurveToFace(EntData* curve, EntData* target, int32_t faceId, EntData** out);

// A copy of the target's body with every tool of the list imprinted in order
// (GEI_ImprintTool), then one new sheet body (BodyData*, owned by the caller) per face,
// numbered where it carries no id, appended to out. An empty list or a body that cannot be
// copied: 0 silently. A failing last step is reported once and answers 0 (sheets already
// appended stay). Else 1.
int16_t GEI_ImprintAndSplitFaces(EntData* target, qenList* tools, qenList* out);

// The imprint of one tool on *body (replaced by the imprinted body on success): a curve through
// the chain of the feature it belongs to, else GEI_ImprintCurve; a plane entity through
// GEI_ImprintPlane; a solid or kernel surface by a copy of its body. Other tools, and a solid
// whose body cannot be copied, give an empty success.
KernelResult GEI_ImprintTool(EntData* tool, BodyData** body, EntData* target);
// The curve of a projected-curve feature: its source curve projected along the feature's
// direction onto *body (200 at most). 1 when imprinted.
int16_t GEI_ImprintProjectedCurve(EntData* curve, BodyData** body);
// The curve of an intersection of two entities: the body of the parent that is not the target
// imprinted; a target that is neither parent adds nothing (0). 1 when imprinted.
int16_t GEI_ImprintIntersectionBody(EntData* curve, EntData* target, BodyData** body);
// The curve of a planar section: a 1000 by 1000 face of the section's plane, centred on its
// point, imprinted. 1 when imprinted.
int16_t GEI_ImprintSectionPlane(EntData* curve, BodyData** body);
// A plain curve: imprinted as it is when it lies within 0.001 of the target at 20 samples;
// else projected onto the target's first face and imprinted; else moved back 10 along its
// largest gap and projected 1000 along it. The curve imprints use a fuzzy value of 0.01. No
// target: an empty success.
KernelResult GEI_ImprintCurve(EntData* curve, BodyData** body, EntData* target);
// A plane entity as a disk of radius the target's extents diagonal (at least 1000).
KernelResult GEI_ImprintPlane(EntData* plane, BodyData** body, EntData* target);

// A new B-spline (not in the document) through the nearest points of the target's body to 50
// samples of the curve, in *out. 1 when made (at least two points found).
int16_t GEI_CurveOnBodyBySampling(EntData* curve, EntData* target, EntData** out);

// The curves of the edges that projecting or sweeping the curve along the direction onto the
// target's body made (mode and face from the surface entity: dimension value 1 and its face
// index; with mode 3 only the new edges inside that face), appended to out as new curves with
// the curve's display quality. A direction shorter than 1e-7 appends one sampled B-spline
// (GEI_CurveOnBodyBySampling) instead. 1, or 0 when the target's body or the curve's wire
// cannot be made.
int16_t GEI_ProjectEdgesOnBody(EntData* surface, EntData* curve, EntData* target, Pt3D direction,
                               qenList* out);
