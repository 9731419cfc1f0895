// The selection set: its filter, items, counting, deselection and the redraw bracket.
#include "document/selection/select_set.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "base/named_color_table.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/draw_target.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"

// Keeps the list of selected items and brings the highlight, references and drawing of the
// entities into step with it. A hit record is copied into the next free slot of the list, which
// triples before it is full; removal shifts the later items down. The state of the document is
// judged from highlights and references, not from the list, so the two are rebuilt or cleared
// together by the routines that walk all entities. Changes are nested in a redraw bracket, and the
// listeners hear of them when its depth returns to 0.
SelectSet* gSelect = nullptr;
// Borrowed from the live selection set, which owns and deletes the records.
SelHit* gHitList = nullptr;
SelFilter gDefaultFilter;

namespace {

int32_t gBracketDepth = 0;
int16_t gMarksSwitch = 0;

// The curve flags that type flag 1 carries.
constexpr int16_t kCurveFlags[] = {8, 9, 10, 11, 12, 13, 16, 17};

// A fresh array of n prepared records; null when memory ran out.
SelHit* NewRecords(int32_t n) {
    auto* records = new (std::nothrow) SelHit[static_cast<size_t>(n)];
    if (!records)
        return nullptr;
    // A record whose indices could not be allocated shows only as capacity 0, so each is checked;
    // a single failure gives up the whole array.
    for (int32_t i = 0; i < n; ++i)
        if (records[i].indexCapacity == 0) {
            delete[] records;
            return nullptr;
        }
    return records;
}

// Named colour index of the entity's pen: the first entry with the same red, green and blue,
// searching until the first entry without a name; 512 when none matches.
int32_t ColourIndex(EntData* entity) {
    RGB8 pen{};
    entity->GetEffectivePen(&pen);
    // Without a colour table every pen counts as the other colour.
    if (!gNamedColorTable)
        return kSelOtherColor;
    for (int32_t i = 0; i < NamedColorTable::kSlots; ++i) {
        const NamedColorTable::Entry& e = gNamedColorTable->At(i);
        if (e.name[0] == '\0')
            break;
        if (e.colour.red == pen.red && e.colour.green == pen.green && e.colour.blue == pen.blue)
            return i;
    }
    return kSelOtherColor;
}

// The range test comes first, so a type code outside the flags is refused instead of being read
// past the array.
bool TypeFlag(const SelFilter* f, int32_t type) {
    return type >= 0 && type < kSelTypeFlags && f->typeFlags[type] != 0;
}

void RemoveRefEntry(EntData* entity, int32_t id) {
    for (int32_t i = 0; i < entity->NumRefs; ++i) {
        if (entity->Refs[i].index != id)
            continue;
        entity->RemoveRef(id, entity->Refs[i].role);
        return;
    }
}

int16_t UnhighlightMember(EntData* member, void*) {
    // Members already deleted or not highlighted are passed over, which spares them a redraw.
    if (member && !member->IsDeleted(255) && member->IsHighlighted(255)) {
        member->SetHighlighted(0);
        member->Draw(5);
    }
    return 1;
}

} // namespace

void Group_UnhighlightMembers(EntData* group) {
    // The members are reached as the parents of the group's links, hence the walk over parents.
    if (group && group->IsType(QEN_GROUP))
        LinkMgr::ForEachParent(group, LINK_GROUP, UnhighlightMember, nullptr);
}

// ---- the filter -----------------------------------------------------------------------------------

SelFilter::SelFilter() {
    // Every flag starts at 1, so a new filter accepts all types and colours.
    std::memset(typeFlags, 1, sizeof typeFlags);
    std::memset(colorFlags, 1, sizeof colorFlags);
}

int16_t SelFilter_Set(SelFilter* filter, int16_t n, int16_t op) {
    if (!filter)
        return 0;
    // Handled before the range test because n has no meaning for this operation.
    if (op == SELF_CLEAR_ALL) {
        std::memset(filter->typeFlags, 0, sizeof filter->typeFlags);
        return 1;
    }
    if (n < 0 || n >= kSelTypeFlags || op < SELF_SET || op > SELF_ONLY)
        return 0;
    if (op == SELF_ONLY)
        std::memset(filter->typeFlags, 0, sizeof filter->typeFlags);
    const uint8_t value = op == SELF_CLEAR ? 0 : 1;
    filter->typeFlags[n] = value;
    // Setting only type 1 clears everything, then turns on 1 and the eight curve flags 8 to 13, 16
    // and 17; clearing type 1 turns off the same nine.
    if (n == 1)
        for (int16_t f : kCurveFlags)
            filter->typeFlags[f] = value;
    return 1;
}

void SelFilter_SetDefault(const SelFilter* filter) {
    if (filter)
        gDefaultFilter = *filter;
}

// ---- the set ----------------------------------------------------------------------------------------

SelectSet::SelectSet() {
    list = NewRecords(kFirstCapacity);
    capacity = list ? kFirstCapacity : 0;
    hitList = NewRecords(kSelHitRecords);
    gHitList = hitList;
    gDefaultFilter = filter;
}

SelectSet::~SelectSet() {
    // The shared pointer is cleared only if it still points at this set's records, so another
    // set's records stay reachable.
    if (gHitList == hitList)
        gHitList = nullptr;
    delete[] hitList;
    delete[] list;
}

// Finds the first item of the entity; an entity can have several, for instance one for each picked
// face.
int32_t SelectSet::FindItem(const EntData* entity) const {
    for (int32_t i = 0; i < count; ++i)
        if (list[i].entity == entity)
            return i;
    return -1;
}

// Triples the list, or leaves it untouched when memory runs out. Success moves every item to a new
// address, so a pointer or reference into the list must not be used afterwards.
int16_t SelectSet::Grow() {
    DocEvents().SelectionMessage(910, 4);
    const int32_t grown = capacity * 3;
    SelHit* bigger = grown > 0 ? NewRecords(grown) : nullptr;
    int16_t result = 0;
    if (bigger) {
        // Moving hands over the index arrays without copying them; the arrays the new records had
        // pass to the old ones and are freed with them.
        for (int32_t i = 0; i < capacity; ++i)
            bigger[i] = std::move(list[i]);
        delete[] list;
        list = bigger;
        capacity = grown;
        result = 1;
    }
    DocEvents().SelectionMessage(910, 5);
    CheckFreeMemory(1);
    return result;
}

int16_t SelectSet::AddItem(const SelHit* hit, int16_t highlight, int16_t duplicatesAllowed) {
    if (!hit || !list)
        return 0;
    if (count >= capacity)
        return 0;
    if (!duplicatesAllowed) {
        // Duplicates share the entity and the first index. Faces 3 and 5 of one solid are
        // therefore two items, while a second pick of the whole entity, where both first indices
        // read -1, is refused.
        const int32_t first = hit->Index(0);
        for (int32_t i = 0; i < count; ++i)
            if (list[i].entity == hit->entity && list[i].Index(0) == first)
                return 0;
    }
    SelHit& slot = list[count];
    SelHit_Reset(&slot);
    if (!SelHit_Copy(hit, &slot)) {
        // Nothing was copied: the slot stays free and the count as it was.
        SelHit_Reset(&slot);
        return 0;
    }
    if (EntData* e = hit->entity) {
        if (hit->kind != 1 && hit->kind != 5 && hit->kind != 6 && !e->IsHighlighted(255) &&
            e->NumRefs > 0) {
            RemoveIndex(e, -1);
            e->SetRefs(0, nullptr, 0);
        }
        e->SetHighlighted(static_cast<uint8_t>(highlight));
        e->ClearFlags(ENT_FLAG_SELECT_MARK);
        if (hit->drawNow) {
            // With highlight 0 the entity is only referenced, so its reference marks are drawn
            // instead of the entity itself.
            if (highlight == 0)
                EntData::DrawReferenceMarks(e, 10);
            else
                e->Draw(5);
        }
    }
    ++count;
    // Grows ahead of need: with capacity 30, the 29th item triggers the growth to 90.
    if (count > capacity - 2)
        return Grow();
    return 1;
}

void SelectSet::RemoveItemAt(int32_t i) {
    if (i < 0 || i >= count)
        return;
    // Removing place 1 from A, B, C, D gives A, C, D. Later items change their number, so a loop
    // that removes several should run from the end.
    for (int32_t k = i; k + 1 < count; ++k)
        SelHit_Copy(&list[k + 1], &list[k]);
    SelHit_Reset(&list[count - 1]);
    --count;
}

// A negative index drops the entity's first item whole. Otherwise its items are searched until one
// holds the index, and an item left without indices is dropped. Highlight and references of the
// entity are not touched.
bool SelectSet::RemoveIndex(EntData* entity, int32_t index) {
    for (int32_t i = 0; i < count; ++i) {
        if (list[i].entity != entity)
            continue;
        if (index < 0) {
            RemoveItemAt(i);
            return true;
        }
        if (!SelHit_RemoveIndex(&list[i], index))
            continue;
        if (list[i].indexCount == 0)
            RemoveItemAt(i);
        return true;
    }
    return false;
}

bool SelectSet::FilterAccepts(EntData* entity, const SelFilter* f, int16_t force) const {
    if (!entity || !f)
        return false;
    LayerClass* layers = DocLayers();
    const auto layer = static_cast<uint16_t>(entity->GetLayer());
    // Force lifts only the layer lock; the layer must still be selectable in the last test.
    if (!force && layers && layers->IsLocked(layer))
        return false;
    const int32_t type = entity->IsType(0);
    // A filter with a subtype decides alone with its own type flag: the set's filter, the colours
    // and the selectable layer are not consulted.
    if (f->subtype != 0)
        return entity->IsSubType(255) == f->subtype && TypeFlag(f, type);
    // Type codes past the flags fail.
    if (!TypeFlag(f, type) || !TypeFlag(&filter, type))
        return false;
    if (!filter.colorFlags[ColourIndex(entity)])
        return false;
    return !layers || layers->IsSelectable(layer);
}

void SelectSet::DeselectEntity(EntData* entity, int16_t force, int16_t removeItems,
                               int16_t bracket) {
    if (!entity)
        return;
    // An entity with neither highlight nor references has nothing to undo, unless the caller
    // forces it.
    if (!entity->IsHighlighted(255) && !force && entity->NumRefs == 0)
        return;
    if (removeItems)
        RemoveEntity(entity, bracket);
    DocEvents().SelectionDropsInferences();
    // Force 2 also draws for an entity that is not displayable at present.
    const bool erase = entity->IsDisplayable() || force == 2;
    // The marks are handled while the references still exist; the next step drops them.
    if (erase)
        EntData::DrawReferenceMarks(entity, 0);
    entity->SetRefs(0, nullptr, 0);
    // Read before the highlight is cleared, since the drawing at the end depends on the earlier
    // state.
    const bool wasHighlighted = entity->IsHighlighted(255) != 0;
    entity->SetHighlighted(0);
    if (entity->IsType(QEN_GROUP))
        Group_UnhighlightMembers(entity);
    if (!erase)
        return;
    if (wasHighlighted && Select_MarksSwitch() == 0)
        Select_DrawMarksThroughTarget(entity, -2);
    entity->Draw(5);
}

void SelectSet::RemoveEntity(EntData* entity, int16_t bracket) {
    const int32_t at = FindItem(entity);
    if (at < 0)
        return;
    if (bracket)
        Select_RedrawBracket(1);
    RemoveItemAt(at);
    if (bracket)
        Select_RedrawBracket(2);
}

void SelectSet::DeselectAll(int16_t bracket) {
    hitCount = 0;
    for (int32_t i = 0; i < count; ++i)
        SelHit_Reset(&list[i]);
    // The list is emptied first, so the loop below can deselect without searching it for each
    // entity.
    count = 0;
    if (bracket)
        Select_RedrawBracket(1);
    // Walks the whole document and not just the items, because an entity can be highlighted or
    // carry references without being in the list.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            DeselectEntity(e, 0, 0, 0);
    if (bracket)
        Select_RedrawBracket(2);
}

void SelectSet::SelectEntity(EntData* entity, int16_t clearFirst, int16_t highlight,
                             int16_t bracket) {
    if (bracket)
        Select_RedrawBracket(1);
    // This call opens its own bracket. Inside the one opened above, the depth goes 1, 2, 1, so the
    // listeners hear once, at the final close.
    if (clearFirst)
        DeselectAll(1);
    if (entity && hitList) {
        // The first hit record serves as scratch space, so a hit stored there is overwritten. Kind
        // 3 with no index stands for the whole entity.
        SelHit_Reset(&hitList[0]);
        hitList[0].entity = entity;
        hitList[0].kind = 3;
        AddItem(&hitList[0], highlight, 0);
    }
    if (bracket)
        Select_RedrawBracket(2);
}

void SelectSet::SelectLast() {
    EntListClass* ents = DocEntities();
    EntData* last = ents ? ents->GetLastEnt() : nullptr;
    // Does nothing when the document is empty or its last entity is not displayable; the existing
    // selection is kept in every case.
    if (!last || !last->IsDisplayable() || !hitList)
        return;
    Select_RedrawBracket(1);
    SelHit_Reset(&hitList[0]);
    hitList[0].entity = last;
    hitList[0].kind = 3;
    AddItem(&hitList[0], 1, 0);
    Select_RedrawBracket(2);
}

int16_t SelectSet::SplitMultiIndexItems() {
    // Fixes the end of the walk, so the items appended below are not visited themselves.
    const int32_t start = count;
    for (int32_t i = 0; i < start; ++i) {
        // Starts at 1 because the first index stays with its item: 3, 5, 8 appends one item for 5
        // and one for 8. The capacity test keeps two slots free.
        for (int32_t k = 1; k < list[i].indexCount && count < capacity - 2; ++k) {
            SelHit& slot = list[count];
            SelHit_Reset(&slot);
            slot.entity = list[i].entity;
            slot.kind = list[i].kind;
            slot.indices[0] = list[i].indices[k];
            if (k < SelHit::kMaxPoints)
                slot.points[0] = list[i].points[k];
            slot.indexCount = 1;
            ++count;
        }
    }
    if (count > capacity - 3)
        Grow();
    return 1;
}

// ---- selection state of the document ------------------------------------------------------------

void Select_Create() {
    // Must come before the construction: the constructor sets the shared hit records and default
    // filter, which the destruction resets.
    Select_Destroy();
    gSelect = new SelectSet();
}

void Select_Destroy() {
    delete gSelect;
    gSelect = nullptr;
    gHitList = nullptr;
    gDefaultFilter = SelFilter();
    gBracketDepth = 0;
    gMarksSwitch = 0;
}

bool Select_IsSelected(EntData* entity) {
    return entity && entity->IsDisplayable() && (entity->IsHighlighted(255) || entity->NumRefs > 0);
}

// Despite the parameter's name, a nonzero value counts them all, and 0 stops at the first and
// answers 1.
int32_t Select_Count(int16_t onlyAny) {
    int32_t n = 0;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext()) {
        if (!Select_IsSelected(e->GetEnt()))
            continue;
        if (!onlyAny)
            return 1;
        ++n;
    }
    return n;
}

int16_t Select_CollectSelected(int16_t source, qenList* out) {
    if (!gSelect || !DocEntities() || !out)
        return 0;
    // Source 0 gives document order with each entity met once; other values give item order, where
    // an entity with several items is appended several times. The list passed in is not emptied
    // first.
    if (source == 0) {
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (Select_IsSelected(e->GetEnt()))
                out->Append(e->GetEnt());
        return 1;
    }
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (e && !e->IsDeleted(255))
            out->Append(e);
    }
    return 1;
}

int16_t Select_SelectHighlighted() {
    if (!gSelect || !gHitList)
        return 0;
    // Taking items from the end avoids shifting the rest down each time.
    while (gSelect->GetCount() > 0)
        gSelect->RemoveItemAt(gSelect->GetCount() - 1);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!Select_IsSelected(e))
            continue;
        // Comes after the selection test, which reads the references. An entity that only carried
        // references thus becomes a highlighted whole-entity item.
        e->SetRefs(0, nullptr, 0);
        SelHit_Reset(&gHitList[0]);
        gHitList[0].entity = e;
        gHitList[0].kind = 3;
        // Duplicates need no search here, as the list started empty.
        gSelect->AddItem(&gHitList[0], 1, 1);
    }
    return 1;
}

void Select_RedrawBracket(int16_t step) {
    if (step == 1) {
        ++gBracketDepth;
        return;
    }
    if (step == 3) {
        // Resets without telling the listeners, unlike a close.
        gBracketDepth = 0;
        return;
    }
    if (step != 2)
        return;
    if (gBracketDepth > 0)
        --gBracketDepth;
    else
        gBracketDepth = 0;
    // Only the outermost close reports the change. A close at depth 0 reports as well, since the
    // depth is still 0.
    if (gBracketDepth == 0)
        DocEvents().SelectionChanged();
}

int32_t Select_BracketDepth() { return gBracketDepth; }

bool Select_InCurrentDrawingView(const EntData* entity) {
    if (!entity)
        return false;
    const EntData* view = gDocument ? gDocument->activeDrawingView : nullptr;
    // With no active drawing view, the entities whose view id is 0 belong to the current one.
    return entity->Header.drawingViewId == (view ? view->GetId() : 0);
}

int16_t Select_MarksSwitch() { return gMarksSwitch; }
void Select_SetMarksSwitch(int16_t value) { gMarksSwitch = value; }

void Select_DrawMarksThroughTarget(EntData* entity, int16_t mode) {
    DrawOut().SelectionMarks(entity, mode);
}
