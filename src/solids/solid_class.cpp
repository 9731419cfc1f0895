// The solid entity's body slot and the feature-chain and facet-parameter services the kernel
// adapter calls.
#include "solids/solid_class.h"

#include <set>

#include "document/link_mgr.h"
#include "kernel/gei_entity.h"
#include "kernel/kernel_body.h"
#include "surfaces/asurf_class.h"

SolidClass::SolidClass() {
    SetType(QEN_SOLID);
    SetSubType(16);
}

SolidClass::~SolidClass() {
    GEI_DetachEntity(this);
}

int16_t SolidClass::EnsureBody() {
    return Body ? 1 : 0;
}

namespace {

SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(QEN_SOLID) ? static_cast<SolidClass*>(e) : nullptr;
}

bool ListHolds(const qenList& list, int32_t id) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const auto* value = static_cast<const int32_t*>(list.GetItem(i));
        if (value && *value == id)
            return true;
    }
    return false;
}

} // namespace

SolidClass* FindRootSolid(SolidClass* solid) {
    std::set<SolidClass*> seen;
    while (solid && seen.insert(solid).second) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(solid->Links, LINK_FLAG4_ONLY, 1, &parent) || !AsSolid(parent))
            break;
        solid = AsSolid(parent);
    }
    return solid;
}

SolidClass* WalkFeatureChain(SolidClass* solid, int32_t, int32_t, int32_t) {
    std::set<SolidClass*> seen;
    while (solid && seen.insert(solid).second) {
        EntData* child = nullptr;
        if (!LinkMgr::GetChild(solid->Links, LINK_FLAG4_ONLY, 1, &child) || !AsSolid(child))
            break;
        solid = AsSolid(child);
    }
    return solid;
}

bool FindHistorySolid(SolidClass* solid, int32_t id, SolidClass** out, int16_t listKind,
                      int16_t) {
    if (out)
        *out = nullptr;
    std::set<SolidClass*> seen;
    for (SolidClass* s = FindRootSolid(solid); s && seen.insert(s).second;) {
        if (ListHolds(listKind == 1 ? s->FaceIds : s->EdgeIds, id)) {
            if (out)
                *out = s;
            return true;
        }
        EntData* child = nullptr;
        if (!LinkMgr::GetChild(s->Links, LINK_FLAG4_ONLY, 1, &child))
            break;
        s = AsSolid(child);
    }
    return false;
}

int16_t GetFacetParams(EntData* entity, FacetParams* params, int16_t* flag) {
    FacetParams p;
    p.normalTolerance = 20.0;
    int16_t own = 0;
    if (entity) {
        Pt3D low(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
        Pt3D high(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
        BodyData* body = GEI_GetEntity(entity);
        if (!(body && KernelBodyBox(body, &low, &high)))
            entity->GetExtents(2, &low, &high);
        const Pt3D d = Pt3DSubtract(&high, &low);
        const double diagonal = low.x <= high.x ? d.Length() : 0.0;
        switch (entity->Header.displayQuality) {
        case 1:
            p.normalTolerance = 20.0;
            break;
        case 2:
            p.normalTolerance = 16.0;
            break;
        case 3:
            p.normalTolerance = 12.0;
            break;
        case 4:
            p.gridAspect = 6.0;
            p.normalTolerance = 5.0;
            p.maxEdgeLength = diagonal / 45.0;
            break;
        case 5:
            p.gridAspect = 7.0;
            p.normalTolerance = 7.0;
            p.maxEdgeLength = diagonal / 10.0;
            break;
        default:
            break;
        }
        if (SolidClass* solid = AsSolid(entity))
            own = solid->HasRefineMark() ? 1 : 0;
        else if (entity->IsType(QEN_ASURFACE))
            own = static_cast<ASurfClass*>(entity)->HasOwnFacetQuality() ? 1 : 0;
    }
    if (!own)
        p.maxEdgeLength = 0.0;
    if (params)
        *params = p;
    if (flag)
        *flag = own;
    return 1;
}
