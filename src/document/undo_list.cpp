// The undo history: recording of the typed undo actions.
#include "document/undo_list.h"

#include <cstring>

#include "document/ent_data.h"

UndoList* gUndo = nullptr;

UndoList::~UndoList() { ClearAll(); }

void UndoList::SavePts(EntData* entity) {
    if (!entity)
        return;
    UndoAction a;
    a.kind = UNDO_PTS;
    a.entity = entity;
    if (entity->Pts && entity->NumDefPts > 0)
        a.points.assign(entity->Pts, entity->Pts + entity->NumDefPts);
    actions_.push_back(std::move(a));
}

void UndoList::SaveFlags(EntData* entity) {
    if (!entity)
        return;
    UndoAction a;
    a.kind = UNDO_FLAGS;
    a.entity = entity;
    a.header = entity->Header;
    actions_.push_back(std::move(a));
}

void UndoList::SaveRemove(EntData* entity, int32_t value) {
    if (!entity)
        return;
    UndoAction a;
    a.kind = UNDO_REMOVE;
    a.entity = entity;
    a.value = value;
    actions_.push_back(std::move(a));
}

void UndoList::SaveFlag(EntData* entity, int32_t value) {
    if (!entity)
        return;
    UndoAction a;
    a.kind = UNDO_FLAG;
    a.entity = entity;
    a.value = value;
    actions_.push_back(std::move(a));
}

void UndoList::SaveMiscData(EntData* entity, const void* data, int32_t size,
                            UndoRestoreFunc restore, UndoFreeFunc free) {
    if (!entity || !data || size <= 0)
        return;
    UndoAction a;
    a.kind = UNDO_MISC;
    a.entity = entity;
    const auto* bytes = static_cast<const uint8_t*>(data);
    a.data.assign(bytes, bytes + size);
    a.restore = restore;
    a.free = free;
    actions_.push_back(std::move(a));
}

void UndoList::ClearAll() {
    for (UndoAction& a : actions_)
        if (a.free && !a.data.empty())
            a.free(a.data.data(), static_cast<int32_t>(a.data.size()));
    actions_.clear();
}
