// Polygon facets turned into kernel bodies: one planar face per triangle or planar
// quadrilateral, built straight from vertices, straight edges, one loop and a plane, gathered
// into one body; and the clean-up that merges coplanar neighbours of a healed body.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/dpt3d.h"

// A one-face body of the triangle p1, p2, p3: edges p1→p2, p2→p3, p3→p1 on straight lines,
// on the plane through p1 with normal unit(unit(p2 − p1) × unit(p3 − p1)). Null when the
// corners make no face (coincident or collinear) or the kernel fails; nothing is left over.
BodyData* GEI_PolygonsToBody(const DPt3D& p1, const DPt3D& p2, const DPt3D& p3);
// The same for the quadrilateral p1 … p4 (edges p1→p2, p2→p3, p3→p4, p4→p1); the plane is that
// of the first three corners, the fourth is trusted to lie on it (its distance becomes the
// tolerance of its vertex and edges).
BodyData* GEI_QuadsToBody(const DPt3D& p1, const DPt3D& p2, const DPt3D& p3, const DPt3D& p4);
// Builds the triangle's body and adds it to *accumulated (which becomes it when null). False
// when the triangle's body cannot be built; *accumulated is then unchanged.
bool GEI_MeshToBody(BodyData** accumulated, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3);

// Merges neighbouring faces that lie on one surface, and edges on one curve, in place; the
// ids of the merged faces and edges are carried onto the result.
KernelResult KernelCleanBody(BodyData* body);
