// Faceting of bodies: the default and per-body refinements, and the faceter that hands a
// body's triangles face by face to a receiver (the face lists of entities:
// model/entity_facets.h).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// With 1 creates the two default refinements (body and spline faces) and installs the mesh
// receiver set-up; with 0 removes it and drops the first refinement. Returns 1.
int16_t GEI_SetupFaceter(int16_t flag);
// Whether the faceter set-up is on (test aid).
bool GEI_IsFaceterSetUp();
// The default refinement in use (the body refinement of the set-up).
FacetParams GEI_DefaultRefinement();

// The refinements of one faceting run (the previous ones detached first). With the flag set
// all four values apply: a negative maximum edge length becomes 0 and one in (0, 0.01) becomes
// 0.01 (bodies are held in world space, so the length needs no scaling by a transform); with
// it clear only the normal tolerance applies. A positive maximum edge length in the record
// also refines the spline faces (GEI_RefineSplineFaces with that length as given). True.
bool GEI_SetRefinement(BodyData* body, const FacetParams* params, int16_t flag);
// Gives every spline face of the body (any surface but a plane, cylinder, cone, sphere or
// torus) the maximum edge length and normal tolerance, neither clamped nor scaled; nothing
// when the body has no spline face or the length is not above 0.
void GEI_RefineSplineFaces(BodyData* body, double maxEdgeLength, double normalTolerance,
                           int16_t flag);
// Detaches the body refinement and the spline-face refinement.
void KernelDetachRefinements(BodyData* body);
// The body refinement attached (false when none), and the spline-face refinement (false when
// none): its maximum edge length and normal tolerance.
bool KernelGetRefinement(const BodyData* body, FacetParams* params, int16_t* flag);
bool KernelGetSplineRefinement(const BodyData* body, double* maxEdgeLength,
                               double* normalTolerance);
// Drops the body's facets, so that the next faceting starts afresh.
void KernelDeleteFacets(BodyData* body);
// What a faceting for the display leaves: the facets are dropped (the display holds its own),
// except on a Boolean's result, whose triangulation stays for the next Boolean on it to carry
// over to the faces it leaves unchanged.
void KernelDropMeshAfterFaceting(BodyData* body);
// Makes sure the body's shape carries a triangulation made with these parameters (null: the
// body's refinement, else the default one); refine as in GEI_SetRefinement.
KernelResult KernelEnsureMesh(BodyData* body, const FacetParams* params, int16_t refine);
// Meshes every body as KernelEnsureMesh(body, nullptr, 0) would, several bodies at a time; the
// meshes are the same as one after the other. A body meshed with these values already only has
// its facets read out, unless it holds them read out. A body sharing a face with an earlier one in
// the list, or one whose meshing fails, is left for its own KernelEnsureMesh; bodies sharing an
// edge or a vertex are meshed one after the other on one thread. Answers how many bodies were
// meshed.
int32_t KernelEnsureMeshes(const std::vector<BodyData*>& bodies);
// KernelEnsureMeshes begun in the background: the bodies are shared out at once and meshed on
// the workers while the caller goes on. Before the caller touches one of the bodies (or any
// body sharing an edge or a vertex with one), it awaits it: the body and the bodies meshed on
// one thread with it are then done, and the body holds its mesh and read-out facets as after
// KernelEnsureMeshes. Awaiting a body the run does not mesh waits for the whole run, as does
// the end of the run's life; the bodies must outlive it.
class KernelMeshRun {
public:
    explicit KernelMeshRun(const std::vector<BodyData*>& bodies);
    ~KernelMeshRun();
    KernelMeshRun(const KernelMeshRun&) = delete;
    KernelMeshRun& operator=(const KernelMeshRun&) = delete;
    void Await(const BodyData* body);
    void AwaitAll();
    // How many bodies handed over so far were meshed.
    int32_t Meshed() const { return meshed_; }

private:
    struct State;
    void Hand(size_t job);
    std::unique_ptr<State> state_;
    int32_t meshed_ = 0;
};
// One body meshed as KernelEnsureMeshes would, on the calling thread (a worker's: nothing but
// the body's own shape is touched, so no other thread may mesh or check a body sharing an edge
// or a vertex with it meanwhile), ahead of the entity that takes it. Its facets are not read
// out (they carry the ids of the body's faces, which the entity may give yet): a later
// KernelEnsureMeshes reads them out. True when the body carries the mesh afterwards. Without
// facesTogether its faces are meshed one after the other (many bodies meshed at once keep the
// workers busy without it); the mesh is the same.
bool KernelPremeshBody(BodyData* body, bool facesTogether = true);
// How KernelEnsureMeshes shares the bodies out among threads: places in the list, one group
// meshed on one thread in list order. Bodies sharing an edge or a vertex are in one group;
// a body it leaves alone (see above) is in none.
std::vector<std::vector<size_t>> KernelMeshGroups(const std::vector<BodyData*>& bodies);

// Receives facets face by face: BeginFace for every face of the body in kernel order (counts
// 0 for a face the mesher left empty; then nothing follows for it), then the face's nodes
// (numbered from 0 within the face), then its triangles by node number. Answering false
// aborts the faceting. The faceting hands each face over whole through AddFace, which does
// just that unless a sink takes a face at once.
class KernelMeshSink {
public:
    virtual ~KernelMeshSink() = default;
    virtual bool BeginFace(int32_t faceId, int32_t nodeCount, int32_t triangleCount) = 0;
    virtual bool AddNode(const Pt3D& position, const Pt3D& normal) = 0;
    virtual bool AddFacet(int32_t a, int32_t b, int32_t c) = 0;
    // One face: as many normals as points; empty for a face the mesher left empty.
    virtual bool AddFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                         const std::vector<std::array<int32_t, 3>>& triangles);
};

// Facets the body in world space and hands every face to the sink in kernel order. Triangles
// wind counter-clockwise seen from the side the face's normal points to; normals come from
// the face's surface. With params the record applies (refine as in GEI_SetRefinement, no edge
// limit); without, the refinements attached to the body apply, edge limits included (a
// triangle edge longer than the limit is split at its parameter midpoint, the new node
// evaluated on the face's surface), else the default refinement.
KernelResult KernelFacetBody(BodyData* body, const FacetParams* params, int16_t refine,
                             KernelMeshSink& sink);
