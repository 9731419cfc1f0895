// Kernel bodies of the primitive solids (block, ellipsoid, cylinder or cone, pyramid, prism,
// torus, slab) on plain values. The makers that build them from a solid's definition are in
// solids/primitives/solid_bodies.h.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The placement of a primitive: the origin and the work-plane X and Y axes; local Z = X × Y.
// The body is made about the kernel's origin and mapped so that its x axis runs along X, its
// y axis along Y (made square to X) and its z axis along X × Y.
struct PrimFrame {
    Pt3D origin;
    Pt3D xAxis{1.0, 0.0, 0.0};
    Pt3D yAxis{0.0, 1.0, 0.0};
};

// Each builder hands a new body out through `out` (caller owns it) or answers the failure and
// leaves `out` null. Sizes that the kernel would build but that make no proper solid are
// refused with KERR_BAD_ARGUMENT.

// A block |sizeX| × |sizeY| × |height| centred on the frame's origin. Faces in kernel order:
// -x, +x, -y, +y, -z, +z of the local frame.
KernelResult KernelMakePrimBlock(const PrimFrame& frame, double sizeX, double sizeY,
                                 double height, BodyData** out);

// An ellipsoid with semi-axes a, b, c along the local x, y and z axes, centred on the frame's
// origin: two faces, the half at local x >= 0 first, meeting in the seam at local x = 0.
// Negative semi-axes count as positive; a semi-axis below 0.0000005 (nothing left of it at six
// decimals) is refused.
KernelResult KernelMakePrimEllipsoid(const PrimFrame& frame, double a, double b, double c,
                                     BodyData** out);

// A cylinder or cone between two centres: the base ellipse has the major radius towards
// `majorPoint` (made square to the axis) and the minor radius across it; the top keeps the
// base's ratio, and a top radius of 0 ends in an apex. Negative or all-zero radii are refused.
KernelResult KernelMakePrimCylinderCone(const Pt3D& base, const Pt3D& top, double majorRadius,
                                        double minorRadius, double topRadius,
                                        const Pt3D& majorPoint, BodyData** out);

// A pyramid of |height| centred halfway up on the frame's origin, along local z: a polygon of
// `sides` corners (3 to kPrimMaxSides) on the ellipse of the radius along local x and the
// second radius along local y, its first corner on local +x; the top polygon is the base
// scaled to `top` / radius (0: an apex).
inline constexpr int32_t kPrimMaxSides = 1000;
KernelResult KernelMakePrimPyramid(const PrimFrame& frame, double height, double radius,
                                   double secondRadius, double top, int32_t sides,
                                   BodyData** out);
// A prism: the pyramid whose top equals its base.
KernelResult KernelMakePrimPrism(const PrimFrame& frame, double height, double radius,
                                 double secondRadius, int32_t sides, BodyData** out);

// A torus about local z through the frame's origin; the minor radius counts as positive, and
// a major radius not greater than it (a self-intersecting or negative torus) is refused.
KernelResult KernelMakePrimTorus(const PrimFrame& frame, double majorRadius,
                                 double minorRadius, BodyData** out);

// A slab: the closed planar polygon swept by `sweep` with the draft angle (degrees) on its
// sides. A polygon whose plane normal points against the sweep has the draft's sign changed;
// the result is turned outside out when it comes inside out.
KernelResult KernelMakeSlab(const Pt3D* points, int32_t count, const Pt3D& sweep,
                            double draftDegrees, BodyData** out);

// The ellipsoid's semi-axis as the law text carries it: rounded to six decimals.
double PrimLawValue(double value);
