// The polygon mesh entity (type 3): triangles and quadrilaterals over a float vertex array and a
// float normal array; its builders, record, undo, drawing, picking, transforms and copies.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "document/flag_data.h"
#include "facets/facet_cache.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

class BodyEntity;
struct LwPrimitive;

// Subtypes of the mesh (the header's subtype byte).
constexpr uint8_t MESH_PLAIN = 1;
constexpr uint8_t MESH_CURVES_BY_PARAMETER = 2;
constexpr uint8_t MESH_CURVES_STORED = 3;
constexpr uint8_t MESH_EXTRUSION = 4;
constexpr uint8_t MESH_CURVES_SPACED = 5;
constexpr uint8_t MESH_CURVES_COPY = 6;

// Link kinds of the meshes rebuilt from curves.
constexpr uint8_t LINK_EXTRUDE_MESH = 13;
constexpr uint8_t LINK_CMESH = 16;

// Bytes of the fields of the mesh record before its arrays.
constexpr int32_t MESH_RECORD_FIELD_BYTES = 128;

class MeshClass : public EntData {
public:
    // An empty mesh: type 3, subtype 1 (plain mesh), shown.
    MeshClass();
    // One face of n (3 or 4) points, all its corners with the given normal; any other n
    // leaves the mesh empty.
    MeshClass(const Pt3D* points, int32_t n, const Pt3D& normal);
    // The same with the normal of the plane of the first three points, one normal per corner.
    MeshClass(const Pt3D* points, int32_t n);
    // Frees the vertex, normal and face arrays and the drawing caches.
    ~MeshClass() override;
    MeshClass(const MeshClass&) = delete;
    MeshClass& operator=(const MeshClass&) = delete;

    // ---- building -----------------------------------------------------------------------------
    // Nothing for n <= 0. Keeps the array when it holds n already, else allocates n points
    // (stops on failure: out-of-memory raised, counts unchanged); sets the count to n and, with
    // points, stores them as floats (without, the array is sized and left unfilled).
    void SetVertices(const Pt3D* points, int32_t n);
    void SetNormals(const Pt3D* vectors, int32_t n);
    // 0 for no faces or n <= 0; otherwise copies the n faces (the array grows when needed; 0 on
    // allocation failure) and sets the face count to n; 1.
    int16_t AssignFaces(const MeshFace* faces, int32_t n);
    // Appends one face of n (3 or 4) new vertices, each corner with the face's plane normal;
    // the arrays grow in steps of 12288 bytes (room for 4 x reserve vertices and normals and
    // reserve faces is made first in an empty mesh). True when all three arrays took it.
    bool AddFace(int32_t n, const Pt3D* points, int32_t reserve);
    // The triangle (p0, p1, p2) when p3 lies within 0.0001 of p0, else the two triangles
    // (p0, p1, p2) and (p2, p3, p0); the result of the last AddFace.
    bool AddQuad(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3);
    // Per-vertex normals: at each vertex position (every coordinate within 0.0001) the normals
    // of the corners there that lie within angle degrees of the first one found are averaged;
    // a vertex used by no face gets (0, 0, 1). Face normal indices become the vertex indices.
    void ComputeNormals(double angle);
    // After a matrix transform: when the test face's winding disagrees with its normals,
    // corners 0 and 2 of every face are swapped.
    void FixOrientation();
    // Turns the mesh over: flipped byte toggled, normals negated, corner order reversed.
    void ReverseOrientation();
    // The faces that use the vertex get the normals of their planes.
    void UpdateNormalsAtVertex(int32_t vertex);
    // Moves vertex k to p, the faces that use it taking the normals of their new planes and the
    // display caches dropped. False (nothing changed) for an index outside the vertices, a
    // point that is not finite, or a place where a face that uses the vertex would have no
    // area left (a triangle of it, or of a quadrilateral's two, thinner than 1e-9 of its
    // longest side squared).
    bool MoveVertex(int32_t k, const Pt3D& p);
    // Whether MoveVertex would take the move.
    bool CanMoveVertex(int32_t k, const Pt3D& p) const;
    // Frees the three arrays and zeroes the counts.
    void FreeArrays();
    // Frees the shaded drawing's arrays and releases the render primitive (the geometry
    // changed).
    void FreeDisplayCaches();
    // Whether every face's indices lie below their counts (-1 only as a triangle's fourth).
    bool IndicesValid() const;
    // A mesh through the curves in order (subtypes 2 and 5): s samples along each curve (the
    // sample count for subtype 5, whose spacing mode outside 2 to 4 becomes 1; the display
    // segments otherwise; fewer than 2 count as 2), each corner's normal across to the next
    // curve (from the one before for the last curve) times the curve's tangent, reversed while
    // flipped. Fewer than two curves, a curve that cannot be sampled or more samples than a mesh
    // holds leave the mesh unchanged (false).
    bool BuildFromCurves(BodyEntity* const* curves, int32_t count);

    // ---- entity operations -------------------------------------------------------------------
    // The record: version 1, the counts, flipped byte, parameters, then the arrays.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 for a raw stream, another version, counts that do not fit the block,
    // indices out of range or data that ends early (the record is then kept as stored).
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // A transformed copy, not in the document and without links; null when memory runs out.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Regeneration: a plain mesh takes its point array into its vertices; then extents, links.
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    void Reverse() override { ReverseOrientation(); }
    // A new face list holding the mesh as one face of id 1.
    FaceListClass* GetFaceList() override;

    // The face outlines (mode 100: the last face's first three corners).
    void DrawFaces(int16_t mode);
    // An arrow along each corner's normal.
    void DrawNormals();

    // ---- fields ---------------------------------------------------------------------------------
    int32_t NormalCount = 0;
    int32_t FaceCount = 0;
    int32_t VertexCount = 0;
    uint8_t Flipped = 0;           // 1 when the orientation has been reversed
    DPt3D* Normals = nullptr;      // owned (MemAlloc)
    DPt3D* Vertices = nullptr;     // owned (MemAlloc)
    MeshFace* Faces = nullptr;     // owned (MemAlloc)
    uint8_t* Colors = nullptr;     // per-vertex R, G, B or null (owned, MemAlloc)
    DisplayArrays Display;         // triangle arrays of the shaded display
    LwPrimitive* Primitive = nullptr;  // the renderer's primitive, empty until it builds one
    int16_t SpacingMode = 0;       // subtype 5: 1 uniform, 2 dense start, 3 dense end, 4 both
    int16_t ReservedShorts[3] = {};
    Pt3D ExtrusionVector;          // subtype 4
    Pt3D ReservedPoint;
    double CurveCount = 0.0;       // subtypes 5 and 6
    double SampleCount = 0.0;      // subtypes 4, 5 and 6
    double ReservedDoubles[5] = {};
    uint8_t ReservedByte = 0;

private:
    void Init();
    int32_t normalCapacity_ = 0;
    int32_t vertexCapacity_ = 0;
    int32_t faceCapacity_ = 0;
    bool fresh_ = true;  // the next AddFace sizes the capacities first
};

// A grid of rows x columns faces over (rows + 1) x (columns + 1) points (and normals, when
// given), row by row. swap 1 orders a cell d, d+1, d+c+2, d+c+1, swap 0 d, d+c+1, d+c+2, d+1;
// normalMode 1 gives each corner the normal of its vertex, others normal d to all four.
// Cells with coinciding corners become triangles. False (the mesh unchanged) on failure.
bool Mesh_FromFacets(MeshClass* mesh, int32_t rows, int32_t columns, const Pt3D* points,
                     const Pt3D* normals, int16_t normalMode, int16_t swap);

// Rebuilds an extrusion mesh (subtype 4) from its source along its extrusion vector: a curve
// sampled at the sample count (below 2 in magnitude: 2, stored back), with per-vertex normals
// tangent x vector; a polyline by its display points, one normal per segment. Any other source,
// or a source that cannot be sampled, leaves the mesh unchanged (false).
bool Mesh_BuildExtrusion(MeshClass* mesh, EntData* source);
// The same under the name the import helpers give it: an entity's mesh filled from the grid
// of its samples swept along the mesh's extrusion vector.
inline bool Mesh_FromSurfaceGrid(MeshClass* mesh, EntData* source) { return Mesh_BuildExtrusion(mesh, source); }

// The arc length of sample k of s (fewer than 2 count as 2) along a curve of the length by
// spacing mode: 1 uniform, 2 dense at the start, 3 dense at the end, 4 dense at both ends
// (other modes as 1).
double Mesh_SampleLength(int16_t mode, int32_t k, int32_t s, double length);

// Rebuilds a mesh through curves (subtypes 2 and 5) through its curve links in link order;
// without two linked curves the mesh is left unchanged (false).
bool Mesh_RegenFromCurves(MeshClass* mesh);

// A new mesh of one face of four corners (three when the fourth lies within 0.0001 of the
// first); null when the face's normal is not longer than 0.0001.
MeshClass* ImpCreateMeshFace(const Pt3D corners[4]);
