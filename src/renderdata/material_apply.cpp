// Applying a spec to the entities of a selection, and a material spec to one entity through
// its render properties.
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"

// Adds up what the chosen spec's ApplyToEntity returns for each entity in a selection, and for a
// material spec puts the material on one entity through its render properties, with undo records
// on both sides of the change.
int16_t qenRenderSpec::ApplyToList(SelectSet* selection, qenRenderSpec* spec) {
    if (!selection)
        return 0;
    qenRenderSpec* applied = spec ? spec : this;
    int16_t taken = 0;
    for (int32_t i = 0; i < selection->GetCount(); ++i)
        if (EntData* entity = selection->ItemEntity(i))
            taken = static_cast<int16_t>(taken + applied->ApplyToEntity(entity));
    return taken;
}

int16_t qenMaterialSpec::ApplyToEntity(EntData* entity) {
    if (!entity)
        return 0;
    if (!entity->IsType(QEN_SOLID) && !entity->Header.highlight)
        return 0;
    if (!CanApplyToType(static_cast<int16_t>(entity->Header.typeCode), entity->Header.subtype))
        return 0;
    EntData* existing = nullptr;
    LinkMgr::GetChild(entity->Links, LINK_RENDER_PROPS, 1, &existing);
    if (existing) {
        // Existing properties are saved before the material changes them, since a later save would
        // hold the new state; newly made ones have no earlier state and are recorded after
        // creation instead.
        existing->UndoAction(UNDO_MISC_DATA, 0);
        existing->UndoAction(UNDO_FLAGS, 0);
    }
    qenRenderProps* props = nullptr;
    RENU_SetEntityMaterialFromSpec(entity, this, &props);
    if (!existing && props) {
        props->UndoAction(UNDO_REMOVE, 0);
        props->UndoAction(UNDO_MISC_DATA, 0);
    }
    return 1;
}
