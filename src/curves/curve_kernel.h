// The kernel services of curve entities: building a curve's kernel edge from its definition on
// demand, evaluating, measuring, splitting, offsetting, projecting and faceting it, wires of
// curves and profiles, NURBS data in and out, and kernel edges turned back into curve entities.
// Fractions run from 0 at the start to 1 at the end over the edge's range in the edge's own
// sense. Nothing throws; kernel failures come back as 0, false or null. The plain kernel
// services underneath are in kernel/curves/kernel_wires.h and kernel/curves/kernel_curve_eval.h.
#pragma once

#include <cstdint>

#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/kernel_types.h"
#include "kernel/curves/kernel_wires.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"
#include "model/entity_wires.h"

class EntData;
class NurbDataClass;
struct KernelStretchCurve;
class qenList;

// ---- the kernel edge of a curve entity ----------------------------------------------------
// A curve's wire from its definition, the kernel entity it holds made sure of, its single edge
// and the wires of profiles and polylines are the kernel glue's (model/entity_wires.h).
// Builds a new kernel wire from the curve's definition and stores it (ids carried over, the
// old one deleted); false when the kernel cannot build it.
bool GEI_RebuildCurveEntity(EntData* curve);
// After a curve's definition changed: its kernel wire rebuilt (without a running kernel the old
// one goes and the new one is built on demand), its tessellation and extents renewed, the
// rebuild announced and the change passed on to its dependants. False, with nothing after the
// rebuild done, when the kernel cannot build the new wire.
bool GEI_RefreshChangedCurve(EntData* curve);
// While one lives on this thread, a changed circle drops its kernel wire instead of building a
// new one: the wire is made again from the circle's definition whenever something asks for its
// edge (as a line's is). A body's display curves are made and moved under one, so that
// they keep their display points and definition and hold no kernel wire per circular edge.
class CircleWiresOnDemand {
public:
    CircleWiresOnDemand();
    ~CircleWiresOnDemand();
    CircleWiresOnDemand(const CircleWiresOnDemand&) = delete;
    CircleWiresOnDemand& operator=(const CircleWiresOnDemand&) = delete;

private:
    bool before_;
};
// The NURBS edge of degree (1..25) with n control points and m knots in either form (m =
// n + degree - 1, or the full m = n + degree + 1); weights may be null. Stored in the entity's
// slot (through GEI_SetEntity). 1 on success; any other knot count is refused.
int16_t GEI_MakeEdgeFromControlPoints(int16_t degree, int16_t rational, int32_t n, int32_t m,
                                      const double* knots, const Pt3D* points,
                                      const double* weights, EntData* entity);
// The same under the name the older-format import knows it by.
inline int16_t GEI_MakeNurbsWire(int16_t degree, int16_t rational, int32_t n, int32_t m,
                                 const double* knots, const Pt3D* points, const double* weights,
                                 EntData* entity) {
    return GEI_MakeEdgeFromControlPoints(degree, rational, n, m, knots, points, weights, entity);
}

// The kernel curve of a curve entity from control points and knots in the full form (count +
// degree + 1 knots, or the short form of GEI_MakeEdgeFromControlPoints): the edge is made and
// stored as the entity's wire body. Refused (0, the entity untouched) for fewer control points
// than degree + 1, missing arrays or values that are not finite; 1 on success.
int16_t GEI_MakeInterpolatedWire(int16_t degree, int16_t rational, int32_t count,
                                 int32_t knotCount, const double* knots, const Pt3D* points,
                                 const double* weights, EntData* entity);

// ---- evaluation and measures ----------------------------------------------------------------
// Point and first derivative (with respect to the fraction) at a fraction; 1 on success.
int16_t GEI_CurvePointAt(EntData* curve, double t, Pt3D* point, Pt3D* derivative);
// Nearest point of the edge to the pick, its unit tangent (edge sense) and fraction; false when
// the entity has no edge.
bool GEI_ClosestPointOnEdge(EntData* curve, const Pt3D& pick, Pt3D* nearest, Pt3D* tangent,
                            double* t);
// Arc length between two fractions; 1 on success.
int16_t GEI_CurveArcLength(EntData* curve, double tolerance, double t0, double t1, double* out);
// Point and unit tangent at an arc length from the start (the end beyond the whole length) and
// its fraction; 1 on success.
int16_t GEI_CurvePointAtLength(EntData* curve, double tolerance, double length, double* t,
                               Pt3D* point, Pt3D* tangent);
// Position and curvature vector at a fraction.
bool GEI_EvalEdgeFrame(EntData* curve, double t, Pt3D* position, Pt3D* curvature);

// ---- display points ----------------------------------------------------------------------
// The curve's display polyline from its edge (budget: the display segments, at most 4000);
// left untouched when faceting fails. 1 when rebuilt.
int16_t GEI_TessellateCurve(EntData* curve);

// ---- splitting, offsets, projections, intersections -------------------------------------
// The pieces of the curve's edge split at the point nearest to at, as new curve entities
// appended to out (not in the document). The number of pieces appended.
int16_t GEI_SplitCurveAt(EntData* curve, const Pt3D& at, qenList* out);
// A new curve entity offset by dist in the plane of the normal; false on failure.
bool GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double dist, double tolerance,
                     EntData** out);
// The curve projected onto the plane as a new curve entity; 1 when made.
int16_t GEI_ProjectCurveToPlane(EntData* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                                int16_t flag, EntData** out);
// The points of the curve where lines through point touch it in the plane of the normal; at
// most capacity go to out. The count found (also in *count).
int16_t GEI_TangentLinePointCurve(EntData* curve, const Pt3D& point, const Pt3D& normal,
                                  Pt3D* out, int16_t* count, int16_t capacity);
// Intersection points of two curves' edges: at most |count| when it is non-zero on entry,
// else 50 (out must hold that many); points with a coordinate of 1e16 or more are skipped.
// The count found goes to *count; 1 when the call went through.
int16_t GEI_IntersectCurves(EntData* a, EntData* b, int32_t unused, Pt3D* out, int16_t* count);
// The points where the plane cuts the curve's wire: capacity |count| when it is negative on
// entry, else 10. The count found goes to *count; 1 when the call went through.
int16_t GEI_PlanarSliceVertices(EntData* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                                Pt3D* out, int16_t* count);

// ---- NURBS data --------------------------------------------------------------------------
// Fills the record from the curve's edge in spline form: knots in the stored form (n + degree
// - 1), weights 1 when not rational, the edge's range (negated for a reversed edge) or with
// knotRange the smallest and largest knot. 0 without an edge or spline form.
int16_t GEI_GetCurveSplineData(EntData* curve, NurbDataClass* record, bool knotRange);
// The same data as lists of Pt3D, double and double items. 0 without a spline edge.
int16_t GEI_GetCurveSplineLists(EntData* curve, int16_t* degree, int16_t* rational,
                                qenList* points, qenList* weights, qenList* knots);
// Applies the matrix to the control points of the edge's spline form and rebuilds the curve's
// edge from them; 0 when the edge has no spline form.
int16_t GEI_TransformSplineEdge(EntData* curve, const Matrix3D& matrix);
// Joins the kernel edges of the two curves of the list as one spline edge, stores it in the
// target and regenerates it; with smooth, a joined curve with a kink is refused. 1 on success.
int16_t GEI_JoinCurveEdges(qenList* curves, EntData* target, int16_t smooth);

// ---- kernel edges to curve entities -------------------------------------------------------
// The curve entity of a kernel edge with the transform (mode 6) or without it (mode 3 leaves
// spline edges untransformed): a line for a straight edge, a circle (full or arc) for a circular
// one, a subtype-5 ellipse for an elliptical one, with mode 6 the exact B-spline (subtype 3) of a
// spline edge when one can be made, else a kernel curve holding a copy of the edge;
// its display quality is the level, its ids those of the edge and its faces.
// Not added to the document. 1 when made.
int16_t GEI_EdgeToCurve(const KernelRef& edge, const Matrix3D* transform, int16_t mode,
                        int16_t level, EntData** out);
// The curve entity of a stretch of an edge (KernelStretchCurves::Between) without a kernel edge:
// the line or the circle or ellipse that GEI_EdgeToCurve (mode 6, no transform) makes of an edge
// on that stretch, at the display quality level; no edge and face ids. Null when none can be
// made. Not added to the document.
EntData* GEI_StretchToCurve(const KernelStretchCurve& stretch, int16_t level);
// A new curve made from a copy of the body edge with the id; 0 when the body or edge is
// missing.
int16_t GEI_EdgeByIdToCurve(EntData* body, int32_t edgeId, EntData** out);
// Appends a curve for each edge of the body; 1 on success.
int16_t GEI_BodyEdgesToCurves(BodyData* body, int16_t silhouette, int16_t quality,
                              int32_t options, const Pt3D* viewPoints, qenList* out);

// ---- other services ------------------------------------------------------------------------
// Trims the faces of the entity's body to their boundaries; 1 on success.
int16_t GEI_TrimBodyFaces(EntData* entity);
// The arc tangent to three coplanar curves near the picks, as a new circle entity: the arc from
// the touching point on a through the one on b to the one on c. Lines count as infinite and arcs
// as whole circles. Of the solutions, the one with the fewest picks on the wrong side of their
// curve, then the nearest touching points, is taken. 0 when the curves share no plane or no
// circle touches all three.
int16_t GEI_ArcTangentTo3Curves(EntData* a, EntData* b, EntData* c, const Pt3D& pickA,
                                const Pt3D& pickB, const Pt3D& pickC, EntData** out);
// The law curve (kernel/curves/law_expr.h for the law's grammar): a kernel curve (type 16, subtype 0)
// holding the edge of the curve law over start..end. 1 with the new entity in *out (not yet in a
// document), 0 with nothing made when the law does not parse, is not finite over its range or
// cannot be fitted. Law surfaces are the surfaces' (surfaces/surface_kernel.h).
int16_t GEI_LawCurve(const char* expression, double start, double end, EntData** out);
