// Warps of bodies: stretch, twist, bend and bend onto a path curve. The kernel has no warps, so
// each is one smooth point map applied to a B-spline copy of the body: the copy is split at the
// planes that bound the warp's regions (each piece then maps by one formula), the control points
// of every face and edge are mapped (parameter curves kept) and knots are inserted until every
// face and edge lies within kWarpTolerance of the warped points of a sample grid. The source is
// never changed; ids are carried onto the pieces.
#pragma once

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

inline constexpr double kWarpTolerance = 1e-5;

// The blend across a stretch or twist span: 0 linear, 1 cubic, 2 quintic smoothstep (values
// outside 0..2 are clamped).
double WarpBlend(int continuity, double x);

// Stretch along p0->p1: points before p0 move by d0 along the span, beyond p1 by d1, across the
// span by d0 + (d1 - d0)·blend. KERR_BAD_ARGUMENT for p0 = p1 or values that are not finite.
KernelResult KernelStretchBody(const BodyData* source, const Pt3D& p0, const Pt3D& p1, double d0,
                               double d1, int continuity, BodyData** out);

// Twist about the axis p0->p1: before p0 turned by startAngle, beyond p1 by endAngle, across the
// span by the blend of the two (radians, right-handed about p1 - p0).
KernelResult KernelTwistBody(const BodyData* source, const Pt3D& p0, const Pt3D& p1,
                             double startAngle, double endAngle, int continuity, BodyData** out);

// Bend: the region along the neutral axis from the root wound onto arcs about the centre
// root + radius·bendDirection (the part of bendDirection at right angles to the axis), its
// length radius·angle; material beyond it turned rigidly. Centred: the region runs half the
// length each way from the root. Otherwise, with a region point, the side of the root that
// holds it stays fixed (without one, the side before the root).
KernelResult KernelBendBody(const BodyData* source, const Pt3D& root, const Pt3D& neutralAxis,
                            const Pt3D& bendDirection, double radius, double angle, bool centred,
                            const Pt3D* regionPoint, BodyData** out);

// Bend onto a path: the span p0->p1 laid onto the path (the first edge of the wire body path)
// by arc length from its start, cross-sections carried in the frame of the path's tangent and
// the bend direction (its part at right angles to the span; the frame keeps the binormal
// span x bend direction, exact for paths in a plane at right angles to it). Material before p0
// and beyond p1 is carried rigidly with the frame at the path's start and at the span's end.
// KERR_BAD_ARGUMENT when the span is empty, the bend direction runs along it, or the path is
// shorter than the span.
KernelResult KernelBendToPathBody(const BodyData* source, const Pt3D& p0, const Pt3D& p1,
                                  const Pt3D& bendDirection, const BodyData* path, BodyData** out);
