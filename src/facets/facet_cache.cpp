// The facet cache: filling face by face, lookups by face id and by record index, the flat and
// unshared views, and the records "FaceListClass" and "PerFaceInfo".
#include "facets/facet_cache.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/memory.h"
#include "document/stream/document_stream.h"

namespace {

// Keeps a mesh as one record per face, each with growing lists of vertices, normals and triangles.
// Points and triangles are appended to a face found by its id, and one index names both a vertex
// and its normal. Triangles are held in 16 bits an index until one does not fit; the face's list
// is then rebuilt in 32 bits. Callers read a face by id or by position, or take flat arrays over
// all the faces, whose blocks the cache keeps and frees. The stored form has separate normal
// indices, which reading folds back into shared ones.
constexpr int32_t kDPtSize = static_cast<int32_t>(sizeof(DPt3D));
constexpr int32_t kWideFacetSize = static_cast<int32_t>(sizeof(FacetRec));
constexpr int32_t kNarrowFacetSize = static_cast<int32_t>(3 * sizeof(uint16_t));
constexpr int16_t kRecordVersion = 1;

// The largest index a narrow facet holds; a face with more vertices than that indexes starts
// wide.
constexpr int32_t kNarrowMaxIndex = 65535;

// The cast to unsigned turns a negative index into a very large one, -1 into 4294967295, so one
// comparison refuses both ends. A facet with a negative corner therefore makes its list wide,
// which keeps the sign.
bool FitsNarrow(const FacetRec& f) {
    return static_cast<uint32_t>(f.vertex[0]) <= kNarrowMaxIndex &&
           static_cast<uint32_t>(f.vertex[1]) <= kNarrowMaxIndex &&
           static_cast<uint32_t>(f.vertex[2]) <= kNarrowMaxIndex;
}

struct NarrowFacet {
    uint16_t vertex[3];
};
// The lists step through their storage by kNarrowFacetSize while ReverseFacets steps by
// NarrowFacet, so padding in the struct would put the two out of step after the first facet.
static_assert(sizeof(NarrowFacet) == 3 * sizeof(uint16_t), "a narrow facet is three uint16");

// The caller must have asked FitsNarrow first: the cast would turn 65536 into 0, which names
// another vertex.
NarrowFacet Narrow(const FacetRec& f) {
    return {{static_cast<uint16_t>(f.vertex[0]), static_cast<uint16_t>(f.vertex[1]),
             static_cast<uint16_t>(f.vertex[2])}};
}

// A list of items, or null when memory runs out.
qenList* NewItemList(int32_t itemSize, int32_t hint) {
    return new (std::nothrow) qenList(itemSize, hint > 0 ? hint : 0);
}

// A copy whose count differs from the source's after the assignment is discarded, so a list is
// copied in full or not at all. Null is the answer for a null source as well as for a failure; the
// caller has to look at the source to tell them apart.
qenList* CopyList(const qenList* source) {
    if (!source)
        return nullptr;
    auto* copy = new (std::nothrow) qenList(source->GetItemSize(), source->GetGrowBy());
    if (!copy)
        return nullptr;
    *copy = *source;
    if (copy->GetCount() != source->GetCount()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// An empty list answers null even when it has storage, so a non-null result means that there is at
// least one item to read. T must match the list's item size; nothing here compares them.
template <class T> T* FirstItem(const qenList* list) {
    return list && list->GetCount() > 0 ? static_cast<T*>(list->GetStorage()) : nullptr;
}

// A facet list for a face of that many vertices: narrow while every index can fit 16 bits.
qenList* NewFacetList(int32_t hint, int32_t vertexCount) {
    // 65536 vertices have the indices 0 to 65535 and still start narrow; 65537 is the first count
    // to start wide. Too low a count costs a rebuild in WidenFacets later, not a wrong index.
    return NewItemList(vertexCount > kNarrowMaxIndex + 1 ? kWideFacetSize : kNarrowFacetSize, hint);
}

// Items allocated ahead for a stored list: its count, but never more than this, so that a
// damaged count cannot make a large allocation before the data is there.
constexpr int32_t kStoredListFirstBlock = 65536;

// A count of 200 gives 200, one of 1000000 gives 65536; the list then grows as items really
// arrive.
int32_t StoredListStep(int32_t count) {
    return count < kStoredListFirstBlock ? count : kStoredListFirstBlock;
}

// Signed overflow is undefined in C++, so the sum is made in unsigned arithmetic, which wraps.
int32_t Offset(int32_t index, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(index) + static_cast<uint32_t>(by));
}

// Appends the facet of corners v[0..3] as triangles: (0, 1, 2), and for a quadrilateral (a corner
// 3 other than -1) also (2, 3, 0), the same winding and diagonal the display and picking always
// split quadrilaterals by. A quadrilateral with a negative corner names no surface and adds
// nothing. False when memory runs out.
bool AppendCorners(FaceRecord* face, const int32_t* v) {
    FacetRec r;
    r.vertex[0] = v[0];
    r.vertex[1] = v[1];
    r.vertex[2] = v[2];
    if (v[3] == -1)
        return face->AppendFacet(r);
    // Adding nothing still counts as success, so that a reader goes on to the next facet; false
    // would make it give up the whole face. Only a failed append answers false.
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0)
        return true;
    if (!face->AppendFacet(r))
        return false;
    r.vertex[0] = v[2];
    r.vertex[1] = v[3];
    r.vertex[2] = v[0];
    return face->AppendFacet(r);
}

// The count of a stored list; -1 when it is negative or beyond the limit.
int32_t ReadCount(DocumentStream* s, uint8_t type, int32_t limit) {
    const int32_t n = STRM_ReadLong(s, type);
    return n >= 0 && n <= limit ? n : -1;
}

} // namespace

// ---- FaceRecord -----------------------------------------------------------------------------

FaceRecord::FaceRecord() = default;

// The record owns its three lists, so a list handed to it must not be deleted or shared elsewhere.
FaceRecord::~FaceRecord() {
    delete vertices;
    delete normals;
    delete facets;
}

FaceRecord* FaceRecord::FaceRecordCopy(const FaceRecord& source) {
    auto* copy = new (std::nothrow) FaceRecord();
    if (!copy)
        return nullptr;
    copy->faceId = source.faceId;
    copy->colour = source.colour;
    copy->vertices = CopyList(source.vertices);
    copy->normals = CopyList(source.normals);
    copy->facets = CopyList(source.facets);
    // A list the source lacks is rightly null in the copy; only a list the source has and the copy
    // has not is a failure. The copy's destructor then frees the lists that did succeed.
    if ((source.vertices && !copy->vertices) || (source.normals && !copy->normals) ||
        (source.facets && !copy->facets)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Makes the record ready for filling under a new id and reuses the lists it has. The hints size
// only the lists made here, and vertexHint also chooses between narrow and wide facets. False when
// one of the three lists could not be made.
bool FaceRecord::Reset(int32_t id, int32_t vertexHint, int32_t normalHint, int32_t facetHint) {
    if (faceId != -1) {
        for (qenList* list : {vertices, normals, facets})
            if (list)
                list->RemoveAll(0, 0);
    }
    // A list kept wide for earlier facets starts narrow again when the new face may fit.
    if (facets && facets->GetItemSize() == kWideFacetSize && vertexHint <= kNarrowMaxIndex + 1) {
        delete facets;
        facets = nullptr;
    }
    faceId = id;
    if (!vertices)
        vertices = NewItemList(kDPtSize, vertexHint);
    if (!normals)
        normals = NewItemList(kDPtSize, normalHint);
    if (!facets)
        facets = NewFacetList(facetHint, vertexHint);
    return HasLists();
}

DPt3D* FaceRecord::Vertices() const {
    return FirstItem<DPt3D>(vertices);
}

DPt3D* FaceRecord::Normals() const {
    return FirstItem<DPt3D>(normals);
}

// The view is built on the address of the list's storage. WidenFacets deletes that list, so take a
// new view after a call that may add or replace facets.
FacetView FaceRecord::Facets() const {
    return FacetView(FirstItem<const void>(facets), FacetCount(), FacetsAreWide());
}

// No flag records the width: the item size of the list is the only sign of it. A list put into
// facets must therefore be made with one of the two facet sizes.
bool FaceRecord::FacetsAreWide() const {
    return facets && facets->GetItemSize() == kWideFacetSize;
}

// Builds the wide list beside the narrow one and swaps it in only when every facet is copied, so a
// failure leaves the face as it was. Facets keep their order and positions. A list already wide is
// a success with nothing done.
bool FaceRecord::WidenFacets() {
    if (!facets)
        return false;
    if (FacetsAreWide())
        return true;
    const int32_t n = facets->GetCount();
    // The free slots are carried over, so room already set aside is not lost: 10 facets with 6
    // slots free ask for 16.
    const int32_t room = n + facets->GetFreeSlots();
    auto* wide = new (std::nothrow) qenList(kWideFacetSize, room > 0 ? room : 0);
    if (!wide)
        return false;
    const FacetView narrow = Facets();
    for (int32_t i = 0; i < n; ++i) {
        const FacetRec r = narrow[i];
        if (!wide->Append(&r)) {
            delete wide;
            return false;
        }
    }
    // The wide list was made with room as its growth step; the old list's own step is put back for
    // later growth.
    if (facets->GetGrowBy() != 0)
        wide->SetGrowBy(facets->GetGrowBy());
    delete facets;
    facets = wide;
    return true;
}

// Stays narrow as long as it can. Only a facet with an index above 65535 or below 0 causes the
// rebuild, and after it the face takes this wide path for each further facet.
bool FaceRecord::AppendFacet(const FacetRec& facet) {
    if (!facets)
        return false;
    if (FacetsAreWide())
        return facets->Append(&facet) != 0;
    if (FitsNarrow(facet)) {
        const NarrowFacet n = Narrow(facet);
        return facets->Append(&n) != 0;
    }
    // The order matters: WidenFacets replaces the list that facets points to, and only the new one
    // has items of FacetRec's size.
    return WidenFacets() && facets->Append(&facet) != 0;
}

bool FaceRecord::AppendFacets(const FacetRec* first, int32_t n) {
    if (!facets || n < 0 || (n > 0 && first == nullptr))
        return false;
    // The width is settled for the whole batch before anything is appended. A single index of
    // 70000 among the n facets sends all of them in wide, in one AppendMany, instead of changing
    // the list half way.
    bool narrow = !FacetsAreWide();
    for (int32_t i = 0; i < n && narrow; ++i)
        narrow = FitsNarrow(first[i]);
    if (narrow) {
        // AppendMany takes items of the list's own size, so the facets are packed to three 16-bit
        // indices in a temporary array first.
        std::vector<NarrowFacet> packed(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            packed[static_cast<size_t>(i)] = Narrow(first[i]);
        return facets->AppendMany(packed.data(), n) != 0;
    }
    return WidenFacets() && facets->AppendMany(first, n) != 0;
}

// Replaces a facet in place and refuses an index outside the list. When the new corners do not fit
// 16 bits the list is widened first; i still names the same facet afterwards because the order is
// kept.
bool FaceRecord::SetFacet(int32_t i, const FacetRec& facet) {
    if (!facets || i < 0 || i >= facets->GetCount())
        return false;
    if (!FacetsAreWide()) {
        if (FitsNarrow(facet)) {
            const NarrowFacet n = Narrow(facet);
            return facets->SetAt(i, &n) != 0;
        }
        if (!WidenFacets())
            return false;
    }
    return facets->SetAt(i, &facet) != 0;
}

// Swapping the first and last corner turns the winding round, (4, 7, 9) into (9, 7, 4). The
// indices themselves do not change, so a narrow list stays narrow. Vertices and normals are left
// alone.
void FaceRecord::ReverseFacets() {
    const int32_t n = FacetCount();
    if (n <= 0)
        return;
    if (FacetsAreWide()) {
        auto* f = static_cast<FacetRec*>(facets->GetStorage());
        for (int32_t i = 0; i < n; ++i)
            std::swap(f[i].vertex[0], f[i].vertex[2]);
        return;
    }
    auto* f = static_cast<NarrowFacet*>(facets->GetStorage());
    for (int32_t i = 0; i < n; ++i)
        std::swap(f[i].vertex[0], f[i].vertex[2]);
}

bool FaceRecord::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return false;
    STRM_WriteGroupBegin(s, type, "PerFaceInfo");
    STRM_WriteShort(s, type, kRecordVersion);
    STRM_WriteLong(s, type, faceId);
    colour.Write(s, type);
    // Three flags tell Read which lists follow, and the 0 after them fills the place that Read
    // skips as reserved.
    STRM_WriteLong(s, type, vertices ? 1 : 0);
    STRM_WriteLong(s, type, normals ? 1 : 0);
    STRM_WriteLong(s, type, facets ? 1 : 0);
    STRM_WriteLong(s, type, 0);
    // Vertices, normals and facets go out in this order because Read takes them in the same one. A
    // missing list is told by its flag alone; no count is written for it.
    for (const qenList* list : {vertices, normals}) {
        if (!list)
            continue;
        STRM_WriteLong(s, type, list->GetCount());
        for (int32_t i = 0; i < list->GetCount(); ++i)
            static_cast<const DPt3D*>(list->GetItem(i))->Write(s, type);
    }
    if (facets) {
        STRM_WriteLong(s, type, facets->GetCount());
        const FacetView view = Facets();
        for (int32_t i = 0; i < view.Count(); ++i) {
            // The stored form has room for a quadrilateral: a triangle's corner 3 is -1.
            const FacetRec f = view[i];
            for (int32_t k = 0; k < 3; ++k)
                STRM_WriteLong(s, type, f.vertex[k]);
            STRM_WriteLong(s, type, -1);
            // Each facet is eight numbers, four for vertices and four for normals. When both
            // halves are equal, the closing -1 included, Read can take the facet straight into its
            // list.
            for (int32_t k = 0; k < 3; ++k)
                STRM_WriteLong(s, type, f.Normal(k));
            STRM_WriteLong(s, type, -1);
        }
    }
    STRM_WriteGroupEnd(s, type);
    return true;
}

// Fills the record from a stream group; every way out after STRM_ReadGroupBegin passes
// STRM_ReadGroupEnd, and a new exit must do the same. On false the record may be partly filled, so
// FaceListClass::Read deletes it.
bool FaceRecord::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return false;
    STRM_ReadGroupBegin(s, type);
    if (STRM_ReadShort(s, type) != kRecordVersion) {
        STRM_ReadGroupEnd(s, type);
        return false;
    }
    faceId = STRM_ReadLong(s, type);
    colour.Read(s, type);
    const bool hasVertices = STRM_ReadLong(s, type) != 0;
    const bool hasNormals = STRM_ReadLong(s, type) != 0;
    const bool hasFacets = STRM_ReadLong(s, type) != 0;
    STRM_ReadLong(s, type);  // reserved
    // The flags decide what is read next, so a failure among them has to stop the read before they
    // are acted on.
    if (s->LastReadFailed()) {
        STRM_ReadGroupEnd(s, type);
        return false;
    }

    bool ok = true;
    qenList** pointLists[2] = {&vertices, &normals};
    const bool present[2] = {hasVertices, hasNormals};
    for (int32_t which = 0; which < 2 && ok; ++which) {
        if (!present[which])
            continue;
        const int32_t n = ReadCount(s, type, FACET_MAX_STORED_ITEMS);
        qenList*& list = *pointLists[which];
        delete list;
        // A count out of range comes back as -1 and leaves the list null, which ends the read just
        // as failed memory does. A count of 0 is valid and gives an empty list.
        list = n < 0 ? nullptr : NewItemList(kDPtSize, StoredListStep(n));
        if (!list) {
            ok = false;
            break;
        }
        for (int32_t i = 0; i < n && ok; ++i) {
            DPt3D p(0.0f, 0.0f, 0.0f);
            p.Read(s, type);
            // The stream is asked after every point, so data that ends early stops the loop at the
            // first missing point instead of filling the list up to n.
            ok = !s->LastReadFailed() && list->Append(&p) != 0;
        }
    }
    if (ok && hasFacets) {
        const int32_t n = ReadCount(s, type, FACET_MAX_STORED_ITEMS);
        delete facets;
        // VertexCount() is that of the vertices just read and picks narrow or wide facets, so the
        // vertices have to be read before this.
        facets = n < 0 ? nullptr : NewFacetList(StoredListStep(n), VertexCount());
        ok = facets != nullptr;
        // Facets whose normal indices are their vertex indices go straight into the list (a
        // quadrilateral as two triangles); from the first that differs on, the face is read in
        // full and its corners split.
        std::vector<MeshFace> paired;
        for (int32_t i = 0; i < n && ok; ++i) {
            MeshFace f;
            for (int32_t k = 0; k < 4; ++k)
                f.vertex[k] = STRM_ReadLong(s, type);
            for (int32_t k = 0; k < 4; ++k)
                f.normal[k] = STRM_ReadLong(s, type);
            ok = !s->LastReadFailed();
            if (!ok)
                break;
            // All four entries are compared, corner 3 as well: vertices (0, 1, 2, -1) with normals
            // (0, 1, 2, 5) count as different.
            const bool same = std::memcmp(f.vertex, f.normal, sizeof f.vertex) == 0;
            // paired is also the switch between the two ways of reading: once it holds a facet,
            // later ones go there too, even those with equal indices, so the stored order is kept.
            if (same && paired.empty()) {
                ok = AppendCorners(this, f.vertex);
                continue;
            }
            if (paired.empty()) {
                paired.reserve(static_cast<size_t>(StoredListStep(n)));
                // The facets already appended are taken back as triangles with equal vertex and
                // normal indices. If the third facet of a face is the first to differ, the
                // triangles of the first two are copied here before it is pushed. Corner 3 is left
                // as MeshFace starts it; AppendCorners takes the copy for a triangle only when
                // that is -1.
                const FacetView read = Facets();
                for (int32_t j = 0; j < read.Count(); ++j) {
                    MeshFace copy;
                    const FacetRec r = read[j];
                    for (int32_t c = 0; c < 3; ++c)
                        copy.vertex[c] = copy.normal[c] = r.vertex[c];
                    paired.push_back(copy);
                }
            }
            paired.push_back(f);
        }
        if (ok && !paired.empty()) {
            // The split lists are made from copies of what was read.
            std::vector<DPt3D> vs(static_cast<size_t>(VertexCount()), DPt3D(0.0f, 0.0f, 0.0f));
            std::vector<DPt3D> ns(static_cast<size_t>(NormalCount()), DPt3D(0.0f, 0.0f, 0.0f));
            if (!vs.empty())
                std::memcpy(vs.data(), Vertices(), vs.size() * sizeof(DPt3D));
            if (!ns.empty())
                std::memcpy(ns.data(), Normals(), ns.size() * sizeof(DPt3D));
            // FACET_SetFaceFromPairs deletes the record's lists before it reads its arguments, so
            // passing Vertices() and Normals() themselves would have it read freed memory.
            ok = FACET_SetFaceFromPairs(this, vs.data(), static_cast<int32_t>(vs.size()),
                                        ns.data(), static_cast<int32_t>(ns.size()),
                                        paired.data(), static_cast<int32_t>(paired.size()));
        }
    }
    STRM_ReadGroupEnd(s, type);
    return ok;
}

// Fills a record from facets that index vertices and normals separately, giving each vertex and
// normal used together one common index. The old lists are deleted first, so the arrays passed
// must not lie in them. A null array counts as empty, whatever its count. The face id and colour
// are not touched.
bool FACET_SetFaceFromPairs(FaceRecord* record, const DPt3D* vertices, int32_t vertexCount,
                            const DPt3D* normals, int32_t normalCount, const MeshFace* facets,
                            int32_t facetCount) {
    if (!record)
        return false;
    vertexCount = vertices ? vertexCount : 0;
    normalCount = normals ? normalCount : 0;
    facetCount = facets ? facetCount : 0;
    for (qenList** list : {&record->vertices, &record->normals, &record->facets}) {
        delete *list;
        *list = nullptr;
    }
    // Stays true when there are no facets, so the points are then copied as they are, with the two
    // counts free to differ.
    bool same = true;
    for (int32_t i = 0; i < facetCount && same; ++i)
        same = std::memcmp(facets[i].vertex, facets[i].normal, sizeof facets[i].vertex) == 0;
    record->vertices = NewItemList(kDPtSize, StoredListStep(vertexCount));
    // When indices differ, each vertex gets exactly one normal, so the normals are sized by the
    // vertex count.
    record->normals = NewItemList(kDPtSize, StoredListStep(same ? normalCount : vertexCount));
    record->facets = NewFacetList(StoredListStep(facetCount), vertexCount);
    if (!record->HasLists())
        return false;
    // A failure part way would leave facets over an incomplete vertex list, so all three lists are
    // emptied together.
    auto fail = [&]() {
        for (qenList* list : {record->vertices, record->normals, record->facets})
            if (list)
                list->RemoveAll(0, 0);
        return false;
    };
    if (same) {
        for (int32_t i = 0; i < vertexCount; ++i)
            if (!record->vertices->Append(&vertices[i]))
                return fail();
        for (int32_t i = 0; i < normalCount; ++i)
            if (!record->normals->Append(&normals[i]))
                return fail();
        for (int32_t i = 0; i < facetCount; ++i)
            if (!AppendCorners(record, facets[i].vertex))
                return fail();
        return true;
    }
    // Every vertex keeps its index, with the normal of the first corner that uses it (a zero
    // normal while none does); a further normal of a vertex makes a new pair at the end.
    const DPt3D zero(0.0f, 0.0f, 0.0f);
    // -2 means that no corner has used the vertex yet, -1 that it was first used with the zero
    // normal, and 0 or more is an index into normals. The first two must stay apart, or a vertex
    // holding the zero normal would be taken for unused.
    std::vector<int32_t> firstNormal(static_cast<size_t>(vertexCount), -2);
    std::vector<DPt3D> ns(static_cast<size_t>(vertexCount), zero);
    std::vector<DPt3D> extraVertices, extraNormals;
    std::unordered_map<uint64_t, int32_t> pairs;
    std::vector<MeshFace> out;  // the facets over the paired indices (normal indices unused)
    out.reserve(static_cast<size_t>(facetCount));
    for (int32_t i = 0; i < facetCount; ++i) {
        const MeshFace& f = facets[i];
        const int32_t corners = f.CornerCount();
        bool usable = true;
        // All corners are checked before the first is handled, so a facet that is dropped leaves
        // no mark in firstNormal and adds no pair.
        for (int32_t c = 0; c < corners && usable; ++c)
            usable = f.vertex[c] >= 0 && f.vertex[c] < vertexCount;
        if (!usable)
            continue;
        MeshFace r;
        for (int32_t c = 0; c < corners; ++c) {
            const int32_t v = f.vertex[c];
            // Every normal index out of range stands for the same zero normal.
            const int32_t n = f.normal[c] >= 0 && f.normal[c] < normalCount ? f.normal[c] : -1;
            // A reference, so that setting first records the vertex's normal for the facets that
            // follow.
            int32_t& first = firstNormal[static_cast<size_t>(v)];
            if (first == -2) {
                first = n;
                ns[static_cast<size_t>(v)] = n >= 0 ? normals[n] : zero;
            }
            if (first == n) {
                r.vertex[c] = v;
                continue;
            }
            // The vertex fills the high half and the normal the low half. The cast to 32 bits
            // unsigned comes first because -1 widened directly would set the high bits too and
            // wipe out the vertex.
            const uint64_t key = (static_cast<uint64_t>(v) << 32) | static_cast<uint32_t>(n);
            // With 4 vertices, let vertex 2 be used with normal 0, then twice with normal 5. The
            // first use keeps index 2, the second adds a copy of the vertex at index 4, and the
            // third finds the key and takes 4 again.
            auto [it, added] = pairs.emplace(key, 0);
            if (added) {
                // New pairs are numbered from vertexCount on, which holds only because the extras
                // are appended right behind the original vertices below. The sum is made in 64
                // bits so that the limit is tested before it is cut to 32.
                const int64_t index = static_cast<int64_t>(vertexCount) +
                                      static_cast<int64_t>(extraVertices.size());
                if (index > FACET_MAX_STORED_ITEMS)
                    return fail();
                it->second = static_cast<int32_t>(index);
                extraVertices.push_back(vertices[v]);
                extraNormals.push_back(n >= 0 ? normals[n] : zero);
            }
            r.vertex[c] = it->second;
        }
        out.push_back(r);
    }
    // Both lists grow in step here and in the next loop, so that one index reaches a vertex and
    // its own normal.
    for (int32_t i = 0; i < vertexCount; ++i)
        if (!record->vertices->Append(&vertices[i]) || !record->normals->Append(&ns[i]))
            return fail();
    for (size_t i = 0; i < extraVertices.size(); ++i)
        if (!record->vertices->Append(&extraVertices[i]) ||
            !record->normals->Append(&extraNormals[i]))
            return fail();
    // NewFacetList saw only vertexCount: 65000 vertices with 600 added pairs make 65600, more than
    // the 65536 that 16 bits can index. Changing the list while it is empty spares copying it in
    // WidenFacets.
    if (vertexCount + static_cast<int64_t>(extraVertices.size()) > kNarrowMaxIndex + 1 &&
        !record->FacetsAreWide() && record->FacetCount() == 0) {
        // The appended pairs take the face past 16-bit indices: start wide.
        delete record->facets;
        record->facets = NewItemList(kWideFacetSize, StoredListStep(static_cast<int32_t>(out.size())));
        if (!record->facets)
            return fail();
    }
    // The facets wait in out until now because the width of their list depends on how many pairs
    // were added. Quadrilaterals are split only here, after each corner has its final index.
    for (const MeshFace& r : out)
        if (!AppendCorners(record, r.vertex))
            return fail();
    return true;
}

// ---- FaceListClass: construction and bulk operations ----------------------------------------

FaceListClass::FaceListClass() = default;

FaceListClass::~FaceListClass() {
    ClearFaces();
    FreeFlat();
}

// Ends the life of the arrays Flatten handed out. The members are set to null so that the next
// MemRealloc starts from nothing and not from a freed block.
void FaceListClass::FreeFlat() {
    MemFree(flatVertices_);
    MemFree(flatNormals_);
    MemFree(flatFacets_);
    flatVertices_ = nullptr;
    flatNormals_ = nullptr;
    flatFacets_ = nullptr;
}

// Copies the records with their ids, colours and lists. The flat arrays are left out; the copy
// builds its own when Flatten is called on it.
FaceListClass* FaceListClass::FaceListClassCopy(const FaceListClass& source) {
    auto* copy = new (std::nothrow) FaceListClass();
    if (!copy)
        return nullptr;
    if (source.GetFaceCount() > 0)
        copy->records_.SetGrowBy(source.GetFaceCount());
    for (int32_t i = 0; i < source.GetFaceCount(); ++i) {
        FaceRecord* record = FaceRecord::FaceRecordCopy(*source.GetRecordAt(i));
        // A record that was not appended still belongs to this function, while the appended ones
        // are freed with copy, so both deletes are needed.
        if (!record || !copy->records_.Append(record)) {
            delete record;
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// The list holds plain pointers, so the records are deleted before it is emptied. lastFound_ may
// stay as it is, since FindFace checks its range and the id before using it.
void FaceListClass::ClearFaces() {
    for (int32_t i = 0; i < records_.GetCount(); ++i)
        delete static_cast<FaceRecord*>(records_.GetItem(i));
    records_.RemoveAll(0, 0);
}

// Takes over a record built elsewhere and replaces its id by its position: the third record gets
// 2. When the append fails the old id is put back and the record remains the caller's.
bool FaceListClass::AppendFaceRecord(FaceRecord* record) {
    if (!record)
        return false;
    const int32_t previousId = record->faceId;
    record->faceId = records_.GetCount();
    if (!records_.Append(record)) {
        record->faceId = previousId;
        return false;
    }
    return true;
}

// ---- filling ----------------------------------------------------------------------------------

void FaceListClass::BeginFace(int32_t faceId, int32_t vertexHint, int32_t normalHint,
                              int32_t facetHint) {
    // A face that exists is emptied and filled again in its old position, so the order of the
    // faces does not change.
    if (FaceRecord* existing = FindFace(faceId)) {
        existing->Reset(faceId, vertexHint, normalHint, facetHint);
        return;
    }
    auto* record = new (std::nothrow) FaceRecord();
    if (!record)
        return;
    // Reset comes first, so a record without its lists never enters the cache.
    if (!record->Reset(faceId, vertexHint, normalHint, facetHint) || !records_.Append(record))
        delete record;
}

// Unlike BeginFace this keeps what the face already holds, so that more can be appended to it.
// Only a face that lacks one of its lists goes through Reset. Null when memory runs out.
FaceRecord* FaceListClass::OpenFace(int32_t faceId, int32_t vertexHint, int32_t normalHint,
                                    int32_t facetHint) {
    if (FaceRecord* existing = FindFace(faceId)) {
        if (existing->HasLists() || existing->Reset(faceId, vertexHint, normalHint, facetHint))
            return existing;
        return nullptr;
    }
    auto* record = new (std::nothrow) FaceRecord();
    if (!record)
        return nullptr;
    if (!record->Reset(faceId, vertexHint, normalHint, facetHint) || !records_.Append(record)) {
        delete record;
        return nullptr;
    }
    return record;
}

// Answers the position the point took, which is the number AddFacet wants for a corner. 0 is the
// first position and also the answer when nothing was added.
int32_t FaceListClass::AddVertex(int32_t faceId, const DPt3D* point) {
    FaceRecord* record = FindFace(faceId);
    if (!record || !point || !record->vertices)
        return 0;
    int32_t index = 0;
    return record->vertices->Append(point, &index) ? index : 0;
}

int32_t FaceListClass::AddVertexXYZ(int32_t faceId, double x, double y, double z) {
    const DPt3D p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return AddVertex(faceId, &p);
}

// A facet names a vertex and its normal by the same index, so normals have to be added in the
// order of the vertices they belong to.
int32_t FaceListClass::AddNormal(int32_t faceId, const DPt3D* normal) {
    FaceRecord* record = FindFace(faceId);
    if (!record || !normal || !record->normals)
        return 0;
    int32_t index = 0;
    return record->normals->Append(normal, &index) ? index : 0;
}

// Corners are indices within this face, not checked against the vertices it has. With v3 at -1 one
// triangle is added; another v3 gives two triangles, so the facet count can rise by two.
bool FaceListClass::AddFacet(int32_t faceId, int32_t v0, int32_t v1, int32_t v2, int32_t v3) {
    FaceRecord* record = FindFace(faceId);
    if (!record || !record->facets)
        return false;
    const int32_t corners[4] = {v0, v1, v2, v3};
    return AppendCorners(record, corners);
}

// ---- lookup -----------------------------------------------------------------------------------

FaceRecord* FaceListClass::FindFace(int32_t faceId, int32_t* outIndex) const {
    // Faces are filled node by node, so the face found last is asked for again and again.
    // Records are only appended or all removed, so the index found last stays the first
    // record of its id while its id still matches.
    if (lastFound_ >= 0 && lastFound_ < records_.GetCount()) {
        auto* record = static_cast<FaceRecord*>(records_.GetItem(lastFound_));
        if (record && record->faceId == faceId) {
            if (outIndex)
                *outIndex = lastFound_;
            return record;
        }
    }
    for (int32_t i = 0; i < records_.GetCount(); ++i) {
        auto* record = static_cast<FaceRecord*>(records_.GetItem(i));
        if (record && record->faceId == faceId) {
            // Even a const lookup writes this, so threads that share a cache must take turns
            // looking faces up.
            lastFound_ = i;
            if (outIndex)
                *outIndex = i;
            return record;
        }
    }
    return nullptr;
}

int32_t FaceListClass::GetFaceCount() const {
    return records_.GetCount();
}

int32_t FaceListClass::GetFaceId(int32_t index) const {
    const FaceRecord* record = GetRecordAt(index);
    return record ? record->faceId : -1;
}

FaceRecord* FaceListClass::GetRecordAt(int32_t index) const {
    return static_cast<FaceRecord*>(records_.GetItem(index));
}

// Null for an unknown id and also for a face without vertices. The pointer leads into the face's
// own list, so use it before more vertices are added.
DPt3D* FaceListClass::GetVertices(int32_t faceId) const {
    const FaceRecord* r = FindFace(faceId);
    return r ? r->Vertices() : nullptr;
}

DPt3D* FaceListClass::GetNormals(int32_t faceId) const {
    const FaceRecord* r = FindFace(faceId);
    return r ? r->Normals() : nullptr;
}

FacetView FaceListClass::GetFacets(int32_t faceId) const {
    const FaceRecord* r = FindFace(faceId);
    return r ? r->Facets() : FacetView();
}

int32_t FaceListClass::GetVertexCount(int32_t faceId) const {
    const FaceRecord* r = FindFace(faceId);
    return r ? r->VertexCount() : 0;
}

int32_t FaceListClass::GetNormalCount(int32_t faceId) const {
    const FaceRecord* r = FindFace(faceId);
    return r ? r->NormalCount() : 0;
}

int32_t FaceListClass::GetFacetCount(int32_t faceId) const {
    const FaceRecord* r = FindFace(faceId);
    return r ? r->FacetCount() : 0;
}

// The forms ending in At take a position below GetFaceCount() and skip the search by id, which
// suits a walk over all the faces.
DPt3D* FaceListClass::GetVerticesAt(int32_t index) const {
    const FaceRecord* r = GetRecordAt(index);
    return r ? r->Vertices() : nullptr;
}

DPt3D* FaceListClass::GetNormalsAt(int32_t index) const {
    const FaceRecord* r = GetRecordAt(index);
    return r ? r->Normals() : nullptr;
}

FacetView FaceListClass::GetFacetsAt(int32_t index) const {
    const FaceRecord* r = GetRecordAt(index);
    return r ? r->Facets() : FacetView();
}

int32_t FaceListClass::GetVertexCountAt(int32_t index) const {
    const FaceRecord* r = GetRecordAt(index);
    return r ? r->VertexCount() : 0;
}

int32_t FaceListClass::GetNormalCountAt(int32_t index) const {
    const FaceRecord* r = GetRecordAt(index);
    return r ? r->NormalCount() : 0;
}

int32_t FaceListClass::GetFacetCountAt(int32_t index) const {
    const FaceRecord* r = GetRecordAt(index);
    return r ? r->FacetCount() : 0;
}

// ---- whole-cache views ------------------------------------------------------------------------

void FaceListClass::Flatten(int32_t* vertexCount, int32_t* facetCount, int32_t* normalCount,
                            DPt3D** vertices, DPt3D** normals, MeshFace** facets) {
    if (!vertexCount || !facetCount || !normalCount)
        return;
    // Summed in 64 bits, since many faces together may pass what an int32 holds.
    int64_t nv = 0, nf = 0, nn = 0;
    for (int32_t i = 0; i < records_.GetCount(); ++i) {
        const FaceRecord* r = GetRecordAt(i);
        nv += r->VertexCount();
        nf += r->FacetCount();
        nn += r->NormalCount();
    }
    // One limit serves all three counts. It is taken from MeshFace so that the byte size of the
    // facet array stays within INT32_MAX; above it the counts are given as 0.
    constexpr int64_t kMax = INT32_MAX / static_cast<int64_t>(sizeof(MeshFace));
    const bool fits = nv <= kMax && nf <= kMax && nn <= kMax;
    *vertexCount = fits ? static_cast<int32_t>(nv) : 0;
    *facetCount = fits ? static_cast<int32_t>(nf) : 0;
    *normalCount = fits ? static_cast<int32_t>(nn) : 0;
    // With one of the array arguments null the call only counts and leaves the flat arrays alone,
    // so a caller can ask for the totals by themselves.
    if (!vertices || !normals || !facets)
        return;
    *vertices = nullptr;
    *normals = nullptr;
    *facets = nullptr;
    // The blocks are resized from call to call, so arrays obtained from an earlier Flatten must
    // not be used after a later one.
    auto grow = [](void* block, int64_t bytes) { return MemRealloc(block, static_cast<size_t>(bytes)); };
    // Each block is asked for only when the one before was had, and a member changes only on
    // success. After a failure the members still hold what FreeFlat has to release.
    void* v = fits ? grow(flatVertices_, nv * kDPtSize) : nullptr;
    if (v)
        flatVertices_ = static_cast<DPt3D*>(v);
    void* n = v ? grow(flatNormals_, nn * kDPtSize) : nullptr;
    if (n)
        flatNormals_ = static_cast<DPt3D*>(n);
    void* f = n ? grow(flatFacets_, nf * static_cast<int64_t>(sizeof(MeshFace))) : nullptr;
    if (f)
        flatFacets_ = static_cast<MeshFace*>(f);
    if (!v || !n || !f) {
        // The arrays cannot hold the facets: hand out nothing rather than a partial copy.
        FreeFlat();
        *vertexCount = *facetCount = *normalCount = 0;
        return;
    }
    // Running totals of the faces already copied; they shift each face's own indices to the flat
    // arrays. After a first face with 4 vertices and 3 normals, corner index 1 of the second
    // becomes vertex 5 and normal 4, which is why the two offsets are kept apart.
    int32_t V = 0, N = 0, F = 0;
    for (int32_t i = 0; i < records_.GetCount(); ++i) {
        const FaceRecord* r = GetRecordAt(i);
        const int32_t rv = r->VertexCount(), rn = r->NormalCount(), rf = r->FacetCount();
        if (rv > 0)
            std::memcpy(flatVertices_ + V, r->Vertices(), static_cast<size_t>(rv) * kDPtSize);
        if (rn > 0)
            std::memcpy(flatNormals_ + N, r->Normals(), static_cast<size_t>(rn) * kDPtSize);
        const FacetView src = r->Facets();
        for (int32_t k = 0; k < rf; ++k) {
            MeshFace out;
            const FacetRec facet = src[k];
            for (int32_t c = 0; c < 3; ++c) {
                // Stored indices are taken as given, so the offset wraps instead of overflowing.
                const int32_t index = facet.vertex[c];
                out.vertex[c] = Offset(index, V);
                out.normal[c] = Offset(index, N);
            }
            flatFacets_[F + k] = out;
        }
        V += rv;
        N += rn;
        F += rf;
    }
    *vertices = flatVertices_;
    *normals = flatNormals_;
    *facets = flatFacets_;
}

// Gives every triangle three vertices and three normals of its own, all in a single face with id
// 0. Two triangles sharing an edge over 4 vertices become 6 vertices, 6 normals and 2 facets. The
// result is the caller's to delete; null when the corners pass INT32_MAX or the face cannot be
// made.
FaceListClass* FaceListClass::MakeUnsharedCopy() const {
    int64_t facetTotal = 0;
    for (int32_t i = 0; i < GetFaceCount(); ++i) {
        const int32_t id = GetFaceId(i);
        if (GetFacets(id))
            facetTotal += GetFacetCount(id);
    }
    const int64_t corners = 3 * facetTotal;
    if (corners > INT32_MAX || facetTotal > INT32_MAX)
        return nullptr;
    auto* copy = new (std::nothrow) FaceListClass();
    if (!copy)
        return nullptr;
    copy->BeginFace(0, static_cast<int32_t>(corners), static_cast<int32_t>(corners),
                    static_cast<int32_t>(facetTotal));
    // BeginFace reports nothing, so looking the face up is the way to learn whether it was made.
    if (!copy->FindFace(0)) {
        delete copy;
        return nullptr;
    }
    int32_t next = 0;  // index of the next item in face 0 (vertices and normals go in step)
    for (int32_t i = 0; i < GetFaceCount(); ++i) {
        const int32_t id = GetFaceId(i);
        const FacetView f = GetFacets(id);
        const DPt3D* vs = GetVertices(id);
        const DPt3D* ns = GetNormals(id);
        const int32_t nvs = GetVertexCount(id), nns = GetNormalCount(id);
        const int32_t n = GetFacetCount(id);
        for (int32_t k = 0; f && k < n; ++k) {
            const FacetRec src = f[k];
            // Items go in last corner first; an index outside the face's lists gives the origin.
            const DPt3D zero(0.0f, 0.0f, 0.0f);
            // Both helpers test the index before the array is touched, so a face whose normal list
            // is empty, with ns null, gives zero normals.
            auto normalOf = [&](int32_t idx) { return idx >= 0 && idx < nns ? &ns[idx] : &zero; };
            auto vertexOf = [&](int32_t idx) { return idx >= 0 && idx < nvs ? &vs[idx] : &zero; };
            for (int32_t c = 2; c >= 0; --c)
                copy->AddNormal(0, normalOf(src.Normal(c)));
            for (int32_t c = 2; c >= 0; --c)
                copy->AddVertex(0, vertexOf(src.vertex[c]));
            // Corners 2, 1 and 0 now lie at next, next + 1 and next + 2, so naming them backwards
            // restores the winding. A first triangle (7, 8, 9) is stored as 9, 8, 7 at 0, 1, 2,
            // and its facet (2, 1, 0) reads 7, 8, 9 again.
            copy->AddFacet(0, next + 2, next + 1, next, -1);
            next += 3;
        }
    }
    return copy;
}

// ---- stored form --------------------------------------------------------------------------------

bool FaceListClass::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return false;
    STRM_WriteGroupBegin(s, type, "FaceListClass");
    STRM_WriteShort(s, type, kRecordVersion);
    // Says that a count and the records follow; Read takes a 0 here as the end of the group, with
    // no faces.
    STRM_WriteLong(s, type, 1);
    STRM_WriteLong(s, type, records_.GetCount());
    for (int32_t i = 0; i < records_.GetCount(); ++i)
        GetRecordAt(i)->Write(s, type);
    STRM_WriteGroupEnd(s, type);
    return true;
}

// Adds the stored faces behind those the cache already has, with the ids the stream gives them. On
// false the faces read before the failure stay in the cache.
bool FaceListClass::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return false;
    STRM_ReadGroupBegin(s, type);
    if (STRM_ReadShort(s, type) != kRecordVersion) {
        STRM_ReadGroupEnd(s, type);
        return false;
    }
    const int32_t present = STRM_ReadLong(s, type);
    if (s->LastReadFailed()) {
        STRM_ReadGroupEnd(s, type);
        return false;
    }
    if (present == 0) {
        STRM_ReadGroupEnd(s, type);
        return true;
    }
    // A count that is negative or above the limit becomes -1, which clears ok, so the loop below
    // does not run.
    const int32_t n = ReadCount(s, type, FACET_MAX_STORED_FACES);
    bool ok = n >= 0;
    // The list of records is made for the count read (a few faces a solid; ten slots otherwise).
    if (n > 0 && records_.GetCount() == 0 && records_.GetStorage() == nullptr)
        records_.SetGrowBy(StoredListStep(n));
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* record = new (std::nothrow) FaceRecord();
        // The record passes to the list only when it was made, read in full and appended.
        // Otherwise it still belongs here and is deleted, which for a null pointer does nothing.
        ok = record && record->Read(s, type) && records_.Append(record);
        if (!ok)
            delete record;
    }
    STRM_ReadGroupEnd(s, type);
    return ok;
}
