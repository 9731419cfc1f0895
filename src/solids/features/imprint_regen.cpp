// The rebuild of the imprint solid.
#include "solids/features/imprint_regen.h"

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "model/gei_imprints.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

void RegisterRow() {
    if (SolidRegen_GetHandler(SOLID_KIND_IMPRINT) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_IMPRINT, Regen_Imprint);
}


}  // namespace

int16_t Regen_Imprint(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_IMPRINT)
        return -1;
    EntData* source = nullptr;
    if (!LINK_GetPLink(solid->Links, LINK_BODY_IMPRINT, 1, &source) || source == nullptr)
        return 0;
    qenList curves;
    // Parent 1 is the source, so the curves start at 2, and the first number without a parent ends
    // the loop. With no curves linked, the empty list still goes to GEI_ImprintFeature.
    for (int32_t n = 2;; ++n) {
        EntData* curve = nullptr;
        if (!LINK_GetPLink(solid->Links, LINK_BODY_IMPRINT, n, &curve) || curve == nullptr)
            break;
        curves.Append(curve);
    }
    // Both points start at the origin, so a solid with fewer than two definition points passes a
    // zero direction. Points (0,0,1) and (0,0,6) give (0,0,5).
    Pt3D p0, p1;
    if (solid->GetNumPts() >= 2) {
        solid->GetPts(&p0, 0);
        solid->GetPts(&p1, 1);
    }
    return GEI_ImprintFeature(source, solid, p1 - p0, 0, &curves);
}

void ImprintRegen_EnsureRegistered() {
    RegisterRow();
}
