// Rounds and chamfers of a body's edges, and the edge queries that blends gather their edges
// with: the tangent chain of an edge, the edge two faces share, the edges of a face, and the
// scale of the body transform. The blend features on solids (the GEI_ forms, which read a
// blend solid's records and store results with GEI_SetEntity) are in solids/features/blend_regen.h.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/kernel_types.h"

// How the edges of one blend are finished. One blend uses one form.
enum class KernelBlendForm : int16_t {
    Round = 0,            // constant radius: value1
    RoundTwoEnds = 1,     // radius value1 at the edge's start running linearly to value2
    RoundLaw = 2,         // radius through the (position 0..1 along the edge, radius) points
    ChamferDistances = 3, // value1 on the face, value2 on the other face
    ChamferAngle = 4,     // value1 on the face, at the angle value2 (radians) to it
};

// One edge of a blend. Only the first edge of each chain of tangent edges counts: the builder
// carries it along the chain, and later edges of a chain already taken are passed over.
struct KernelBlendEdge {
    KernelRef edge;       // an edge of the body being blended
    KernelRef face;       // chamfers: the face the first distance lies on (null: the first face
                          // of the edge, or a face not at the edge)
    double value1 = 0.0;
    double value2 = 0.0;
    std::vector<std::pair<double, double>> law;  // RoundLaw: (position, radius)
};

// The body with the edges blended into *out (a new body the caller owns): the faces and edges
// that remain keep their ids, the blend faces and their edges come without. A failure (an empty
// list, an edge of another body, a builder that could not finish) leaves *out null. Radii and
// distances must be positive sizes the kernel can model, law positions lie within the edge
// (0 to 1) and a chamfer's angle between 0 and a right angle; anything else is refused with
// KERR_BAD_ARGUMENT.
KernelResult KernelBlendEdges(const BodyData* body, KernelBlendForm form,
                              const std::vector<KernelBlendEdge>& edges, BodyData** out);

// A seam for tests of the blends' retry: when set, it is asked before every run of a blend
// builder with the body to be blended; true makes that run fail as a builder failure would. The
// program never sets it; null resets it.
using KernelBlendProbe = bool (*)(const BodyData* body);
void KernelSetBlendProbe(KernelBlendProbe probe);

// The edge itself and the edges that continue it at its vertices with tangents parallel within
// angleTolerance (radians), walked both ways until the chain closes or ends; body order of the
// walk: the edge, then forward, then backward. Empty for a reference that is not an edge.
std::vector<KernelRef> KernelTangentChain(const KernelRef& edge, double angleTolerance);
// The first edge (in body order) shared by the two faces; null when they share none.
KernelRef KernelCommonEdge(const KernelRef& face1, const KernelRef& face2);
// Whether the face is one of the faces at the edge.
bool KernelEdgeHasFace(const KernelRef& edge, const KernelRef& face);
// The scale factor of the body transform (1 for a body without one).
double KernelBodyScale(const BodyData* body);
