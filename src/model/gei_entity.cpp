// The generic entity interface: kernel entity slots (each class names its own), body
// replacement with ids carried over, copies, deletion, boxes and transforms; and the entity
// side of the persistent ids.
#include "model/gei_entity.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/qen_list.h"
#include "document/active_view.h"
#include "document/entity_hooks.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/body_draw.h"
#include "model/body_entity.h"
#include "model/kernel_report.h"
#include "views/view_mapping.h"

namespace {

// The slot of an entity (null when it has none): each class that holds a kernel entity names
// its slot, by its type code as well, so that a generic entity keeping another type's record
// holds nothing.
BodyData** SlotOf(EntData* entity) {
    auto* body = dynamic_cast<BodyEntity*>(entity);
    return body ? body->KernelSlot() : nullptr;
}

bool OwnsBody(EntData* entity) {
    auto* body = dynamic_cast<BodyEntity*>(entity);
    return body && body->OwnsKernelBody();
}

void DropFacetCache(EntData* entity) {
    if (auto* body = dynamic_cast<BodyEntity*>(entity))
        body->DropFacets();
}

int16_t Reported(const KernelResult& r) {
    if (r.ok())
        return 1;
    GEI_ReportError(r, nullptr, nullptr);
    return 0;
}

// Extends [min, max] by points, each passed through the current view first when flags hold 4.
void ExtendBox(const Pt3D* points, int32_t n, int16_t flags, Pt3D* min, Pt3D* max) {
    for (int32_t i = 0; i < n; ++i) {
        Pt3D p = points[i];
        if (flags & 4)
            Doc_ActiveView().ProjectPoints(1, &p);
        min->Set(std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z));
        max->Set(std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z));
    }
}

// The display values a copy of attributes carries between two entities of one class (solids:
// the silhouette setting, the isoline counts and the shading record); the target's class takes
// what it keeps.
void CopyClassAttributes(const EntData* source, EntData* target) {
    if (auto* to = dynamic_cast<BodyEntity*>(target))
        to->CopyClassAttributesFrom(source);
}

// Solids and kernel surfaces hold a body or lack one; every other entity counts as whole.
bool HoldsKernelBody(const EntData* entity) {
    auto* e = const_cast<EntData*>(entity);
    if (!e || !(e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)))
        return true;
    return GEI_GetEntity(e) != nullptr;
}

// The entity base and the link manager reach the classes and bodies of this layer through
// these hooks, installed as soon as the layer is linked in.
const bool kEntityHooksInstalled = [] {
    EntityHooks hooks = Doc_EntityHooks();
    hooks.copyClassAttributes = &CopyClassAttributes;
    hooks.hasKernelBody = &HoldsKernelBody;
    Doc_InstallEntityHooks(hooks);
    return true;
}();

} // namespace

BodyData* GEI_GetEntity(EntData* entity) {
    BodyData** slot = SlotOf(entity);
    return slot ? *slot : nullptr;
}

void GEI_StoreEntity(EntData* entity, BodyData* kernel) {
    if (BodyData** slot = SlotOf(entity))
        *slot = kernel;
}

int16_t GEI_SetEntity(EntData* entity, BodyData* kernel, int16_t renumber) {
    BodyData* old = GEI_GetEntity(entity);
    if (old && old != kernel) {
        GEI_TransferIds(old, kernel, 1);
        if (OwnsBody(entity)) {
            GEI_DetachEntity(entity);
        } else {
            // Curve slots own their kernel entity as well: the replaced one has no other user.
            GEI_StoreEntity(entity, nullptr);
            GEI_DeleteAcisEntity(old);
        }
        GEI_StoreEntity(entity, kernel);
    } else if (old == nullptr) {
        GEI_StoreEntity(entity, kernel);
        GEI_AssignIds(kernel, renumber);
    }
    DropFacetCache(entity);
    GEI_MakeIdsUnique(kernel);
    return 1;
}

void GEI_DetachEntity(EntData* entity) {
    if (!OwnsBody(entity))
        return;
    DropFacetCache(entity);
    BodyData** slot = SlotOf(entity);
    if (slot == nullptr || *slot == nullptr)
        return;
    BodyData* body = *slot;
    *slot = nullptr;
    GEI_DeleteAcisEntity(body);
}

void GEI_CopyEntity(EntData* source, EntData* target, int16_t renumber) {
    BodyData* kernel = GEI_GetEntity(source);
    if (kernel == nullptr || target == nullptr)
        return;
    BodyData* copy = nullptr;
    const KernelResult r = KernelCopyBody(kernel, &copy);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return;
    }
    GEI_AssignIds(copy, renumber);
    BodyData* previous = GEI_GetEntity(target);
    GEI_StoreEntity(target, copy);
    if (GEI_GetEntity(target) != copy) {  // the target has no slot
        GEI_DeleteAcisEntity(copy);
        return;
    }
    if (previous && previous != copy)
        GEI_DeleteAcisEntity(previous);
    DropFacetCache(target);
}

int16_t GEI_CopyBody(EntData* entity, BodyData** out, bool withMesh) {
    if (out)
        *out = nullptr;
    BodyData* kernel = GEI_GetEntity(entity);
    if (!KernelIsBody(kernel) || out == nullptr)
        return 0;
    return Reported(KernelCopyBody(kernel, out, withMesh));
}

int16_t GEI_ExtractFaces(EntData* entity, int32_t faceId, EntData* target) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr || target == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    for (int32_t f = 1; f <= KernelCount(kernel, KernelKind::Face) && sheet == nullptr; ++f) {
        if (faceId != -1 && GEI_GetEntityId(KernelRef{kernel, KernelKind::Face, f}) != faceId)
            continue;
        if (!KernelSheetFromFace(kernel, f, &sheet).ok())
            sheet = nullptr;
    }
    if (sheet == nullptr)
        return 0;
    if (!KernelIsDoubleSided(kernel))
        KernelSetDoubleSided(sheet, true);
    GEI_SetEntity(target, sheet, 0);
    if (GEI_GetEntity(target) != sheet) {
        GEI_DeleteAcisEntity(sheet);
        return 0;
    }
    return 1;
}

int16_t GEI_ConvertToSpline(EntData* entity) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    BodyData* spline = nullptr;
    if (!KernelConvertToSpline(kernel, &spline).ok())
        return 0;
    GEI_SetEntity(entity, spline, 0);
    return 1;
}

BodyData* GEI_GetBoundingBox(EntData* entity, int16_t flags, Pt3D* min, Pt3D* max) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return nullptr;
    Pt3D low, high;
    if (!KernelIsBody(kernel) || min == nullptr || max == nullptr ||
        !KernelBodyBox(kernel, &low, &high))
        return kernel;
    const double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    const Pt3D corners[8] = {
        low,
        high,
        Pt3D(low.x + dx, low.y, low.z),
        Pt3D(low.x + dx, low.y, low.z + dz),
        Pt3D(low.x, low.y, low.z + dz),
        Pt3D(low.x + dx, low.y + dy, low.z),
        Pt3D(low.x, low.y + dy, low.z + dz),
        Pt3D(low.x, low.y + dy, low.z),
    };
    ExtendBox(corners, 8, flags, min, max);
    return kernel;
}

int16_t GEI_DrawAcisEntity(BodyData* kernel, EntData* entity) {
    Matrix3D identity;
    GEI_DrawBodyEdges(kernel, &identity, entity, 0);
    return 0;
}

// ---- transforms -------------------------------------------------------------------------

int16_t GEI_TranslateBody(BodyData* kernel, double x, double y, double z) {
    if (kernel == nullptr)
        return 0;
    return Reported(KernelTranslateBody(kernel, Pt3D(x, y, z)));
}

int16_t GEI_TransformAcisEntity(BodyData* kernel, const Matrix3D* transform) {
    if (kernel == nullptr || transform == nullptr)
        return 0;
    return Reported(KernelApplyMatrix(kernel, *transform));
}

int16_t GEI_MirrorEntity(EntData* entity, const Pt3D& point, const Pt3D& normal,
                         const Matrix3D& fallback) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    DropFacetCache(entity);
    const double len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (len < 0.0001)
        return GEI_TransformAcisEntity(kernel, &fallback);
    return Reported(KernelMirrorBody(kernel, point, normal));
}

int16_t GEI_ScaleEntity(EntData* entity, const Matrix3D& transform) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    const double sx = transform.GetScale();
    const double sy = transform.m[1][1];
    const double sz = transform.m[2][2];
    const Pt3D centre = transform.GetOrigin();
    DropFacetCache(entity);
    if (std::fabs(sx - sy) < 1e-6 && std::fabs(sy - sz) < 1e-6 && std::fabs(sz - sx) < 1e-6)
        return Reported(KernelScaleBody(kernel, sx, sx, sx, centre));
    // A non-uniform scale makes a new body from a copy, which replaces the old one.
    BodyData* copy = nullptr;
    if (!KernelCopyBody(kernel, &copy).ok())
        return 0;
    if (!KernelScaleBody(copy, sx, sy, sz, centre).ok()) {
        GEI_DeleteAcisEntity(copy);
        return 0;
    }
    GEI_SetEntity(entity, copy, 0);
    return 1;
}

int16_t GEI_RotateEntity(EntData* entity, const Pt3D& point, const Pt3D& axis, double degrees) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    DropFacetCache(entity);
    return Reported(KernelRotateBody(kernel, point, axis, degrees));
}

int16_t GEI_MoveEntity(EntData* entity, const Pt3D& vector) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    DropFacetCache(entity);
    return Reported(KernelTranslateBody(kernel, vector));
}

// ---- ids --------------------------------------------------------------------------------

int32_t GEI_SyncIdCounter(EntData* entity) {
    return GEI_SyncBodyIdCounter(GEI_GetEntity(entity));
}

void GEI_TransferIdsOf(EntData* oldEntity, EntData* newEntity, int16_t mode) {
    BodyData* a = GEI_GetEntity(oldEntity);
    BodyData* b = GEI_GetEntity(newEntity);
    if (a && b)
        GEI_TransferIds(a, b, mode);
}

int16_t GEI_FindSubEntity(int32_t id, EntData* entity, int16_t kind, int16_t derived) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (id < 0 || kernel == nullptr)
        return 0;
    if ((kind == 1 || kind == 3) && !GEI_FindFace(kernel, id, derived).IsNull())
        return 1;
    if ((kind == 2 || kind == 3) && !GEI_FindEdge(kernel, id, derived).IsNull())
        return 1;
    return 0;
}

void GEI_GetEntityIds(EntData* entity, int16_t kind, qenList* ids) {
    if (ids == nullptr)
        return;
    ids->RemoveAll(0, 0);
    BodyData* kernel = GEI_GetEntity(entity);
    const int32_t n = KernelCollectIds(kernel, kind, nullptr, 0);
    if (n <= 0)
        return;
    std::vector<int32_t> values(static_cast<size_t>(n));
    KernelCollectIds(kernel, kind, values.data(), n);
    for (int32_t id : values)
        ids->Append(&id);
}

void GEI_ListSubEntities(EntData* entity, int16_t kind, qenList* ids) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr || ids == nullptr || ids->IsPointerList())
        return;
    const KernelKind k = kind == 1 ? KernelKind::Face : KernelKind::Edge;
    const int32_t n = std::min(KernelCount(kernel, k), ids->GetCount());
    for (int32_t i = 0; i < n; ++i) {
        const auto* id = static_cast<const int32_t*>(ids->GetItem(i));
        if (id)
            GEI_SetEntityId(KernelRef{kernel, k, i + 1}, *id);
    }
}

int16_t GEI_GetEdgeVertexData(EntData* entity, const Pt3D& point, qenList* ids) {
    BodyData* kernel = GEI_GetEntity(entity);
    if (kernel == nullptr)
        return 0;
    std::vector<int32_t> found;
    KernelEdgesAtPoint(kernel, point, 1e-6, found);
    if (ids)
        for (int32_t id : found)
            ids->Append(&id);
    return 1;
}

int16_t GEI_SyncEdgeRecords(EntData* entity) {
    auto* holder = dynamic_cast<BodyEntity*>(entity);
    qenList* records = holder ? holder->EdgeRecordList() : nullptr;
    BodyData* kernel = GEI_GetEntity(entity);
    if (records == nullptr || kernel == nullptr)
        return 1;
    const int32_t edges = KernelCount(kernel, KernelKind::Edge);
    if (records->GetCount() != edges)
        return 1;
    for (int32_t i = 0; i < edges; ++i) {
        SolidEdgeRecord r;
        r.edgeId = GEI_GetEntityId(KernelRef{kernel, KernelKind::Edge, i + 1});
        KernelEdgeFaceIdsAt(kernel, i + 1, &r.face1, &r.face2);
        records->SetAt(i, &r);
    }
    return 1;
}
