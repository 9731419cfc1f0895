// Faceting of solids and kernel surfaces into their face lists: the receiver of the kernel
// faceter's faces (one record per face id; each class adds its side, BodyEntity::NewMeshSink),
// the facet parameters of an entity, the refinement and memory rules around a run, the
// orientation pass that makes every face's facets wind with its normals, and the RAW facet
// export of a list of entities.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/mesh/kernel_facets.h"
#include "kernel/kernel_types.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

class EntData;
class qenList;
class FaceRecord;

// A faceting to come: the entity and the arguments its GEI_FacetEntity run will get.
struct FacetJob {
    EntData* entity = nullptr;
    FacetParams params;
    bool fullTolerance = false;
};

// The faceting an entity's display level asks for (GetFacetParams), as a job.
FacetJob FacetJobOf(EntData* entity);

// Free memory below which nothing is faceted.
constexpr int64_t kFacetMinFreeMemory = 100000;
// Corners of a polygon the receiver keeps; further corners are dropped.
constexpr int32_t kFacetMaxCorners = 256;

// Receives one faceting run into an entity's face list: faces are keyed by their id (faces
// carrying one id, or none, append to one record, their node numbers offset by the vertex base);
// a face announced without nodes or polygons is skipped; with count-only the totals are summed
// and nothing is stored. The run is aborted when storing fails or the application error code
// becomes -100 (out of memory); nothing is stored after an abort.
class EntityMeshSink : public KernelMeshSink {
public:
    EntityMeshSink(EntData* target, bool countOnly) : target_(target), countOnly_(countOnly) {}

    bool BeginFace(int32_t faceId, int32_t nodeCount, int32_t triangleCount) override;
    bool AddNode(const Pt3D& position, const Pt3D& normal) override;
    bool AddFacet(int32_t a, int32_t b, int32_t c) override;
    // The face's nodes and triangles stored at once (AddTargetFace), as one by one.
    bool AddFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                 const std::vector<std::array<int32_t, 3>>& triangles) override;

    // One polygon in corners, as the faceter hands it over: Start, the corners, End.
    void StartPolygon();
    void AddCorner(int32_t nodeId);
    bool EndPolygon();

    bool Failed() const { return error_; }
    // Told when the kernel failed the run (not when it was interrupted); the target's side may
    // mark its entity.
    virtual void TargetRunFailed() {}
    int32_t PolygonTotal() const { return polygons_; }
    int32_t NodeTotal() const { return nodes_; }
    int32_t VertexBase() const { return vertexBase_; }

protected:
    // The target's side: prepare the face's record (false: cannot), its vertex count, and the
    // three appends.
    virtual bool BeginTargetFace(int32_t faceId, int32_t nodeCount, int32_t polygonCount) = 0;
    virtual int32_t TargetVertexCount(int32_t faceId) const = 0;
    virtual bool AddTargetNode(int32_t faceId, const Pt3D& position, const Pt3D& normal) = 0;
    virtual bool AddTargetFacet(int32_t faceId, const int32_t corners[4]) = 0;
    // A begun face's nodes and triangles (corners numbered from the vertex base already) at
    // once: by default through the two appends, node by node and triangle by triangle.
    virtual bool AddTargetFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                               const std::vector<std::array<int32_t, 3>>& triangles, int32_t vertexBase);

    EntData* target_;

private:
    bool Abort();
    bool Storing() const { return !countOnly_ && !error_ && target_ != nullptr && !skipFace_; }

    bool countOnly_;
    bool error_ = false;
    int32_t polygons_ = 0;
    int32_t nodes_ = 0;
    int32_t vertexBase_ = 0;
    int32_t corners_[kFacetMaxCorners] = {};
    int32_t cornerCount_ = 0;
    bool skipFace_ = false;
    int32_t faceId_ = -1;
};

// The facet parameters of a solid or kernel surface by its display quality and extents, and
// its own-refinement flag. Answers 1.
int16_t GetFacetParams(EntData* entity, FacetParams* params, int16_t* flag);

// Facets a solid's or kernel surface's body into its face list: nothing (0, old facets kept)
// with less than kFacetMinFreeMemory bytes free or without a body; the refinements by the
// parameters (null: the default refinement), with all tolerances when fullTolerance is set or
// the entity carries its own facet quality; the refinements are dropped again after a run
// that stored polygons. Answers the number of polygons (0 on any failure) and the number of
// nodes through nodeCount.
int32_t GEI_FacetEntity(EntData* entity, const FacetParams* params, bool countOnly,
                        bool fullTolerance, int32_t* nodeCount);
// Meshes the bodies of the jobs' entities several at a time ahead of their GEI_FacetEntity runs
// with the same arguments, which then find their mesh made (the same mesh they would make).
// Nothing with less than kFacetMinFreeMemory bytes free.
void GEI_PremeshEntities(const std::vector<FacetJob>& jobs);
// GEI_PremeshEntities begun in the background (the refinements attached first, here): the
// caller awaits each job's body through the run before it touches it (KernelMeshRun). Null
// when there is nothing to mesh or too little memory free.
std::unique_ptr<KernelMeshRun> GEI_StartPremeshEntities(const std::vector<FacetJob>& jobs);
// The run itself, with the refinements attached to the body: empties the face list, receives
// the faces, then orients them. On any failure the face list is left empty and marked for
// refaceting; a kernel failure is reported once (not for the error codes -100 and 333) and sets
// a solid's feature state to failed. Answers the polygons, the nodes through nodeCount.
int32_t GEI_FacetIntoEntity(EntData* entity, BodyData* body, bool countOnly, int32_t* nodeCount);

// The orientation pass over a solid's or surface's face list: every face whose test facet winds
// against its normals has all its facets reversed.
void GEI_OrientFacets(EntData* entity);
// One face: the test facet is the first well-shaped one, else the middle one; when its winding
// disagrees with its normals, corners 1 and 3 of every facet swap (each corner's normal goes
// with its vertex index). Facets with an index outside the arrays take no part in the test.
void GEI_OrientFaceFacets(FaceRecord* face);
// Whether at least two of d12·d13, d12·d23 and d23·d31 (unit edge directions) lie in (0.1, 0.5].
bool IsWellShapedFacet(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3);
// The normal at the index as read; when it is (nearly) zero and a next normal exists, the array
// entry is overwritten with the next one.
Pt3D GetFacetCornerNormal(int32_t index, DPt3D* normals, int32_t normalCount);
// Whether the plane normal of the three points agrees (dot product 0 or more) with the sum of
// the three normals.
bool FacetAgreesWithNormals(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& n1,
                            const Pt3D& n2, const Pt3D& n3);

// The RAW facet export: the bodies of the listed entities (EntData items) faceted and written
// to the open file. *bodyCount receives the number of bodies written; the result is the number
// of triangles written (0 without a file or bodies, or when writing fails).
int32_t GEI_WriteRawFacets(qenList* entities, std::FILE* file, int32_t* bodyCount);
