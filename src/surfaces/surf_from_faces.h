// Surface pieces from one-face sheet bodies (the pieces of a trimmed surface, numbered by their
// place in the list) and the line of segments where a plane cuts an entity's facet mesh.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class ASurfClass;
class EntData;
class qenList;

// The points of two crossings closer than this in every coordinate make no segment.
inline constexpr double kMeshSectionMinGap = 1e-6;

// For each body of the list (BodyData*, in order): a new kind-225 surface holding it (the
// surface owns it from then on) with kind value 2 set to the body's index in the list and the
// display attributes of the source, added to the document, regenerated and appended to out.
// 1; 0 when a surface cannot be made (those made so far stay in the document and in out, the
// bodies not yet taken stay the caller's).
int16_t SurfFromBodyFaces(const ASurfClass* source, qenList* bodies, qenList* out);

// A plane section of an entity's facets: a mesh's own, or those of a solid or surface (faceted
// first when it has none).
struct MeshSectionRequest {
    Pt3D planePoint;
    Pt3D planeNormal;
    EntData* entity = nullptr;
    qenList* out = nullptr;
};

// Appends at most one line entity (subtype 2, not in the document: the caller adds it) whose
// points are the crossing segments of the facets as consecutive pairs. Facets that only touch
// the plane at one point, and a plane that misses, add nothing. Answers the number of segments.
int32_t SurfMesh_EdgeLines(const MeshSectionRequest& request);
