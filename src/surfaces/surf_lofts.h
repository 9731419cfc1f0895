// Lofts and nets through edges on kernel-surface entities: the loft through a row of edge
// sections, the two-section boundary loft, the loft from a chain of edges to an apex point and
// the net surface through two crossing families of curves or edges. A section edge is an edge
// of a kernel surface (on a copy of its body) or of a solid (picked by its persistent id; with
// one of the solid's faces, on a sheet made of that face, so that the loft can continue the
// face), or the first edge of a curve's wire. Each build reads its settings from the surface's
// feature fields and stores the new sheet in the surface through GEI_SetEntity (the face and
// edge ids of the previous body carried over); it answers 1 when a body was stored and 0
// otherwise, the surface keeping its previous body. Every copy, sheet and wire made to pick
// edges is deleted before the call returns. The geometry is the kernel's
// (kernel/ops/body_loft_edges.h, kernel/ops/body_net.h).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/ops/body_loft_edges.h"
#include "kernel/kernel_types.h"

class ASurfClass;
class EntData;
class qenList;

// The most sections of GEI_LoftEdges, parents of GEI_LoftToApex, curves per family of
// GEI_NetWires and sections per family of GEI_NetSections; more are refused (reported).
inline constexpr int32_t kLoftMaxSections = 100;
inline constexpr int32_t kApexMaxParents = 10;
inline constexpr int32_t kNetMaxCurves = 100;
inline constexpr int32_t kNetMaxSections = 50;

// The bodies made for one call (body copies, face sheets, curve wires, the apex), deleted with
// it.
class LoftTemporaries {
public:
    LoftTemporaries() = default;
    ~LoftTemporaries();
    LoftTemporaries(const LoftTemporaries&) = delete;
    LoftTemporaries& operator=(const LoftTemporaries&) = delete;
    BodyData* Keep(BodyData* body);
    size_t Size() const { return bodies_.size(); }

private:
    std::vector<BodyData*> bodies_;
};

// The section edge of the entity at the index of the list: for a kernel surface the edge with
// the id on a copy of its body (none for an id below 1 or a body that cannot be copied); for a
// solid the edge with the id of its own body (none for an id below 1), taken on a sheet of the
// face with the face id when the solid has that face; for any other entity the first edge of
// its wire. Null when there is none. The bodies made go to `made`.
KernelRef GEI_PickSectionEdge(qenList* parents, int32_t index, int32_t edgeId, int32_t faceId,
                              LoftTemporaries* made);

// The sections of GEI_LoftEdges as the fields give them (none for more than kLoftMaxSections
// parents); the bodies made go to `made`.
std::vector<LoftSection> LoftEdgesSections(qenList* parents, const ASurfClass* surface,
                                           LoftTemporaries* made);

// The loft through one section per parent (at most kLoftMaxSections parents). Dimension 3 is the
// edge id of the first parent and dimension 4 of the others, dimensions 5 and 6 their face
// ids; parents without an edge are skipped. The first section continues its face when option
// value 1 is 0 and the last when option value 2 is 0, with the coefficients dimension 1 (first)
// and 2 (last); inner sections have coefficient 1. Loft flags: the face index field (arc
// length), no twist and align on, the face id field (simplify). Fewer than two sections and
// kernel failures are reported.
int16_t GEI_LoftEdges(qenList* parents, ASurfClass* surface);

// The loft between the edges of two parents (edge ids dimensions 3 and 4, face ids 5 and 6;
// coefficients dimensions 1 and 2; option values 1 and 2 equal to 0 continue the faces). A
// solid's edge is taken on a sheet of its face: a solid whose edge id is below 1 or whose face
// id names no face gives no section. A missing section answers 0 without a message; kernel
// failures are reported.
int16_t GEI_LoftTwoEdges(EntData* first, EntData* second, ASurfClass* surface);

// The loft from the chain of the parents' edges (at most kApexMaxParents) to the apex, the
// surface's first definition point. The edge ids: the face index field, the face id field,
// dimensions 3 to 6, option values 1 to 4, parent by parent; an id that names no edge adds
// nothing. A parent whose body cannot be copied answers 0 without a message. Dimension 1 is the
// chain's coefficient and dimension 2 the apex's.
int16_t GEI_LoftToApex(ASurfClass* surface, qenList* parents);

// The net surface through the two families: a net of sections (GEI_NetSections) when either
// holds a solid or a kernel surface, else a net of curves (GEI_NetWires). An empty family
// answers 0 without a message; failures are reported only when report is non-zero.
int16_t GEI_NetSurfaceFromCurves(qenList* first, qenList* second, ASurfClass* surface,
                                 int16_t report);
// The net through the families' wires (entities that make none are left out); at most
// kNetMaxCurves per family. Dimensions 3 and 4 (the net's flags) select nothing here.
KernelResult GEI_NetWires(qenList* first, qenList* second, ASurfClass* surface, BodyData** out);
// The net through one section edge per entity (face id 0): edge ids dimension 1 for the first
// of the first family and 2 for the others, dimensions 3 and 4 for the second family; at most
// kNetMaxSections per family. An entity whose edge cannot be picked is left out; a family left
// with fewer than two sections fails.
KernelResult GEI_NetSections(qenList* first, qenList* second, ASurfClass* surface, BodyData** out);
