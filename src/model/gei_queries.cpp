// Entity forms of the body queries, picks and edge services, and the conversions between
// kernel edges and curve entities.
#include "model/gei_queries.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "document/draw_target.h"
#include "document/selection/select_set.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "model/body_draw.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"
#include "views/view_class.h"

namespace {

// Owns a body made for one query.
struct TempBody {
    // The destructor runs on whichever return path a query takes, so the early returns need no
    // cleanup of their own.
    BodyData* body = nullptr;
    ~TempBody() { GEI_DeleteAcisEntity(body); }
};

// Clamps first, because converting an out-of-range double to uint8_t is undefined. The cast drops
// the fraction: 0.5 gives 127.5 and so 127, while 1.2 is clamped to 1.0 and gives 255.
uint8_t ToByte(double channel) {
    const double c = std::clamp(channel, 0.0, 1.0) * 255.0;
    return static_cast<uint8_t>(c);
}

} // namespace

// ---- body queries -------------------------------------------------------------------------

int16_t GEI_PointInBody(const Pt3D& position, EntData* entity) {
    return KernelPointInBody(position, GEI_GetEntity(entity));
}

int16_t GEI_GetArea(EntData* entity, double* area) {
    return KernelGetArea(GEI_GetEntity(entity), area);
}

int16_t GEI_MassProperties(EntData* entity, double* record) {
    KernelResult failure;
    const int16_t done = KernelMassProperties(GEI_GetEntity(entity), record, &failure);
    GEI_ReportFailure(failure);
    return done;
}

int16_t GEI_IsClosedEntity(EntData* entity, double* volume) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    const int16_t closed = GEI_IsClosedBody(kernel, 0);
    // The volume is asked for whatever the closedness test said, and its outcome does not change
    // the return value. Without a body *volume stays unwritten.
    if (volume)
        GEI_BodyMassProps(kernel, volume);
    return closed;
}

int16_t GEI_PlanarFaceProperties(EntData* entity, const Pt3D* normal, double* record) {
    BodyData* kernel = GEI_GetEntity(entity);
    // A body with faces answers from its first face (indices count from 1), and the normal is then
    // ignored. The rest of the method serves entities with no body, or with one that has no faces,
    // such as a wire.
    if (kernel && KernelCount(kernel, KernelKind::Face) > 0)
        return KernelPlanarFaceProperties(KernelRef{kernel, KernelKind::Face, 1}, record);
    // A planar profile: its wire covered by a face for this query only.
    TempBody wire, face;
    if (!GEI_EntityToWire(entity, &wire.body))
        return 0;
    if (!GEI_CoverPlanarProfile(wire.body, normal ? *normal : Pt3D(), &face.body))
        return 0;
    return KernelPlanarFaceProperties(KernelRef{face.body, KernelKind::Face, 1}, record);
}

void GEI_SetEntityColor(EntData* entity, BodyData* kernel) {
    if (entity == nullptr)
        return;
    if (kernel == nullptr)
        kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return;
    RGB8 pen;
    entity->GetEffectivePen(&pen);
    // Pen channels run from 0 to 255 and kernel channels from 0 to 1, so a red of 51 becomes 0.2.
    // The 255.0 keeps the division in floating point; an integer 255 would give 0 for values below
    // 255.
    KernelSetColor(KernelRef::Of(kernel), KernelRgb{pen.red / 255.0, pen.green / 255.0, pen.blue / 255.0});
}

void GEI_GetEntityColor(const KernelRef& kernel, EntData* entity) {
    if (entity == nullptr || kernel.IsNull())
        return;
    KernelRgb c;
    KernelGetColor(kernel, 1, &c);
    const RGB8 pen{ToByte(c.r), ToByte(c.g), ToByte(c.b)};
    entity->SetPenRecord(&pen);
}

int32_t GEI_CountTopology(EntData* entity, int16_t kind) {
    return KernelCountTopology(GEI_GetEntity(entity), kind);
}

int16_t GEI_DrawEntityBody(EntData* entity) {
    GEI_DrawAcisEntity(GEI_GetEntity(entity), entity);
    return 0;
}

int16_t GEI_HighlightSubEntity(int32_t id, EntData* entity, int16_t highlight) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    // Faces are searched before edges, so an id carried by both kinds draws the face.
    KernelRef found = GEI_FindFace(kernel, id, 0);
    if (found.IsNull())
        found = GEI_FindEdge(kernel, id, 0);
    if (found.IsNull())
        return 0;
    if (highlight) {
        const qenSelectPrefsGroup* prefs = PREFS_GetSelectGroup();
        if (prefs)
            DrawOut().SetColor(prefs->GetSelectColor());
    }
    KernelDrawSubEntity(found);
    // Back to standard colour 0, so that the select colour does not carry over into later drawing.
    // Without highlighting the colour is not touched here, and the shape is drawn in the one
    // already set.
    if (highlight)
        DrawOut().SetStdColor(0);
    return 1;
}

int16_t GEI_TransformEntity(EntData* entity, const Matrix3D* matrix) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    return GEI_TransformAcisEntity(kernel, matrix);
}

// ---- picks and distances ------------------------------------------------------------------

int16_t GEI_GetVertexPositions(EntData* entity, Pt3D* points, int32_t max, int32_t* count) {
    return KernelGetVertexPositions(GEI_GetEntity(entity), points, max, count);
}

int16_t GEI_EntityClosestPoint(EntData* entity, const Pt3D& position, Pt3D* point, double* u,
                               double* v, int32_t* faceId) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    return GEI_ClosestPointOnFaces(kernel, position, point, u, v, faceId);
}

int16_t GEI_ClosestPointOnFace(EntData* entity, int32_t faceId, const Pt3D& position,
                               double* u, double* v) {
    KernelResult failure;
    const int16_t done =
        KernelClosestPointOnFace(GEI_GetEntity(entity), faceId, position, u, v, &failure);
    GEI_ReportFailure(failure);
    return done;
}

int16_t GEI_Distance(EntData* a, EntData* b, Pt3D* pointA, Pt3D* pointB, double* distance) {
    if (a == nullptr || b == nullptr)
        return 0;
    // Holds just the wires built for polygons. A curve's edge from GEI_EnsureEntity is not put
    // here, so this method does not free it.
    TempBody wires[2];
    BodyData* kernels[2] = {nullptr, nullptr};
    EntData* entities[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        kernels[i] = GEI_GetEntity(entities[i]);
        if (kernels[i])
            continue;
        if (entities[i]->GetCategory() == ENT_CATEGORY_CURVE) {
            kernels[i] = GEI_EnsureEntity(entities[i]);
        } else if (entities[i]->IsType(QEN_POLYGON)) {
            GEI_EntityToWire(entities[i], &wires[i].body);
            kernels[i] = wires[i].body;
        }
    }
    if (kernels[0] == nullptr || kernels[1] == nullptr)
        return 0;
    Pt3D pa, pb;
    double d = 0.0;
    if (!KernelDistance(kernels[0], kernels[1], &pa, &pb, &d))
        return 0;
    if (a->GetCategory() == ENT_CATEGORY_CURVE && b->GetCategory() == ENT_CATEGORY_CURVE) {
        // Refine by projecting the point on B onto A, and when that moved the distance by more
        // than 0.001, alternately onto B and A five times more.
        Pt3D onA;
        double dA = d;
        if (KernelPointDistance(kernels[0], pb, &onA, &dA)) {
            // With d = 10.0 and dA = 9.95 the difference of 0.05 exceeds 0.001 and the loop runs;
            // with dA = 9.9995 the projected point and its distance are taken and the refinement
            // ends there.
            const bool far = std::fabs(dA - d) > 0.001;
            pa = onA;
            d = dA;
            if (far) {
                for (int step = 0; step < 5; ++step) {
                    Pt3D next;
                    double dn = d;
                    // Steps 0, 2 and 4 project pa onto B, steps 1 and 3 project pb onto A. Each
                    // starts from the point moved just before it, so the order matters. A failed
                    // projection leaves the loop before pa, pb or d changes, and the three still
                    // describe one pair of points.
                    if (step % 2 == 0) {
                        if (!KernelPointDistance(kernels[1], pa, &next, &dn))
                            break;
                        pb = next;
                    } else {
                        if (!KernelPointDistance(kernels[0], pb, &next, &dn))
                            break;
                        pa = next;
                    }
                    d = dn;
                }
            }
        }
    }
    // The outputs are written after the last failure return, so a 0 leaves the caller's values as
    // they were.
    if (pointA)
        *pointA = pa;
    if (pointB)
        *pointB = pb;
    if (distance)
        *distance = d;
    return 1;
}

int16_t GEI_EdgeEllipseParams(EntData* entity, int32_t edgeId, Pt3D* centre, Pt3D* majorAxis,
                              Pt3D* normal, double* ratio, double* start, double* end) {
    const KernelRef edge = GEI_FindEdge(GEI_GetEntity(entity), edgeId, 0);
    if (edge.IsNull())
        return 0;
    return GEI_GetEllipseParams(edge, nullptr, centre, majorAxis, normal, ratio, start, end);
}

int16_t GEI_RayPick(EntData* entity, int16_t mode, const double direction[3],
                    const double origin[3], double radius, Pt3D* point, Pt3D* vector,
                    double* u, double* v, int32_t* id) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (!KernelIsBody(kernel))
        return 0;
    return KernelRayPick(kernel, mode, direction, origin, radius, point, vector, u, v, id);
}

int16_t GEI_PickAtCursor(EntData* entity, SelFilter* filter, const double* pickBox, SelHit* hit,
                         double rayRadius) {
    if (entity == nullptr || filter == nullptr || pickBox == nullptr || hit == nullptr)
        return 0;
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    const uint16_t flags = filter->pickFlags;
    // 0x20 takes part in both stages: with it a vertex miss goes on to the ray. With 0x1 alone a
    // miss ends at the flag test after this block and returns 0.
    if (flags & (0x1 | 0x20)) {
        // The body's vertices stand in for the entity's own points during the box test.
        constexpr int32_t kMaxVertices = 500;
        std::vector<Pt3D> vertices(kMaxVertices);
        int32_t count = 0;
        if (GEI_GetVertexPositions(entity, vertices.data(), kMaxVertices, &count) && count > 0) {
            // HitList_PointsInBox is handed the entity, so its point array and count are exchanged
            // for the body's vertices around the call. Both must be put back before any return:
            // the vector is freed at the end of this block, and Pts would then point at released
            // memory.
            Pt3D* const ownPts = entity->Pts;
            const int32_t ownCount = entity->NumDefPts;
            entity->Pts = vertices.data();
            entity->NumDefPts = count;
            const int16_t found = HitList_PointsInBox(entity, filter, pickBox, hit);
            entity->Pts = ownPts;
            entity->NumDefPts = ownCount;
            if (found) {
                hit->kind = 4;
                return 1;
            }
        }
    }
    if (!(flags & (0x4 | 0x8 | 0x20)) || gCurrentView == nullptr || !KernelIsBody(kernel))
        return 0;
    const ViewClass& view = *gCurrentView;
    Pt3D centre;
    view.ViewToWorld((pickBox[0] + pickBox[2]) / 2, (pickBox[1] + pickBox[3]) / 2, 0.0, &centre);
    // The view direction points towards the viewer; the ray runs the other way, from far enough
    // in front of the model to cross all of it.
    double depth = std::fabs(view.viewMax.z - view.viewMin.z);
    // Written as a negated test so that a NaN depth falls back to 1 as well as a zero one; the
    // depth scales the ray below.
    if (!(depth > 0.0))
        depth = 1.0;
    Pt3D reach = view.ViewDirection();
    if (reach.Length() == 0.0)
        return 0;
    // With a depth of 50 the origin lies 5000 in front of the picked point, and the direction is a
    // vector of length 5000 leading back to it.
    reach.SetLength(100.0 * depth);
    Pt3D origin(centre.x + reach.x, centre.y + reach.y, centre.z + reach.z);
    Pt3D direction(-reach.x, -reach.y, -reach.z);
    if (view.IsPerspective()) {
        // In perspective the ray runs from the eye through the picked point.
        Pt3D eye;
        view.ViewToWorld((view.viewMin.x + view.viewMax.x) / 2, (view.viewMin.y + view.viewMax.y) / 2,
                         view.GetPerspectiveDistance(), &eye);
        origin = eye;
        // The vector from the eye to the picked point replaces the parallel one, so rays towards
        // the edges of the window spread as the perspective picture does. Its length is again 100
        // depths.
        direction = centre - eye;
        direction.SetLength(100.0 * depth);
    }
    KernelRayHit hits[kMaxRayHits];
    const double radius = rayRadius > 0.0 ? rayRadius : 0.001;
    // Face indices count from 1, so 0 or less in the first hit means it has no face to record.
    if (KernelRayHits(kernel, origin, direction, radius, hits, kMaxRayHits) < 1 ||
        hits[0].faceIndex <= 0)
        return 0;
    Pt3D point, normal;
    // Evaluated for the normal; the point stored below is the one the ray call returned.
    if (!GEI_EvalFace(kernel, hits[0].faceId, hits[0].u, hits[0].v, &point, &normal))
        return 0;
    // Read before HitList_Add, which appends and so moves the count. In an empty record it is 0:
    // the hit point goes to points[0] and the normal to points[1]. When the array has no slot left
    // for the normal, the pick still succeeds without it.
    const int32_t at = hit->IndexCount();
    HitList_Add(hit, entity, hits[0].faceId, &hits[0].point, nullptr, 5);
    if (at + 1 < SelHit::kMaxPoints)
        hit->points[at + 1] = normal;
    return 1;
}

int16_t GEI_EvalFaceOfEntity(EntData* entity, int32_t faceId, double u, double v, Pt3D* point,
                             Pt3D* normal) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    return GEI_EvalFace(kernel, faceId, u, v, point, normal);
}

// ---- edges ------------------------------------------------------------------------------

int16_t GEI_GetEdgeInfo(EntData* entity, int32_t edgeId, int16_t* curveType, Pt3D* start,
                        Pt3D* end, Pt3D* startTangent, Pt3D* endTangent, double* length,
                        int32_t* edgeCount) {
    // As in the other one-line forms, the body lookup goes straight into the kernel call, so an
    // entity without a body is answered there and not here.
    return KernelGetEdgeInfo(GEI_GetEntity(entity), edgeId, curveType, start, end,
                             startTangent, endTangent, length, edgeCount);
}

int16_t GEI_EdgeParamRange(EntData* entity, int32_t edgeId, double fraction, Pt3D* point) {
    return KernelEdgeParamRange(GEI_GetEntity(entity), edgeId, fraction, point);
}

int16_t GEI_GetEdgeFaceIds(EntData* entity, int32_t edgeId, int32_t* face1, int32_t* face2) {
    return KernelGetEdgeFaceIds(GEI_GetEntity(entity), edgeId, face1, face2);
}

int32_t GEI_MatchEdge(EntData* entity, int16_t curveType, const Pt3D& start, const Pt3D& end,
                      const Pt3D& startTangent, const Pt3D& endTangent, double length) {
    return KernelMatchEdge(GEI_GetEntity(entity), curveType, start, end, startTangent,
                           endTangent, length);
}
