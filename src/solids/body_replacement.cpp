// Bodies of solids and kernel surfaces replaced under undo.
#include "solids/body_replacement.h"

#include <new>

#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// The undo modes of a replacement: the new entity recorded as made in another's place, the old
// one's deleted flag.
constexpr int32_t kRemoveReplacement = 0x13;
constexpr int32_t kFlagDeleted = 1;

}  // namespace

EntData* ReplaceBodyUnderUndo(EntData* entity, BodyData* body) {
    if (entity == nullptr || body == nullptr ||
        (!entity->IsType(QEN_SOLID) && !entity->IsType(QEN_ASURFACE))) {
        GEI_DeleteAcisEntity(body);
        return nullptr;
    }
    auto* solid = entity->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(entity) : nullptr;
    if (solid && solid->GetKind() == SOLID_KIND_BODY) {
        // The undo record comes before the swap, because it has to keep the body the solid holds
        // now.
        solid->UndoAction(UNDO_MISC_DATA, 0);
        solid->Draw(0);
        GEI_SetEntity(solid, body, 0);
        solid->Changed();
        solid->Draw(1);
        return solid;
    }
    EntData* plain = nullptr;
    if (solid) {
        auto* made = new (std::nothrow) SolidClass();
        if (made)
            made->SetKind(SOLID_KIND_BODY);
        plain = made;
    } else {
        auto* made = new (std::nothrow) ASurfClass();
        if (made) {
            made->SetSubType(ASURF_KIND_SPLINE_DATA);
            if (auto* surface = dynamic_cast<ASurfClass*>(entity))
                ASurfClass::CopyDisplayAttrs(surface, made);
        }
        plain = made;
    }
    // Up to here the document is untouched, so running out of memory only costs the new body,
    // which this function owns.
    if (plain == nullptr) {
        GEI_DeleteAcisEntity(body);
        return nullptr;
    }
    EntData::CopyAttributes(entity, plain);
    GEI_SetEntity(plain, body, 0);
    if (EntListClass* list = DocEntities())
        list->Add(plain);
    // The replacement is recorded as made after it has joined the list, so that undoing takes it
    // out again.
    plain->UndoAction(UNDO_REMOVE, kRemoveReplacement);
    // The links are saved while they still belong to the old entity; the next call hands them to
    // the replacement, and their former state could not be recorded afterwards.
    if (UndoList* undo = DocUndo())
        undo->SaveReplaceLinks(entity, plain);
    LinkMgr::ReplaceLinkedEntity(entity, plain);
    entity->Draw(0);
    // The flag is recorded before SetDeleted changes it, so undo finds the value from before the
    // replacement.
    entity->UndoAction(UNDO_FLAG, kFlagDeleted);
    entity->SetDeleted(2);
    plain->Changed();
    plain->Draw(1);
    return plain;
}
