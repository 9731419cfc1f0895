// Persistent face and edge ids kept in each body's id map, with the rules for numbering,
// carrying over, making unique and matching derived ids.
#include "kernel/kernel_ids.h"

#include <algorithm>
#include <vector>

#include "base/detached_work.h"
#include "kernel/occ_body.h"

namespace {

// Process-wide and plain: work detached from the document never increments it, because GEI_NextId
// sends such callers to a numbering of their own.
int32_t gNextId = 1;

// The ids of one kind of sub-shape of a body in kernel order (-1 for none).
std::vector<int32_t> IdsOf(const BodyData& body, const ShapeIndexMap& map) {
    // Slot i - 1 holds the id of sub-shape i: the kernel map counts from 1, the vector from 0.
    std::vector<int32_t> ids(static_cast<size_t>(map.Extent()));
    for (int32_t i = 1; i <= map.Extent(); ++i)
        ids[static_cast<size_t>(i - 1)] = body.IdOf(map(i));
    return ids;
}

// Sets, keeps or creates the id of one sub-shape (the rules of GEI_SetEntityId).
int32_t SetIdOfShape(BodyData& body, const TopoDS_Shape& sub, int32_t id) {
    // With an entry present, -1 leaves it alone and any other id overwrites it; with none, -1
    // draws a new id. Callers rely on -1 never being stored here.
    int32_t* existing = body.ids.ChangeSeek(sub);
    if (existing) {
        if (id != -1)
            *existing = id;
        return *existing;
    }
    if (id == -1)
        id = GEI_NextId();
    body.ids.Bind(sub, id);
    return id;
}

// Passing -1 fills gaps only, so existing ids survive and the counter moves just for sub-shapes
// without one. With renumber set, an id is drawn for each entry, even where one exists.
void AssignMap(BodyData& body, const ShapeIndexMap& map, int16_t renumber) {
    for (int32_t i = 1; i <= map.Extent(); ++i)
        SetIdOfShape(body, map(i), renumber ? GEI_NextId() : -1);
}

// Each step repairs at most the second occurrence of one id, and the local copy is updated with
// the body so that later steps see the change. For ids 7, 7, 7 the first step turns the second
// into 100007 and raises k to 2; the third step finds 7 at the first and third places and makes
// the third 200007. The first occurrence keeps its id.
void UniquePass(BodyData& body, const ShapeIndexMap& map, std::vector<int32_t>& a) {
    const int32_t n = map.Extent();
    for (int32_t i = 1; i <= n; ++i)
        a[static_cast<size_t>(i - 1)] = body.IdOf(map(i));
    int32_t k = 1;
    for (int32_t i = 0; i < n; ++i) {
        int32_t newId = -1;
        int32_t j = -1;
        if (GEI_DerivedIdFor(a[static_cast<size_t>(i)], k, a.data(), n, &newId, &j)) {
            SetIdOfShape(body, map(j + 1), newId);
            a[static_cast<size_t>(j)] = newId;
            ++k;
        }
    }
}

// Old ids overwrite whatever the new body has at the same place. Places past the old count, or
// whose old id is -1, keep their own id or draw one. Old ids 4, 9 onto three new faces without
// ids, counter at 10, give 4, 9, 10.
void PositionalTransfer(const BodyData& oldBody, const ShapeIndexMap& oldMap,
                        BodyData& newBody, const ShapeIndexMap& newMap) {
    const std::vector<int32_t> oldIds = IdsOf(oldBody, oldMap);
    for (int32_t i = 1; i <= newMap.Extent(); ++i) {
        const int32_t id = i <= oldMap.Extent() ? oldIds[static_cast<size_t>(i - 1)] : -1;
        SetIdOfShape(newBody, newMap(i), id);
    }
}

void FillTransfer(const BodyData& oldBody, const ShapeIndexMap& oldMap,
                  BodyData& newBody, const ShapeIndexMap& newMap) {
    const std::vector<int32_t> oldIds = IdsOf(oldBody, oldMap);
    std::vector<int32_t> newIds = IdsOf(newBody, newMap);
    // Equal counts are taken to mean matching positions, so the old id is then used even if
    // another new sub-shape already carries it. With different counts an id already present in the
    // new body is refused: old 4, 9 onto new 9, -1, -1 with the counter at 12 gives 9, 12, 13.
    const bool sameCount = oldMap.Extent() == newMap.Extent();
    for (int32_t i = 1; i <= newMap.Extent(); ++i) {
        const size_t p = static_cast<size_t>(i - 1);
        if (newIds[p] != -1)
            continue;
        int32_t id = -1;
        if (i <= oldMap.Extent()) {
            const int32_t candidate = oldIds[p];
            const bool usable =
                sameCount || std::find(newIds.begin(), newIds.end(), candidate) == newIds.end();
            if (usable)
                id = candidate;
        }
        if (id == -1)
            id = GEI_NextId();
        // Recorded at once, so the search for later places also sees ids given in this loop.
        newIds[p] = id;
        SetIdOfShape(newBody, newMap(i), id);
    }
}

TopoDS_Shape ShapeOf(const KernelRef& ref) {
    return ref.body ? ref.body->Resolve(ref) : TopoDS_Shape();
}

// A linear scan that stops at the first match, so with repeated or derived ids the kernel order
// decides which one is found. The reference keeps the 1-based index i.
KernelRef FindIn(BodyData* body, KernelKind kind, int32_t id, int16_t derived) {
    if (body == nullptr)
        return KernelRef();
    const ShapeIndexMap& map = body->MapOf(kind);
    for (int32_t i = 1; i <= map.Extent(); ++i)
        if (GEI_IdsMatch(body->IdOf(map(i)), id, derived))
            return KernelRef{body, kind, i};
    return KernelRef();
}

} // namespace

int32_t GEI_GetEntityId(const KernelRef& entity) {
    if (entity.IsNull())
        return -1;
    // The body's own id lives in a field rather than in the id map, so it needs no shape lookup.
    if (entity.kind == KernelKind::Body)
        return entity.body->ownId;
    const TopoDS_Shape sub = ShapeOf(entity);
    return sub.IsNull() ? -1 : entity.body->IdOf(sub);
}

int32_t GEI_SetEntityId(const KernelRef& entity, int32_t id) {
    if (entity.IsNull())
        return -1;
    if (entity.kind == KernelKind::Body) {
        BodyData& body = *entity.body;
        // Same rules as SetIdOfShape, applied to the field: -1 keeps a present id, and otherwise a
        // given id replaces it or a new one is drawn.
        if (body.ownId != -1) {
            if (id != -1)
                body.ownId = id;
            return body.ownId;
        }
        body.ownId = id == -1 ? GEI_NextId() : id;
        return body.ownId;
    }
    const TopoDS_Shape sub = ShapeOf(entity);
    if (sub.IsNull())
        return -1;
    return SetIdOfShape(*entity.body, sub, id);
}

void GEI_ResetIdCounter() {
    gNextId = 1;
}

int32_t GEI_GetIdCounter() {
    return gNextId;
}

int32_t GEI_NextId() {
    // Work detached from the document numbers from 1 on its own; the main thread moves the ids
    // of what it keeps onto the counter's (GEI_TakeDetachedIds).
    if (InDetachedWork())
        return TakeDetachedKernelId();
    return gNextId++;
}

void GEI_TakeDetachedIds(BodyData* body, int32_t count) {
    if (count <= 0)
        return;
    // The base is read before the counter is raised, and the counter is raised even for a null
    // body, so the numbers stay used up. With base 50 and count 3, ids 1, 2, 3 become 50, 51, 52,
    // while -1 and 4 stay as they are.
    const int32_t base = gNextId;
    gNextId += count;
    if (body == nullptr)
        return;
    const auto moved = [base, count](int32_t id) { return id >= 1 && id <= count ? base + id - 1 : id; };
    // Keys are gathered first, so no iterator is open on the map while its values are rewritten.
    // Each value is moved exactly once; a second pass could shift an id that already lies in 1 to
    // count.
    std::vector<TopoDS_Shape> keys;
    for (ShapeIdMap::Iterator it(body->ids); it.More(); it.Next())
        keys.push_back(it.Key());
    for (const TopoDS_Shape& key : keys)
        if (int32_t* id = body->ids.ChangeSeek(key))
            *id = moved(*id);
    body->ownId = moved(body->ownId);
}

int32_t GEI_SyncBodyIdCounter(const BodyData* body) {
    // Detached work's ids are its own: the counter is the main thread's.
    if (InDetachedWork()) {
        SpoilDetachedWork();
        return gNextId;
    }
    if (body == nullptr)
        return gNextId;
    for (const ShapeIndexMap* map : {&body->Edges(), &body->Faces()})
        for (int32_t i = 1; i <= map->Extent(); ++i) {
            const int32_t id = body->IdOf((*map)(i));
            // The counter only ever rises here. Derived ids count too: an edge with 100007 pushes
            // a lower counter to 100008.
            if (id >= gNextId)
                gNextId = id + 1;
        }
    return gNextId;
}

int16_t GEI_AssignIds(BodyData* body, int16_t renumber) {
    if (body == nullptr)
        return 0;
    // Only a body with neither faces nor edges is numbered as a whole; otherwise its own id is
    // left untouched.
    if (body->Faces().IsEmpty() && body->Edges().IsEmpty()) {
        GEI_SetEntityId(KernelRef::Of(body), renumber ? GEI_NextId() : -1);
        return 1;
    }
    AssignMap(*body, body->Faces(), renumber);
    AssignMap(*body, body->Edges(), renumber);
    return 1;
}

void GEI_MakeIdsUnique(BodyData* body) {
    if (body == nullptr)
        return;
    std::vector<int32_t> ids;
    try {
        // One buffer sized for the larger map serves both passes. If it cannot be allocated, the
        // body is left with its ids unchanged. Edges and faces are compared only among themselves,
        // so an edge and a face may share an id.
        ids.resize(static_cast<size_t>(std::max(body->Edges().Extent(), body->Faces().Extent())));
    } catch (const std::bad_alloc&) {
        return;
    }
    UniquePass(*body, body->Edges(), ids);
    UniquePass(*body, body->Faces(), ids);
}

int16_t GEI_DerivedIdFor(int32_t id, int32_t k, const int32_t* ids, int32_t count,
                         int32_t* newId, int32_t* index) {
    if (id == -1 || ids == nullptr)
        return 0;
    int32_t seen = 0;
    int32_t j = -1;
    for (int32_t i = 0; i < count; ++i) {
        // The count goes up only on a match, so the loop stops at the second occurrence and leaves
        // the first alone.
        if (ids[i] == id && ++seen == 2) {
            j = i;
            break;
        }
    }
    if (j < 0)
        return 0;
    // Candidates c1 = id + 100000 k, then each adds 100000 (k + step); the sixth is taken
    // unchecked. Sums are formed in 64 bits and wrap as the 32-bit ids do.
    int64_t candidate = static_cast<int64_t>(id) + int64_t{kDerivedIdStep} * k;
    int32_t chosen = 0;
    for (int32_t step = 1; step <= 6; ++step) {
        chosen = static_cast<int32_t>(static_cast<uint32_t>(candidate));
        if (step == 6 || GEI_IdIsFree(chosen, ids, count))
            break;
        candidate = chosen + int64_t{kDerivedIdStep} * (k + step);
    }
    if (newId)
        *newId = chosen;
    if (index)
        *index = j;
    return 1;
}

int16_t GEI_IdIsFree(int32_t id, const int32_t* ids, int32_t count) {
    if (ids == nullptr)
        return 1;
    for (int32_t i = 0; i < count; ++i)
        if (ids[i] == id)
            return 0;
    return 1;
}

void GEI_TransferIds(BodyData* oldBody, BodyData* newBody, int16_t mode) {
    if (oldBody == nullptr || newBody == nullptr)
        return;
    // Mode 3 lets old ids win over those on the new body; the other modes let ids already there
    // win. Both run edges before faces, which fixes the order in which new ids are drawn.
    if (mode == 3) {
        PositionalTransfer(*oldBody, oldBody->Edges(), *newBody, newBody->Edges());
        PositionalTransfer(*oldBody, oldBody->Faces(), *newBody, newBody->Faces());
    } else {
        FillTransfer(*oldBody, oldBody->Edges(), *newBody, newBody->Edges());
        FillTransfer(*oldBody, oldBody->Faces(), *newBody, newBody->Faces());
    }
}

int16_t GEI_IdsMatch(int32_t a, int32_t b, int16_t derived) {
    if (a == b)
        return 1;
    // Two unequal ids below the step are both base ids and cannot match. Otherwise the bases are
    // compared, so 7 matches 200007, and 100007 matches 200007 as well.
    if (!derived || (a < kDerivedIdStep && b < kDerivedIdStep))
        return 0;
    return GEI_BaseId(a) == GEI_BaseId(b) ? 1 : 0;
}

int32_t GEI_BaseId(int32_t id) {
    if (id < kDerivedIdStep)
        return id;
    // Takes off the multiple of 100000: 300007 gives 7. Exact multiples such as 200000 have no
    // base and give -1, as does anything from 9900000 + 100000 upwards. Ids below the step,
    // negative ones included, come back unchanged.
    for (int32_t k = 1; k <= 99; ++k) {
        const int64_t low = int64_t{kDerivedIdStep} * k;
        if (id > low && id < low + kDerivedIdStep)
            return static_cast<int32_t>(id - low);
    }
    return -1;
}

KernelRef GEI_FindFace(BodyData* body, int32_t id, int16_t derived) {
    return FindIn(body, KernelKind::Face, id, derived);
}

KernelRef GEI_FindEdge(BodyData* body, int32_t id, int16_t derived) {
    return FindIn(body, KernelKind::Edge, id, derived);
}

KernelRef GEI_GetVertexByIndex(BodyData* body, int32_t index) {
    // The argument counts from 0 but references count from 1, hence the shift by one on return.
    if (body == nullptr || index < 0 || index >= body->Vertices().Extent())
        return KernelRef();
    return KernelRef{body, KernelKind::Vertex, index + 1};
}

void GEI_RemoveIdAttribs(BodyData* body) {
    if (body == nullptr)
        return;
    for (const ShapeIndexMap* map : {&body->Faces(), &body->Edges()})
        for (int32_t i = 1; i <= map->Extent(); ++i)
            body->ids.UnBind((*map)(i));
}

int32_t KernelCollectIds(const BodyData* body, int16_t kind, int32_t* ids, int32_t capacity) {
    if (body == nullptr)
        return 0;
    const ShapeIndexMap& map = kind == 1 ? body->Faces() : body->Edges();
    int32_t n = 0;
    for (int32_t i = 1; i <= map.Extent(); ++i) {
        const int32_t id = body->IdOf(map(i));
        if (id == -1)
            continue;
        // Counting goes on past the capacity, so a caller can pass null to learn the size, then
        // call again with a large enough array.
        if (ids && n < capacity)
            ids[n] = id;
        ++n;
    }
    return n;
}

int32_t KernelCount(const BodyData* body, KernelKind kind) {
    if (body == nullptr)
        return 0;
    switch (kind) {
    case KernelKind::Face:
        return body->Faces().Extent();
    case KernelKind::Edge:
        return body->Edges().Extent();
    case KernelKind::Vertex:
        return body->Vertices().Extent();
    // Body and None have no map to count, so they give 0.
    default:
        return 0;
    }
}
