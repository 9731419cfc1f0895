// Change propagation over links and the regeneration of changed entities and their inputs.
#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>


#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_hooks.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "document/selection/select_set.h"
#include "base/run_state.h"
#include "document/document.h"
#include "document/document_events.h"

namespace {

// Offers Resolve Links (or takes the offer back) and tells the interface.
void SetResolvePending(bool pending) {
    // Without a document the flag has nowhere to go, yet the interface is still told;
    // ResolvePending then answers false.
    if (gDocument)
        gDocument->resolvePending = pending;
    DocEvents().ResolvePendingChanged();
}

// No document counts as not being in sketch mode, so callers need no test of their own.
bool SketchMode() { return gDocument && gDocument->sketchMode; }

// With no string table loaded the text is empty rather than null, so DoLinkCommand can build a
// std::string from it.
const char* RegenText(uint32_t id) { return gIString ? gIString->GetString(id) : ""; }

// Children of an entity that a change goes on into; pushed so that they come off the stack in
// chain order.
void PushPropagationChildren(EntData* e, std::vector<EntData*>& stack, bool* changed) {
    // The height of the stack on entry bounds the reversal below to what this call pushes; entries
    // of earlier calls keep their places. Children A, B, C are pushed in that order and turned
    // into C, B, A, so A is popped first.
    const size_t first = stack.size();
    for (LinkRecord* r = e->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_CHILD && LinkMgr::ShouldPropagateTo(r->other))
            stack.push_back(r->other);
    // The flag is only ever raised here, never lowered, so a caller's earlier true survives an
    // entity without children.
    if (stack.size() > first && changed)
        *changed = true;
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
}

} // namespace

// Decides whether a change passes from a parent to this child. A refused child is neither marked
// nor walked through, so what hangs behind it is reached only by another path.
bool LinkMgr::ShouldPropagateTo(EntData* child) {
    if (!child)
        return false;
    if (child->IsType(QEN_RENDERPROPS) || child->IsType(QEN_MODELRENDERPROPS))
        return false;
    // A solid of subtype 53 takes part only while it has children of its own to hand the change
    // to.
    if (child->IsType(QEN_SOLID) && child->IsSubType(255) == 53)
        return CountLinked(child, LINK_DIR_TO_CHILD, LINK_ALL) > 0;
    if (SketchMode() && child->IsType(QEN_SOLID) && child->IsSubType(255) == 237)
        return false;
    return true;
}

// Marks depth first over a work list. With option 0 the entity itself is not marked at the start,
// only what depends on it; with option 1 it is marked before its children are gathered.
int16_t LinkMgr::PropagateChange(int16_t option, EntData* entity) {
    if (option != 0 && option != 1) {
        LOGGER_Assert("opt == 0 || opt == 1", "linkmgr", 3019);
        option = 0;
    }
    if (gDocument && !gDocument->linkPropagation)
        return 0;
    if (!entity || entity->IsDeleted(255))
        return 0;
    if (entity->IsDirty(255))
        return 1;  // already marked: also ends cycles
    bool changed = false;
    if (option == 1) {
        entity->SetDirty(1);
        changed = true;
    }
    // A work list marks every dependant once, however long the chain.
    std::vector<EntData*> stack;
    PushPropagationChildren(entity, stack, &changed);
    while (!stack.empty()) {
        EntData* e = stack.back();
        stack.pop_back();
        // An entity can be pushed by several parents before it is popped. For a diamond A to B and
        // C, both to D, D is pushed twice but marked once, as the second pop finds it dirty. The
        // same test ends cycles, and a deleted entity stops the walk on its branch.
        if (e->IsDeleted(255) || e->IsDirty(255))
            continue;
        e->SetDirty(1);
        PushPropagationChildren(e, stack, nullptr);
    }
    // State 2 means that a change during the running UpdateAll has already been announced.
    // UpdateAll sets 1, the first change raises it to 2, and later ones return here, so a long
    // pass does not notify the interface for each change. In state 0 each change made outside
    // sketch mode notifies.
    if (!changed || !gDocument || gDocument->propagationState == 2)
        return 1;
    if (!SketchMode())
        SetResolvePending(true);
    if (gDocument->propagationState == 1)
        gDocument->propagationState = 2;
    return 1;
}

void LinkMgr::InvalidateChildren(EntData* entity, int16_t saveUndo, int16_t alsoConsumedTargets) {
    if (!entity || !entity->Links)
        return;
    // The starting entity counts as seen from the outset, so a cycle of child links leading back
    // to it does not queue it again.
    std::unordered_set<EntData*> seen{entity};
    std::vector<EntData*> work{entity};
    while (!work.empty()) {
        EntData* e = work.back();
        work.pop_back();
        for (LinkRecord* r = e->Links; r; r = r->next) {
            EntData* other = r->other;
            if (!other)
                continue;
            if (r->direction == LINK_DIR_TO_CHILD && (r->flag == 1 || r->flag == 4)) {
                // A child reached over two paths is erased and deleted, or recorded for undo, just
                // once.
                if (!seen.insert(other).second)
                    continue;
                if (other->IsDisplayable())
                    other->Draw(5);
                if (saveUndo)
                    other->UndoAction(UNDO_FLAG, 1);
                else
                    other->SetDeleted(2);
                // The child's links are left in place; only its state changes. That is why its
                // chain can still be walked for the next level, and why r->next stays usable in
                // this loop.
                work.push_back(other);
            } else if (r->direction == LINK_DIR_TO_PARENT && r->flag == 4 && alsoConsumedTargets) {
                // Going up a feature link, the parent is erased, and deleted only if it is a
                // consumed solid. It is not queued, so its other dependants are not visited from
                // here.
                if (other->IsDisplayable())
                    other->Draw(5);
                if (other->IsType(QEN_SOLID) && other->Header.consumed) {
                    if (saveUndo)
                        other->UndoAction(UNDO_FLAG, 1);
                    else
                        other->SetDeleted(2);
                }
            }
        }
    }
}

// Acts on this solid alone and does not follow its links. A solid that is not consumed is erased
// from the display but stays undeleted.
void LinkMgr::InvalidateFeatureSolid(EntData* solid, int16_t saveUndo) {
    if (!solid)
        return;
    if (solid->IsDisplayable())
        solid->Draw(5);
    if (solid->IsType(QEN_SOLID) && solid->Header.consumed) {
        if (saveUndo)
            solid->UndoAction(UNDO_FLAG, 1);
        else
            solid->SetDeleted(2);
    }
}

bool LinkMgr::NeedsRegeneration(EntData* parent, EntData* entity) {
    if (!parent)
        return false;
    // The changed mark outranks the kind tests below: even a split solid or a surface of kind 50
    // to 54 is rebuilt when it is dirty.
    if (parent->IsDirty(255))
        return true;
    if (parent->IsType(QEN_SOLID)) {
        // A split piece's parent is rebuilt only for a piece that lost its body.
        if (parent->IsSubType(255) == 205)
            return entity && entity->IsType(QEN_SOLID) && entity->IsSubType(255) == 204 &&
                   !Doc_HasKernelBody(entity);
        return !Doc_HasKernelBody(parent);
    }
    if (parent->IsType(QEN_ASURFACE)) {
        const int16_t kind = parent->IsSubType(255);
        // Both ends of the range are excluded: kinds 50 and 54 answer false even without a body,
        // while 49 and 55 are judged by their body.
        return (kind < 50 || kind > 54) && !Doc_HasKernelBody(parent);
    }
    if (parent->IsType(QEN_ACURVE) && parent->IsSubType(255) == 1) {
        // An edge curve follows the body its edge was taken from.
        EntData* source = nullptr;
        for (LinkRecord* r = parent->Links; r; r = r->next)
            if (r->direction == LINK_DIR_TO_PARENT && r->kind == LINK_EDGE_SURF) {
                // Only the first such record counts; if it has no entity the answer is false.
                source = r->other;
                break;
            }
        return source && (source->IsType(QEN_SOLID) || source->IsType(QEN_ASURFACE)) &&
               !Doc_HasKernelBody(source);
    }
    return false;
}

// Regenerates the changed sketches behind a surface of kind 36: for each parent of the surface,
// the first child linked by LINK_SKETCH is regenerated if it is dirty. Answers 0 at the first
// failure, leaving the remaining parents unvisited, and 1 for any other entity.
int16_t LinkMgr::UpdateSketchSources(EntData* parent) {
    if (!parent || !parent->IsType(QEN_ASURFACE) || parent->IsSubType(255) != 36)
        return 1;
    EntData* source = nullptr;
    for (int32_t n = 1; LINK_GetPLink(parent->Links, LINK_ALL, n, &source); ++n) {
        EntData* driven = nullptr;
        if (source && GetChild(source->Links, LINK_SKETCH, 1, &driven) && driven &&
            driven->IsDirty(255) && !driven->Changed())
            return 0;
    }
    return 1;
}

// Recurses towards the inputs, so the deepest one is regenerated first: if C depends on B and B on
// A, with A and B marked, the order is A, B, and C is left to the caller. The inputs of a parent
// that needs no regeneration are not examined.
int16_t LinkMgr::UpdateDependents(EntData* entity) {
    if (!entity || entity->IsDeleted(255))
        return 1;
    // The guard marks the entities on the current recursion path. A parent that carries it is
    // skipped, which ends the recursion on cyclic links, so every exit past this point has to
    // clear it.
    entity->SetFlags(ENT_FLAG_REGEN_GUARD);
    EntData* parent = nullptr;
    for (int32_t n = 1; LINK_GetPLink(entity->Links, LINK_ALL, n, &parent); ++n) {
        if (!parent || parent->IsDeleted(255) || parent->TestFlags(ENT_FLAG_REGEN_GUARD, true))
            continue;
        // Runs before the parent is judged, so that its sketches are up to date when it is
        // rebuilt. The answer is not used: a failed sketch does not stop the update.
        UpdateSketchSources(parent);
        if (NeedsRegeneration(parent, entity)) {
            // The parent's inputs come first, then the parent itself.
            if (!UpdateDependents(parent) || !parent->Changed()) {
                // A guard left set here would make later updates pass over this entity as an
                // input.
                entity->ClearFlags(ENT_FLAG_REGEN_GUARD);
                return 0;
            }
        }
    }
    entity->ClearFlags(ENT_FLAG_REGEN_GUARD);
    return 1;
}

bool CountDirtyEntities(int32_t* count) {
    int32_t n = 0;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || e->IsDeleted(255) || !e->IsDirty(255))
            continue;
        ++n;
        if (!count)
            break;
    }
    if (count)
        *count = n;
    return n > 0;
}

// Rebuilds the dirty solids in document order and stops at the first failure. Solids of subtype
// 237 are left out.
bool LinkMgr::RebuildChangedSolids(bool* redrawView) {
    bool result = true;
    bool anyRebuilt = false;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node && result;
         node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        // The header field serves as a scratch mark during this pass, so any earlier value in it
        // is lost.
        e->Header.linkCount = 0;  // the rebuilt mark
        if (!e->IsType(QEN_SOLID) || e->IsSubType(255) == 237)
            continue;
        if (!e->IsDirty(255)) {
            e->SetDirty(0);
            continue;
        }
        if (e->IsDeleted(255)) {
            e->SetDirty(0);
            continue;
        }
        // The solid is rebuilt with its whole feature chain, in chain order; each solid
        // rebuilt sets its own rebuilt mark.
        if (redrawView)
            *redrawView = true;
        anyRebuilt = true;
        if (!Doc_RebuildFeatureChain(e, 0))
            result = false;
        else
            e->Header.linkCount = 1;
    }
    // Changed marks are dropped only after the loop and only for solids with the rebuilt mark.
    // This runs after a failure too, so solids already finished are not offered again.
    if (anyRebuilt)
        for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
            EntData* e = node->GetEnt();
            if (e && e->IsType(QEN_SOLID) && e->IsDirty(255) && e->Header.linkCount)
                e->SetDirty(0);
        }
    return result;
}

// Answers 0 only when the entity's own Changed fails. Clean or deleted entities, and those whose
// inputs failed, answer 1 and do not make a strict UpdateAll fail.
int16_t LinkMgr::RegenerateOne(EntData* entity, int32_t /*total*/, int32_t* index, bool* redrawView) {
    if (!entity || entity->IsDeleted(255) || !entity->IsDirty(255))
        return 1;
    if (!UpdateDependents(entity))
        return 1;  // passed over in this pass
    if (index)
        ++*index;
    if (entity->IsDisplayable() && redrawView)
        *redrawView = true;
    if (!entity->IsDirty(255))
        return 1;  // regenerated as an input of another entity meanwhile
    return entity->Changed();
}

// Deleted entities lose their mark as well. The interface is told only if something was marked.
void LinkMgr::ClearAllChanged() {
    bool any = false;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (e && e->IsDirty(255)) {
            e->SetDirty(0);
            any = true;
        }
    }
    if (any)
        SetResolvePending(false);
}

// One changed solid is enough, so the search stops there and the interface is told once. Other
// changed entities do not bring the offer back.
void LinkMgr::EnableResolveIfSolidsChanged() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (e && e->IsDirty(255) && e->IsType(QEN_SOLID)) {
            SetResolvePending(true);
            return;
        }
    }
}

// Solids are rebuilt first and everything still marked follows in document order. With nothing
// marked, or in sketch mode, both steps are skipped and the result stays 1.
int16_t LinkMgr::UpdateAll(int16_t strict) {
    if (!gDocument)
        return 1;
    const uint8_t escape = gRunState.escapeAllowed;
    gRunState.escapeAllowed = 0;
    int32_t count = 0;
    CountDirtyEntities(&count);
    gDocument->propagationState = 1;
    int16_t result = 1;
    bool redrawView = false;
    if (count > 0 && !SketchMode()) {
        result = RebuildChangedSolids(&redrawView) ? 1 : 0;
        if (result) {
            // The changed solids rebuilt, what the regenerations can compute at once starts.
            std::shared_ptr<void> ahead;
            // The hook is optional. Its handle is held until the end of this block, so it outlives
            // the loop that regenerates the entities.
            if (Doc_EntityHooks().regenerateAhead) {
                std::vector<EntData*> changed;
                for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node;
                     node = node->GetNext())
                    if (EntData* e = node->GetEnt(); e && !e->IsDeleted(255) && e->IsDirty(255))
                        changed.push_back(e);
                ahead = Doc_EntityHooks().regenerateAhead(changed);
            }
            int32_t index = 1;
            // A failure does not end the loop; the remaining entities still get their turn. Only
            // with strict does it turn the result to 0.
            for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node;
                 node = node->GetNext())
                if (node->GetEnt() && !RegenerateOne(node->GetEnt(), count, &index, &redrawView) &&
                    strict)
                    result = 0;
        }
    }
    // Changes made during the pass may have raised the offer, so it is withdrawn first.
    // EnableResolveIfSolidsChanged must come after this, or its new offer would be lost.
    SetResolvePending(false);
    gDocument->propagationState = 0;
    if (result)
        ClearAllChanged();
    else
        EnableResolveIfSolidsChanged();
    gRunState.escapeAllowed = escape;
    DocEvents().EntitiesRegenerated();
    return result;
}

bool LinkMgr::ResolvePending() { return gDocument && gDocument->resolvePending; }

// Handles any displayable dirty entity except surfaces and solids, not curves alone. Inputs are
// not updated first, and the answer of Changed is ignored.
void LinkMgr::RegenerateChangedCurves() {
    if (!gDocument)
        return;
    const uint8_t escape = gRunState.escapeAllowed;
    gRunState.escapeAllowed = 0;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !e->IsDirty(255) || !e->IsDisplayable() || e->IsType(QEN_ASURFACE) ||
            e->IsType(QEN_SOLID))
            continue;
        // Drawn once with the old shape and once with the new one, so the first call must come
        // before Changed.
        e->Draw(5);
        e->Changed();
        e->Draw(5);
    }
    gRunState.escapeAllowed = escape;
}

bool PlaySoundEntity(EntData* entity) { return entity && entity->IsType(QEN_SOUND); }

void LinkMgr::DoLinkCommand(int16_t command) {
    if (command == 10) {
        // Pick entities and play the sound entities among them.
        Alerts().ShowMessage(1, RegenText(5167));
        const SelFilter filter = Doc_SelectionFilter();
        if (!Doc_PickEntities(filter, 1))
            return;
        for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node;
             node = node->GetNext()) {
            EntData* e = node->GetEnt();
            if (e && e->Header.highlight && e->IsDisplayable())
                PlaySoundEntity(e);
        }
        return;
    }
    if (command != 5)
        return;
    // Link removal works on the present selection, so an empty one ends with a message before the
    // user is asked to confirm.
    if (Select_Count(1) == 0) {
        Alerts().ShowMessage(1, RegenText(696));
        return;
    }
    std::string text = std::string(RegenText(928)) + " " + RegenText(929);
    if (!AlertBox(2, text.c_str(), RegenText(930)))
        return;
    Select_RedrawBracket(1);
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !e->Header.highlight || !e->IsDisplayable())
            continue;
        e->DetachLinks(0, 1);
        AddLink(e, e, LINK_SOLID_HISTORY, 0, 1);  // refused: each entity is its own result
    }
    Select_RedrawBracket(2);
    // Reached whenever the user confirmed, even if no selected entity was displayable.
    if (DocUndo())
        DocUndo()->ClearAll();
}
