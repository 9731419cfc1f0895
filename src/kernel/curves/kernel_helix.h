// Kernel curves with a rule of their own, on plain data: helices (straight or tapered), flat
// spirals, and cubics interpolated through points with optional end tangents. Each answers a
// new wire body of one edge (owned by the caller). Nothing throws.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// A helix or flat spiral about the axis from axisStart along axisDir, starting at start (a
// point off the axis, in the plane through axisStart normal to the axis).
struct KernelHelixData {
    Pt3D axisStart;
    Pt3D axisDir;          // need not be unit
    Pt3D start;            // start point: its distance from the axis is the start radius
    double pitch = 0.0;    // rise per turn (helix) or inward step per turn (spiral)
    double height = 0.0;   // 0: a flat spiral
    double taperDeg = 0.0; // helix only: the radius grows by tan(taper) per unit of height
    bool rightHanded = true; // counterclockwise seen from the tip of the axis
    double innerRadius = 0.0; // spiral only: the radius it ends at
};

// A helix: exact as a line in the parameter plane of a cylinder (a cone with a taper), its 3D
// curve fitted within 1e-6. A flat spiral: the Archimedean spiral from the start radius inward
// by the pitch per turn down to the inner radius, fitted within 1e-6.
KernelResult KernelMakeHelixWire(const KernelHelixData& h, BodyData** out);

// The cubic through n >= 2 points; each end tangent is loaded only when its pointer is given
// (its direction counts, not its length). tolerance: the fit tolerance (0.001).
KernelResult KernelMakeInterpolatedWire(const Pt3D* points, int32_t n, const Pt3D* startTangent,
                                        const Pt3D* endTangent, double tolerance, BodyData** out);
