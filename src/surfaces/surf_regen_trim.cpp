// The rebuild of a trimmed surface (kind 55): the trimming curves imprinted on a copy of the
// source surface's body, each face of it handed to the piece that carries its index.
#include <vector>

#include "base/qen_list.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_projection.h"
#include "surfaces/surf_regen.h"

int16_t SurfRegen_Trim(ASurfClass* s) {
    if (s == nullptr)
        return 0;
    EntData* target = nullptr;
    if (!LINK_GetPLink(s->Links, LINK_TRIM_SURF, 1, &target) || target == nullptr)
        return 0;
    qenList curves;
    EntData* curve = nullptr;
    for (int32_t role = 2; LINK_GetPLink(s->Links, LINK_TRIM_SURF, role, &curve) && curve; ++role)
        curves.Append(curve);
    if (curves.GetCount() == 0)
        return 0;
    qenList faces;
    const int16_t split = GEI_ImprintAndSplitFaces(target, &curves, &faces);
    std::vector<bool> taken(static_cast<size_t>(faces.GetCount()), false);
    if (split) {
        std::vector<ASurfClass*> pieces;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(s->Links, LINK_TRIM_SURF, n, &child); ++n)
            if (auto* piece = dynamic_cast<ASurfClass*>(child))
                pieces.push_back(piece);
        std::vector<ASurfClass*> surplus;
        for (ASurfClass* piece : pieces) {
            const int32_t index = piece->KindValue2;
            if (index >= 0 && index < faces.GetCount() && !taken[static_cast<size_t>(index)]) {
                taken[static_cast<size_t>(index)] = true;
                // The piece's own rebuild would bring this surface, its parent, up to date
                // again: its body and the caches drawn from it are renewed here instead.
                GEI_SetEntity(piece, static_cast<BodyData*>(faces.GetItem(index)), 0);
                SurfRegen_SplineData(piece);
                piece->DropFacets();
                piece->ClearEdgeCurves();
                piece->ClearIsoCurves();
                piece->ClearSilhouetteCurves();
                piece->DisplayState = ASURF_DISPLAY_STALE;
            } else {
                surplus.push_back(piece);
            }
        }
        // A piece whose face is gone leaves the views, is marked deleted and loses its links.
        for (ASurfClass* piece : surplus) {
            if (piece->IsDisplayable())
                piece->Draw(5);
            piece->SetDeleted(1);
            LinkMgr::UnlinkEntity(piece, 0, 0);
        }
    }
    // Faces that no piece took are the rebuild's to free.
    for (int32_t i = 0; i < faces.GetCount(); ++i)
        if (!taken[static_cast<size_t>(i)])
            GEI_DeleteAcisEntity(static_cast<BodyData*>(faces.GetItem(i)));
    return split ? 1 : 0;
}
