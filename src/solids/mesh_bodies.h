// Polygon meshes and single facets turned into the kernel bodies of solids and surfaces: every
// usable triangle becomes a planar face, the faces are sewn into one closed body and stored in
// a solid; one triangle or planar quadrilateral becomes the body of an entity of its own.
#pragma once

#include <cstdint>

#include "math/dpt3d.h"

class ASurfClass;
class EntData;
class SolidClass;

// Stitch tolerance of the mesh healing.
constexpr double kMeshStitchTolerance = 0.001;

// Builds the solid's body from the mesh entity's facets: corners 1, 2, 3 of each facet, and
// 3, 4, 1 of a quadrilateral, as planar faces (degenerate triangles skipped, a facet with an
// index outside the vertex array skipped), sewn and healed into a closed body, coplanar
// neighbours merged, stored in the solid turned outward. 0 (the solid unchanged) when the mesh
// has no usable facet, a face cannot be built or the faces do not close; 2 when the faces wind
// outward (positive volume), 1 when they wind inward.
int16_t GEI_MeshToSolid(EntData* mesh, SolidClass* solid);
// The triangle as the body of the kernel surface, display quality 0. False (the entity
// untouched) for collinear or coincident corners, no entity, or a body that cannot be built.
bool GEI_MeshToSurface(ASurfClass* surface, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3);
// The quadrilateral as the body of the entity, a solid or kernel surface (the caller makes sure
// it is planar). False (the entity untouched) when corners 1, 2, 3 or 3, 4, 1 are collinear, no
// such entity is given, or the body cannot be built.
bool GEI_MeshToSolidBody(EntData* entity, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3,
                         const DPt3D& p4);
