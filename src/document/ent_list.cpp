// The entity list, its drawing-order and purge operations, and the Arrange commands.
#include "document/ent_list.h"

#include "base/alert_sink.h"

#include <new>

#include "base/istring.h"
#include "base/log.h"
#include "base/memory.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/document.h"


// ---- nodes --------------------------------------------------------------------------------------

EntListElement::EntListElement(EntListClass* list) : owner(list) {}

// The owner stays null here, so Remove and the two MoveNode methods refuse such a node.
EntListElement::EntListElement() {
    LOGGER_Assert("EntListElement::EntListElement -- never use the default constructor", __FILE__,
                  __LINE__);
}

void EntListElement::SetEnt(EntData* e, bool deleteOld) {
    if (e) {
        entity = e;
        return;
    }
    if (deleteOld && entity)
        delete entity;
    entity = nullptr;
}

// ---- the list -----------------------------------------------------------------------------------

EntListClass::~EntListClass() { Clear(false); }

EntListElement* EntListClass::Find(const EntData* entity) const {
    // A linear scan from the back of the drawing order. Holds rejects null, so a null entity is
    // never found, not even in a node whose own entity is null.
    for (EntListElement* n = first; n; n = n->next)
        if (n->Holds(entity))
            return n;
    return nullptr;
}

EntListElement* EntListClass::GetNextAfter(const EntData* entity) const {
    if (!entity)
        return first;
    EntListElement* n = Find(entity);
    return n ? n->next : nullptr;
}

int32_t EntListClass::Count() const {
    int32_t count = 0;
    // Counts nodes, so one with a null entity counts too, unlike in CountEntities.
    for (EntListElement* n = first; n; n = n->next)
        ++count;
    return count;
}

void EntListClass::Add(EntData* entity) {
    if (!entity || entity->IsType(0) == 0)
        return;
    auto* node = new (std::nothrow) EntListElement(this);
    if (!CheckAllocation(node, "EntListClass::Add"))
        return;
    node->entity = entity;
    node->prev = last;
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
}

void EntListClass::InsertBefore(const EntData* reference, EntData* entity) {
    if (!entity)
        return;
    // A null reference is never found and therefore appends. Only that path through Add tests the
    // type code.
    EntListElement* at = Find(reference);
    if (!at) {
        Add(entity);
        return;
    }
    auto* node = new (std::nothrow) EntListElement(this);
    if (!CheckAllocation(node, "EntListClass::InsertBefore"))
        return;
    node->entity = entity;
    node->next = at;
    node->prev = at->prev;
    if (at->prev)
        at->prev->next = node;
    else
        first = node;
    // Must come last: the lines above still read the old at->prev to reach the node in front.
    at->prev = node;
}

void EntListClass::InsertAfter(const EntData* reference, EntData* entity) {
    if (!entity)
        return;
    EntListElement* at = Find(reference);
    if (!at) {
        Add(entity);
        return;
    }
    auto* node = new (std::nothrow) EntListElement(this);
    if (!CheckAllocation(node, "EntListClass::InsertAfter"))
        return;
    node->entity = entity;
    node->prev = at;
    node->next = at->next;
    if (at->next)
        at->next->prev = node;
    else
        last = node;
    // Set last, because the new node takes its successor from the old at->next.
    at->next = node;
}

namespace {
// Takes a node out of the links of its list without freeing it.
void Unlink(EntListClass* list, EntListElement* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        list->first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->last = node->prev;
    // MoveNodeToEnd relies on next being null and MoveNodeToFront on prev being null, since each
    // sets only the other link.
    node->next = node->prev = nullptr;
}
} // namespace

EntListElement* EntListClass::Remove(EntListElement* node) {
    if (!node || node->owner != this) {
        LOGGER_Assert("EntListClass::Remove -- not (cur && cur->IsOwner(this))", __FILE__, __LINE__);
        return node;
    }
    // Read before Unlink clears it. The predecessor lets a caller go on scanning after the node is
    // freed; null means the first node was removed, so the scan resumes at the new first node.
    EntListElement* previous = node->prev;
    Unlink(this, node);
    delete node;
    return previous;
}

EntListElement* EntListClass::RemoveEnt(const EntData* entity) {
    EntListElement* node = Find(entity);
    // Null has two meanings here: the entity was absent, or its node was the first one.
    return node ? Remove(node) : nullptr;
}

void EntListClass::Clear(bool deleteEntities) {
    EntListElement* n = first;
    // The list is emptied before the first entity is destroyed, so code run by an entity's
    // destructor finds an empty list and not half-freed nodes. The local n keeps the chain
    // reachable.
    first = last = nullptr;
    while (n) {
        EntListElement* next = n->next;
        // With deleteEntities an entity may sit in one node only, or it would be destroyed twice.
        n->SetEnt(nullptr, deleteEntities);
        n->next = n->prev = nullptr;
        delete n;
        n = next;
    }
}

void EntListClass::MoveNodeToEnd(EntListElement* node) {
    if (!node || node->owner != this || node == last)
        return;
    Unlink(this, node);
    node->prev = last;
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
}

void EntListClass::MoveNodeToFront(EntListElement* node) {
    if (!node || node->owner != this || node == first)
        return;
    Unlink(this, node);
    node->next = first;
    if (first)
        first->prev = node;
    else
        last = node;
    first = node;
}

void FreeEntList(EntListClass* list) {
    // The list object itself is not freed and can be filled again.
    if (list)
        list->Clear(true);
}

// ---- drawing order ------------------------------------------------------------------------------

void EntList_MoveToEnd(EntData* entity) {
    if (DocEntities())
        DocEntities()->MoveNodeToEnd(DocEntities()->Find(entity));
}

void EntList_MoveToFront(EntData* entity) {
    if (DocEntities())
        DocEntities()->MoveNodeToFront(DocEntities()->Find(entity));
}

void EntList_MoveBackward(EntData* entity) {
    EntListElement* node = DocEntities() ? DocEntities()->Find(entity) : nullptr;
    if (!node || !node->prev)
        return;
    // Swaps the entities of two neighbouring nodes and leaves the links alone: A, B, C with B
    // moved gives B, A, C. A node pointer kept across the call therefore holds a different entity
    // afterwards.
    EntListElement* front = node->prev;
    node->entity = front->entity;
    front->entity = entity;
}

void EntList_MoveForward(EntData* entity) {
    EntListElement* node = DocEntities() ? DocEntities()->Find(entity) : nullptr;
    if (!node || !node->next)
        return;
    // The same swap with the next node: A, B, C with B moved gives A, C, B.
    EntListElement* behind = node->next;
    node->entity = behind->entity;
    behind->entity = entity;
}

// ---- purges -------------------------------------------------------------------------------------

void EntList_PurgeMarked(EntData* start) {
    if (!DocEntities())
        return;
    // Comes after the early return, so the opening call with 1 is matched by the closing call with
    // 2.
    Select_RedrawBracket(1);
    // Links are cut in a pass of their own, while every marked entity still exists. Deleting in
    // the same pass could leave a later UnlinkEntity with a partner already destroyed.
    for (EntListElement* n = DocEntities()->GetNextAfter(start); n; n = n->next) {
        EntData* e = n->entity;
        if (e && e->IsDeleted(255) == 1)
            LinkMgr::UnlinkEntity(e, 0, 0);
    }
    EntListElement* n = DocEntities()->GetNextAfter(start);
    while (n) {
        EntData* e = n->entity;
        if (!e || e->IsDeleted(255) != 1) {
            n = n->next;
            continue;
        }
        // Only the node goes here. The entity must live until the selection has dropped it, or the
        // selection would keep a dangling pointer.
        EntListElement* previous = DocEntities()->Remove(n);
        if (gSelect)
            gSelect->RemoveEntity(e, 1);
        delete e;
        // Taking B out of A, B, C answers A, and the scan goes on at C. A null predecessor occurs
        // only when start is null, because otherwise the node of start always lies in front.
        n = previous ? previous->next : DocEntities()->GetFirst();
    }
    Select_RedrawBracket(2);
}

void EntList_MarkUnusedMembers(EntData* start) {
    if (!DocEntities())
        return;
    for (EntListElement* n = DocEntities()->GetNextAfter(start); n; n = n->next) {
        EntData* e = n->entity;
        if (e && (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)) && !e->Links &&
            e->Header.consumed != 0)
            e->SetDeleted(1);
    }
}

void EntList_PurgeDeleted(int16_t mode, EntData* start) {
    if (!DocEntities())
        return;
    // Runs in every mode and before PurgeMarked, so that the members it marks go in the same
    // purge.
    EntList_MarkUnusedMembers(start);
    if (mode == 1) {
        for (EntListElement* n = DocEntities()->GetNextAfter(start); n; n = n->next) {
            EntData* e = n->entity;
            if (!e)
                continue;
            // PurgeMarked takes only the exact value 1, so another non-zero value, such as 2, is
            // turned into 1 here. In other modes such entities stay in the list.
            if (e->IsDeleted(255) != 0)
                e->SetDeleted(1);
            if (e->IsType(QEN_SOLID) && e->IsSubType(53) && !e->Links)
                e->SetDeleted(1);
        }
    }
    EntList_PurgeMarked(start);
}

// ---- Arrange ------------------------------------------------------------------------------------

void Arrange_MenuCommand(int16_t item) {
    if (Select_Count(1) < 1) {
        IStringRef text(696);
        Alerts().ShowMessage(1, text.Text());
        return;
    }
    Arrange_Selection(item);
}

namespace {
// Scans from the back of the drawing. With exactlyOne, entities that Arrange_Selection has set to
// 3 are passed over; without it they are still found, so an entity just moved to the front can be
// moved again by single steps.
EntData* FirstHighlighted(bool exactlyOne) {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->next) {
        EntData* e = n->entity;
        if (!e)
            continue;
        const int16_t h = e->IsHighlighted(255);
        if (exactlyOne ? h == 1 : h != 0)
            return e;
    }
    return nullptr;
}
} // namespace

void Arrange_Selection(int16_t item) {
    EntData* e = nullptr;
    switch (item) {
    case 1:
        if ((e = FirstHighlighted(false)))
            EntList_MoveForward(e);
        break;
    case 2:
        if ((e = FirstHighlighted(true))) {
            // Value 3 keeps the entity highlighted but hides it from the next exactlyOne search,
            // so repeating the command takes the next entity still at 1.
            e->SetHighlighted(3);
            EntList_MoveToEnd(e);
        }
        break;
    case 3:
        if ((e = FirstHighlighted(false)))
            EntList_MoveBackward(e);
        break;
    case 4:
        // Every move restarts the scan; the marked byte 3 keeps an entity from moving twice.
        while ((e = FirstHighlighted(true))) {
            // Each entity lands in front of the one moved before it: X, A, B with A and B
            // highlighted becomes A, X, B and then B, A, X.
            EntList_MoveToFront(e);
            e->SetHighlighted(3);
        }
        break;
    default:
        break;
    }
}

namespace {
bool gWindowsChanged = false;
}  // namespace

void EntList_SetWindowsChanged() { gWindowsChanged = true; }

// Several closes between two calls merge into one true answer; the flag does not count them.
bool EntList_TakeWindowsChanged() {
    const bool changed = gWindowsChanged;
    gWindowsChanged = false;
    return changed;
}
