// The undo actions most entity classes record alike: points, flags, removal, one flag, and a
// snapshot of the class's own data together with its points.
#pragma once

#include <cstdint>
#include <cstring>

#include "document/ent_data.h"
#include "document/undo/undo_list.h"

// Records one undo action of an entity in the active document's history. `snapshot` (size
// bytes, copied now) and `restore` serve the class-data action; without them that action records
// nothing. Answers 0 for an action outside the known range (after an assertion) or when no
// document history exists, else 1.
int16_t RecordEntityUndo(EntData* entity, int16_t kind, int32_t argument, const void* snapshot,
                         int32_t size, UndoRestoreFunc restore);

// The restore function of a class snapshot recorded above: the bytes copied back into a
// Snapshot and handed to the entity's setter. 0 for a missing entity or data, another size, or
// an entity of another type or class.
template <class Entity, class Snapshot, int32_t Type, void (Entity::*Apply)(const Snapshot&)>
int16_t RestoreEntitySnapshot(EntData* entity, void* data, int32_t size) {
    if (!entity || !data || size != static_cast<int32_t>(sizeof(Snapshot)) || !entity->IsType(Type))
        return 0;
    auto* target = dynamic_cast<Entity*>(entity);
    if (!target)
        return 0;
    Snapshot snapshot;
    std::memcpy(&snapshot, data, sizeof snapshot);
    (target->*Apply)(snapshot);
    return 1;
}
