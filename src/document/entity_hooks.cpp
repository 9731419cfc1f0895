// The hooks through which the layers above complete the entity base and the link manager.
#include "document/entity_hooks.h"

#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"

namespace {

EntityHooks gHooks;
EntityPicker gPicker = nullptr;

}  // namespace

const EntityHooks& Doc_EntityHooks() { return gHooks; }

EntityHooks Doc_InstallEntityHooks(const EntityHooks& hooks) {
    // The whole set is replaced, not merged: a member left null in hooks drops the one installed
    // before. Reinstalling the returned copy restores the earlier state.
    const EntityHooks previous = gHooks;
    gHooks = hooks;
    return previous;
}

int16_t Doc_RebuildFeatureChain(EntData* solid, int16_t showProgress) {
    if (gHooks.rebuildFeatureChain)
        return gHooks.rebuildFeatureChain(solid, showProgress);
    if (!solid)
        return 0;
    // The inputs must be current before the solid is computed from them. If UpdateDependents
    // fails, Changed is not called and the answer is 0.
    return LinkMgr::UpdateDependents(solid) && solid->Changed() ? 1 : 0;
}

bool Doc_HasKernelBody(const EntData* entity) {
    return !gHooks.hasKernelBody || gHooks.hasKernelBody(entity);
}

EntityPicker Doc_InstallEntityPicker(EntityPicker picker) {
    const EntityPicker previous = gPicker;
    gPicker = picker;
    return previous;
}

bool Doc_PickEntities(const SelFilter& filter, int16_t picks) {
    // The picker's false means cancelled, so a missing picker must answer true for the caller to
    // carry on.
    return !gPicker || gPicker(filter, picks);
}

SelFilter& Doc_SelectionFilter() { return gDefaultFilter; }
