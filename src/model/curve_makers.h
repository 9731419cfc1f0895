// Curve entities from kernel geometry: ellipse, arc and circle makers, iso-curves of faces,
// curves of edges that fail the check; the edge and face check reports; reversal of bodies
// and kernel curves.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// ---- check statuses ---------------------------------------------------------------------
// The findings of the edge and face checks, numbered as the report table expects.
enum KernelCheckStatus : int16_t {
    KCHECK_IRREGULAR = 0,          // a kink inside the curve or surface
    KCHECK_NO_GEOMETRY = 3,        // no curve or surface
    KCHECK_COINCIDENT_ENDS = 4,    // an open edge whose ends coincide
    KCHECK_BAD_DEGENERACY = 5,     // a degenerate edge that is not, or the reverse
    KCHECK_SINGULARITY = 6,        // a point not on the surface
    KCHECK_NOT_C1 = 9,             // continuous but not smooth in its parameter
    KCHECK_POINT_OFF_CURVE = 10,   // a vertex away from its curve
    KCHECK_BAD_RANGE = 11,         // parameter range or same-parameter data wrong
    KCHECK_BAD_CURVE_ON_SURFACE = 12,  // curve on surface away from the 3D curve, or crossing
};
// The statuses of an edge (or of a face and its boundary), in finding order.
std::vector<int16_t> KernelCheckEdgeStatuses(const KernelRef& edge);
std::vector<int16_t> KernelCheckFaceStatuses(const KernelRef& face);
// Walks a status list through the report table: the result starts at 1 and each known status
// sets it and its message text id (16 to 24), a later one overriding. *textId 0 when none.
int16_t GEI_CheckStatusResult(const int16_t* statuses, int32_t count, int16_t* textId);

// ---- kernel geometry --------------------------------------------------------------------
// The iso-lines of each face (nu u-lines and nv v-lines evenly inside the parameter range,
// clipped to the face) as edge bodies, appended to edges. 1, or 0 when both counts are 0 or
// less or there is no body. A face whose lines fail is skipped.
int16_t KernelFaceIsoLines(BodyData* body, int32_t nu, int32_t nv, std::vector<BodyData*>& edges);
// The edge with its direction turned over (a B-spline edge cut to its range and reversed); 0
// when the edge is not a free-form curve (left unchanged).
int16_t KernelReversedSplineEdge(const KernelRef& edge, BodyData** out);

// ---- curve entities ---------------------------------------------------------------------
// The display level of made curves.
int16_t GEI_CurveDisplayLevel();
// An elliptical arc or full ellipse: needs a normal, a major axis and a ratio above 0; failures
// are not reported. 1 or 0.
int16_t GEI_MakeEllipseCurve(EntData** out, const Pt3D& centre, const Pt3D& normal,
                             const Pt3D& majorAxis, double ratio, double start, double end);
// A circular arc starting at the reference axis of the normal (angles in radians); failures
// are reported. 1 or 0.
int16_t GEI_MakeEllipseArcCurve(EntData** out, const Pt3D& centre, const Pt3D& normal,
                                double radius, double start, double end);
int16_t GEI_MakeCircleArcCurve(EntData** out, const Pt3D& centre, const Pt3D& normal,
                               double radius);
// Appends one curve entity per iso-line of every face of the entity's body, with the entity's
// display attributes; 1, or 0 when both counts are 0 or less or there is no body.
int16_t GEI_FaceIsoCurves(EntData* entity, int32_t nu, int32_t nv, qenList* out);
// Appends one curve entity per edge of every coedge that fails the check.
int16_t GEI_EdgesToCurveList(EntData* entity, qenList* out);
// The edge check of a curve's single edge and the face check of an entity's first face:
// result code by the table, 0 without edge or face; text (of capacity characters) gets
// "<text 25>: <status text>\n" when a status set one.
int16_t GEI_CheckEdgeText(EntData* curve, char* text, int32_t capacity);
int16_t GEI_CheckFaceText(EntData* entity, char* text, int32_t capacity);
// Reverses a body; a failure is reported, 0.
int16_t GEI_ReverseBody(BodyData* body);
// Reverses the kernel curve of a curve entity: a body through GEI_ReverseBody, a B-spline edge
// rebuilt reversed; other edges unchanged.
void GEI_ReverseCurveEntity(EntData* curve);
