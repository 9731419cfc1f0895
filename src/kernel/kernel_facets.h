// Faceting of bodies: the default and per-body refinements, and the faceter that hands a
// body's triangles face by face to a receiver (a solid's facet cache: solids/solid_bodies.h).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// With 1 creates the two default refinements (body and spline faces) and installs the mesh
// receiver set-up; with 0 removes it and drops the first refinement. Returns 1.
int16_t GEI_SetupFaceter(int16_t flag);
// Whether the faceter set-up is on (test aid).
bool GEI_IsFaceterSetUp();
// The default refinement in use (the body refinement of the set-up).
FacetParams GEI_DefaultRefinement();

// Attaches a faceting refinement built from the record to the body; the flag set means all
// four values apply, clear only the normal tolerance. Later faceting of the body follows it.
void GEI_SetRefinement(BodyData* body, const FacetParams* params, int16_t flag);
// Drops the body's facets, so that the next faceting starts afresh.
void KernelDeleteFacets(BodyData* body);
// Makes sure the body's shape carries a triangulation made with these parameters (null: the
// body's refinement, else the default one); refine as in GEI_SetRefinement.
KernelResult KernelEnsureMesh(BodyData* body, const FacetParams* params, int16_t refine);

// Receives facets face by face: BeginFace, then the face's nodes (numbered from 0 within the
// face), then its triangles by node number. Answering false aborts the faceting.
class KernelMeshSink {
public:
    virtual ~KernelMeshSink() = default;
    virtual bool BeginFace(int32_t faceId, int32_t nodeCount, int32_t triangleCount) = 0;
    virtual bool AddNode(const Pt3D& position, const Pt3D& normal) = 0;
    virtual bool AddFacet(int32_t a, int32_t b, int32_t c) = 0;
};

// Facets the body in world space with the parameters (null: the body's refinement, else the
// default one) and hands every face to the sink in kernel order. Triangles wind
// counter-clockwise seen from the side the face's normal points to.
KernelResult KernelFacetBody(BodyData* body, const FacetParams* params, int16_t refine,
                             KernelMeshSink& sink);
// KernelFacetBody, and with refine set and a positive maxEdgeLength every triangle edge longer
// than that is split at its parameter midpoint, the new node evaluated on the face's surface.
KernelResult KernelFacetBodySplit(BodyData* body, const FacetParams* params, int16_t refine,
                                  double maxEdgeLength, KernelMeshSink& sink);
