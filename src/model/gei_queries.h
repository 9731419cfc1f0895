// The entity forms of the body queries, picks and edge services: each finds the entity's
// kernel entity (GEI_GetEntity) and asks the body-level service; with them the kernel wires of
// curve entities (model/entity_wires.h).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
struct SelFilter;
struct SelHit;

// ---- body queries -----------------------------------------------------------------------
// 0 when the point lies outside the entity's body, else 1 (also without a body).
int16_t GEI_PointInBody(const Pt3D& position, EntData* entity);
// The area of the entity's body; *area is 0 first; 0 without a body or on failure.
int16_t GEI_GetArea(EntData* entity, double* area);
// The mass-property record (kMassRecordSize doubles); failures reported.
int16_t GEI_MassProperties(EntData* entity, double* record);
// Closedness without drawing, and the volume into *volume when given; 0 without a body.
int16_t GEI_IsClosedEntity(EntData* entity, double* volume);
// The planar-face record of the entity's first face, or of the face covering a closed planar
// curve entity (oriented to the normal when given, else to the curve's own plane).
int16_t GEI_PlanarFaceProperties(EntData* entity, const Pt3D* normal, double* record);
// The kernel colour of the kernel entity (the entity's own when null) from the colour the
// entity is drawn with.
void GEI_SetEntityColor(EntData* entity, BodyData* kernel);
// The entity's colour from the kernel entity's colour (black when it has none).
void GEI_GetEntityColor(const KernelRef& kernel, EntData* entity);
int32_t GEI_CountTopology(EntData* entity, int16_t kind);
// Draws the edges of the entity's body; returns 0.
int16_t GEI_DrawEntityBody(EntData* entity);
// Draws the face (or else the edge) with the id, in the highlight colour when highlighting.
// 1 when found.
int16_t GEI_HighlightSubEntity(int32_t id, EntData* entity, int16_t highlight);
// Applies the program transform to the entity's body; 0 without one.
int16_t GEI_TransformEntity(EntData* entity, const Matrix3D* matrix);

// ---- picks and distances ----------------------------------------------------------------
int16_t GEI_GetVertexPositions(EntData* entity, Pt3D* points, int32_t max, int32_t* count);
int16_t GEI_EntityClosestPoint(EntData* entity, const Pt3D& position, Pt3D* point, double* u,
                               double* v, int32_t* faceId);
int16_t GEI_ClosestPointOnFace(EntData* entity, int32_t faceId, const Pt3D& position,
                               double* u, double* v);
// The minimum distance between two entities; curves without a kernel edge get one, polygons
// a wire for the query. When both are curves the points are refined by alternating
// projections. 1 on success.
int16_t GEI_Distance(EntData* a, EntData* b, Pt3D* pointA, Pt3D* pointB, double* distance);
// The ellipse data of the edge with the id, in world space. 1 on success.
int16_t GEI_EdgeEllipseParams(EntData* entity, int32_t edgeId, Pt3D* centre, Pt3D* majorAxis,
                              Pt3D* normal, double* ratio, double* start, double* end);
int16_t GEI_RayPick(EntData* entity, int16_t mode, const double direction[3],
                    const double origin[3], double radius, Pt3D* point, Pt3D* vector,
                    double* u, double* v, int32_t* id);
// Pick of a solid or kernel surface at the cursor, by the filter's pick flags: with 0x1 or 0x20
// the body's vertices (at most 500) that project into the pick box (hit kind 4); when nothing
// was hit, with 0x4, 0x8 or 0x20 a ray along the current view's line of sight through the
// centre of the pick box (view-plane minimum x, minimum y, maximum x, maximum y): the first
// face hit goes into the hit record (index the face id, points[0] the world point, points[1]
// the face normal, hit kind 5). rayRadius 0 means 0.001. 1 on a hit, else 0.
int16_t GEI_PickAtCursor(EntData* entity, SelFilter* filter, const double* pickBox, SelHit* hit,
                         double rayRadius);
int16_t GEI_EvalFaceOfEntity(EntData* entity, int32_t faceId, double u, double v, Pt3D* point,
                             Pt3D* normal);

// ---- edges ------------------------------------------------------------------------------
int16_t GEI_GetEdgeInfo(EntData* entity, int32_t edgeId, int16_t* curveType, Pt3D* start,
                        Pt3D* end, Pt3D* startTangent, Pt3D* endTangent, double* length,
                        int32_t* edgeCount);
// The point of the entity's edge with the id at a fraction (0 to 1) of its parameter range,
// following the edge's sense, in model coordinates; 0 when the edge is not found, the fraction
// is outside [0, 1] or the kernel fails.
int16_t GEI_EdgeParamRange(EntData* entity, int32_t edgeId, double fraction, Pt3D* point);
int16_t GEI_GetEdgeFaceIds(EntData* entity, int32_t edgeId, int32_t* face1, int32_t* face2);
int32_t GEI_MatchEdge(EntData* entity, int16_t curveType, const Pt3D& start, const Pt3D& end,
                      const Pt3D& startTangent, const Pt3D& endTangent, double length);

// The kernel wires of entities (GEI_GetEdge, GEI_MakeCurveEntity, GEI_EnsureEntity,
// GEI_EntityToWire) are in model/entity_wires.h.
#include "model/entity_wires.h"
