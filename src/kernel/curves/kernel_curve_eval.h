// Evaluating and measuring the edge of a curve (a kernel reference to an edge with a 3D curve),
// its display points, and the operations on it: splitting, offsetting, projecting, tangent
// points, intersections and plane cuts. Fractions run from 0 at the start to 1 at the end over
// the edge's range in the edge's own sense. Nothing throws; kernel failures come back as 0,
// false or null. The curve entities' forms are in curves/curve_kernel.h.
#pragma once

#include <cstdint>
#include <memory>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// ---- evaluation and measures ----------------------------------------------------------------
// Point and first derivative (with respect to the fraction) at a fraction; true on success.
bool KernelEdgePointAt(const KernelRef& edge, double t, Pt3D* point, Pt3D* derivative);
// An edge evaluated at many fractions (the samples of a fit): the edge read and its curve made
// ready once; each point and derivative is the one KernelEdgePointAt gives.
class KernelEdgeEvaluator {
public:
    explicit KernelEdgeEvaluator(const KernelRef& edge);
    ~KernelEdgeEvaluator();
    KernelEdgeEvaluator(const KernelEdgeEvaluator&) = delete;
    KernelEdgeEvaluator& operator=(const KernelEdgeEvaluator&) = delete;
    // False for a reference that is no curve edge (every PointAt then fails).
    bool Valid() const { return state_ != nullptr; }
    bool PointAt(double t, Pt3D* point, Pt3D* derivative) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
// Nearest point of the edge to the pick, its unit tangent (edge sense) and fraction (outside
// 0..1 where the curve's continuation past an end comes nearer); false without a curve edge.
bool KernelClosestPointOnEdge(const KernelRef& edge, const Pt3D& pick, Pt3D* nearest,
                              Pt3D* tangent, double* t);
// Arc length between two fractions; true on success.
bool KernelEdgeArcLength(const KernelRef& edge, double tolerance, double t0, double t1,
                         double* out);
// Point and unit tangent at an arc length from the start (the end beyond the whole length) and
// its fraction; true on success.
bool KernelEdgePointAtLength(const KernelRef& edge, double length, double* t, Pt3D* point,
                             Pt3D* tangent);
// Position and curvature vector at a fraction.
bool KernelEdgeFrame(const KernelRef& edge, double t, Pt3D* position, Pt3D* curvature);
// Start point and unit start tangent of the wire's first edge (edge sense honoured); with no
// wire, of the fallback edge. 1 on success.
int16_t GEI_GetWireEnds(BodyData* wire, const KernelRef* fallback, Pt3D* start, Pt3D* tangent);

// ---- display points ----------------------------------------------------------------------
// The chord tolerance of a display quality (1..5; 0 and others give 0).
double KernelChordTolerance(int16_t quality);
// Facets the edge into at most maxPoints points with the chord tolerance; fine is the
// indication that the quality is other than 4, alternate the flag-0x8000 sampling. The count
// made, 0 on failure.
int32_t KernelFacetEdge(const KernelRef& edge, double chord, bool fine, bool alternate,
                        Pt3D* points, int32_t maxPoints);

// ---- splitting, offsets, projections, intersections -------------------------------------
// The two pieces of the edge split at the point nearest to at, in the edge's own sense, as new
// edge bodies (caller owns them). True when split; false (out null) at an end or on failure.
bool KernelSplitEdgeAt(const KernelRef& edge, const Pt3D& at, BodyData* out[2]);
// The edge offset by dist in the plane of the normal (positive towards tangent x normal in the
// edge's sense), as a new edge body; null on failure.
BodyData* KernelOffsetEdge(const KernelRef& edge, const Pt3D& normal, double dist);
// The edge projected onto the plane along its normal, as a new edge body; null on failure.
BodyData* KernelProjectEdgeToPlane(const KernelRef& edge, const Pt3D& planePoint,
                                   const Pt3D& planeNormal);
// The points of the edge where lines through point touch it in the plane of the normal; at
// most capacity go to out. The count found.
int16_t KernelTangentPointsFrom(const KernelRef& edge, const Pt3D& point, const Pt3D& normal,
                                Pt3D* out, int16_t capacity);
// Where two wires (or edges) meet: at most capacity points (out must hold that many), each
// once; points with a coordinate of 1e16 or more are skipped. The count goes to *count; true
// when the call went through.
bool KernelCurveIntersections(const BodyData* a, const BodyData* b, Pt3D* out,
                              int32_t capacity, int16_t* count);
// The points where the plane cuts the wire, at most capacity, each once. The count goes to
// *count; true when the call went through.
bool KernelPlaneSliceVertices(const BodyData* wire, const Pt3D& planePoint,
                              const Pt3D& planeNormal, Pt3D* out, int32_t capacity,
                              int16_t* count);
