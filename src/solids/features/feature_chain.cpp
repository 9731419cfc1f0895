// Feature chains: collecting, rebuilding in order, applying edits, copies with their inputs.
#include "solids/features/feature_chain.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/history_result_solid.h"
#include "prefs/prefs_store.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/solid_edit.h"
#include "solids/features/xform_copy.h"

namespace {

constexpr uint32_t kTextRebuilding = 931;
constexpr uint32_t kTextEditFailed = 5174;
constexpr uint32_t kTextRefsNotFound = 5175;
constexpr uint32_t kTextEditFailedAgain = 5176;
constexpr uint32_t kTextChainFailed = 5177;
constexpr uint32_t kTitleFeatureError = 4633;
constexpr uint8_t kKindTransformCopy = 220;
constexpr const char* kNoLayerName = "???????";

// Checks the type tag before the cast, and answers null for a null pointer or an entity that is
// not a solid. Callers rely on this to skip list entries without testing them first.
SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
}

std::string Text(uint32_t id) {
    const char* t = gIString ? gIString->GetString(id) : nullptr;
    return t ? t : "";
}

std::string NameOf(EntData* e) {
    if (!e)
        return "";
    char buffer[256] = {0};
    const char* name = e->GetName(buffer, static_cast<int32_t>(sizeof buffer));
    return name ? name : "";
}

// The name is turned into a std::string on return, so it stays valid even if it points into the
// local buffer. No entity, no layer table and an empty name all give the placeholder, so a message
// always has something after "Layer=".
std::string LayerNameOf(EntData* e) {
    const char* name = nullptr;
    char buffer[256] = {0};
    if (e && DocLayers())
        name = DocLayers()->GetLayerName(static_cast<uint16_t>(e->Header.layer), buffer,
                                         static_cast<int32_t>(sizeof buffer));
    return name && name[0] ? name : kNoLayerName;
}

// "text:name (root Layer=layer)" of a chain's failure.
std::string ChainMessage(uint32_t id, EntData* failing, EntData* root, EntData* last) {
    // The solid named in the brackets is the chain's history result, or the root itself when there
    // is none. It can therefore differ from the failing feature named before the brackets, and the
    // layer comes from a third entity, the last of the chain.
    EntData* result = root ? GetHistoryResultSolid(root, 0) : nullptr;
    if (!result)
        result = root;
    return Text(id) + ":" + NameOf(failing) + " (" + NameOf(result) + " Layer=" +
           LayerNameOf(last) + ")";
}

std::string ShortMessage(uint32_t id, EntData* failing) {
    return Text(id) + ":" + NameOf(failing);
}

// Null means the end of the chain as well as a failed lookup, and it is what ends the loops in
// CollectTargetChain and FindEarlierInChain.
EntData* NextInChain(EntData* e) {
    EntData* next = nullptr;
    if (!e || !GetNthTargetSolid(e, 1, &next, 1))
        return nullptr;
    return next;
}

// Takes null on purpose, so that two steps can be nested: a missing first parent passes through
// the outer call as null.
EntData* ParentOfKind(EntData* e, uint8_t kind) {
    EntData* parent = nullptr;
    if (!e || !LINK_GetPLink(e->Links, kind, 1, &parent))
        return nullptr;
    return parent;
}

bool PreferencesAskFullUpdate() {
    return gPrefsStore && gPrefsStore->GeneralGroup() &&
           gPrefsStore->GeneralGroup()->GetAutoRegen() != 0;
}

// Stops at the first failure that is reported. Solids earlier in the list have been regenerated by
// then, later ones are not tried, and the full update at the end is not reached.
int16_t ApplyEdits(const std::vector<EntData*>& list, bool keepFailed) {
    for (EntData* e : list) {
        SolidClass* solid = AsSolid(e);
        if (!solid)
            continue;
        // Read before PreRebuildFixup and Changed, so that it describes the state the solid came
        // in with, whatever those calls do to it.
        const bool failedBefore = solid->FeatureState == SOLID_FEATURE_FAILED;
        if (!solid->PreRebuildFixup()) {
            if (keepFailed && failedBefore)
                continue;
            ShowFeatureError(ShortMessage(kTextRefsNotFound, solid).c_str());
            return 0;
        }
        if (!solid->Changed()) {
            // With keepFailed, a solid that was already failed is passed over silently and the
            // loop goes on, so the answer can be 1 although this solid still has no good result. A
            // solid that fails for the first time ends the run in both modes.
            if (keepFailed && failedBefore)
                continue;
            ShowFeatureError(
                ShortMessage(keepFailed ? kTextEditFailedAgain : kTextEditFailed, solid).c_str());
            return 0;
        }
    }
    if (PreferencesAskFullUpdate())
        return LinkMgr::UpdateAll(0);
    return 1;
}


} // namespace

// ---- chains ---------------------------------------------------------------------------------

bool CollectTargetChain(EntData* solid, std::vector<EntData*>& list) {
    // Seeding the set with the list's present content keeps the list free of duplicates. The walk
    // ends at the first entity already seen and does not step over it, which also breaks a loop of
    // links. With {root} in the list and a chain root, A, B, the list becomes {root, A, B}; if B
    // led back to A, the walk would end there.
    std::set<EntData*> seen(list.begin(), list.end());
    if (SolidClass* s = AsSolid(solid); s && !s->FeatureRefs)
        s->PostRebuildFixup();
    // The starting solid is marked as seen but not appended, so a caller that wants it in the list
    // has to put it there first, as FeatureChain_Rebuild does.
    seen.insert(solid);
    for (EntData* e = NextInChain(solid); e && seen.insert(e).second; e = NextInChain(e)) {
        if (SolidClass* s = AsSolid(e); s && !s->FeatureRefs)
            s->PostRebuildFixup();
        list.push_back(e);
    }
    return !list.empty();
}

void MarkChainFailed(const std::vector<EntData*>& list) {
    for (EntData* e : list) {
        SolidClass* s = AsSolid(e);
        // Only solids still carrying the mark are touched. If A was rebuilt and lost its mark, B
        // failed and C was waiting, then B and C become failed and A keeps its state.
        if (s && s->IsDirty(255)) {
            s->SetDirty(0);
            s->FeatureState = SOLID_FEATURE_FAILED;
        }
    }
}

int16_t FeatureChain_Rebuild(EntData* solid, int16_t showProgress) {
    // Any solid of the chain may be passed in, because the work starts from its root. Without a
    // solid as root the answer is 0 and no message is shown.
    SolidClass* root = AsSolid(FindRootSolid(solid));
    if (!root)
        return 0;
    std::vector<EntData*> list;
    // A clean root with a body stays out of the list. If nothing follows it, the list is empty,
    // the loop below does not run and the answer is 1.
    if (root->IsDirty(255) || !root->Body)
        list.push_back(root);
    CollectTargetChain(root, list);
    // A list holding nothing but a history result has no feature to run, so its mark is cleared
    // without calling Changed and without opening the progress display.
    if (list.size() == 1 && AsSolid(list[0]) &&
        AsSolid(list[0])->GetKind() == SOLID_KIND_HISTORY_RESULT) {
        list[0]->SetDirty(0);
        return 1;
    }
    const int32_t total = static_cast<int32_t>(list.size());
    const auto endProgress = [&]() {
        if (showProgress)
            Progress().End(1);
    };
    for (int32_t i = 0; i < total; ++i) {
        SolidClass* s = AsSolid(list[static_cast<size_t>(i)]);
        if (!s)
            continue;
        if (showProgress)
            Progress().Show(1, (Text(kTextRebuilding) + NameOf(s)).c_str(), total, 1, i);
        // Tested when the solid's turn comes, not while collecting, so a mark set by the rebuild
        // of an earlier solid still counts. A split solid without a body is rebuilt only when it
        // is marked.
        const bool needed =
            s->IsDirty(255) || (!s->Body && s->GetKind() != SOLID_KIND_SPLIT);
        if (!needed)
            continue;
        // The references have to be found again before Changed uses them. A solid without a
        // reference list skips this step. This exit does not call MarkChainFailed, unlike the one
        // after a failed rebuild.
        if (s->FeatureRefs && !s->PreRebuildFixup()) {
            ShowFeatureError(ChainMessage(kTextRefsNotFound, s, root, list.back()).c_str());
            endProgress();
            return 0;
        }
        if (s->IsDisplayable())
            s->Draw(0);
        if (!s->Changed()) {
            ShowFeatureError(ChainMessage(kTextChainFailed, s, root, list.back()).c_str());
            MarkChainFailed(list);
            endProgress();
            return 0;
        }
        if (s->IsDisplayable())
            s->Draw(1);
    }
    endProgress();
    return 1;
}

int16_t RebuildChainsOfChildren(EntData* entity) {
    if (!entity)
        return 1;
    qenList children;
    LinkMgr::CollectLinked(&children, entity, LINK_DIR_TO_CHILD, LINK_ALL);
    // The result of each rebuild is ignored, so one failing chain does not keep the others from
    // being tried. Several children may belong to one chain; a later pass over it handles only
    // what is still marked or without a body.
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        auto* child = static_cast<EntData*>(children.GetItem(i));
        if (AsSolid(child))
            FeatureChain_Rebuild(child, 1);
    }
    return 1;
}

EntData* FindEarlierInChain(EntData* a, EntData* b) {
    std::set<EntData*> seen;
    // Only the chain of a's root is walked. When b belongs to another chain it is not met, and the
    // answer is a, not null.
    for (EntData* e = FindRootSolid(a); e && seen.insert(e).second; e = NextInChain(e))
        if (e == a || e == b)
            return e;
    return nullptr;
}

int16_t ApplyFeatureEdits(const std::vector<EntData*>& list) {
    return ApplyEdits(list, false);
}

int16_t ApplyFeatureEditsKeepFailed(const std::vector<EntData*>& list) {
    return ApplyEdits(list, true);
}

void ShowFeatureError(const char* text) {
    Alerts().Ask(kMessageBoxOk, text ? text : "", Text(kTitleFeatureError).c_str());
}

EntData* GetFeatureSource(EntData* entity, int16_t* fromHistory) {
    if (fromHistory)
        *fromHistory = 0;
    if (!entity)
        return nullptr;
    SolidClass* root = AsSolid(FindRootSolid(entity));
    if (!root || root->GetKind() != kKindTransformCopy)
        return nullptr;
    // The history link is looked for on the root first, and only then on the parent reached
    // through its copy link.
    EntData* source = ParentOfKind(root, LINK_SOLID_HISTORY);
    if (!source)
        source = ParentOfKind(ParentOfKind(root, LINK_COPY), LINK_SOLID_HISTORY);
    if (source)
        source = WalkFeatureChain(source, 0, 0, 0);
    // Set once the root is known to be a transformed copy, even if no source was found. A caller
    // can thus get 1 together with a null result, and has to test both.
    if (fromHistory)
        *fromHistory = 1;
    return source;
}

// ---- copies with their inputs ------------------------------------------------------------

EntData* MapOrCopy(EntData* from, std::vector<EntData*>& list, EntityCopyMap& map) {
    if (!from) {
        LOGGER_Assert("pEntFrom", "featutils", __LINE__);
        return nullptr;
    }
    // Callers are expected to look in the map first. A hit is logged as an assertion, but the
    // existing copy is still returned, so no second one is made.
    if (auto it = map.find(from); it != map.end()) {
        LOGGER_Assert("map_Entities_Old_New.count(pEntFrom) == 0", "featutils", __LINE__);
        return it->second;
    }
    EntData* copy = nullptr;
    if (SolidClass* solid = AsSolid(from)) {
        SolidClass* s = nullptr;
        Solid_CopyFromTo(solid, &s);
        copy = s;
    } else {
        const Matrix3D identity;
        copy = from->CloneTransformed(&identity);
        // The subtype is carried over explicitly for entities that are not solids; the comparison
        // further down logs any copy whose subtype differs from its original.
        if (copy)
            copy->Header.subtype = from->Header.subtype;
    }
    if (!copy) {
        LOGGER_Assert("pEntTo", "featutils", __LINE__);
        return nullptr;
    }
    if (from->IsSubType(255) != copy->IsSubType(255))
        LOGGER_Assert("pEntFrom->IsSubType()==pEntTo->IsSubType()", "featutils", __LINE__);
    list.push_back(copy);
    // Entered before CopyRecursive goes on to the inputs. A path of links that leads back to this
    // entity then finds the copy in the map, which is what ends the recursion.
    map[from] = copy;
    return copy;
}

void RelinkCopies(EntData* fromA, EntData* fromB, EntData* toA, EntData* toB) {
    if (!fromA || !fromB || !toA || !toB)
        return;
    const auto repeat = [](EntData* from, EntData* other, EntData* to, EntData* toOther) {
        const LinkRecord* r = LinkMgr::FindRecordFor(from, other);
        if (!r)
            return;
        // Three fields share one number: kind in the lowest byte, direction in the next, flag
        // above them. Kind 53, direction 1 and flag 4 give 53 + 256 + 262144 = 262453.
        const int32_t packed = r->kind + r->direction * 256 + r->flag * 65536;
        LinkMgr::AddLinkRecord(to, toOther, packed, r->number, r->data, r->dataLength);
    };
    repeat(fromA, fromB, toA, toB);
    repeat(fromB, fromA, toB, toA);
}

EntData* CopyRecursive(EntData* from, EntData* refFrom, EntData* refTo,
                       std::vector<EntData*>& list, EntityCopyMap& map) {
    if (!from) {
        LOGGER_Assert("pEntFrom", "featutils", __LINE__);
        return nullptr;
    }
    // An input shared by two dependants is copied once and linked twice: the second visit only
    // repeats the links to the new dependant and does not walk the inputs again.
    if (auto it = map.find(from); it != map.end()) {
        RelinkCopies(from, refFrom, it->second, refTo);
        return it->second;
    }
    // A transformed copy of a kind without a plain matrix is copied through its source.
    EntData* copyOf = from;
    if (SolidClass* s = AsSolid(from); s && s->GetKind() == kKindTransformCopy) {
        const int16_t matrixKind = XformCopy_GetMatrixKind(from);
        if (matrixKind != 1 && matrixKind != 2 && matrixKind != 4 && matrixKind != 8 &&
            matrixKind != 16) {
            // If no source is found, copyOf stays the entity itself and it is copied like any
            // other.
            EntData* source = ParentOfKind(ParentOfKind(from, LINK_COPY), LINK_SOLID_HISTORY);
            if (source) {
                source = WalkFeatureChain(source, 0, 0, 0);
                // The map entry is made under the source, not under the transformed copy, so a
                // second visit to the same transformed copy misses the first lookup and is caught
                // here.
                if (auto it = map.find(source); it != map.end()) {
                    RelinkCopies(from, refFrom, it->second, refTo);
                    return it->second;
                }
                copyOf = source;
            }
        }
    }
    EntData* copy = MapOrCopy(copyOf, list, map);
    if (!copy)
        return nullptr;
    if (copyOf != from)
        copy->UndoAction(UNDO_FLAG, 2);
    if (refFrom) {
        if (!refTo)
            LOGGER_Assert("pRefEntTo", "featutils", __LINE__);
        else
            RelinkCopies(from, refFrom, copy, refTo);
    }
    // Inputs: the blank solids first, in chain order, then every other parent.
    for (uint8_t selector : {LINK_FLAG4_ONLY, LINK_ALL_NO_FLAG4}) {
        qenList parents;
        LinkMgr::CollectLinked(&parents, from, LINK_DIR_TO_PARENT, selector);
        for (int32_t i = 0; i < parents.GetCount(); ++i)
            if (auto* parent = static_cast<EntData*>(parents.GetItem(i)))
                CopyRecursive(parent, from, copy, list, map);
    }
    return copy;
}

int16_t CopyWithInputs(EntData* entity, std::vector<EntData*>& list, EntData** out) {
    if (out)
        *out = nullptr;
    EntityCopyMap map;
    EntData* copy = nullptr;
    if (AsSolid(entity)) {
        EntData* end = WalkFeatureChain(entity, 0, 1, 0);
        EntData* root = FindRootSolid(entity);
        EntData* start = root ? GetHistoryResultSolid(root, 1) : nullptr;
        if (!start)
            start = entity;
        // Copied before the recursion so that it is already in the map. When the walk up from the
        // end arrives at start, it links to this copy and goes no further into start's own inputs.
        EntData* startCopy = MapOrCopy(start, list, map);
        copy = CopyRecursive(end, start, startCopy, list, map);
    } else {
        copy = CopyRecursive(entity, nullptr, nullptr, list, map);
    }
    if (out)
        *out = copy;
    return copy ? 1 : 0;
}
