// Small services shared by the solid, its commands and other subsystems: conversions between a
// solid and a polygon mesh, the attributes a new feature takes from its input, thin entry points
// over the kernel adapter, and the moving of one definition point of an entity.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class MeshClass;
class SolidClass;

// A new mesh (not in the document, owned by the caller) of the facet cache of a solid or kernel
// surface: 1, or 0 with *out null when the entity has no facets. Facets whose corner indices lie
// outside their face's arrays are left out.
int16_t SolidToMesh(EntData* entity, MeshClass** out);
// A new plain-body solid made from the mesh, handed out in every case (owned by the caller):
// its regeneration's answer, 0 when the mesh could not be turned into a body.
int16_t SolidFromMesh(EntData* mesh, SolidClass** out);
// What a new feature takes from its input: the dependants of the target are told first (for a
// solid source), then the display attributes, the render material and the render decals of the
// source's feature chain. 1.
int16_t CopySolidData(EntData* source, EntData* target);
void Solid_CopyAttributes(EntData* source, EntData* target);

// Entry points over the kernel adapter.
int16_t Solid_DrawBody(EntData* entity);
int16_t Solid_HighlightSubEntity(EntData* entity, int32_t id);
// Facets a solid or kernel surface with the parameters; the facets made (not only counted)
// are drawn from then on, until the entity is faceted again.
int32_t Solid_FacetEntity(EntData* entity, const FacetParams* params, int16_t countOnly,
                          int32_t* nodeCount, int16_t fullTolerance);
int32_t Solid_FacetForExport(EntData* entity, const FacetParams* params, int16_t countOnly,
                             int16_t fullTolerance);
// The point of the entity's body closest to position with its face parameters. *faceId in: the
// face to search (-1 any face); out: the face found. True when found.
bool Solid_EntityClosestPoint(EntData* entity, const Pt3D& position, Pt3D* point, double* u,
                              double* v, int32_t* faceId);
// Whether the body is closed, with its volume in *volume when given.
int16_t Solid_IsClosed(EntData* entity, double* volume);
// Mode 1 puts definition point index at point, mode 2 moves it by point. When a hole sits on
// that point (the entity or, depth first, a solid parent of it), the hole moves along the body
// of its positioning entity instead. The entity is then rebuilt and redrawn. 1.
int16_t Solid_MoveDefinitionPoint(EntData* entity, int16_t mode, int32_t index, const Pt3D& point);
