// Lofts through edges: sections made of picked edges (each with the face it came from and the
// sense of its coedge), the loft through a row of sections on the constrained skin of
// kernel/ops/skin_core.h (tangent to the sections' faces where asked), sections closed to an apex
// point, and the matching of a body's edge with the edge of a sheet made from one of its
// faces. The entity forms are in surfaces/surf_lofts.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// One edge of a section: the edge as its coedge runs.
struct LoftCoedge {
    KernelRef edge;         // an edge; a vertex for a section that is one point (an apex)
    KernelRef face;         // the face the coedge bounds; null for an edge of a wire
    bool reversed = false;  // the coedge runs against the edge's curve
};

// A section of a loft: its edges in chain order, whether the loft is to continue the faces
// they came from (cross tangent) and the tangent's coefficient.
struct LoftSection {
    std::vector<LoftCoedge> coedges;
    int16_t crossTangent = 0;
    double coefficient = 1.0;
};

// The seven flags of a loft, in the order the skins take them; non-zero is on. Closed repeats
// the first section at the end, solid covers the end sections; periodic selects nothing.
struct LoftOptions {
    int16_t arcLength = 0;
    int16_t noTwist = 0;
    int16_t align = 0;
    int16_t simplify = 0;
    int16_t closed = 0;
    int16_t solid = 0;
    int16_t periodic = 0;
};

// The resolution at which a sheet's edge matches a body's edge.
inline constexpr double kLoftMatchResolution = 1e-6;

// The edge's first coedge: the first face of the body (kernel order) that the edge bounds and
// the sense in which that face's boundary runs along it; for an edge that bounds no face, the
// edge as the body holds it. Null edge for a reference that is no edge.
LoftCoedge KernelFirstCoedge(const KernelRef& edge);

// The edge of the sheet that equals the given edge: the sheet's edges in kernel order, the
// first whose curve agrees with the given edge's curve (within kLoftMatchResolution in each
// coordinate and in distance) at the ten parameters start + (end - start) * k / 10, k = 0..9,
// of the candidate's range; a candidate that runs against its curve has the range (-end,
// -start). The end of the range is never compared. Null when none matches.
KernelRef GEI_MatchEdgeOnSheet(const KernelRef& edge, BodyData* sheet);

// A reference to the vertex of a new one-point body at the position (the caller deletes
// ref.body); null when it cannot be made. The kernel has no edge of one point: a section of
// this vertex is the apex of a loft.
KernelRef GEI_PointWireEdge(const Pt3D& position);

// The wire of a section: copies of its edges in coedge sense, chained in order (a body of one
// vertex for a point section). The caller owns *out.
KernelResult KernelSectionWire(const LoftSection& section, BodyData** out);

// The loft through at least two sections. A section whose cross-tangent flag is set leaves
// (first), reaches (last) or passes (inner) the faces of its edges smoothly: at every pole of
// its curve the cross tangent is the face's direction across the edge (in the face's tangent
// plane, at right angles to the edge, out of the face), times the coefficient and the distance
// between the centroids of the neighbouring sections, over the parameter span between them.
// A flagged section whose edges bound no face is lofted freely. The sheet (or, with solid, the
// closed body) in *out, owned by the caller; no ids. KERR_BAD_ARGUMENT for fewer than two
// sections or a section without edges, KERR_MAKE_SHAPE when a section makes no wire,
// KERR_NOT_DONE when the loft fails.
KernelResult KernelLoftCoedges(const std::vector<LoftSection>& sections, const LoftOptions& options,
                               BodyData** out);
