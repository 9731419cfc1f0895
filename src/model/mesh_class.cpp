// The polygon mesh entity: its arrays and builders, record, undo snapshot, extents, transforms,
// copies, regeneration, picking and drawing.
#include "model/mesh_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "base/log.h"
#include "base/memory.h"
#include "document/active_view.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/stream/ent_data_stream.h"
#include "document/hit_tests.h"
#include "document/links/link_mgr.h"
#include "document/lw_primitive.h"
#include "document/shaded_draw.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/body_entity.h"
#include "model/hit_test_facets.h"
#include "model/mesh_arrays.h"

namespace {

constexpr int32_t kGrowBytes = 0x3000;
constexpr double kSamePoint = 1e-6;      // per axis, grid corners
constexpr double kSamePosition = 1e-4;   // per axis, vertex positions of the normals

// Makes *array hold n points, reusing it when its capacity suffices; false on failure.
bool Reserve(DPt3D** array, int32_t* capacity, int32_t n, const char* label) {
    // A smaller n keeps the larger block. A new block does not take over the old points, unlike
    // Grow, because the callers replace the whole array.
    if (*array && *capacity >= n)
        return true;
    auto* fresh = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * static_cast<size_t>(n)));
    // The old block is freed only after the new one is there, so a failure leaves the array and
    // its capacity as they were.
    if (!CheckAllocation(fresh, label))
        return false;
    MemFree(*array);
    *array = fresh;
    *capacity = n;
    return true;
}

void Store(DPt3D* array, const Pt3D* points, int32_t n) {
    // Null points leave the array as Reserve left it, although the caller has already set its
    // count.
    if (points == nullptr)
        return;
    for (int32_t i = 0; i < n; ++i)
        array[i].SetFromPt3D(points[i]);
}

// Grows an array of items so that it holds needed items with room to spare, in steps of
// 12288 bytes; the capacity counts items.
template <typename T>
bool Grow(T** array, int32_t* capacity, int64_t needed) {
    // The comparison is strict, so one spare item always remains. With 12-byte items the step is
    // 1024: needing 1024 at a capacity of 1024 goes on and grows to 2048.
    if (*array != nullptr && needed < *capacity)
        return true;
    const int64_t step = std::max<int64_t>(1, kGrowBytes / static_cast<int64_t>(sizeof(T)));
    // A null array starts from 0 whatever its capacity says.
    int64_t grown = *array ? *capacity : 0;
    while (grown <= needed)
        grown += step;
    // Refused before the reallocation, so the array and its capacity stay usable.
    if (grown > FACET_MAX_STORED_ITEMS)
        return false;
    // Kept in a local until it is checked; assigning it straight away would lose the old block on
    // a failure.
    void* block = MemRealloc(*array, sizeof(T) * static_cast<size_t>(grown));
    if (!CheckAllocation(block, "mesh arrays"))
        return false;
    *array = static_cast<T*>(block);
    *capacity = static_cast<int32_t>(grown);
    return true;
}

Pt3D At(const DPt3D* array, int32_t i) { return Pt3D(&array[i]); }

Pt3D PlaneNormal(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    Pt3D n;
    NormalOfThreePoints(&n, &a, &b, &c);
    return n;
}

// Compares axis by axis, not by distance: with 1e-6, points 0.9e-6 apart on all three axes are the
// same. A difference of exactly the tolerance is not.
bool SameWithin(const Pt3D& a, const Pt3D& b, double tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

bool SameWithin(const DPt3D& a, const DPt3D& b, double tolerance) {
    return SameWithin(Pt3D(&a), Pt3D(&b), tolerance);
}

// Null stands for an empty source as well as for a failed allocation. Callers that must tell them
// apart test the source and its count again.
template <typename T>
T* CopyArray(const T* source, int32_t n) {
    if (source == nullptr || n <= 0)
        return nullptr;
    auto* copy = static_cast<T*>(MemAlloc(sizeof(T) * static_cast<size_t>(n)));
    if (copy)
        std::memcpy(static_cast<void*>(copy), source, sizeof(T) * static_cast<size_t>(n));
    return copy;
}

// The undo snapshot: the mesh's own data from the normal count on, arrays deep-copied.
struct MeshSnapshot {
    // The undo list gets this struct as a block of bytes. Its three pointers own their arrays
    // until RestoreSnapshot hands them to a mesh or FreeSnapshot frees them.
    int32_t normalCount, faceCount, vertexCount;
    uint8_t flipped;
    DPt3D* normals;
    DPt3D* vertices;
    MeshFace* faces;
    int16_t spacingMode;
    int16_t reservedShorts[3];
    Pt3D extrusion, reservedPoint;
    double curveCount, sampleCount;
    double reservedDoubles[5];
    uint8_t reservedByte;
};

// Puts a snapshot back by taking over its arrays without copying them. A wrong entity type, null
// data or a block of another size changes nothing and answers 0.
int16_t RestoreSnapshot(EntData* entity, void* data, int32_t size) {
    auto* mesh = entity && entity->IsType(QEN_MESH) ? dynamic_cast<MeshClass*>(entity) : nullptr;
    if (!mesh || !data || size != static_cast<int32_t>(sizeof(MeshSnapshot)))
        return 0;
    MeshSnapshot snap;
    std::memcpy(&snap, data, sizeof snap);
    // Frees the arrays being replaced and sets the capacities to 0. They stay 0 for the restored
    // arrays, so the next builder call allocates instead of trusting a size that is not known
    // here.
    mesh->FreeArrays();
    mesh->NormalCount = snap.normalCount;
    mesh->FaceCount = snap.faceCount;
    mesh->VertexCount = snap.vertexCount;
    mesh->Flipped = snap.flipped;
    mesh->Normals = snap.normals;
    mesh->Vertices = snap.vertices;
    mesh->Faces = snap.faces;
    mesh->SpacingMode = snap.spacingMode;
    std::copy(std::begin(snap.reservedShorts), std::end(snap.reservedShorts),
              mesh->ReservedShorts);
    mesh->ExtrusionVector = snap.extrusion;
    mesh->ReservedPoint = snap.reservedPoint;
    mesh->CurveCount = snap.curveCount;
    mesh->SampleCount = snap.sampleCount;
    std::copy(std::begin(snap.reservedDoubles), std::end(snap.reservedDoubles),
              mesh->ReservedDoubles);
    mesh->ReservedByte = snap.reservedByte;
    // The block's arrays belong to the mesh now.
    std::memset(data, 0, sizeof snap);
    // Display data and extents were made from the arrays just replaced, so both are renewed once
    // the new ones are in place.
    mesh->FreeDisplayCaches();
    mesh->UpdateExtents(17);
    return 1;
}

// Safe to run after RestoreSnapshot, which zeroes the block: its pointers are null then, and the
// arrays the mesh took over are not touched. The snapshot code in UndoAction also uses it to drop
// a partial copy.
void FreeSnapshot(void* data, int32_t size) {
    if (!data || size != static_cast<int32_t>(sizeof(MeshSnapshot)))
        return;
    MeshSnapshot snap;
    std::memcpy(&snap, data, sizeof snap);
    MemFree(snap.normals);
    MemFree(snap.vertices);
    MemFree(snap.faces);
}

int32_t CountParents(EntData* entity, uint8_t kind) {
    int32_t n = 0;
    LinkMgr::ForEachParent(
        entity, kind, [](EntData*, void* c) -> int16_t { ++*static_cast<int32_t*>(c); return 1; },
        &n);
    return n;
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

void MeshClass::Init() {
    SetType(QEN_MESH);
    SetSubType(MESH_PLAIN);
    Header.shown = 1;
}

MeshClass::MeshClass() { Init(); }

// One facet with a given normal. The points become both the definition points and the vertices,
// since Changed copies the first onto the second for a plain mesh. A count other than 3 or 4
// leaves an empty plain mesh.
MeshClass::MeshClass(const Pt3D* points, int32_t n, const Pt3D& normal) {
    Init();
    if (points == nullptr || (n != 3 && n != 4))
        return;
    AssignPts(points, n);
    SetVertices(points, n);
    const Pt3D normals[4] = {normal, normal, normal, normal};
    SetNormals(normals, n);
    MeshFace face;
    for (int32_t i = 0; i < n; ++i) {
        face.vertex[i] = i;
        // Every corner uses normal 0; the other copies are stored but the facet does not refer to
        // them.
        face.normal[i] = 0;
    }
    AssignFaces(&face, 1);
    Changed();
}

MeshClass::MeshClass(const Pt3D* points, int32_t n) {
    Init();
    if (points == nullptr || (n != 3 && n != 4))
        return;
    AssignPts(points, n);
    SetVertices(points, n);
    // The plane comes from the first three points alone, so the fourth corner of a quad has no
    // influence on the normal.
    const Pt3D normal = PlaneNormal(points[0], points[1], points[2]);
    const Pt3D normals[4] = {normal, normal, normal, normal};
    SetNormals(normals, n);
    MeshFace face;
    for (int32_t i = 0; i < n; ++i) {
        face.vertex[i] = i;
        // A quad gets normal indices 0, 1, 2, 0. All stored normals are equal here, so the fourth
        // corner has the same direction as the others.
        face.normal[i] = i < 3 ? i : 0;
    }
    AssignFaces(&face, 1);
    Changed();
}

MeshClass::~MeshClass() {
    // Colors is not among the arrays FreeArrays handles, so it is freed here.
    MemFree(Colors);
    FreeArrays();
    FreeDisplayCaches();
}

// Pointers, counts and capacities are reset together: Reserve and Grow trust a capacity as long as
// its pointer is set, and the loops trust the counts.
void MeshClass::FreeArrays() {
    MemFree(Normals);
    MemFree(Vertices);
    MemFree(Faces);
    Normals = Vertices = nullptr;
    Faces = nullptr;
    NormalCount = FaceCount = VertexCount = 0;
    normalCapacity_ = vertexCapacity_ = faceCapacity_ = 0;
    Display.Free();
}

// Drops what was derived from the arrays for drawing. Any method that changes vertices, normals or
// facets has to come through here, or the old shape goes on being drawn.
void MeshClass::FreeDisplayCaches() {
    Display.Free();
    LwPrimitive_Release(&Primitive);
}

// ---- building ----------------------------------------------------------------------------------

void MeshClass::SetVertices(const Pt3D* points, int32_t n) {
    FreeDisplayCaches();  // made from the arrays being replaced
    // On a count of 0 or a failed allocation the old array and count stay. Nothing is answered, so
    // a caller learns of the failure only from the count, as Mesh_FromFacets does.
    if (n <= 0 || !Reserve(&Vertices, &vertexCapacity_, n, "mesh vertices"))
        return;
    VertexCount = n;
    Store(Vertices, points, n);
}

void MeshClass::SetNormals(const Pt3D* vectors, int32_t n) {
    FreeDisplayCaches();
    // The count is not compared with the normal indices of the facets; a caller that stores fewer
    // normals must also replace the facets.
    if (n <= 0 || !Reserve(&Normals, &normalCapacity_, n, "mesh normals"))
        return;
    NormalCount = n;
    Store(Normals, vectors, n);
}

// Replaces all facets by a copy and answers 0 with the old ones kept when it cannot. The source
// must not lie in the mesh's own array, which a larger n frees before the copy is made.
int16_t MeshClass::AssignFaces(const MeshFace* faces, int32_t n) {
    FreeDisplayCaches();
    if (faces == nullptr || n <= 0)
        return 0;
    if (Faces == nullptr || faceCapacity_ < n) {
        auto* fresh = static_cast<MeshFace*>(MemAlloc(sizeof(MeshFace) * static_cast<size_t>(n)));
        if (!CheckAllocation(fresh, "mesh faces"))
            return 0;
        MemFree(Faces);
        Faces = fresh;
        faceCapacity_ = n;
    }
    std::memcpy(static_cast<void*>(Faces), faces, sizeof(MeshFace) * static_cast<size_t>(n));
    FaceCount = n;
    return 1;
}

// Appends one triangle or quad with vertices and normals of its own and the same normal at each
// corner. Extents and dependents are not told; that is left to whoever adds the last face.
bool MeshClass::AddFace(int32_t n, const Pt3D* points, int32_t reserve) {
    const bool wasFresh = fresh_;
    fresh_ = false;
    if (points == nullptr || (n != 3 && n != 4))
        return false;
    FreeDisplayCaches();
    // A new mesh sizes its arrays on the first face: what earlier calls reserved is not kept.
    if (wasFresh) {
        vertexCapacity_ = Vertices ? VertexCount : 0;
        normalCapacity_ = Normals ? NormalCount : 0;
        faceCapacity_ = Faces ? FaceCount : 0;
    }
    // The reserve counts faces and works only while the mesh has no vertices: four vertices and
    // normals are set aside for each. The bound of 2^22 keeps 4 * reserve within 32 bits; a larger
    // reserve is ignored, not refused.
    if (VertexCount == 0 && reserve > 0 && reserve < (1 << 22)) {
        if (!Grow(&Vertices, &vertexCapacity_, 4 * reserve) ||
            !Grow(&Normals, &normalCapacity_, 4 * reserve) ||
            !Grow(&Faces, &faceCapacity_, reserve))
            return false;
    }
    // All three arrays get their room before anything is stored, so a failure leaves the counts
    // and the facets already added unchanged.
    if (!Grow(&Vertices, &vertexCapacity_, static_cast<int64_t>(VertexCount) + n) ||
        !Grow(&Normals, &normalCapacity_, static_cast<int64_t>(NormalCount) + n) ||
        !Grow(&Faces, &faceCapacity_, static_cast<int64_t>(FaceCount) + 1))
        return false;
    Pt3D normal;
    if (n == 4)
        NormalOfQuad(&normal, &points[0], &points[1], &points[2], &points[3]);
    else
        NormalOfThreePoints(&normal, &points[0], &points[1], &points[2]);
    MeshFace face;
    // Nothing is shared between faces: after a first quad, a triangle gets vertices and normals 4,
    // 5 and 6. ComputeNormals can still smooth across such faces because it matches corners by
    // position.
    for (int32_t i = 0; i < n; ++i) {
        Vertices[VertexCount + i].SetFromPt3D(points[i]);
        Normals[NormalCount + i].SetFromPt3D(normal);
        face.vertex[i] = VertexCount + i;
        face.normal[i] = NormalCount + i;
    }
    VertexCount += n;
    NormalCount += n;
    Faces[FaceCount++] = face;
    return true;
}

// Splits the quad along p0-p2 into p0,p1,p2 and p2,p3,p0, which run the same way round. A p3
// closer than 0.0001 to p0 adds no area, so just the first triangle is made.
bool MeshClass::AddQuad(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3) {
    const Pt3D first[3] = {p0, p1, p2};
    if (Pt3DDistance(p3, p0) < 0.0001)
        return AddFace(3, first, 0);
    AddFace(3, first, 0);
    const Pt3D second[3] = {p2, p3, p0};
    return AddFace(3, second, 0);
}

// Replaces the normals by one per vertex, averaged over the corners at the same position whose
// normals lie within angle, in degrees, of the vertex's own. It needs existing normals to average
// and does nothing when an index is invalid.
void MeshClass::ComputeNormals(double angle) {
    if (!Vertices || !Normals || !Faces || VertexCount <= 0 || !IndicesValid())
        return;
    const double limit = angle;
    // The results are gathered apart from Normals because each vertex must be compared with the
    // old normals. A vertex that no corner touches keeps (0,0,1).
    std::vector<Pt3D> result(static_cast<size_t>(VertexCount), Pt3D(0, 0, 1));
    // The corners at each vertex position, found through a sort on x.
    struct Corner {
        float x;
        int32_t vertex, normal;
    };
    std::vector<Corner> corners;
    corners.reserve(static_cast<size_t>(FaceCount) * 4);
    for (int32_t f = 0; f < FaceCount; ++f)
        for (int32_t c = 0; c < Faces[f].CornerCount(); ++c)
            corners.push_back({Vertices[Faces[f].vertex[c]].x, Faces[f].vertex[c],
                               Faces[f].normal[c]});
    // A stable sort keeps corners of equal x in facet order, so the first corner found for a
    // vertex is the one of its lowest facet.
    std::stable_sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.x < b.x; });
    for (int32_t v = 0; v < VertexCount; ++v) {
        const DPt3D& at = Vertices[v];
        // The sort narrows the search to corners with x within 1e-4 of the vertex; y and z are
        // then compared one by one. Without it every vertex would be tested against every corner.
        auto from = std::lower_bound(corners.begin(), corners.end(), at.x - kSamePosition,
                                     [](const Corner& c, double x) { return c.x < x; });
        // The normal compared against is the one this vertex's own corner stores (a vertex
        // shared by several corners: the first of them); without one, the first found.
        bool haveFirst = false;
        Pt3D first;
        for (auto it = from; it != corners.end() && it->x <= at.x + kSamePosition; ++it)
            if (it->vertex == v) {
                first = At(Normals, it->normal);
                haveFirst = true;
                break;
            }
        // Reached only by a vertex that no facet uses: it borrows the normal of a corner at its
        // position.
        for (auto it = from; !haveFirst && it != corners.end() && it->x <= at.x + kSamePosition;
             ++it)
            if (SameWithin(Vertices[it->vertex], at, kSamePosition)) {
                first = At(Normals, it->normal);
                haveFirst = true;
            }
        Pt3D sum(0, 0, 0);
        // Each matching corner adds its normal, the vertex's own included. With a limit of 30 and
        // corners at 0, 20 and 90 degrees from the first, the third is left out and the result
        // lies at 10 degrees.
        for (auto it = from; haveFirst && it != corners.end() && it->x <= at.x + kSamePosition;
             ++it) {
            if (!SameWithin(Vertices[it->vertex], at, kSamePosition))
                continue;
            const Pt3D n = At(Normals, it->normal);
            const double lengths = first.Length() * n.Length();
            // Null normals have no direction and are passed over; written this way round, the test
            // also catches NaN.
            if (!(lengths > 1e-300))
                continue;
            // Rounding can bring the quotient just above 1, where acos gives NaN and the corner
            // would be lost from the sum.
            const double dot = std::clamp(first.Dot(n) / lengths, -1.0, 1.0);
            if (std::acos(dot) * 57.29577951308232 <= limit)
                sum += n;
        }
        // Normals that cancel each other leave no direction, and the vertex keeps the default.
        if (haveFirst && sum.Length() > 1e-12)
            result[static_cast<size_t>(v)] = sum * (1.0 / sum.Length());
    }
    SetNormals(result.data(), VertexCount);
    // From here on the normal index equals the vertex index. The loop covers all four slots, so
    // the -1 of a triangle's open corner is carried over too.
    for (int32_t f = 0; f < FaceCount; ++f)
        for (int32_t c = 0; c < 4; ++c)
            Faces[f].normal[c] = Faces[f].vertex[c];
}

// The guard to pass before the index arrays are used. A mesh without facets is valid even without
// arrays; with facets all three arrays must exist.
bool MeshClass::IndicesValid() const {
    if (FaceCount <= 0)
        return true;
    if (!Faces || !Vertices || !Normals)
        return false;
    for (int32_t f = 0; f < FaceCount; ++f) {
        const MeshFace& face = Faces[f];
        for (int32_t c = 0; c < 4; ++c) {
            if (c == 3 && face.vertex[3] == -1 && face.normal[3] == -1)
                continue;
            if (face.vertex[c] < 0 || face.vertex[c] >= VertexCount || face.normal[c] < 0 ||
                face.normal[c] >= NormalCount)
                return false;
        }
    }
    return true;
}

// Makes the corner order agree with the stored normals, which stay as they are; a mirroring
// transform, for one, can set them at odds. One facet decides for the whole mesh, so the facets
// must already agree among themselves.
void MeshClass::FixOrientation() {
    if (!Faces || !Vertices || !Normals || FaceCount <= 0 || VertexCount <= 0 || !IndicesValid())
        return;
    int32_t test = 0;
    double largest = -1.0;
    // The facet with the longest first edge is the test, since very small facets give unsteady
    // plane normals. Length is the largest axis part: an edge (3,-4,1) counts as 4.
    for (int32_t f = 0; f < FaceCount; ++f) {
        const DPt3D edge = Vertices[Faces[f].vertex[1]] - Vertices[Faces[f].vertex[0]];
        const double m = std::max({std::fabs(edge.x), std::fabs(edge.y), std::fabs(edge.z)});
        if (m > largest) {
            largest = m;
            test = f;
        }
    }
    const MeshFace& face = Faces[test];
    const Pt3D plane = PlaneNormal(At(Vertices, face.vertex[0]), At(Vertices, face.vertex[1]),
                                   At(Vertices, face.vertex[2]));
    const Pt3D sum = At(Normals, face.normal[0]) + At(Normals, face.normal[1]) +
                     At(Normals, face.normal[2]);
    // A zero product gives no clear answer, and the order is kept.
    if (plane.Dot(sum) >= 0.0)
        return;
    for (int32_t f = 0; f < FaceCount; ++f) {
        // Exchanging corners 0 and 2 turns a quad 0,1,2,3 into 2,1,0,3, the opposite way round,
        // and leaves the open fourth slot of a triangle in place.
        std::swap(Faces[f].vertex[0], Faces[f].vertex[2]);
        std::swap(Faces[f].normal[0], Faces[f].normal[2]);
    }
    FreeDisplayCaches();
}

// Turns normals and corner order together, unlike FixOrientation. The flag is remembered because
// BuildFromCurves makes new normals and negates them while it is set.
void MeshClass::ReverseOrientation() {
    Flipped = Flipped ? 0 : 1;
    ReverseEntityFacets(this);
    FreeDisplayCaches();
}

// Recomputes the normals of every facet that uses the vertex. The display caches are left to the
// caller; Transform frees them after its last moved vertex.
void MeshClass::UpdateNormalsAtVertex(int32_t vertex) {
    if (!IndicesValid())
        return;
    for (int32_t f = 0; f < FaceCount; ++f) {
        MeshFace& face = Faces[f];
        if (std::find(std::begin(face.vertex), std::end(face.vertex), vertex) ==
            std::end(face.vertex))
            continue;
        DPt3D n;
        n.SetFromPt3D(PlaneNormal(At(Vertices, face.vertex[0]), At(Vertices, face.vertex[1]),
                                  At(Vertices, face.vertex[2])));
        for (int32_t c = 0; c < 3; ++c)
            Normals[face.normal[c]] = n;
        // The fourth corner of a quad takes the plane of corners 1, 2 and 3, because after one
        // vertex has moved the quad need not be flat.
        if (face.normal[3] >= 0 && face.vertex[3] >= 0)
            Normals[face.normal[3]].SetFromPt3D(PlaneNormal(At(Vertices, face.vertex[1]),
                                                            At(Vertices, face.vertex[2]),
                                                            At(Vertices, face.vertex[3])));
    }
}

// Makes a mesh from a grid of (rows + 1) * (columns + 1) points stored row by row, one facet per
// cell. With normalMode 1 each corner has the normal of its own point; otherwise the whole cell
// uses the normal of its first point. Swap reverses the way round.
bool Mesh_FromFacets(MeshClass* mesh, int32_t rows, int32_t columns, const Pt3D* points,
                     const Pt3D* normals, int16_t normalMode, int16_t swap) {
    if (!mesh || !points || rows <= 0 || columns <= 0)
        return false;
    const int64_t count = static_cast<int64_t>(rows + 1) * (columns + 1);
    const int64_t cells = static_cast<int64_t>(rows) * columns;
    // Both sizes were worked out in 64 bits and are tested here, before memory is asked for.
    if (count > FACET_MAX_STORED_ITEMS || cells > FACET_MAX_STORED_ITEMS)
        return false;
    std::vector<MeshFace> faces;
    try {
        faces.resize(static_cast<size_t>(cells));
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t at = 0;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t k = 0; k < columns; ++k) {
            // Index of the cell's first point. With 1 row and 2 columns, the second cell has d = 1
            // and the corners 1,4,5,2, or 1,2,5,4 with swap.
            const int32_t d = j * (columns + 1) + k;
            MeshFace& f = faces[at++];
            const int32_t c = columns;
            const int32_t order[4] = {d, swap ? d + 1 : d + c + 1, d + c + 2,
                                      swap ? d + c + 1 : d + 1};
            for (int32_t i = 0; i < 4; ++i) {
                f.vertex[i] = order[i];
                f.normal[i] = normalMode == 1 ? order[i] : d;
            }
            // Where neighbouring corners of a cell coincide, as at a pole or where two curves
            // meet, the cell becomes a triangle without the doubled corner. The first pair found
            // decides.
            auto same = [&](int a, int b) {
                return SameWithin(points[f.vertex[a]], points[f.vertex[b]], kSamePoint);
            };
            auto keep = [&](int a, int b, int c3) {
                // Copied first, because the picked corners are written over the slots they are
                // read from.
                const MeshFace old = f;
                const int pick[3] = {a, b, c3};
                for (int i = 0; i < 3; ++i) {
                    f.vertex[i] = old.vertex[pick[i]];
                    f.normal[i] = old.normal[pick[i]];
                }
                f.vertex[3] = f.normal[3] = -1;
            };
            if (same(0, 3))
                keep(0, 1, 2);
            else if (same(0, 1))
                keep(0, 2, 3);
            else if (same(1, 2))
                keep(0, 1, 3);
            else if (same(2, 3))
                keep(0, 1, 2);
        }
    // The setters answer nothing, so a count other than the one asked for is taken as a failed
    // allocation.
    mesh->SetVertices(points, static_cast<int32_t>(count));
    if (mesh->VertexCount != count)
        return false;
    // Without normals the mesh keeps those it has, while the facets still refer to them by grid
    // position.
    if (normals) {
        mesh->SetNormals(normals, static_cast<int32_t>(count));
        if (mesh->NormalCount != count)
            return false;
    }
    // Changed is not called here: it reaches this function itself through the extrusion and curve
    // builders.
    return mesh->AssignFaces(faces.data(), static_cast<int32_t>(cells)) == 1;
}

// Sweeps a curve or polygon along ExtrusionVector: its points form the first row of a grid, the
// same points moved by the vector the second. Any other source, or a curve that cannot be
// evaluated, answers false with the mesh's arrays untouched.
bool Mesh_BuildExtrusion(MeshClass* mesh, EntData* source) {
    if (!mesh || !source)
        return false;
    const Pt3D vector = mesh->ExtrusionVector;
    // A tangent parallel to the vector has no cross product; it gives a null normal instead of a
    // division by zero.
    auto unit = [](const Pt3D& v) {
        const double length = v.Length();
        return length > 1e-300 ? v * (1.0 / length) : Pt3D(0, 0, 0);
    };
    std::vector<Pt3D> p, n;
    int16_t normalMode = 1;
    if (source->GetCategory() == ENT_CATEGORY_CURVE) {
        auto* curve = dynamic_cast<BodyEntity*>(source);
        if (!curve)
            return false;
        // The fraction and the sign are dropped, so -5.7 means 5 samples. Less than 2 or a value
        // that is not finite becomes 2 and is stored back in the mesh.
        double count = std::trunc(mesh->SampleCount);
        if (std::fabs(count) < 2 || !std::isfinite(count)) {
            count = 2;
            mesh->SampleCount = 2.0;
        }
        const int64_t samples = static_cast<int64_t>(std::fabs(count));
        // Half the limit, because the points are doubled for the second row.
        if (samples > FACET_MAX_STORED_ITEMS / 2)
            return false;
        for (int64_t i = 0; i < samples; ++i) {
            Pt3D at, tangent;
            // Parameters run from 0 to 1 with both ends included: 5 samples give 0, 0.25, 0.5,
            // 0.75 and 1. At least 2 samples keep the divisor above 0.
            if (!curve->Evaluate(2, static_cast<double>(i) / static_cast<double>(samples - 1),
                                 &at, &tangent))
                return false;
            p.push_back(at);
            n.push_back(unit(tangent.Cross(vector)));
        }
    } else if (source->IsType(QEN_POLYGON)) {
        if (!source->DPts || source->NumDPts < 2)
            return false;
        // A polygon has corners, so each segment gets one flat normal. It is stored at the
        // segment's first point, which is where Mesh_FromFacets looks it up in this mode.
        normalMode = 2;
        const int32_t count = source->NumDPts;
        for (int32_t i = 0; i < count; ++i) {
            p.push_back(At(source->DPts, i));
            if (i + 1 < count)
                n.push_back(unit((At(source->DPts, i + 1) - At(source->DPts, i)).Cross(vector)));
            else
                n.push_back(n.back());
        }
    } else {
        return false;
    }
    // Taken before the loop, which makes both vectors longer. Three points end as six: one row of
    // two cells.
    const size_t count = p.size();
    for (size_t i = 0; i < count; ++i) {
        p.push_back(p[i] + vector);
        n.push_back(n[i]);
    }
    return Mesh_FromFacets(mesh, 1, static_cast<int32_t>(count) - 1, p.data(), n.data(),
                           normalMode, 1);
}

// The length along a curve at which sample k of s lies. Mode 2 crowds the samples at the start, 3
// at the end, 4 at both ends; others are even. For length 10, s = 5 and k = 1 the even spacing
// gives 2.5 and mode 4 gives 1.46; for k = 2, mode 2 gives 2.93 and mode 3 gives 7.07.
double Mesh_SampleLength(int16_t mode, int32_t k, int32_t s, double length) {
    // Keeps the span at 1 or more, since every mode divides by it.
    if (s < 2)
        s = 2;
    const double span = static_cast<double>(s - 1);
    const double kk = static_cast<double>(k);
    double a = 0.0;
    switch (mode) {
    case 2: a = length * (1.0 - std::cos(kk * M_PI / (2.0 * span))); break;
    case 3: a = length * std::cos(M_PI / 2.0 - kk * M_PI / (2.0 * span)); break;
    case 4: a = length * (0.5 - 0.5 * std::cos(kk * M_PI / span)); break;
    default: a = kk * length / span; break;
    }
    // The cosines leave a trace of rounding at the ends.
    return std::clamp(a, std::min(0.0, length), std::max(0.0, length));
}

// Builds the mesh through two or more curves: each curve gives one row of s samples, in the order
// of the array. MESH_CURVES_SPACED samples by length with SampleCount and SpacingMode, the others
// by parameter with the display's segment count.
bool MeshClass::BuildFromCurves(BodyEntity* const* curves, int32_t c) {
    if (!curves || c < 2)
        return false;
    // Mesh_RegenFromCurves puts a null in the array for a parent that is not a BodyEntity; one
    // such entry refuses the whole build.
    for (int32_t i = 0; i < c; ++i)
        if (!curves[i])
            return false;
    const bool spaced = IsSubType(MESH_CURVES_SPACED);
    int64_t s = 2;
    if (spaced) {
        const double count = std::trunc(SampleCount);
        // A count that is not finite or is huge cannot be converted to an integer, so it becomes a
        // value that the limit test below is sure to refuse.
        s = std::isfinite(count) && std::fabs(count) < 1e12 ? static_cast<int64_t>(std::fabs(count))
                                                           : INT64_MAX / 4;
        // An unknown mode is stored back as 1, the even spacing.
        if (SpacingMode < 2 || SpacingMode > 4)
            SpacingMode = 1;
    } else {
        s = GetDisplaySegments();
    }
    if (s < 2)
        s = 2;
    // More samples than a mesh holds fail before anything is allocated.
    if (s > FACET_MAX_STORED_ITEMS / c)
        return false;
    const int64_t total = s * c;
    std::vector<Pt3D> P, T, N;
    try {
        P.resize(static_cast<size_t>(total));
        T.resize(static_cast<size_t>(total));
        N.resize(static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
        return CheckAllocation(nullptr, "mesh through curves");
    }
    for (int32_t i = 0; i < c; ++i) {
        BodyEntity* curve = curves[i];
        const double length = spaced ? curve->GetLength(0.0, 1.0) : 0.0;
        for (int64_t k = 0; k < s; ++k) {
            // Row i, sample k: with 5 samples, sample 3 of curve 2 is point 13. The tangents and
            // normals use the same index.
            const size_t d = static_cast<size_t>(i * s + k);
            int16_t ok = 0;
            if (spaced)
                ok = curve->PointAtLength(
                    Mesh_SampleLength(SpacingMode, static_cast<int32_t>(k),
                                      static_cast<int32_t>(s), length),
                    &P[d], &T[d], nullptr);
            else
                ok = curve->Evaluate(2, static_cast<double>(k) / static_cast<double>(s - 1),
                                     &P[d], &T[d]);
            // The arrays of the mesh have not been touched yet, so a curve that fails leaves the
            // previous shape in place.
            if (!ok)
                return false;
        }
    }
    auto same = [](const Pt3D& a, const Pt3D& b) { return SameWithin(a, b, kSamePoint); };
    for (int64_t d = 0; d < total; ++d) {
        Pt3D across;
        // Each row looks across to the next one; the last row has none and looks back at the one
        // before, in the same direction. With 3 curves of 4 samples that is points 8 to 11.
        if (d > total - s - 1) {
            across = P[d] - P[d - s];
            // Where the last two curves meet, the difference is null and would give no normal, so
            // the neighbouring sample is used: the next one, or the previous one at the very end.
            if (same(P[d], P[d - s]))
                across = d + 1 < total ? P[d + 1] - P[d - s] : P[d - 1] - P[d - s];
        } else {
            across = P[d + s] - P[d];
            if (same(P[d + s], P[d]))
                across = d + s + 1 < total ? P[d + s + 1] - P[d] : P[d + s - 1] - P[d];
        }
        // The order of this product sets the side the normals point to; Flipped then turns them.
        Pt3D normal = across.Cross(T[d]);
        const double size = normal.Length();
        normal = size > 1e-300 ? normal * (1.0 / size) : Pt3D(0, 0, 0);
        N[d] = Flipped ? normal * -1.0 : normal;
    }
    return Mesh_FromFacets(this, c - 1, static_cast<int32_t>(s - 1), P.data(), N.data(), 1, 0);
}

// Rebuilds the mesh from the curves it is linked to. The rows follow the order in which the links
// give the parents.
bool Mesh_RegenFromCurves(MeshClass* mesh) {
    if (!mesh)
        return false;
    std::vector<BodyEntity*> curves;
    LinkMgr::ForEachParent(
        mesh, LINK_CMESH,
        [](EntData* parent, void* out) -> int16_t {
            static_cast<std::vector<BodyEntity*>*>(out)->push_back(
                dynamic_cast<BodyEntity*>(parent));
            return 1;
        },
        &curves);
    // With fewer than two curves left nothing is rebuilt and the arrays stay as they are.
    if (curves.size() < 2)
        return false;
    return mesh->BuildFromCurves(curves.data(), static_cast<int32_t>(curves.size()));
}

// Creates a mesh of one facet, or answers null for a face without a plane or without memory. The
// caller owns the result.
MeshClass* ImpCreateMeshFace(const Pt3D corners[4]) {
    if (!corners)
        return nullptr;
    Pt3D normal;
    NormalOfQuad(&normal, &corners[0], &corners[1], &corners[2], &corners[3]);
    if (!(normal.Length() > 0.0001)) {
        // NormalOfQuad answers a unit vector; a degenerate face gives a null one.
        return nullptr;
    }
    // A fourth corner on the first one makes the face a triangle.
    const int32_t n = Pt3DDistance(corners[3], corners[0]) < 0.0001 ? 3 : 4;
    return new (std::nothrow) MeshClass(corners, n);
}

// ---- record ------------------------------------------------------------------------------------

int16_t MeshClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    // Arrays are written all or not at all: if one is missing, three zero counts go out, and the
    // reader takes them as a mesh without facets.
    const bool arrays = VertexCount > 0 && NormalCount > 0 && FaceCount > 0 && Vertices &&
                        Normals && Faces;
    // The block carries its length, which ReadData uses both as the bound for the arrays and to
    // find the end of the record.
    const int64_t start = STRM_BeginBlock(s, type);
    // The layout's version. ReadData drops a record with another number and reads the fields below
    // in just this order, so the two must change together.
    STRM_WriteShort(s, type, 1);
    STRM_WriteLong(s, type, arrays ? VertexCount : 0);
    STRM_WriteLong(s, type, arrays ? NormalCount : 0);
    STRM_WriteLong(s, type, arrays ? FaceCount : 0);
    STRM_WriteByte(s, type, Flipped);
    STRM_WriteShort(s, type, SpacingMode);
    for (int16_t r : ReservedShorts)
        STRM_WriteShort(s, type, r);
    ExtrusionVector.Write(s, type);
    ReservedPoint.Write(s, type);
    STRM_WriteDouble(s, type, CurveCount);
    STRM_WriteDouble(s, type, SampleCount);
    for (double r : ReservedDoubles)
        STRM_WriteDouble(s, type, r);
    STRM_WriteByte(s, type, ReservedByte);
    if (arrays)
        MeshArrays_WriteFacets(s, type, this);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

// Reads the record into locals first and changes the mesh only after the arrays have passed their
// checks, so a dropped record leaves the mesh as it was.
int16_t MeshClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // Taken before the length is read, because the length counts from here. Without a file there
    // is no position, and -1 marks the end as unknown.
    const int64_t start = s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length < 0)
        return ENT_RECORD_DROP;
    const int64_t blockEnd = start >= 0 ? start + length : -1;
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || version != 1)
        return ENT_RECORD_DROP;
    const int32_t vertexCount = STRM_ReadLong(s, type);
    const int32_t normalCount = STRM_ReadLong(s, type);
    const int32_t faceCount = STRM_ReadLong(s, type);
    const uint8_t flipped = static_cast<uint8_t>(STRM_ReadByte(s, type));
    // The spacing mode and the three reserved shorts; the seven doubles further down are the curve
    // count, the sample count and five reserved ones.
    int16_t shorts[4];
    for (int16_t& v : shorts)
        v = STRM_ReadShort(s, type);
    Pt3D extrusion, reservedPoint;
    extrusion.Read(s, type);
    reservedPoint.Read(s, type);
    double doubles[7];
    for (double& d : doubles)
        d = STRM_ReadDouble(s, type);
    const uint8_t reservedByte = static_cast<uint8_t>(STRM_ReadByte(s, type));
    if (s->LastReadFailed()) {
        LOGGER_Error("Damaged mesh record: it ends early", __FILE__, __LINE__);
        return ENT_RECORD_DROP;
    }
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    MeshFace* faces = nullptr;
    int32_t vc = vertexCount, nc = normalCount, fc = faceCount;
    const int16_t read =
        MeshArrays_ReadFacets(s, type, vertexCount, normalCount, faceCount,
                              StreamBytesLeftBefore(s, blockEnd), &vertices, &normals, &faces);
    if (read < 0) {
        LOGGER_Error("Damaged mesh record: its arrays do not fit the record", __FILE__,
                     __LINE__);
        return ENT_RECORD_DROP;
    }
    // One zero count is enough for no arrays at all, so the other counts are cleared too and none
    // stands for an array that is null.
    if (read == 0)
        vc = nc = fc = 0;
    FreeArrays();
    FreeDisplayCaches();
    Vertices = vertices;
    Normals = normals;
    Faces = faces;
    VertexCount = vc;
    NormalCount = nc;
    FaceCount = fc;
    // The arrays were allocated for exactly these counts, so the next AddFace has to grow them.
    vertexCapacity_ = vc;
    normalCapacity_ = nc;
    faceCapacity_ = fc;
    fresh_ = false;
    Flipped = flipped;
    SpacingMode = shorts[0];
    std::copy(shorts + 1, shorts + 4, ReservedShorts);
    ExtrusionVector = extrusion;
    ReservedPoint = reservedPoint;
    CurveCount = doubles[0];
    SampleCount = doubles[1];
    std::copy(doubles + 2, doubles + 7, ReservedDoubles);
    ReservedByte = reservedByte;
    // A block written by a later version may hold more: go on at its end.
    if (blockEnd >= 0 && s->GetFile() && ftello(s->GetFile()) < blockEnd)
        STRM_Seek(s, type, blockEnd);
    return ENT_RECORD_DONE;
}

// ---- undo ----------------------------------------------------------------------------------------

int16_t MeshClass::UndoAction(int16_t kind, int32_t argument) {
    // Both bounds are themselves outside the allowed range.
    if (!(UNDO_MIN_ACTION_TYPE < kind && kind < UNDO_MAX_ACTION_TYPE)) {
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__,
                      __LINE__);
        return 0;
    }
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    // Saves a deep copy of the mesh data in the undo list. If that succeeds the copied arrays
    // belong to the list; on each failure they are freed here.
    auto snapshot = [&]() -> bool {
        Display.Free();
        // Zeroed, so that FreeSnapshot finds null pointers for arrays that were not copied.
        MeshSnapshot snap{};
        snap.normalCount = NormalCount;
        snap.faceCount = FaceCount;
        snap.vertexCount = VertexCount;
        snap.flipped = Flipped;
        snap.normals = CopyArray(Normals, NormalCount);
        snap.vertices = CopyArray(Vertices, VertexCount);
        snap.faces = CopyArray(Faces, FaceCount);
        // A null copy is a failure only when there was something to copy.
        const bool copied = (snap.normals || NormalCount <= 0 || !Normals) &&
                            (snap.vertices || VertexCount <= 0 || !Vertices) &&
                            (snap.faces || FaceCount <= 0 || !Faces);
        if (!copied) {
            FreeSnapshot(&snap, sizeof snap);
            return false;
        }
        snap.spacingMode = SpacingMode;
        std::copy(std::begin(ReservedShorts), std::end(ReservedShorts), snap.reservedShorts);
        snap.extrusion = ExtrusionVector;
        snap.reservedPoint = ReservedPoint;
        snap.curveCount = CurveCount;
        snap.sampleCount = SampleCount;
        std::copy(std::begin(ReservedDoubles), std::end(ReservedDoubles), snap.reservedDoubles);
        snap.reservedByte = ReservedByte;
        if (!undo->SaveMiscData(this, &snap, sizeof snap, &RestoreSnapshot, &FreeSnapshot)) {
            FreeSnapshot(&snap, sizeof snap);
            return false;
        }
        return true;
    };
    switch (kind) {
    case UNDO_PTS: {
        // Both parts are saved before the answers are combined, so the second is attempted even if
        // the first fails. UNDO_MISC_DATA saves the same two in the opposite order.
        const bool a = undo->SavePts(this);
        const bool b = snapshot();
        return a && b ? 1 : 0;
    }
    case UNDO_MISC_DATA: {
        const bool a = snapshot();
        const bool b = undo->SavePts(this);
        return a && b ? 1 : 0;
    }
    case UNDO_FLAGS:
        return undo->SaveFlags(this) ? 1 : 0;
    case UNDO_REMOVE:
        return undo->SaveRemove(this, argument) ? 1 : 0;
    case UNDO_FLAG:
        return undo->SaveFlag(this, argument) ? 1 : 0;
    default:
        return 0;
    }
}

// ---- extents, transforms, copies, regeneration -------------------------------------------------

void MeshClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    // The box starts inside out, so the first point sets both corners. A mesh without points
    // leaves it that way.
    min->Set(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    max->Set(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    // The points are gathered as copies because mode 4 projects them in place; the box is then
    // that of the projected points and the mesh stays unchanged.
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(std::max(0, VertexCount)) +
                   static_cast<size_t>(std::max(0, NumDefPts)));
    for (int32_t i = 0; Vertices && i < VertexCount; ++i)
        points.push_back(At(Vertices, i));
    // Definition points count as well, also where no vertex lies on them.
    for (int32_t i = 0; Pts && i < NumDefPts; ++i)
        points.push_back(Pts[i]);
    if (mode == 4)
        Doc_ActiveView().DrawProjectPoints(static_cast<int32_t>(points.size()), points.data());
    for (const Pt3D& p : points) {
        min->Set(std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z));
        max->Set(std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z));
    }
}

int16_t MeshClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Without references or vertices there is nothing to move singly, and the whole mesh is
    // transformed instead.
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || VertexCount <= 0 || !Vertices))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Referenced vertices are only moved: the last row of the matrix is used and its rotation
        // or scale is ignored.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= VertexCount)
                continue;
            const Pt3D moved = At(Vertices, k) + move;
            Vertices[k].SetFromPt3D(moved);
            // A plain mesh's definition points must move along, since Changed below copies them
            // over the vertices and would undo the move.
            if (IsSubType(MESH_PLAIN) && Pts && k < NumDefPts)
                Pts[k] = moved;
            // The facets around the vertex have tilted, so their normals are made anew from the
            // planes.
            UpdateNormalsAtVertex(k);
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        TransformDPt3Ds(VertexCount, Vertices, matrix);
        DPt3DArray_Transform(NormalCount, Normals, matrix);
        // A mirroring matrix reverses the way round of every facet; the corners are put back in
        // agreement with the transformed normals.
        FixOrientation();
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    FreeDisplayCaches();
    return 1;
}

// Makes a separate mesh with its own arrays, transformed when a matrix is given. The caller owns
// it; null means memory ran out. Links are not copied here.
EntData* MeshClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) MeshClass();
    if (!copy)
        return nullptr;
    copy->AssignPts(Pts, NumDefPts);
    copy->Vertices = CopyArray(Vertices, VertexCount);
    copy->Normals = CopyArray(Normals, NormalCount);
    copy->Faces = CopyArray(Faces, FaceCount);
    // CopyArray answers null for an empty array too, so only a missing copy of existing data is a
    // failure. Deleting the copy then frees the arrays that were made.
    if ((VertexCount > 0 && Vertices && !copy->Vertices) ||
        (NormalCount > 0 && Normals && !copy->Normals) ||
        (FaceCount > 0 && Faces && !copy->Faces)) {
        delete copy;
        return nullptr;
    }
    copy->VertexCount = copy->Vertices ? VertexCount : 0;
    copy->NormalCount = copy->Normals ? NormalCount : 0;
    copy->FaceCount = copy->Faces ? FaceCount : 0;
    copy->vertexCapacity_ = copy->VertexCount;
    copy->normalCapacity_ = copy->NormalCount;
    copy->faceCapacity_ = copy->FaceCount;
    copy->fresh_ = false;
    FlagData::Copy(&copy->Header, &Header);
    copy->AuxByte = AuxByte;
    copy->Flipped = Flipped;
    copy->SpacingMode = SpacingMode;
    copy->ExtrusionVector = ExtrusionVector;
    copy->CurveCount = CurveCount;
    copy->SampleCount = SampleCount;
    if (transform) {
        TransformPoints(copy->NumDefPts, copy->Pts, transform);
        TransformDPt3Ds(copy->VertexCount, copy->Vertices, transform);
        DPt3DArray_Transform(copy->NormalCount, copy->Normals, transform);
        copy->FixOrientation();
    }
    // A copy has no links to the curves and cannot be rebuilt from them. It gets a subtype that
    // Changed leaves alone, and its counts are fixed from the present shape: 15 vertices over 3
    // curves give 5 samples.
    if (IsSubType(MESH_CURVES_SPACED)) {
        copy->SetSubType(MESH_CURVES_COPY);
        copy->SpacingMode = 0;
        int32_t curves = CountParents(this, LINK_CMESH);
        // Without linked curves all vertices count as one row, which also keeps the division below
        // from dividing by 0.
        if (curves <= 0)
            curves = 1;
        copy->CurveCount = curves;
        copy->SampleCount = VertexCount / curves;
    }
    copy->UpdateExtents(17);
    return copy;
}

// Brings the mesh in line with what defines it, then tells the document and its dependents.
// Dependents are told after the arrays and extents are renewed, so they work from the new shape.
int16_t MeshClass::Changed() {
    if (IsSubType(MESH_PLAIN) && Pts && Vertices) {
        // The definition points rule over the first vertices; vertices beyond their number, such
        // as those of AddFace, are left alone.
        const int32_t n = std::min(NumDefPts, VertexCount);
        for (int32_t i = 0; i < n; ++i)
            Vertices[i].SetFromPt3D(Pts[i]);
    } else if (IsSubType(MESH_EXTRUSION)) {
        // Rebuilt from its curve while the link of the command that made it lasts.
        EntData* source = nullptr;
        LinkMgr::ForEachParent(
            this, LINK_EXTRUDE_MESH,
            [](EntData* parent, void* out) -> int16_t {
                *static_cast<EntData**>(out) = parent;
                // Answers 0, unlike the counting and collecting callbacks: one source is all an
                // extrusion needs.
                return 0;
            },
            &source);
        if (source)
            Mesh_BuildExtrusion(this, source);
    } else if (IsSubType(MESH_CURVES_BY_PARAMETER) || IsSubType(MESH_CURVES_SPACED)) {
        // The answer is not used: if the curves cannot be sampled, the steps below go on with the
        // arrays the mesh has.
        Mesh_RegenFromCurves(this);
    }
    DocEvents().EntityRebuilt(this);
    UpdateExtents(17);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    FreeDisplayCaches();
    return 1;
}

// Packs the whole mesh into a new list as a single face. The caller owns the list; null when
// memory runs out or the arrays make no face.
FaceListClass* MeshClass::GetFaceList() {
    auto* list = new (std::nothrow) FaceListClass();
    if (!list)
        return nullptr;
    FaceRecord* face = list->OpenFace(1, 0, 0, 0);
    if (!face || !FACET_SetFaceFromPairs(face, Vertices, VertexCount, Normals, NormalCount, Faces,
                                         FaceCount)) {
        delete list;
        return nullptr;
    }
    return list;
}

// ---- picking -------------------------------------------------------------------------------------

int16_t MeshClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    // The facet test follows the stored indices, so a mesh with a bad one cannot be picked.
    if (!pickBox || !IndicesValid())
        return 0;
    // The display list is pointed at the vertices for the vertex test, then restored.
    DPt3D* savedPoints = DPts;
    const int32_t savedCount = NumDPts;
    const int16_t savedMode = DPtsMode;
    auto restore = [&]() {
        DPts = savedPoints;
        NumDPts = savedCount;
        DPtsMode = savedMode;
    };
    if (Vertices && VertexCount > 0) {
        // The shared hit tests work on DPts, so the vertices are lent to it for this call and the
        // old values are put back before any return.
        DPts = Vertices;
        NumDPts = VertexCount;
        const int16_t found = HitTest_Normals(this, filter, pickBox, hit);
        restore();
        if (found)
            return found;
    }
    // The tests run from vertices to facets, then the lines between the definition points and last
    // the ends of the vertex array; the first that hits decides.
    if (HitTest_Facets(this, filter, pickBox, hit))
        return 1;
    if (Pts && NumDefPts > 1 && HitTest_Segments(this, filter, pickBox, hit))
        return 1;
    if (Vertices && VertexCount > 1) {
        // These points live on the stack, so the display list must be restored before this block
        // is left.
        DPt3D ends[2] = {Vertices[0], Vertices[VertexCount - 1]};
        DPts = ends;
        NumDPts = 2;
        DPtsMode = 1;
        const int16_t found = HitTest_PolyParts(this, filter, pickBox, hit);
        restore();
        return found;
    }
    return 0;
}

// ---- drawing -------------------------------------------------------------------------------------

void MeshClass::DrawGeometry(int16_t mode) {
    // A highlighted mesh asked for in mode 1 is drawn in mode 10, for which selection marks are
    // added below.
    if (Header.highlight && mode == 1)
        mode = 10;
    if (Vertices && Normals && Faces && IndicesValid()) {
        const int16_t display = DrawOut().DisplayMode();
        SetEntityColor(this, mode, nullptr);
        // Opaque shading is drawn before the facet outlines and transparent shading after them.
        // Mode 100 draws no shading in either place.
        const bool transparent = AuxByte != 0 && Doc_TransparencyShown();
        if (!transparent && mode != 100)
            Doc_DrawShaded(this, 0, display);
        SetEntityColor(this, mode, nullptr);
        SetEntityEdgeColor(this, mode);
        DrawFaces(mode);
        if (transparent && mode != 100)
            Doc_DrawShaded(this, 0, display);
        if (Header.displayFlags & 1)
            EntData::DrawPointMarks(2, 0);
        if (Header.highlight || mode == 10 || mode == -10)
            DrawOut().SelectionMarks(this, mode);
        if (NumRefs > 0)
            EntData::DrawReferenceMarks(this, mode);
        if (Header.displayFlags & 4)
            DrawNormals();
    }
}

void MeshClass::DrawFaces(int16_t mode) {
    const int16_t display = DrawOut().DisplayMode();
    // In these display modes the outlines are left out, except for a highlighted mesh.
    if ((display == 2 || display == 3 || display == 5) && !Header.highlight)
        return;
    if (!Vertices || !Faces || FaceCount <= 0)
        return;
    Pt3D points[5];
    // Mode 100 draws just the facet added last, as a closed triangle of its first three corners.
    if (mode == 100) {
        const MeshFace& f = Faces[FaceCount - 1];
        for (int32_t c = 0; c < 3; ++c)
            points[c] = At(Vertices, f.vertex[c]);
        points[3] = points[0];
        DrawOut().Polyline(4, points, nullptr, 2);
        return;
    }
    // At quality 0 the box of the extents replaces the facets: two closed loops of five points and
    // four sides, twelve edges in all. Missing extents are computed first.
    if (Header.displayQuality == 0) {
        if (!Extents)
            UpdateExtents(17);
        if (!Extents)
            return;
        const Pt3D& a = Extents->modelMin;
        const Pt3D& b = Extents->modelMax;
        const Pt3D bottom[5] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z},
                                {a.x, b.y, a.z}, {a.x, a.y, a.z}};
        const Pt3D top[5] = {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z},
                             {a.x, b.y, b.z}, {a.x, a.y, b.z}};
        DrawOut().Polyline(5, bottom, nullptr, 2);
        DrawOut().Polyline(5, top, nullptr, 2);
        // Four sides only, because the fifth point of each loop repeats the first.
        for (int32_t i = 0; i < 4; ++i) {
            const Pt3D side[2] = {bottom[i], top[i]};
            DrawOut().Polyline(2, side, nullptr, 2);
        }
        return;
    }
    if (mode == 3) {
        DrawNormals();
        return;
    }
    for (int32_t i = 0; i < FaceCount; ++i) {
        const MeshFace& f = Faces[i];
        const int32_t corners = f.CornerCount();
        for (int32_t c = 0; c < corners; ++c)
            points[c] = At(Vertices, f.vertex[c]);
        // Closes the outline; with a quad this is the fifth point, which is why the array holds
        // five.
        points[corners] = points[0];
        DrawOut().Polyline(corners + 1, points, nullptr, 2);
    }
}

void MeshClass::DrawNormals() {
    if (!Vertices || !Normals || !Faces)
        return;
    Pt3D vmin, vmax;
    Doc_ActiveView().ViewWindow(&vmin, &vmax);
    // The arrows are 6 percent of the view's width, so they look the same at every zoom: 12 units
    // in a window 200 wide. A width of 0 or NaN falls back to 0.06.
    double length = 0.06 * std::fabs(vmax.x - vmin.x);
    if (!(length > 0.0))
        length = 0.06;
    // The former width is kept and set again at the end, so later drawing is not affected.
    const int16_t width = DrawOut().SetLineWidth(1);
    for (int32_t i = 0; i < FaceCount; ++i)
        for (int32_t c = 0; c < Faces[i].CornerCount(); ++c)
            DrawOut().VectorArrow(At(Vertices, Faces[i].vertex[c]),
                                  At(Normals, Faces[i].normal[c]), length, 0);
    DrawOut().SetLineWidth(width);
}
