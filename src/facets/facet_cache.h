// FaceListClass: the per-face display tessellation of a solid or kernel surface (FaceRecord per
// face, FacetRec per triangle), its flat views and its stored form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/ds_line_font.h"
#include "base/qen_list.h"
#include "math/dpt3d.h"

class DocumentStream;

// One triangle of a face of the cache: the indices of corners 0-2 into the face's vertices and,
// at the same index, its normals (a corner's normal is the normal of its vertex's index). A
// quadrilateral given to the cache is kept as two triangles in its winding, (0, 1, 2) and
// (2, 3, 0).
struct FacetRec {
    int32_t vertex[3] = {-1, -1, -1};

    // The normal index of a corner: its vertex index.
    int32_t Normal(int32_t corner) const { return vertex[corner]; }
};
static_assert(sizeof(FacetRec) == 12, "FacetRec is three int32");

// One triangle or quadrilateral with its own normal indices: vertex indices of corners 0-3,
// then normal indices of corners 0-3; a triangle has -1 in both corner-3 indices. The facets
// of meshes, the flat arrays of a cache and the stored records take this form.
struct MeshFace {
    int32_t vertex[4] = {-1, -1, -1, -1};
    int32_t normal[4] = {-1, -1, -1, -1};

    bool IsTriangle() const { return vertex[3] == -1; }
    int32_t CornerCount() const { return IsTriangle() ? 3 : 4; }
    int32_t Normal(int32_t corner) const { return normal[corner]; }
};
static_assert(sizeof(MeshFace) == 32, "MeshFace is eight int32");

// The facets of one face as triangles, whatever width the face keeps its indices in: a face
// whose indices all lie in 0..65535 keeps three 16-bit indices a facet, any other face three
// 32-bit ones. Each facet is answered by value. Valid until the face's facets change.
class FacetView {
public:
    // The facets as an array of one width: operator[] answers a FacetRec by value.
    template <bool Wide> struct Typed {
        const void* items = nullptr;
        explicit operator bool() const { return items != nullptr; }
        FacetRec operator[](int32_t i) const {
            if constexpr (Wide) {
                return static_cast<const FacetRec*>(items)[i];
            } else {
                const uint16_t* p = static_cast<const uint16_t*>(items) + 3 * static_cast<size_t>(i);
                FacetRec r;
                r.vertex[0] = p[0];
                r.vertex[1] = p[1];
                r.vertex[2] = p[2];
                return r;
            }
        }
    };

    FacetView() = default;
    FacetView(const void* items, int32_t count, bool wide)
        : items_(items), count_(items && count > 0 ? count : 0), wide_(wide) {}

    int32_t Count() const { return count_; }
    bool Wide() const { return wide_; }
    // False for an absent or empty list.
    explicit operator bool() const { return count_ > 0; }

    FacetRec operator[](int32_t i) const {
        return wide_ ? Typed<true>{items_}[i] : Typed<false>{items_}[i];
    }

    // Calls f with the facets as a Typed array of their width (null items when there are
    // none), so that a loop over every facet decides the width once; answers what f answers.
    template <class F> decltype(auto) Visit(F&& f) const {
        const void* items = count_ > 0 ? items_ : nullptr;
        if (wide_)
            return f(Typed<true>{items});
        return f(Typed<false>{items});
    }

private:
    const void* items_ = nullptr;
    int32_t count_ = 0;
    bool wide_ = false;
};

// The corners of a facet of either form, for code taking both.
inline int32_t FacetCorners(const FacetRec&) { return 3; }
inline int32_t FacetCorners(const MeshFace& f) { return f.CornerCount(); }
static_assert(sizeof(DPt3D) == 12, "DPt3D is three floats");

// Largest count of one list that a stored record may announce; anything above is refused
// before allocating.
constexpr int32_t FACET_MAX_STORED_ITEMS = 16 * 1024 * 1024;
// Largest number of faces a stored cache may announce.
constexpr int32_t FACET_MAX_STORED_FACES = 1024 * 1024;

// One face of the cache.
class FaceRecord {
public:
    FaceRecord();
    ~FaceRecord();
    FaceRecord(const FaceRecord&) = delete;
    FaceRecord& operator=(const FaceRecord&) = delete;

    // A deep copy (id, colour, a new list for each list the source has); null when memory
    // runs out.
    static FaceRecord* FaceRecordCopy(const FaceRecord& source);
    // A record whose id is -1 takes the id and gets three new lists (grow steps = the hints);
    // any other record takes the id and has its lists emptied (a missing list is created).
    // False when a list cannot be made.
    bool Reset(int32_t id, int32_t vertexHint, int32_t normalHint, int32_t facetHint);

    bool HasLists() const { return vertices && normals && facets; }
    int32_t VertexCount() const { return vertices ? vertices->GetCount() : 0; }
    int32_t NormalCount() const { return normals ? normals->GetCount() : 0; }
    int32_t FacetCount() const { return facets ? facets->GetCount() : 0; }
    // First item of each point list; null when the list is absent or empty.
    DPt3D* Vertices() const;
    DPt3D* Normals() const;
    // The facets (empty when the list is absent or empty).
    FacetView Facets() const;
    // Whether the facets are kept as 32-bit indices.
    bool FacetsAreWide() const;

    // Appends a triangle; the list widens first when an index does not fit 16 bits. False
    // without a facet list or when memory runs out (the list then stays as it was).
    bool AppendFacet(const FacetRec& facet);
    // Appends n triangles at once, widening as AppendFacet does; false as AppendFacet (the
    // list then holds none of them).
    bool AppendFacets(const FacetRec* first, int32_t n);
    // Replaces facet i, widening as AppendFacet does; false for a bad index or no memory.
    bool SetFacet(int32_t i, const FacetRec& facet);
    // Swaps corners 0 and 2 of every facet.
    void ReverseFacets();

    // One "PerFaceInfo" record.
    bool Write(DocumentStream* s, uint8_t type) const;
    bool Read(DocumentStream* s, uint8_t type);

    int32_t faceId = -1;
    RGB8 colour{255, 255, 255};
    qenList* vertices = nullptr;  // DPt3D items
    qenList* normals = nullptr;   // DPt3D items
    qenList* facets = nullptr;    // three uint16 indices an item, or FacetRec items (wide)

private:
    bool WidenFacets();
};

// Fills the record (its lists made anew) with a face given with its own normal indices. Where
// every corner's normal index is its vertex index the lists and facets are kept as given;
// otherwise each distinct pair of a vertex and a normal index becomes one vertex and normal at
// one index (a vertex keeps its index with the normal of its first corner, further pairs are
// appended). A facet with a vertex index out of range is left out; a normal index out of range
// gives a zero normal. A quadrilateral becomes its two triangles (see FacetRec). False when memory runs out (the record then holds empty lists).
bool FACET_SetFaceFromPairs(FaceRecord* record, const DPt3D* vertices, int32_t vertexCount,
                            const DPt3D* normals, int32_t normalCount, const MeshFace* facets,
                            int32_t facetCount);

class FaceListClass {
public:
    FaceListClass();
    ~FaceListClass();
    FaceListClass(const FaceListClass&) = delete;
    FaceListClass& operator=(const FaceListClass&) = delete;

    // A deep copy of every record, without flat arrays; null when memory runs out.
    static FaceListClass* FaceListClassCopy(const FaceListClass& source);

    // Destroys every record; the empty list and the flat arrays stay.
    void ClearFaces();
    // Numbers the record by its position, appends it and takes it over; false (the record
    // still the caller's) when the append fails.
    bool AppendFaceRecord(FaceRecord* record);

    // ---- filling, per face: BeginFace, the nodes, the polygons ------------------------------
    // Empties the face of the id when it is there (keeping its colour and place), else
    // appends a new record with lists sized by the hints (0: the default step).
    void BeginFace(int32_t faceId, int32_t vertexHint, int32_t normalHint, int32_t facetHint);
    // Finds the face of the id, keeping what it holds, or appends a new record with lists
    // sized by the hints; the record, null when it cannot be made.
    FaceRecord* OpenFace(int32_t faceId, int32_t vertexHint, int32_t normalHint,
                         int32_t facetHint);
    // Appends to the face of the id and answers the item's index in that face; 0 when no
    // record has the id or no point is given.
    int32_t AddVertex(int32_t faceId, const DPt3D* point);
    int32_t AddVertexXYZ(int32_t faceId, double x, double y, double z);
    int32_t AddNormal(int32_t faceId, const DPt3D* normal);
    // Appends the triangle (v0, v1, v2) with the vertex indices as given (each corner's normal is
    // the normal of the same index), and with a v3 other than -1 also (v2, v3, v0); false when
    // no record has the id or memory runs out.
    bool AddFacet(int32_t faceId, int32_t v0, int32_t v1, int32_t v2, int32_t v3);

    // ---- lookup ----------------------------------------------------------------------------
    FaceRecord* FindFace(int32_t faceId, int32_t* outIndex = nullptr) const;
    int32_t GetFaceCount() const;
    // -1 when the index is out of range.
    int32_t GetFaceId(int32_t index) const;
    FaceRecord* GetRecordAt(int32_t index) const;
    // By face id, per face: null (0, an empty view) for a missing id or an absent or empty list.
    DPt3D* GetVertices(int32_t faceId) const;
    DPt3D* GetNormals(int32_t faceId) const;
    FacetView GetFacets(int32_t faceId) const;
    int32_t GetVertexCount(int32_t faceId) const;
    int32_t GetNormalCount(int32_t faceId) const;
    int32_t GetFacetCount(int32_t faceId) const;
    // By record index, per face: null (0, an empty view) out of range.
    DPt3D* GetVerticesAt(int32_t index) const;
    DPt3D* GetNormalsAt(int32_t index) const;
    FacetView GetFacetsAt(int32_t index) const;
    int32_t GetVertexCountAt(int32_t index) const;
    int32_t GetNormalCountAt(int32_t index) const;
    int32_t GetFacetCountAt(int32_t index) const;

    // ---- whole-cache views -------------------------------------------------------------------
    // Totals into the three counts (all required). With all three array outputs the flat
    // arrays are rebuilt (vertex and normal indices offset per face by the vertices and
    // normals of the faces before, every facet a triangle: corner 3 is -1) and handed out;
    // they stay owned by the cache. When a flat array cannot be allocated, the arrays are
    // freed, the outputs are null and the counts 0.
    void Flatten(int32_t* vertexCount, int32_t* facetCount, int32_t* normalCount,
                 DPt3D** vertices = nullptr, DPt3D** normals = nullptr,
                 MeshFace** facets = nullptr);
    // A new single-face cache (face 0) in which no two facets share a vertex or normal; each
    // facet's corners are stored last corner first. Null when memory runs out.
    FaceListClass* MakeUnsharedCopy() const;

    // ---- stored form: the record "FaceListClass" ------------------------------------------------
    // False only without a stream.
    bool Write(DocumentStream* s, uint8_t type) const;
    // False without a stream, for a record version other than 1, an announced count out of
    // range, or a failed face record (the faces read before it stay).
    bool Read(DocumentStream* s, uint8_t type);

private:
    void FreeFlat();

    qenList records_;               // owned FaceRecord pointers
    mutable int32_t lastFound_ = -1;  // index of the last face FindFace found
    DPt3D* flatVertices_ = nullptr;  // MemAlloc'd snapshots of the last Flatten with arrays
    DPt3D* flatNormals_ = nullptr;
    MeshFace* flatFacets_ = nullptr;
};
