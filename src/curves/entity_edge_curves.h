// Curve entities of a body's edges and of its silhouettes seen from an eye point.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class qenList;

// Option bit of the silhouette curves: seen in perspective from the eye.
constexpr int32_t GEI_EDGES_PERSPECTIVE = 1;

// Edge curves of the entity's body into edges (each with its edge id and the ids of the faces
// beside it), or with silhouette set the body's outlines seen from the eye towards the target
// into silhouettes (mode: GEI_EDGES_PERSPECTIVE), each with the id of its face; the curves take
// the entity's layer and pen. 0 without a body or on a kernel failure. GEI_BodyEdgesToCurves
// is the body form: its silhouette flag and view points (eye, target) ask for the outlines.
int16_t GEI_EntityEdgesToCurves(EntData* entity, int16_t mode, int16_t silhouette,
                                const Pt3D* eye, const Pt3D* target, qenList* edges,
                                qenList* silhouettes);
