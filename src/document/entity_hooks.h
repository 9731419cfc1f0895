// What the layers above add to operations of the entity base and the link manager that the
// document cannot do itself. The model layer installs its part when it is linked in (the class
// parts of attribute copies, whether an entity holds a kernel body); the interface installs the
// pick. Without an installed part the base behaviour stands: nothing class-specific is copied,
// every entity counts as holding its body, and a pick keeps the current selection.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class EntData;
struct SelFilter;

struct EntityHooks {
    // The class-specific part of EntData::CopyAttributes (solids, kernel surfaces).
    void (*copyClassAttributes)(const EntData* source, EntData* target) = nullptr;
    // Whether an entity that holds kernel bodies (solids, kernel surfaces) has one.
    bool (*hasKernelBody)(const EntData* entity) = nullptr;
    // Rebuilds a changed solid with its whole feature chain in order (1 success, 0 after the
    // failure was shown).
    int16_t (*rebuildFeatureChain)(EntData* solid, int16_t showProgress) = nullptr;
    // Starts, before the changed entities are regenerated one after another, what their
    // regenerations can compute at once (the hidden lines of drawing views); the handle keeps
    // it until the pass is over. Null when nothing was started.
    std::shared_ptr<void> (*regenerateAhead)(const std::vector<EntData*>& changed) = nullptr;
};

// The installed hooks; members left null keep the base behaviour.
const EntityHooks& Doc_EntityHooks();
// Installs the model layer's hooks; the previous ones are answered.
EntityHooks Doc_InstallEntityHooks(const EntityHooks& hooks);
// Rebuilds the solid's feature chain through the installed hook; without one the solid alone
// (its stale inputs first, then the solid).
int16_t Doc_RebuildFeatureChain(EntData* solid, int16_t showProgress);
// Whether the entity holds its kernel body; true without an installed answer.
bool Doc_HasKernelBody(const EntData* entity);

// An interactive pick of entities into the selection with the given filter and number of
// picks; false when the user cancelled. The interface installs it.
using EntityPicker = bool (*)(const SelFilter& filter, int16_t picks);
EntityPicker Doc_InstallEntityPicker(EntityPicker picker);
// Runs the installed pick; without one the current selection stands (true).
bool Doc_PickEntities(const SelFilter& filter, int16_t picks);
// The pick filter of the current selection tool: the filter of the last pick (gDefaultFilter).
SelFilter& Doc_SelectionFilter();
