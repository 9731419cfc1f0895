// The vertex move of solids.
#include "solids/solid_move_point.h"

#include <cmath>
#include <new>
#include <vector>

#include "document/ent_list.h"
#include "document/link_mgr.h"
#include "document/undo_list.h"
#include "kernel/body_face_moves.h"
#include "kernel/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"

namespace {

// The undo modes of a replacement: the new entity recorded as made in another's place, the old
// one's deleted flag.
constexpr int32_t kRemoveReplacement = 0x13;
constexpr int32_t kFlagDeleted = 1;

// A moved body that can stand for the solid: checked, closed, holding a volume.
bool Acceptable(BodyData* body) {
    if (body == nullptr || GEI_CheckEntity(body) != 1 || !KernelIsClosedBody(body, nullptr))
        return false;
    double volume = 0.0;
    return GEI_BodyMassProps(body, &volume) == 1 && volume > 0.0;
}

}  // namespace

SolidPointMove Solid_MovePoint(SolidClass* solid, int16_t mode, int32_t index, const Pt3D& point,
                               SolidClass** replacement) {
    BodyData* body = solid ? GEI_GetEntity(solid) : nullptr;
    if (body == nullptr)
        return SolidPointMove::NoVertex;
    const KernelRef vertex = GEI_GetVertexByIndex(body, index);
    if (vertex.IsNull())
        return SolidPointMove::NoVertex;
    Pt3D at;
    int32_t count = 0;
    {
        std::vector<Pt3D> places(static_cast<size_t>(index) + 1);
        if (!GEI_GetVertexPositions(solid, places.data(), index + 1, &count) || count <= index)
            return SolidPointMove::NoVertex;
        at = places[static_cast<size_t>(index)];
    }
    const Pt3D vector = mode == kMovePointRelative ? point : point - at;
    if (!std::isfinite(vector.x) || !std::isfinite(vector.y) || !std::isfinite(vector.z))
        return SolidPointMove::Refused;
    if (vector.Length() == 0.0)
        return SolidPointMove::Unchanged;
    BodyData* moved = nullptr;
    if (!KernelMoveVertex(body, vertex, vector, &moved).ok() || !Acceptable(moved)) {
        if (moved)
            GEI_DeleteAcisEntity(moved);
        return SolidPointMove::Refused;
    }
    if (replacement)
        *replacement = solid;
    if (solid->GetKind() == SOLID_KIND_BODY) {
        // A plain body's undo keeps a copy of the body it had.
        solid->UndoAction(UNDO_MISC_DATA, 0);
        solid->Draw(0);
        GEI_SetEntity(solid, moved, 0);
        solid->Changed();
        solid->Draw(1);
        return SolidPointMove::Moved;
    }
    // The definition of a primitive or feature no longer gives the body: a plain body takes the
    // solid's place (its links moved over), the solid itself is deleted, both under undo.
    auto* plain = new (std::nothrow) SolidClass();
    if (plain == nullptr) {
        GEI_DeleteAcisEntity(moved);
        return SolidPointMove::Refused;
    }
    plain->SetKind(SOLID_KIND_BODY);
    EntData::CopyAttributes(solid, plain);
    GEI_SetEntity(plain, moved, 0);
    if (EntListClass* list = DocEntities())
        list->Add(plain);
    plain->UndoAction(UNDO_REMOVE, kRemoveReplacement);
    if (UndoList* undo = DocUndo())
        undo->SaveReplaceLinks(solid, plain);
    LinkMgr::ReplaceLinkedEntity(solid, plain);
    solid->Draw(0);
    solid->UndoAction(UNDO_FLAG, kFlagDeleted);
    solid->SetDeleted(2);
    plain->Changed();
    plain->Draw(1);
    if (replacement)
        *replacement = plain;
    return SolidPointMove::Moved;
}
