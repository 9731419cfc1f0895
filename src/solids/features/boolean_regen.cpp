// Union, subtraction and intersection solids rebuilt from their linked inputs.
#include "solids/features/boolean_regen.h"

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

// Null stands for "no such parent", which is how the callers find the end of the links.
EntData* ParentOf(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

// The parents 2, 3, ... through the link kind, in link order.
void GatherTools(SolidClass* solid, uint8_t kind, qenList* tools) {
    // Counts on parents numbered without gaps: with parents 1, 2 and 3 it appends 2 and 3 and
    // stops when 4 is not found. Parent 1 is the blank and never a tool.
    for (int32_t n = 2;; ++n) {
        EntData* tool = ParentOf(solid, kind, n);
        if (tool == nullptr)
            break;
        tools->Append(tool);
    }
}

void RegisterRows() {
    const struct {
        int32_t kind;
        SolidRegenHandler handler;
    } rows[] = {{SOLID_KIND_UNION, Regen_Union},
                {SOLID_KIND_SUBTRACT, Regen_Subtract},
                {SOLID_KIND_INTERSECT, Regen_Intersect}};
    for (const auto& row : rows)
        if (SolidRegen_GetHandler(row.kind) == nullptr)
            SolidRegen_RegisterHandler(row.kind, row.handler);
}


}  // namespace

int16_t Regen_Union(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* blank = ParentOf(solid, LINK_SOLID_UNION, 1);
    qenList tools;
    // Without a blank the tools are not even gathered, and the solid falls through to the plain
    // body below.
    if (blank != nullptr)
        GatherTools(solid, LINK_SOLID_UNION, &tools);
    if (blank != nullptr && tools.GetCount() > 0)
        return GEI_UniteBodies(blank, &tools, solid);
    // Nothing left to unite with: the union keeps the body it has, for good.
    if (blank != nullptr)
        LinkMgr::Unlink(blank, solid);
    // With the new kind the solid is no longer a union, so later rebuilds do not look for its
    // inputs. The answer is 1 because the body it holds is now its own.
    solid->SetKind(SOLID_KIND_BODY);
    return 1;
}

int16_t Regen_Subtract(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* blank = ParentOf(solid, LINK_SOLID_SUBTRACT, 1);
    if (blank == nullptr)
        return 0;
    qenList tools;
    GatherTools(solid, LINK_SOLID_SUBTRACT, &tools);
    // An empty tool list is passed on as it is, unlike the union, which handles it here.
    return GEI_SubtractBodies(blank, &tools, solid);
}

int16_t Regen_Intersect(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* a = ParentOf(solid, LINK_SOLID_INTERSECT, 1);
    EntData* b = ParentOf(solid, LINK_SOLID_INTERSECT, 2);
    // Tested before anything is changed, so the solid keeps its body.
    if (a == nullptr || b == nullptr)
        return 0;
    return GEI_IntersectBodies(a, b, solid, 1);
}

void BooleanRegen_EnsureRegistered() {
    RegisterRows();
}
