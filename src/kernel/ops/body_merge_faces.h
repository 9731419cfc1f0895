// Merging the faces of a body that lie on one surface, after the spline faces that are planes
// have become plane faces; and the count of a body's faces by the kind of their surface.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

// Counts the faces of the body: analytic ones (plane, cylinder, cone, sphere, torus) and the
// others (splines, extrusions, revolutions, offsets, ...). Both 0 for a null body.
void KernelCountFacesBySurface(const BodyData* body, int32_t* other, int32_t* analytic);

// In place: every B-spline or Bezier face that lies in a plane within the tolerance becomes a
// plane face, then neighbouring faces on one surface become one face. The ids of the faces and
// edges are carried through both steps (a merged face keeps the id of the first face merged
// into it). A body that neither step changes stays as it is. A failure leaves the body alone.
KernelResult KernelSimplifyAndMergeFaces(BodyData* body, double planeTolerance);
