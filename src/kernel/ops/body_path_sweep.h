// Sweeps of profiles along path wires and pipes: the circle wire, the chain sweep of a profile
// face along a path (the profile's frame follows the path), the general sweep with its options
// (rigid, twist, draft) and the pipe (a circle, optionally bored, along a path). Bodies only: the
// features that read their values from solids are in solids/features/sweep_regen.h.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// A wire body of one full circle edge of the radius about the normal through the centre.
// 0 (and *out null) for a radius of 0 or less, silently; a kernel failure is logged. 1 made.
int16_t GEI_MakeCircleWire(const Pt3D& centre, const Pt3D& normal, double radius,
                           BodyData** out);

// The start point and unit start tangent of a path body's wire (its first edge in wire order).
bool KernelPathStart(const BodyData* path, Pt3D* start, Pt3D* tangent);

// The chain sweep: the faces of the profile sheet (one face) moved along the path wire with a
// corrected Frenet frame. A solid for a face profile. Ids (here and in the general sweep): the
// faces swept from the profile's edges take the edges' ids, the caps the profile face's.
KernelResult KernelSweepFaceAlongPath(const BodyData* profile, const BodyData* path,
                                      BodyData** out);

// The options of the general sweep.
struct KernelPathSweepOptions {
    bool rigid = false;       // the section keeps the profile's orientation along the path
    double draftRadians = 0;  // positive tapers inward: the section scaled about its centre
    double twistRadians = 0;  // the section turned about the path by this much over its length
    bool makeSolid = true;    // close the ends into a solid
    // Up to a body: the sweep cut where it reaches the body (the pieces outside the body that
    // touch the profile are kept).
    const BodyData* upTo = nullptr;
    // A portion of the path: from the fraction portionStart to portionEnd of its length.
    bool portion = false;
    double portionStart = 0;
    double portionEnd = 1;
};

// The fraction of the path wire's length (0 at its start, 1 at its end) at the point of the
// wire nearest the point. false when the path has no wire.
bool KernelPathFractionAt(const BodyData* path, const Pt3D& point, double* fraction);

// The part of the path's wire between two fractions of its length (in either order), as a new
// wire body.
KernelResult KernelTrimPathWire(const BodyData* path, double from, double to, BodyData** out);

// The general sweep of the profile (the one face's wires, or the wire of a wire profile)
// along the path wire, with a corrected Frenet frame unless rigid. The holes of a face are
// swept with the same frame and law and cut out of a solid result. A draft
// scales the section linearly along the path about the path (for a profile centred on the
// path start this is exact for a circle, an approximation of a true draft otherwise). A
// twist turns the section linearly with the length along the path through an auxiliary spine
// fitted within 1e-4 (an approximation); the twist takes the frame, so with a twist the section
// is not kept rigid. A portion sweeps along that part of the path only; up to a body cuts the
// sweep where it reaches the body (KERR_NOT_DONE when it does not).
KernelResult KernelSweepAlongPathGeneral(const BodyData* profile, const BodyData* path,
                                         const KernelPathSweepOptions& options, BodyData** out);

// The pipe: a circle of the outer radius about the path start tangent swept along the path
// wire; an inner radius above 0 bores it. When the bore cannot be made (an inner radius not
// below the outer one, or a failed bore sweep or subtraction) the pipe comes out unbored and
// *boreMissing is set, so that the caller reports it once.
KernelResult KernelMakePipe(const BodyData* path, double outerRadius, double innerRadius,
                            BodyData** out, bool* boreMissing);
