// The kernel edges of curves on plain data: straight, segment and arc wires, NURBS wires in and
// spline data out, joined spline edges, the ends of a curve's edge, and the arc tangent to
// three edges. A curve edge is a kernel reference to an edge with a 3D curve that is not
// degenerate. Nothing throws; kernel failures come back as KernelResult, 0, false or null.
// The curve entities' services built on these are in curves/curve_kernel.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

// Highest spline degree the edge builders take.
constexpr int16_t kMaxSplineDegree = 25;

// Whether the kernel can work with the point or vector: finite coordinates inside its range of
// lengths (below 1e100). Anything else is refused before it reaches the kernel.
bool KernelUsablePoint(const Pt3D& p);
// Whether the kernel can work with a length: finite and inside the same range.
bool KernelUsableLength(double v);
// Whether the kernel can model a size (a length, radius, thickness, distance or offset):
// finite, inside the same range and above the kernel's resolution (1e-6). The sign does not
// count.
bool KernelUsableSize(double v);
// Whether a shape of the given size placed at the point keeps its shape: the point is usable
// and the size is not lost in the rounding of the point's coordinates (it is more than 1e-10 of
// the point's distance from the origin).
bool KernelUsablePlacement(const Pt3D& at, double size);
// Whether the reference names a curve edge (an edge with a 3D curve, not degenerate).
bool KernelIsCurveEdge(const KernelRef& edge);

// ---- wires of straight edges and arcs ---------------------------------------------------
// A wire of one straight edge between two points (a new body, caller owns it). Points that
// are not usable, or ends within 1e-6 of each other in each coordinate, are refused.
KernelResult KernelMakeStraightWire(const Pt3D& a, const Pt3D& b, BodyData** out);
// The separate segments of point pairs (0-1, 2-3, ...) as straight edges in one body; pairs
// without length are left out, and none with a length fails.
KernelResult KernelMakeSegmentEdges(const Pt3D* points, int32_t n, BodyData** out);
// A wire of the circular arc from first through middle to last.
KernelResult KernelMakeArcWire(const Pt3D& first, const Pt3D& middle, const Pt3D& last,
                               BodyData** out);
// The points at the start and the end of a curve edge's world curve, in the edge's own sense.
// false when the edge has none.
bool KernelEdgeCurveEnds(const KernelRef& edge, Pt3D* start, Pt3D* end);

// ---- NURBS data --------------------------------------------------------------------------
// A new wire body (owned by the caller) of the NURBS edge of degree (1..25) with n control
// points and m knots in either form (m = n + degree - 1, or the full m = n + degree + 1);
// weights may be null. 1 on success; any other knot count is refused.
int16_t KernelMakeNurbsWire(int16_t degree, int16_t rational, int32_t n, int32_t m,
                            const double* knots, const Pt3D* points, const double* weights,
                            BodyData** out);
// A curve edge in spline form: control points, weights (1 when not rational), knots in the
// stored form (n + degree - 1), and the edge's range (negated for a reversed edge) or the
// smallest and largest knot.
struct KernelSplineData {
    int16_t degree = 0;
    int16_t rational = 0;
    std::vector<Pt3D> points;
    std::vector<double> weights;
    std::vector<double> knots;
    double start = 0.0, end = 0.0;
};
// The spline form of a curve edge in world space over its range; with knotRange the range is
// that of the knots. false without a curve edge or spline form.
bool KernelEdgeSplineData(const KernelRef& edge, bool knotRange, KernelSplineData* out);
// The kernel's own knot insertion (operation 1: the knot t once more) or degree elevation
// (operation 2: one degree more) of the NURBS data, knots in the stored form; the yardstick of
// the program's own spline records. false when the data or the operation is refused.
bool KernelNurbsRefine(const KernelSplineData& in, int16_t operation, double t,
                       KernelSplineData* out);
// The two curve edges joined (each in its own sense) as one spline edge in a new wire; with
// smooth, a join with a kink is refused.
KernelResult KernelJoinSplineEdges(const KernelRef& first, const KernelRef& second, bool smooth,
                                   BodyData** out);

// ---- other services ------------------------------------------------------------------------
// Translates the kernel entity (four vertices) so that the midpoint of its first and third
// vertices lies on the point; 1 on success.
int16_t GEI_MoveWireEnds(BodyData* kernel, const Pt3D& point);
// The circle tangent to three coplanar curve edges near the picks: its touching points on the
// three edges, in their order, and its radius. Lines count as infinite and arcs as whole
// circles. Of the solutions, the one with the fewest picks on the wrong side of their curve,
// then the nearest touching points, is taken. false when the edges share no plane, a pick is
// not finite, or no circle touches all three.
bool KernelArcTangentTo3Edges(const KernelRef edges[3], const Pt3D picks[3], Pt3D touchPoints[3],
                              double* radius);
