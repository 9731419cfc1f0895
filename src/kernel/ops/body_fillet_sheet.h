// The fillet sheet between two faces by a rolling ball: the faces offset by the radius towards
// each other, the offsets intersected for the path of the ball's centre, and the arc of the
// radius swept along that path between its feet on the two faces.
#pragma once

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The fillet of the radius between face A and face B (face references). Each pick point lies
// on or near its face; the ball rolls on the side of each face that faces the other face's pick
// point. The sheet spans the stretch of the path where both feet lie inside their faces (the
// longest such stretch). A sheet body in *out; KERR_BAD_ARGUMENT for a missing face or a radius
// not above 0, KERR_MAKE_SHAPE (with the reason) when the offsets do not meet, the feet leave
// the faces everywhere, or the sweep fails.
KernelResult KernelFilletSheet(const KernelRef& faceA, const Pt3D& pickA, const KernelRef& faceB,
                               const Pt3D& pickB, double radius, BodyData** out);
