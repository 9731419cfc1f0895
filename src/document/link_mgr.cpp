// The link manager: making, finding and cutting link records, and change propagation.
#include "document/link_mgr.h"

#include "base/app_context.h"
#include "base/log.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/ent_data.h"

namespace {

// Keeps links as paired records in the chains of two entities and walks those chains to find, cut
// or mark linked entities. AddLink puts a record in both chains, and cutting a link has to take
// out both, or one side would keep pointing at an entity that no longer knows of it. The queries
// share SelectorMatches, so a selector means the same in them. Unlinking and change propagation
// both recurse down to children: the first empties chains as it goes, the second stops at entities
// already marked.
LinkRecord* NewRecord() {
    void* block = MemAlloc(sizeof(LinkRecord));
    return block ? new (block) LinkRecord() : nullptr;
}

void FreeRecord(LinkRecord* record) {
    if (!record)
        return;
    MemFree(record->data);
    record->~LinkRecord();
    MemFree(record);
}

// Appending at the end keeps creation order, which is the order the n-th link queries count in.
void AppendRecord(EntData* entity, LinkRecord* record) {
    record->next = nullptr;
    if (!entity->Links) {
        entity->Links = record;
        return;
    }
    LinkRecord* last = entity->Links;
    while (last->next)
        last = last->next;
    last->next = record;
}

// Compares addresses only and does not read the record, which matters to UnlinkEntity, where it
// may already have been freed.
bool InChain(const EntData* entity, const LinkRecord* record) {
    for (const LinkRecord* r = entity->Links; r; r = r->next)
        if (r == record)
            return true;
    return false;
}

// Takes a record out of the entity's chain and frees it.
void RemoveRecord(EntData* entity, LinkRecord* record) {
    LinkRecord** at = &entity->Links;
    while (*at && *at != record)
        at = &(*at)->next;
    if (*at) {
        *at = record->next;
        FreeRecord(record);
    }
}

// A flag-4 record of kind 34 matches 255, 253 and 34 but not 254. As 253 to 255 are tested first,
// they cannot select a kind of that value.
bool SelectorMatches(const LinkRecord* r, uint8_t selector) {
    if (selector == LINK_ALL)
        return true;
    if (selector == LINK_ALL_NO_FLAG4)
        return r->flag != 4;
    if (selector == LINK_FLAG4_ONLY)
        return r->flag == 4;
    return r->kind == selector;
}

} // namespace

void LinkMgr::AddLink(EntData* parent, EntData* child, uint8_t kind, int16_t number, uint8_t flag) {
    if (!parent || !child || parent == child)
        return;
    if (number == 0) {
        int32_t highest = -1;
        // Records of both directions count: numbers 0 and 4 in the chain give 5, an empty chain
        // gives 0.
        for (const LinkRecord* r = parent->Links; r; r = r->next)
            if (r->number > highest)
                highest = r->number;
        number = static_cast<int16_t>(highest + 1);
    }
    LinkRecord* up = NewRecord();
    LinkRecord* down = NewRecord();
    // Nothing has been chained yet, so a failed allocation leaves both entities unchanged.
    if (!up || !down) {
        FreeRecord(up);
        FreeRecord(down);
        return;
    }
    up->kind = down->kind = kind;
    up->flag = down->flag = flag;
    up->number = down->number = number;
    up->direction = LINK_DIR_TO_CHILD;
    up->other = child;
    up->otherId = child->GetId();
    down->direction = LINK_DIR_TO_PARENT;
    down->other = parent;
    down->otherId = parent->GetId();
    AppendRecord(parent, up);
    AppendRecord(child, down);
}

bool LinkMgr::GetChild(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out) {
    if (out)
        *out = nullptr;
    int32_t count = 0;
    for (LinkRecord* r = chain; r; r = r->next) {
        // Unlike RecordMatches, this does not skip deleted children.
        if (r->direction != LINK_DIR_TO_CHILD || !r->other || !SelectorMatches(r, kind))
            continue;
        if (++count == n) {
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}

bool LINK_GetPLink(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out) {
    if (out)
        *out = nullptr;
    int32_t count = 0;
    for (LinkRecord* r = chain; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_PARENT || !SelectorMatches(r, kind))
            continue;
        if (++count == n) {
            // A record without an entity keeps its place in the count: if the first of two has
            // none, n = 1 fails and n = 2 finds the second.
            if (!r->other)
                return false;
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}

bool LinkMgr::RecordMatches(const LinkRecord* record, uint8_t direction, uint8_t selector) {
    return record && record->other && !record->other->IsDeleted(255) &&
           record->direction == direction && SelectorMatches(record, selector);
}

int32_t LinkMgr::CollectLinked(qenList* list, EntData* entity, uint8_t direction,
                               uint8_t selector) {
    if (list)
        list->RemoveAll(0, 0);
    if (!entity)
        return 0;
    int32_t count = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (!RecordMatches(r, direction, selector))
            continue;
        if (list)
            list->Append(r->other);
        ++count;
    }
    return count;
}

int32_t LinkMgr::CountLinked(EntData* entity, uint8_t direction, uint8_t selector) {
    return CollectLinked(nullptr, entity, direction, selector);
}

// Cuts one side only and ignores kind and direction, so UnlinkEntity calls it again with the
// arguments swapped, and a second link between the same pair needs another round.
bool LinkMgr::RemoveLinkTo(EntData* other, EntData* entity) {
    if (!entity)
        return false;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->other == other) {
            RemoveRecord(entity, r);
            return true;
        }
    }
    return false;
}

void LinkMgr::UnlinkEntity(EntData* entity, int16_t saveUndo, int16_t demote) {
    if (!entity || !entity->Links)
        return;
    // A record that lost its entity, then a link of the entity to itself.
    for (LinkRecord* r = entity->Links; r; r = r->next)
        if (!r->other) {
            RemoveRecord(entity, r);
            break;
        }
    for (LinkRecord* r = entity->Links; r; r = r->next)
        if (r->other == entity) {
            RemoveRecord(entity, r);
            break;
        }
    // Every step either removes a record or clears one, so the walk ends.
    LinkRecord* r = entity->Links;
    while (r) {
        EntData* other = r->other;
        if (!other) {
            r = r->next;
            continue;
        }
        MemFree(r->data);
        r->data = nullptr;
        r->dataLength = 0;
        if (r->direction == LINK_DIR_TO_CHILD && (r->flag == 1 || r->flag == 4)) {
            // The child's own unlinking normally removes this record too, through RemoveLinkTo, so
            // r may be freed when the call returns; InChain decides whether it can still be read.
            UnlinkEntity(other, saveUndo, demote);
            if (InChain(entity, r)) {
                r->other = nullptr;  // the child held no record back
                r = r->next;
            } else {
                r = entity->Links;
            }
        } else if (r->direction == LINK_DIR_TO_CHILD && (r->flag == 2 || r->flag == 3)) {
            if (RemoveLinkTo(other, entity))
                RemoveLinkTo(entity, other);
            // Restarts at the head, because r may be the record just freed and its next pointer
            // can then not be followed.
            r = entity->Links;
        } else if (r->direction == LINK_DIR_TO_PARENT) {
            // Cutting toward a parent does not cascade: the parent loses its record of this link
            // and keeps its other links.
            if (RemoveLinkTo(other, entity))
                RemoveLinkTo(entity, other);
            r = entity->Links;
        } else {
            r = r->next;
        }
    }
    // Frees what the walk left behind, such as records whose entity was set to null above.
    while (entity->Links) {
        LinkRecord* next = entity->Links->next;
        FreeRecord(entity->Links);
        entity->Links = next;
    }
}

bool LinkMgr::ShouldPropagateTo(EntData* child) {
    if (!child)
        return false;
    if (child->IsType(QEN_RENDERPROPS) || child->IsType(QEN_MODELRENDERPROPS))
        return false;
    // CountLinked skips deleted children, so such a solid is marked only while a live one hangs
    // below it.
    if (child->IsType(QEN_SOLID) && child->IsSubType(53))
        return CountLinked(child, LINK_DIR_TO_CHILD, LINK_ALL) > 0;
    return true;
}

int16_t LinkMgr::PropagateChange(int16_t option, EntData* entity) {
    if (option != 0 && option != 1) {
        LOGGER_Assert("opt == 0 || opt == 1", __FILE__, __LINE__);
        option = 0;
    }
    if (gAppContext && !gAppContext->linkPropagation)
        return 0;
    if (!entity || entity->IsDeleted(255))
        return 0;
    if (entity->IsDirty(255))
        return 1;  // already marked: also ends cycles
    // Marked before descending, so a cycle from A to B and back stops at a dirty entity. With
    // option 0, A starts unmarked, is marked when B leads back to it, and the walk ends at B.
    if (option == 1)
        entity->SetDirty(1);
    for (LinkRecord* r = entity->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_CHILD && ShouldPropagateTo(r->other))
            PropagateChange(1, r->other);
    return 1;
}
