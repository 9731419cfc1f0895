// The undo actions: their recorders and what each kind does on undo and redo.
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/log.h"
#include "base/memory.h"
#include "document/active_view.h"
#include "document/doc_extents.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "document/selection/select_set.h"
#include "document/document.h"

namespace {

// Records entity, layer and view changes as UndoAction objects on the open command, and runs them
// on undo and redo. Points, headers, link chains and class data are exchanged with the live state,
// so one function serves both directions; flags, removal and groups have separate undo and redo
// branches. Recorders copy the state as it stands, so they belong before the change. While
// captureFor is set they append nothing, and only SaveMiscData stores anything, into the capturing
// action. Link chains need a second pass, MendLinks, once all of them have been exchanged.
void Trace(const char* text) { LOGGER_TraceIn("Trace_Undo", text, __FILE__, __LINE__); }

// Indexed by action kind, so the order must follow the kind numbers. Entry 0 also stands in for
// numbers outside 1 to 15.
const char* const kKindNames[16] = {
    "Default",           "UNDO_PTS",          "UNDO_FLAGS",         "UNDO_REMOVE",
    "UNDO_XFORM",        "UNDO_FLAG",         "UNDO_MISC_DATA",     "UNDO_LINKS",
    "UNDO_UNGROUP",      "UNDO_REPLACE_LINKS", "UNDO_VIEW",         "UNDO_REDO_DELETE",
    "UNDO_LAYER_VISIBLE", "UNDO_LAYER_WORK",  "UNDO_LAYER_REMOVE",  "UNDO_ACURVE_COPY"};

void TraceKind(const char* prefix, int32_t kind, bool ignored) {
    std::string text = prefix;
    text += kind > 0 && kind < 16 ? kKindNames[kind] : "Default";
    // A number outside the table is marked ignored whatever the caller passed: kind 16 is traced
    // as "Default <Ignored>".
    if (ignored || kind <= 0 || kind >= 16)
        text += " <Ignored>";
    Trace(text.c_str());
}

// "Redraw": drawn only when the entity is displayable.
void Redraw(EntData* e) {
    if (e && e->IsDisplayable())
        e->Draw(5);
}

// Null means no source, no points or no memory, so a caller that must notice a failed allocation
// has to compare with the count, as RunPts does. The caller owns the block and releases it with
// MemFree.
Pt3D* CopyPoints(const Pt3D* source, int32_t n) {
    if (!source || n <= 0)
        return nullptr;
    auto* copy = static_cast<Pt3D*>(MemAlloc(sizeof(Pt3D) * static_cast<size_t>(n)));
    if (copy)
        std::memcpy(static_cast<void*>(copy), source, sizeof(Pt3D) * static_cast<size_t>(n));
    return copy;
}

// The records stay in the chain with an empty far end, which MendPartners passes over.
void NullLinksTo(LinkRecord* chain, const EntData* gone) {
    for (LinkRecord* r = chain; r; r = r->next)
        if (r->other == gone) {
            r->other = nullptr;
            r->otherId = -1;
        }
}

// 0 marks a direction that has no opposite. MendPartners takes it to mean that no answering record
// is expected and leaves such links alone.
uint8_t OppositeDirection(uint8_t direction) {
    return direction == LINK_DIR_TO_CHILD    ? LINK_DIR_TO_PARENT
           : direction == LINK_DIR_TO_PARENT ? LINK_DIR_TO_CHILD
                                             : 0;
}

// The flag is not compared: two records that differ only in flag count as the same link.
bool SameLink(const LinkRecord* a, const LinkRecord* b) {
    return a->other == b->other && a->kind == b->kind && a->number == b->number &&
           a->direction == b->direction;
}

bool ChainHas(const LinkRecord* chain, const LinkRecord* record) {
    for (const LinkRecord* r = chain; r; r = r->next)
        if (SameLink(r, record))
            return true;
    return false;
}

// Counts records of whatever kind, number and direction, so that pairs whose two records do not
// match exactly can still be weighed against each other.
int32_t CountPointingAt(const LinkRecord* chain, const EntData* other) {
    int32_t n = 0;
    for (const LinkRecord* r = chain; r; r = r->next)
        if (r->other == other)
            ++n;
    return n;
}

// The record on other that answers record on holder: the same link the other way round.
LinkRecord* ExactPartner(const EntData* holder, const LinkRecord* record, EntData* other) {
    const uint8_t back = OppositeDirection(record->direction);
    for (LinkRecord* r = other->Links; r; r = r->next)
        if (r->other == holder && r->kind == record->kind && r->number == record->number &&
            r->direction == back)
            return r;
    return nullptr;
}

// A link is two records, one on each entity. When chains of links are put back on entities
// (undo or redo), the entities at the other ends follow: links an entity gave up lose their
// records there, and links it got back get them again. Without this, an entity created or
// changed in the same step keeps a record pointing at an entity that no longer answers it.
// Where two ends the step recorded disagree (an entity made in the step was recorded after
// the link to it was made), the end recorded first wins: its record is the older state.
void MendPartners(EntData* holder, const LinkRecord* left,
                  const std::unordered_set<const EntData*>& settled) {
    // First pass, over the chain the holder gave up. A link that is also in the holder's present
    // chain was not lost, and a settled far end keeps its records.
    for (const LinkRecord* r = left; r; r = r->next) {
        EntData* other = r->other;
        if (!other || other == holder || !OppositeDirection(r->direction) ||
            ChainHas(holder->Links, r) || settled.count(other))
            continue;
        LinkRecord* partner = ExactPartner(holder, r, other);
        // Without an exact partner a looser match is taken, but only when the holder has no link
        // left to that entity. Otherwise the record found could be the answer to a link that still
        // stands.
        if (!partner && CountPointingAt(holder->Links, other) == 0)
            partner = LinkMgr::FindRecordFor(other, holder);
        if (partner)
            LinkMgr::RemoveRecord(other, partner);
    }
    // Second pass, over the chain the holder has now: each link that lacks an answer at its far
    // end is either answered or dropped.
    LinkRecord* r = holder->Links;
    while (r) {
        // Fetched first because r may be removed from the chain below.
        LinkRecord* next = r->next;
        EntData* other = r->other;
        // Without an exact partner the counts decide. With two records here and one coming back, 1
        // >= 2 fails and the link is mended; with two coming back it is left as it is.
        const uint8_t back = OppositeDirection(r->direction);
        // (A pair whose records differ in kind or number still counts as answered.)
        if (!other || other == holder || !back || ExactPartner(holder, r, other) ||
            CountPointingAt(other->Links, holder) >= CountPointingAt(holder->Links, other)) {
            r = next;
            continue;
        }
        // The far end was recorded earlier and its chain is the older state, so the holder's
        // unanswered record goes instead of a new one being added over there.
        if (settled.count(other)) {
            LinkMgr::RemoveRecord(holder, r);
        } else {
            // Kept aside for the new record, whose own number may be chosen by the chain.
            const int16_t number = r->number;
            // The third argument packs three values: kind in the low byte, the reversed direction
            // from bit 8, the flag from bit 16. Kind 3, direction 2 and flag 1 give 3 + 512 +
            // 65536 = 66051.
            LinkMgr::AddLinkRecord(other, holder, r->kind | back << 8 | r->flag << 16, number,
                                   nullptr, 0);
            // (Number 0 asks the chain for a free number: the pair keeps the stored one.)
            LinkRecord* added = other->Links;
            // The new record is looked for at the end of the chain. If the last record does not
            // point at the holder, no number is changed.
            while (added && added->next)
                added = added->next;
            if (added && added->other == holder)
                added->number = number;
        }
        r = next;
    }
}

// Every entity below entity through flag-1 or flag-4 child links, each once.
void CollectDependants(EntData* entity, std::vector<EntData*>& out) {
    // The entity itself starts in the seen set, so a cycle of links leading back to it neither
    // lists it nor loops forever.
    std::unordered_set<EntData*> seen{entity};
    std::vector<EntData*> work{entity};
    while (!work.empty()) {
        EntData* e = work.back();
        work.pop_back();
        // insert answers true only the first time, so a child reached through two parents is
        // listed and followed once.
        for (LinkRecord* r = e->Links; r; r = r->next)
            if (r->other && r->direction == LINK_DIR_TO_CHILD && (r->flag == 1 || r->flag == 4) &&
                seen.insert(r->other).second) {
                out.push_back(r->other);
                work.push_back(r->other);
            }
    }
}

} // namespace

// ---- actions --------------------------------------------------------------------------------

UndoAction::~UndoAction() {
    // freeFunc runs while the bytes can still be read and may release what they refer to, but not
    // the block itself, which MemFree releases next.
    if (misc && freeFunc)
        freeFunc(misc, miscSize);
    MemFree(misc);
    MemFree(points);
    delete header;
    LinkMgr::FreeChain(copyLinks);
    LinkMgr::FreeChain(otherLinks);
    // Only a curve copy is owned by its action. For the other kinds that use it, second is an
    // entity of the document and must not be deleted here.
    if (kind == UNDO_ACURVE_COPY && second) {
        EntData* copy = second;
        second = nullptr;
        delete copy;
    }
}

// Has to run before an entity's memory goes away. The action stays in its command with null
// pointers, and the run functions then leave that entity out.
void UndoAction::ForgetEntity(const EntData* gone) {
    if (entity == gone)
        entity = nullptr;
    if (second == gone)
        second = nullptr;
    NullLinksTo(copyLinks, gone);
    NullLinksTo(otherLinks, gone);
}

void UndoAction::RunPts() {
    if (!entity)
        return;
    // Without a point array the count is taken as 0, whatever NumDefPts says.
    const int32_t n = entity->Pts ? entity->NumDefPts : 0;
    if (pointCount == 0 && n == 0)
        return;
    // Equal points end the run before anything is drawn or dependants are told. The tolerance
    // holds per coordinate: a difference of 0.0000005 is equal, one of 0.000002 is not.
    if (n == pointCount && points && entity->Pts) {
        bool same = true;
        for (int32_t i = 0; i < n && same; ++i)
            same = std::fabs(points[i].x - entity->Pts[i].x) < 1e-6 &&
                   std::fabs(points[i].y - entity->Pts[i].y) < 1e-6 &&
                   std::fabs(points[i].z - entity->Pts[i].z) < 1e-6;
        if (same)
            return;
    }
    EntData* member = nullptr;
    if (entity->IsDisplayable() || LinkMgr::GetChild(entity->Links, LINK_GROUP, 1, &member))
        entity->Draw(5);
    // Dependants are told twice, here with the old points and again after the exchange with the
    // new ones.
    LinkMgr::PropagateChange(1, entity);
    // Exchange the saved points with the entity's, so the same run redoes.
    Pt3D* current = CopyPoints(entity->Pts, n);
    if (n > 0 && !current)
        return;  // no memory: nothing changes
    // The saved block is freed right after this call, so the entity must not keep the pointer.
    // With 4 points saved and 6 on the entity, the entity ends with 4 and the action with 6.
    entity->AssignPts(points, pointCount);
    MemFree(points);
    points = current;
    pointCount = current ? n : 0;
    // The deleted mark is lifted only for the second notification, so that it runs for a live
    // entity, and is then put back as it was.
    const uint8_t deleted = entity->Header.deleted;
    entity->Header.deleted = 0;
    LinkMgr::PropagateChange(1, entity);
    entity->Header.deleted = deleted;
    Redraw(entity);
    entity->Header.drawn = 1;
}

void UndoAction::RunFlags() {
    if (!entity || !header)
        return;
    Redraw(entity);
    // A full copy taken before SetLayer touches the header; it becomes the saved state for the
    // opposite run.
    FlagData current = entity->Header;
    const uint8_t quality = current.displayQuality;
    const RGB8 colour = current.lineStyle.color;
    // The layer is changed through the entity's own method before the whole header is overwritten,
    // when the old layer number is still in place.
    entity->SetLayer(header->layer, entity);
    // A highlight that was on when the header was recorded is not brought back.
    header->highlight = 0;
    entity->Header = *header;
    *header = current;
    // The header already holds the restored quality, and below it the restored colour. The setters
    // are still called when the value differs, so that the entity can react to the change.
    if (entity->Header.displayQuality != quality)
        entity->SetDisplayQuality(entity->Header.displayQuality);
    const RGB8 now = entity->Header.lineStyle.color;
    if ((now.red != colour.red || now.green != colour.green || now.blue != colour.blue) && !entity->IsType(QEN_GROUP))
        entity->SetPenRecord(&now);
    if (entity->IsDisplayable() || entity->Header.groupKind != 0) {
        entity->Draw(5);
        entity->Header.drawn = 1;
    }
}

// Applies the command's transform to the entity (undo holds the inverse, redo the original).
void UndoAction::RunTransform() {
    if (!entity || !command)
        return;
    Redraw(entity);
    // Transform gets a local copy, so the command's matrix stays the same for each entity that
    // uses it.
    Matrix3D m = command->transform;
    entity->Transform(XFORM_ALL_POINTS, &m);
    entity->Tessellate(1, 0, 0);
    Redraw(entity);
    entity->Header.drawn = 1;
}

// Puts the replaced entity back in its links and keeps the other for the next step.
void UndoAction::RunReplaceLinks() {
    if (!entity || !second)
        return;
    // With old entity A and new entity B recorded, undo calls this with B, A and the swap then
    // makes redo call it with A, B.
    LinkMgr::ReplaceLinkedEntity(second, entity);
    std::swap(entity, second);
}

// Swaps the current view's kind with the stored one.
void UndoAction::RunView(bool* repaintNeeded) {
    if (repaintNeeded)
        *repaintNeeded = true;
    ActiveView& view = Doc_ActiveView();
    if (view.Exists()) {
        // Read before it is overwritten: a stored 2 and a current 5 leave the view at 2 and the
        // action holding 5 for the next run.
        const uint8_t code = view.StandardView();
        view.SetStandardView(static_cast<uint8_t>(value));
        value = code;
    }
    SetExtentsStale(1);
}

void UndoAction::RunLinks() {
    if (!entity || !otherLinksSet)
        return;
    // The recorded chain and the entity's chain change places: the next run swaps them back.
    LinkRecord* current = entity->Links;
    // Only pointers change hands, so each chain keeps a single owner. The far ends are not touched
    // here; MendLinks sees to them.
    entity->Links = copyLinks;
    copyLinks = current;
    entity->Header.drawn = 1;
}

void UndoCommand::MendLinks() {
    // Every chain is in place before any far end is mended (the actions run in one order for
    // undo and redo alike), then the ends are taken in the order they were recorded.
    std::unordered_set<const EntData*> settled;
    // After RunLinks, copyLinks holds the chain the entity just gave up, which is what the mending
    // needs as its list of lost links.
    for (UndoAction* a = first; a; a = a->next)
        if (a->kind == UNDO_LINKS && a->entity && a->otherLinksSet) {
            MendPartners(a->entity, a->copyLinks, settled);
            // Entered only after its own mending. From here on, entities recorded later can no
            // longer add or remove records on this one.
            settled.insert(a->entity);
        }
}

void UndoAction::RunMisc() {
    if (!entity) {
        LOGGER_Assert("saveEnt", __FILE__, __LINE__);
        return;
    }
    Trace("RestoreMiscData");
    Redraw(entity);
    if (misc && restore) {
        // The class's present state is caught first so that the opposite run can restore it.
        // The class records through the active history, which is normally this one.
        UndoList* lists[2] = {command ? command->list : nullptr, DocUndo()};
        UndoAction caught;
        UndoAction* saved[2] = {nullptr, nullptr};
        // Both entries can be the same list. Then saved[1] is the address of caught, and the loop
        // that puts the values back must run from 1 down to 0; the other order would leave the
        // list pointing at a dead local.
        for (int i = 0; i < 2; ++i)
            if (lists[i]) {
                saved[i] = lists[i]->captureFor;
                lists[i]->captureFor = &caught;
            }
        // The entity records its class data as it would for a normal step. Because captureFor is
        // set, SaveMiscData fills caught instead of appending an action.
        entity->UndoAction(UNDO_MISC_DATA, 0);
        for (int i = 1; i >= 0; --i)
            if (lists[i])
                lists[i]->captureFor = saved[i];
        restore(entity, misc, miscSize);
        MemFree(misc);
        // If the entity recorded nothing, misc becomes null and the opposite run skips the
        // restore.
        misc = caught.misc;
        miscSize = caught.miscSize;
        restore = caught.restore;
        freeFunc = caught.freeFunc;
        // The block now belongs to this action, so the destructor of caught must find nothing to
        // release.
        caught.misc = nullptr;
        caught.freeFunc = nullptr;
    }
    Redraw(entity);
    entity->Header.drawn = 1;
}

void UndoAction::UndoFlag() {
    FlagData& h = entity->Header;
    // Redraw asks IsDisplayable at the moment of the call, so the order matters: a mode that
    // brings the entity back sets the flag first (1, 2, 3), one that takes it away draws first (4,
    // 5, 7).
    switch (mode) {
    case 1: h.deleted = 0; Redraw(entity); h.drawn = 1; break;
    case 2: h.consumed = 0; Redraw(entity); h.drawn = 1; break;
    case 3: h.shown = 1; Redraw(entity); h.drawn = 1; break;
    case 4: Redraw(entity); h.shown = 0; break;
    case 5: Redraw(entity); h.consumed = 1; h.drawn = 0; break;
    case 6:
        h.highlight = 1;
        if (gSelect && entity->IsDisplayable())
            gSelect->SelectEntity(entity);
        break;
    case 7: Redraw(entity); h.displayFlags &= ~0x01; break;
    case 8: h.displayFlags |= 0x01; Redraw(entity); h.drawn = 1; break;
    // Reversing is its own inverse, so undo and redo do the same.
    case 9: entity->Reverse(); entity->Changed(); entity->Draw(5); break;
    case 10:
        // Only the old value was recorded, so the new one is picked up here for redo. Subtype 3
        // changed to 7: value is 3, undo keeps 7 and sets 3, redo sets 7.
        afterValue = entity->IsSubType(255);
        hasAfterValue = true;
        entity->SetSubType(static_cast<uint8_t>(value));
        break;
    case 11:
        afterValue = h.layer;
        hasAfterValue = true;
        entity->SetLayer(static_cast<int16_t>(value), entity);
        Redraw(entity);
        h.drawn = 1;
        break;
    case 12: Redraw(entity); h.displayFlags &= ~0x04; break;
    case 13: h.displayFlags |= 0x04; Redraw(entity); h.drawn = 1; break;
    case 14: entity->AuxByte = static_cast<uint8_t>(value); entity->Draw(5); break;
    case 16: Redraw(entity); h.displayFlags &= ~0x02; break;
    case 17: h.displayFlags |= 0x02; Redraw(entity); h.drawn = 1; break;
    default: break;
    }
}

void UndoAction::RedoFlag() {
    FlagData& h = entity->Header;
    // The mirror of UndoFlag: each flag returns to what SaveFlag wrote when the step was recorded,
    // such as deleted = 2 for mode 1.
    switch (mode) {
    case 1: Redraw(entity); h.deleted = 2; break;
    case 2: Redraw(entity); h.consumed = 1; break;
    case 3: Redraw(entity); h.shown = 0; break;
    case 4: h.shown = 1; Redraw(entity); break;
    case 5: h.consumed = 0; h.drawn = 1; Redraw(entity); break;
    case 6:
        h.highlight = 0;
        if (gSelect && entity->IsDisplayable())
            gSelect->DeselectEntity(entity, 1, 1, 1);
        break;
    case 7: h.displayFlags |= 0x01; Redraw(entity); break;
    case 8: h.displayFlags &= ~0x01; Redraw(entity); h.drawn = 1; break;
    case 9: entity->Reverse(); entity->Changed(); entity->Draw(5); break;
    case 10:
        // Until an undo has run there is no later value to go to.
        if (hasAfterValue)
            entity->SetSubType(static_cast<uint8_t>(afterValue));
        break;
    case 11:
        if (hasAfterValue)
            entity->SetLayer(static_cast<int16_t>(afterValue), entity);
        Redraw(entity);
        break;
    case 12: h.displayFlags |= 0x04; Redraw(entity); break;
    case 13: h.displayFlags &= ~0x04; Redraw(entity); h.drawn = 1; break;
    case 14: entity->AuxByte = entity->AuxByte == 0 ? 1 : 0; entity->Draw(5); break;
    case 16: h.displayFlags |= 0x02; Redraw(entity); break;
    case 17: h.displayFlags &= ~0x02; Redraw(entity); h.drawn = 1; break;
    default: break;
    }
}

void UndoAction::Undo(bool* repaintNeeded) {
    // Actions run while their command is still on top of the undo list, so the list may move the
    // command only after the last of them. Redo has the same rule for the redo list.
    if (!command || !command->list || command != command->list->TopUndoCmd())
        LOGGER_Assert("command == command->List()->TopUndoCmd()", __FILE__, __LINE__);
    const bool ignored = kind == UNDO_REDO_DELETE;
    TraceKind("UndoAction...", kind, ignored);
    switch (kind) {
    case UNDO_PTS: RunPts(); break;
    case UNDO_FLAGS: RunFlags(); break;
    case UNDO_REMOVE:
        if (entity) {
            entity->SetRefs(0, nullptr, 1);
            Redraw(entity);
            // The entity is only marked and stays in memory, which lets redo bring it back by
            // clearing the mark. The drawing comes before the mark, while the entity can still
            // count as displayable.
            entity->Header.deleted = 2;
            // Any of bits 0, 1 and 4 in the mode leaves the dependants alone. Mode 4 (4 & 0x13 is
            // 0) handles them; mode 16 does not.
            if (!(mode & 0x13)) {
                std::vector<EntData*> children;
                // Collected before InvalidateChildren works on them, while the links are still as
                // the step left them.
                CollectDependants(entity, children);
                LinkMgr::InvalidateChildren(entity, 0, 0);
                for (EntData* child : children)
                    if (!command->FindAction(UNDO_REDO_DELETE, child)) {
                        auto* a = new (std::nothrow) UndoAction();
                        if (a) {
                            a->kind = UNDO_REDO_DELETE;
                            a->entity = child;
                            // The command grows while its actions are being run. That does no harm
                            // if the run reaches the new ones, since undo does nothing for this
                            // kind.
                            command->AppendAction(a);
                        }
                    }
            }
        }
        break;
    case UNDO_XFORM: RunTransform(); break;
    case UNDO_FLAG:
        if (entity)
            UndoFlag();
        break;
    case UNDO_MISC_DATA: RunMisc(); break;
    case UNDO_LINKS: RunLinks(); break;
    case UNDO_UNGROUP:
        // entity is the group and second its former member. Besides the link, the member gets back
        // the group's subtype as its groupKind and its consumed mark; redo clears both.
        if (entity && second) {
            LinkMgr::AddLink(second, entity, LINK_GROUP, 0, 1);
            second->Header.groupKind = static_cast<uint8_t>(entity->IsSubType(255));
            second->Header.highlight = 0;
            second->Header.consumed = 2;
        }
        break;
    case UNDO_REPLACE_LINKS: RunReplaceLinks(); break;
    case UNDO_VIEW: RunView(repaintNeeded); break;
    case UNDO_REDO_DELETE: break;
    case UNDO_LAYER_VISIBLE:
        // Layer 0 stands for no layer, so such an action does nothing. The layer kinds have no
        // branch in Redo.
        if (layer != 0 && DocLayers())
            DocLayers()->SetVisible(static_cast<uint16_t>(layer), true);
        break;
    case UNDO_LAYER_WORK:
        if (layer != 0 && DocLayers())
            DocLayers()->SetCurrentLayer(static_cast<uint16_t>(layer));
        break;
    case UNDO_LAYER_REMOVE:
        if (layer != 0 && DocLayers())
            DocLayers()->RemoveLayer(static_cast<uint16_t>(layer), 0, 0);
        break;
    case UNDO_ACURVE_COPY:
        if (entity && second) {
            Redraw(entity);
            entity->ClearCache(second);
            Redraw(entity);
            entity->Header.drawn = 1;
            // The copy serves a single undo. With second null a further run does nothing, and the
            // destructor has no copy left to delete.
            EntData* copy = second;
            second = nullptr;
            delete copy;
        }
        break;
    default:
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < type && type < UNDO_MAX_ACTION_TYPE", __FILE__,
                      __LINE__);
        break;
    }
}

void UndoAction::Redo(bool* repaintNeeded) {
    if (!command || !command->list || command != command->list->TopRedoCmd())
        LOGGER_Assert("command == command->List()->TopRedoCmd()", __FILE__, __LINE__);
    const bool ignored = kind == UNDO_LAYER_VISIBLE || kind == UNDO_LAYER_WORK ||
                         kind == UNDO_LAYER_REMOVE || kind == UNDO_ACURVE_COPY;
    TraceKind("RedoAction...", kind, ignored);
    switch (kind) {
    case UNDO_PTS: RunPts(); break;
    case UNDO_FLAGS: RunFlags(); break;
    case UNDO_REMOVE:
    // Dependants noted during undo share the branch of the entity itself, so they come back
    // together with it.
    case UNDO_REDO_DELETE:
        if (entity) {
            entity->Header.deleted = 0;
            Redraw(entity);
        }
        break;
    case UNDO_XFORM: RunTransform(); break;
    case UNDO_FLAG:
        if (entity)
            RedoFlag();
        break;
    case UNDO_MISC_DATA: RunMisc(); break;
    case UNDO_LINKS: RunLinks(); break;
    case UNDO_REPLACE_LINKS: RunReplaceLinks(); break;
    case UNDO_VIEW: RunView(repaintNeeded); break;
    case UNDO_UNGROUP:
        // The member leaves its group again (undo linked it back).
        if (entity && second) {
            LinkMgr::Unlink(second, entity);
            second->Header.consumed = 0;
            second->Header.groupKind = 0;
        }
        break;
    default:
        break;
    }
}

// ---- recorders ------------------------------------------------------------------------------

UndoAction* UndoList::NewAction(int32_t kind, EntData* entity) {
    // The action returned is not yet part of the command: the caller must append or delete it.
    // Since null is answered without an open command, callers may use undoTop_ once they have an
    // action.
    if (!undoTop_)
        return nullptr;
    auto* a = new (std::nothrow) UndoAction();
    if (!a)
        return nullptr;
    a->kind = kind;
    a->entity = entity;
    return a;
}

bool UndoList::SavePts(EntData* entity) {
    if (!entity)
        LOGGER_Assert("theEnt", __FILE__, __LINE__);
    // Answers success so that an entity's recording code runs on unhindered while RunMisc
    // captures; the points are not wanted there.
    if (captureFor)
        return true;
    if (!undoTop_ || !entity)
        return false;
    // An entity without points has nothing to save, which counts as success.
    if (!entity->HasPts())
        return true;
    UndoAction* a = NewAction(UNDO_PTS, entity);
    if (!a)
        return false;
    a->points = CopyPoints(entity->Pts, entity->NumDefPts);
    a->pointCount = a->points ? entity->NumDefPts : 0;
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveFlags(EntData* entity) {
    if (!entity)
        LOGGER_Assert("theEnt", __FILE__, __LINE__);
    if (captureFor)
        return true;
    if (!entity)
        return false;
    UndoAction* a = NewAction(UNDO_FLAGS, entity);
    if (!a)
        return false;
    a->header = new (std::nothrow) FlagData(entity->Header);
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveRemove(EntData* entity, int32_t mode) {
    if (captureFor)
        return true;
    if (!entity)
        return false;
    UndoAction* a = NewAction(UNDO_REMOVE, entity);
    if (!a)
        return false;
    a->mode = mode;
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveXform(EntData* entity) {
    if (captureFor)
        return true;
    if (!entity || !undoTop_)
        return false;
    // The matrix belongs to the command, so a second action for the same entity would apply it
    // twice.
    if (undoTop_->FindAction(UNDO_XFORM, entity))
        return true;
    UndoAction* a = NewAction(UNDO_XFORM, entity);
    if (!a)
        return false;
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveFlag(EntData* entity, int32_t mode) {
    if (!entity) {
        LOGGER_Assert("theEnt", __FILE__, __LINE__);
        return false;
    }
    if (captureFor)
        return true;
    UndoAction* a = NewAction(UNDO_FLAG, entity);
    if (!a)
        return false;
    a->mode = mode;
    FlagData& h = entity->Header;
    // Most modes also carry out the change here, so the caller need not set the flag. Modes 10, 11
    // and 14 only note the old value, and the caller makes the change afterwards.
    switch (mode) {
    case 1: h.deleted = 2; break;
    case 2: h.consumed = 1; break;
    case 3: h.shown = 0; break;
    case 4: h.shown = 1; break;
    case 5: h.consumed = 0; break;
    case 6: h.highlight = 0; break;
    case 7: h.displayFlags |= 0x01; break;
    case 8: h.displayFlags &= ~0x01; break;
    case 10: a->value = entity->IsSubType(255); break;
    case 11: a->value = h.layer; break;
    case 12: h.displayFlags |= 0x04; break;
    case 13: h.displayFlags &= ~0x04; break;
    case 14: a->value = entity->AuxByte; break;
    case 16: h.displayFlags |= 0x02; break;
    case 17: h.displayFlags &= ~0x02; break;
    default: break;
    }
    if (mode == 1 || mode == 5) {
        entity->SetRefs(0, nullptr, 1);
        h.highlight = 0;
    }
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveMiscData(EntData* entity, const void* data, int32_t size,
                            UndoRestoreFunc restoreFunc, UndoFreeFunc free) {
    if (!entity)
        LOGGER_Assert("saveEnt", __FILE__, __LINE__);
    // During a capture the target is RunMisc's local action, which already stands for the entity.
    UndoAction* a = captureFor;
    if (a) {
        if (a->misc)
            return true;  // one block per capture
    } else {
        if (!entity)
            return false;
        a = NewAction(UNDO_MISC_DATA, entity);
        if (!a)
            return false;
    }
    // Without data the action is still recorded, but with a null block, and RunMisc then restores
    // nothing.
    if (data && size > 0) {
        a->misc = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
        if (a->misc) {
            std::memcpy(a->misc, data, static_cast<size_t>(size));
            a->miscSize = size;
        }
    }
    a->restore = restoreFunc;
    a->freeFunc = free;
    // A capturing action is a local of RunMisc and must not enter the command, which would keep a
    // pointer to it after it is gone.
    if (a != captureFor)
        undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveLinks(EntData* entity) {
    if (captureFor)
        return true;
    if (!entity || !undoTop_)
        return false;
    // The first record of a step wins: a later copy would already contain links the same step
    // changed.
    if (undoTop_->FindAction(UNDO_LINKS, entity))
        return true;
    UndoAction* a = NewAction(UNDO_LINKS, entity);
    if (!a)
        return false;
    a->copyLinks = LinkMgr::CopyChain(entity->Links);
    if (entity->Links && !a->copyLinks) {
        delete a;  // no memory for the copy: nothing recorded
        return false;
    }
    a->otherLinksSet = true;  // an empty chain is a state of its own
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveUngroup(EntData* group, EntData* member) {
    if (captureFor)
        return true;
    UndoAction* a = NewAction(UNDO_UNGROUP, group);
    if (!a)
        return false;
    // Undo and redo rely on this order: the group in entity, the member in second.
    a->second = member;
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveReplaceLinks(EntData* oldEntity, EntData* newEntity) {
    if (captureFor)
        return true;
    UndoAction* a = NewAction(UNDO_REPLACE_LINKS, oldEntity);
    if (!a)
        return false;
    a->second = newEntity;
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveView() {
    if (captureFor)
        return true;
    UndoAction* a = NewAction(UNDO_VIEW, nullptr);
    if (!a)
        return false;
    a->value = Doc_ActiveView().StandardView();
    undoTop_->AppendAction(a);
    return true;
}

// Layer actions carry a number and no entity. It is stored signed and cast back on use: layer
// 40000 is held as -25536 and becomes 40000 again.
static bool SaveLayerAction(UndoList* list, UndoCommand* top, int32_t kind, int16_t layer) {
    if (list->captureFor)
        return true;
    if (!top)
        return false;
    auto* a = new (std::nothrow) UndoAction();
    if (!a)
        return false;
    a->kind = kind;
    a->layer = layer;
    top->AppendAction(a);
    return true;
}

bool UndoList::SaveLayerVisible(int16_t layer) {
    return SaveLayerAction(this, undoTop_, UNDO_LAYER_VISIBLE, layer);
}
bool UndoList::SaveLayerWork(int16_t layer) {
    return SaveLayerAction(this, undoTop_, UNDO_LAYER_WORK, layer);
}
bool UndoList::SaveLayerRemove(int16_t layer) {
    return SaveLayerAction(this, undoTop_, UNDO_LAYER_REMOVE, layer);
}

bool UndoList::SaveLayerState() {
    if (!DocLayers())
        return true;
    // Only visible layers are recorded and undo only switches layers on, so a layer hidden at this
    // point is not hidden again by undo.
    for (uint16_t n = DocLayers()->GetFirstLayer(LAYER_KIND_DRAWING, 0, 0); n != LAYER_NONE;
         n = DocLayers()->GetNextLayer(n, LAYER_KIND_DRAWING, 0, 0))
        if (DocLayers()->IsVisible(n))
            SaveLayerVisible(static_cast<int16_t>(n));
    SaveLayerWork(static_cast<int16_t>(DocLayers()->GetCurrentLayer()));
    return true;
}

bool UndoList::SaveACurveCopy(EntData* curve) {
    if (!curve) {
        LOGGER_Assert("theCurve", __FILE__, __LINE__);
        return false;
    }
    if (captureFor)
        return true;
    UndoAction* a = NewAction(UNDO_ACURVE_COPY, curve);
    if (!a)
        return false;
    Matrix3D identity;
    // Cloning through a default-constructed matrix, taken as the identity, gives a copy in the
    // same place. The action owns it; if no copy is made, undo leaves the curve as it is.
    a->second = curve->CloneTransformed(&identity);
    undoTop_->AppendAction(a);
    return true;
}

bool UndoList::SaveRedoDelete(EntData* child) {
    if (captureFor)
        return true;
    if (!child)
        return false;
    // Acts on redo only, where it clears the child's deleted mark. Undo finds this action and adds
    // no second one for the same child.
    UndoAction* a = NewAction(UNDO_REDO_DELETE, child);
    if (!a)
        return false;
    undoTop_->AppendAction(a);
    return true;
}
