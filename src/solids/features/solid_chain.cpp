// Feature chain queries, the chain preview and the created-id lists.
#include "solids/features/solid_chain.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "solids/solid_class.h"
#include "solids/features/xform_copy.h"

namespace {

// The type test comes before the cast, and null or a non-solid gives null. The walks below use
// this both as a filter and as their stop condition.
SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// A feature's result: its first target child, looking through split solids.
EntData* ResultOf(EntData* e) {
    EntData* result = nullptr;
    if (!e || !GetNthTargetSolid(e, 1, &result, 1))
        return nullptr;
    return result;
}

// The first parent of any link kind that is not deleted.
EntData* LiveParentOf(EntData* e) {
    // Link numbers start at 1 and the loop ends at the first number without a link. A deleted
    // parent is skipped, not taken as the end.
    EntData* parent = nullptr;
    for (int32_t n = 1; e && LINK_GetPLink(e->Links, LINK_ALL, n, &parent); ++n)
        if (parent && !parent->IsDeleted(255))
            return parent;
    return nullptr;
}

// Compares ids for plain equality, while FindNewIds goes through GEI_IdsMatch; the two can answer
// differently for the same pair of ids.
bool ListHolds(const qenList& list, int32_t id) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const auto* value = static_cast<const int32_t*>(list.GetItem(i));
        if (value && *value == id)
            return true;
    }
    return false;
}

// The entities FindChainEnd visits, in order, from the entity to the end.
std::vector<EntData*> ChainEndPath(EntData* entity) {
    std::vector<EntData*> path;
    std::set<EntData*> seen;
    // An entity without a result continues at a live parent, which can lead back to where the walk
    // came from, so the set of visited entities is what ends it. If A's result is B and B's live
    // parent is A, the path is A, B and the end is B. A null entity gives an empty path.
    for (EntData* e = entity; e && seen.insert(e).second;) {
        path.push_back(e);
        EntData* next = ResultOf(e);
        if (!next)
            next = LiveParentOf(e);
        e = next;
    }
    return path;
}

std::vector<int32_t> Ids(const qenList& list) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (const auto* id = static_cast<const int32_t*>(list.GetItem(i)))
            ids.push_back(*id);
    return ids;
}

// The own ids of a solid: from its body, else from its stored list.
std::vector<int32_t> OwnIds(SolidClass* solid, int16_t kind) {
    if (!solid)
        return {};
    qenList fromBody(static_cast<int32_t>(sizeof(int32_t)), 10);
    GEI_GetEntityIds(solid, kind, &fromBody);
    std::vector<int32_t> ids = Ids(fromBody);
    // The stored list is used only when the body yields no ids at all; the two sources are never
    // merged. Kind 1 means faces, any other kind edges.
    if (ids.empty())
        ids = Ids(kind == 1 ? solid->FaceIds : solid->EdgeIds);
    return ids;
}

// Only the first link is looked at. If that parent is not a solid the answer is null, and
// FindNewIds then takes every id of the solid as new.
SolidClass* FirstSolidParent(SolidClass* solid) {
    EntData* parent = nullptr;
    if (!solid || !LINK_GetPLink(solid->Links, LINK_ALL, 1, &parent))
        return nullptr;
    return AsSolid(parent);
}

void FindNewIds(SolidClass* solid, int16_t kind, qenList* out) {
    if (!solid || !out)
        return;
    const std::vector<int32_t> own = OwnIds(solid, kind);
    const std::vector<int32_t> parent = OwnIds(FirstSolidParent(solid), kind);
    const size_t most = std::max(own.size(), parent.size());
    size_t added = 0;
    for (int32_t id : own) {
        if (added >= most)
            break;
        // An id is new when no id of the parent matches it. If the solid has 4, 7 and 9 and the
        // parent's ids match 4 and 7, only 9 is appended.
        if (std::any_of(parent.begin(), parent.end(),
                        [id](int32_t p) { return GEI_IdsMatch(id, p, 0) != 0; }))
            continue;
        out->Append(&id);
        ++added;
    }
}

void AppendIds(const std::vector<int32_t>& ids, qenList* out) {
    if (!out)
        return;
    for (int32_t id : ids)
        out->Append(&id);
}

} // namespace

// ---- walks ----------------------------------------------------------------------------------

EntData* WalkFeatureChain(EntData* entity, int32_t acceptDeleted, int32_t acceptHidden,
                          int32_t) {
    std::set<EntData*> seen;
    EntData* current = entity;
    while (AsSolid(current) && seen.insert(current).second) {
        EntData* moved = current;
        EntData* accepted = nullptr;
        // A result that is passed over still advances moved, so the search goes on behind it. If
        // nothing further on is accepted, the last entity reached is returned, even if it is
        // itself deleted or consumed.
        for (EntData* r = ResultOf(moved); r && seen.insert(r).second; r = ResultOf(moved)) {
            moved = r;
            const bool passOver = (r->IsDeleted(255) && !acceptDeleted) ||
                                  (r->Header.consumed && !acceptHidden);
            if (!passOver) {
                accepted = r;
                break;
            }
        }
        if (!accepted || !AsSolid(accepted))
            return moved;
        // Hidden results are accepted on the first step only.
        current = accepted;
        acceptHidden = 0;
        // The inner loop has already marked this entity as visited. Without the erase, the insert
        // in the outer condition would fail and the walk would stop at the first accepted result.
        seen.erase(current);
    }
    return current;
}

EntData* FindChainEnd(EntData* entity) {
    const std::vector<EntData*> path = ChainEndPath(entity);
    return path.empty() ? entity : path.back();
}

EntData* FindRootSolid(EntData* entity) {
    std::set<EntData*> seen;
    EntData* solid = entity;
    // Climbs one flag-4 solid parent at a time, taking the first where there are several. A solid
    // without such a parent is its own root, and a non-solid comes back unchanged.
    while (AsSolid(solid) && seen.insert(solid).second) {
        EntData* next = nullptr;
        EntData* parent = nullptr;
        for (int32_t n = 1; LinkMgr::GetFlag4Parent(solid, n, &parent); ++n)
            if (AsSolid(parent)) {
                next = parent;
                break;
            }
        if (!next)
            break;
        solid = next;
    }
    return solid;
}

bool FindHistorySolid(EntData* entity, int32_t id, SolidClass** out, int16_t listKind,
                      int16_t) {
    if (out)
        *out = nullptr;
    std::set<EntData*> seen;
    // The search runs from the root towards the end, so the earliest solid holding the id is
    // found, not the latest. Entities that are not solids are stepped over. The stored id lists
    // are read, not the bodies.
    for (EntData* e = FindRootSolid(entity); e && seen.insert(e).second; e = ResultOf(e)) {
        SolidClass* s = AsSolid(e);
        if (s && ListHolds(listKind == 1 ? s->FaceIds : s->EdgeIds, id)) {
            if (out)
                *out = s;
            return true;
        }
    }
    return false;
}

int16_t FindFeatureBaseSolid(EntData* entity, SolidClass** out) {
    if (out)
        *out = nullptr;
    SolidClass* solid = AsSolid(entity);
    if (!solid)
        return 0;
    int32_t faceId = -1, edgeId = -1;
    bool root = false;
    // Takes the first record with a usable id; both 0 and -1 count as none, and -1 is the answer
    // when there is no such record.
    const auto firstRecordId = [solid]() {
        for (int32_t i = 0; i < solid->GetParamCount(); ++i)
            if (const SolidParam* p = solid->GetParamAt(i); p && p->paramId != -1 && p->paramId != 0)
                return p->paramId;
        return -1;
    };
    switch (solid->GetKind()) {
    case 175: case 176: case 211: case 235:
        edgeId = firstRecordId();
        break;
    case 200: case 201: case 202: case 218: case 219: case 220:
        root = true;
        break;
    case 212: case 213: case 214: case 215: case 221: case 225: case 231: case 233: case 234:
    case 239: case 243: case 244:
        faceId = solid->RefId1;
        break;
    case 230:
        // A feature of this kind without a recorded face falls back to the root solid.
        faceId = firstRecordId();
        root = faceId == -1;
        break;
    case 236:
        // S1 decides which reference is which: with 1, RefId2 is the face and RefId1 the edge;
        // with 2, RefId1 is the face; with 3, RefId1 is the edge.
        if (solid->S1 == 1)
            faceId = solid->RefId2;
        else if (solid->S1 == 2)
            faceId = solid->RefId1;
        if (solid->S1 == 1 || solid->S1 == 3)
            edgeId = solid->RefId1;
        break;
    default: {
        EntData* parent = nullptr;
        // Other kinds rest on their direct parent, so only the first flag-4 parent is asked and no
        // id is searched for.
        if (LinkMgr::GetFlag4Parent(solid, 1, &parent) && AsSolid(parent)) {
            if (out)
                *out = AsSolid(parent);
            return 1;
        }
        return 0;
    }
    }
    if (root) {
        SolidClass* r = AsSolid(FindRootSolid(solid));
        if (out)
            *out = r;
        return r ? 1 : 0;
    }
    int16_t found = 0;
    SolidClass* hit = nullptr;
    if (faceId != -1 && FindHistorySolid(solid, faceId, &hit, 1, 0)) {
        found = 1;
        if (out)
            *out = hit;
    }
    // When both ids are set, the edge is looked up last and its solid replaces the one found for
    // the face. The face's solid stands only if the edge is not found.
    if (edgeId != -1 && FindHistorySolid(solid, edgeId, &hit, 2, 0)) {
        found = 1;
        if (out)
            *out = hit;
    }
    return found;
}

int16_t SyncHistoryResultAttributes(EntData*, EntData*, int32_t) {
    return 0;
}

// ---- chain preview ----------------------------------------------------------------------------

SolidClass* SolidClass::PlaceAtChainEnd() {
    if (SavedBodyFlag)
        return this;
    // 1. The path to the chain's end, with each entity's changed mark.
    const std::vector<EntData*> path = ChainEndPath(this);
    // The marks are read before the body is regenerated or moved, so that the loop below can put
    // back the values from before the preview.
    std::vector<uint8_t> marks;
    for (EntData* e : path)
        marks.push_back(static_cast<uint8_t>(e->IsDirty(255)));
    // 2. The body, kept unmoved.
    if (!Body)
        Regenerate();
    if (!Body)
        return this;
    BodyData* saved = nullptr;
    if (!KernelCopyBody(Body, &saved).ok() || !saved)
        return this;
    // The copy keeps the unmoved shape for RestoreChainPlacement, while Body itself is moved
    // below.
    SavedBody = saved;
    // 3. The placements met on the way: each changed mark is put back, and the transform of
    // a transformed copy behind the solid moves its body (groups hold no placement here).
    for (size_t i = 0; i < path.size(); ++i) {
        path[i]->SetDirty(marks[i]);
        Matrix3D m;
        // The solid's own entry at index 0 is left out. The matrices are applied in path order,
        // which matters: a shift by 10 along X followed by a quarter turn about Z takes the origin
        // to (0,10,0), the reverse order to (10,0,0).
        if (i > 0 && XformCopy_GetMatrix(path[i], &m))
            GEI_TransformEntity(this, &m);
    }
    // 4. The display of the moved body.
    Tessellate(1, 0, 0);
    // The flag is set last, so a call that returned early for want of a body or a copy leaves
    // nothing for RestoreChainPlacement to undo. It also keeps a second call from moving the body
    // twice.
    SavedBodyFlag = 1;
    return this;
}

SolidClass* SolidClass::RestoreChainPlacement() {
    if (!SavedBodyFlag)
        return this;
    SolidState moved;
    moved.body = Body;
    // The moved body is released before the saved one takes its place. The solid then owns the
    // saved body, so SavedBody is cleared without a delete. The facets are only cleared here, not
    // rebuilt.
    GEI_DeleteCachedBody(&moved);
    ClearFacets();
    GEI_StoreEntity(this, SavedBody);
    SavedBody = nullptr;
    SavedBodyFlag = 0;
    return this;
}

namespace {

template <typename F>
void ForPreviewedSolids(F f) {
    // Solids are chosen by their flags at the time of the call. One that loses ChainPreview or its
    // highlight between placing and restoring is not visited by the restore, so restore before
    // clearing either flag. The callback must leave the list node in place, since its successor is
    // read afterwards.
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext())
        if (SolidClass* s = AsSolid(node->GetEnt()); s && s->ChainPreview && s->Header.highlight)
            f(s);
}

} // namespace

void PlaceHighlightedSolids() {
    ForPreviewedSolids([](SolidClass* s) { s->PlaceAtChainEnd(); });
}

void RestoreHighlightedSolids() {
    ForPreviewedSolids([](SolidClass* s) { s->RestoreChainPlacement(); });
}

// ---- created-id lists -------------------------------------------------------------------------

void Solid_CollectEdgeIds(SolidClass* solid, qenList* out) {
    AppendIds(OwnIds(solid, 2), out);
}

void Solid_CollectFaceIds(SolidClass* solid, qenList* out) {
    AppendIds(OwnIds(solid, 1), out);
}

void Solid_FindNewEdgeIds(SolidClass* solid, qenList* out) {
    FindNewIds(solid, 2, out);
}

void Solid_FindNewFaceIds(SolidClass* solid, qenList* out) {
    FindNewIds(solid, 1, out);
}

bool IdListLacks(const qenList& list, int32_t id) {
    return !ListHolds(list, id);
}

int16_t Solid_CollectNewFaceIds(SolidClass* solid, qenList* out) {
    if (!solid || !out)
        return 1;
    EntData* parentEntity = nullptr;
    const bool hasParent = LINK_GetPLink(solid->Links, LINK_ALL, 1, &parentEntity) && parentEntity;
    // For this kind the referenced face RefId1 is the only id reported, without comparing any
    // lists.
    if (hasParent && solid->GetKind() == 244) {
        out->Append(&solid->RefId1);
        return 1;
    }
    const std::vector<int32_t> own = OwnIds(solid, 1);
    if (!hasParent) {
        AppendIds(own, out);
        return 1;
    }
    // Unlike Solid_FindNewFaceIds, this compares for exact equality. A first parent that is not a
    // solid gives an empty list here, so all the solid's ids are appended.
    qenList parentIds(static_cast<int32_t>(sizeof(int32_t)), 10);
    AppendIds(OwnIds(AsSolid(parentEntity), 1), &parentIds);
    for (int32_t id : own)
        if (IdListLacks(parentIds, id))
            out->Append(&id);
    return 1;
}

// ---- the solid's own lists ---------------------------------------------------------------------

SolidClass::FeatureMadeIds& SolidClass::FeatureMade() {
    // The record is created on first write access; the const getters below do not create it and
    // answer with a shared empty list instead.
    if (!featureMade_)
        featureMade_ = std::make_unique<FeatureMadeIds>();
    return *featureMade_;
}

namespace {
const qenList& NoIds() {
    static const qenList none{static_cast<int32_t>(sizeof(int32_t)), 10};
    return none;
}
}  // namespace

const qenList& SolidClass::NewEdgeIds() const { return featureMade_ ? featureMade_->edges : NoIds(); }

const qenList& SolidClass::NewFaceIds() const { return featureMade_ ? featureMade_->faces : NoIds(); }

void SolidClass::SetNewIds(const std::vector<int32_t>& edges, const std::vector<int32_t>& faces) {
    // Nothing is allocated just to store two empty lists. If the record already exists, empty
    // input does go on and clears both lists.
    if (!featureMade_ && edges.empty() && faces.empty())
        return;
    FeatureMadeIds& ids = FeatureMade();
    for (auto [list, values] : {std::pair{&ids.edges, &edges}, std::pair{&ids.faces, &faces}}) {
        list->RemoveAll(0, 0);
        for (int32_t id : *values)
            list->Append(&id);
    }
}

void SolidClass::RebuildNewEdgeIds() {
    qenList& ids = FeatureMade().edges;
    // The search only appends, so the old ids have to go first or they would be listed again.
    ids.RemoveAll(0, 0);
    Solid_FindNewEdgeIds(this, &ids);
}

void SolidClass::RebuildNewFaceIds() {
    qenList& ids = FeatureMade().faces;
    ids.RemoveAll(0, 0);
    Solid_FindNewFaceIds(this, &ids);
}

void GEI_AppendFeatureName(SolidClass* solid, const KernelResult& result, char* buffer,
                           int32_t capacity) {
    if (solid == nullptr || buffer == nullptr || capacity <= 0)
        return;
    // The name is found from the edge blamed for the failure: its id is looked up in the edge
    // lists of the solid's history. A missing edge, an id of -1 or an id not found there leaves
    // the text as it was.
    const KernelRef edge = GEI_FirstBlamedEdge(result.blamed);
    if (edge.IsNull())
        return;
    const int32_t id = GEI_GetEntityId(edge);
    if (id == -1)
        return;
    SolidClass* feature = nullptr;
    // If the edge belongs to the failing solid itself, nothing is added; only another feature of
    // the history is named.
    if (!FindHistorySolid(solid, id, &feature, 2, 0) || feature == nullptr || feature == solid)
        return;
    IStringRef words(5000);
    char name[256];
    feature->GetName(name, static_cast<int32_t>(sizeof name));
    const std::string tail = std::string(": ") + words.Text() + " " + name;
    // The tail is joined to what the buffer already holds, so the caller must pass terminated
    // text.
    StrCatN(buffer, tail.c_str(), static_cast<uint32_t>(capacity));
}
