// Cutting bodies apart: half-space cuts by a plane, the plane tests of the split by a plane,
// splits of a body by a tool body into its cells, the split-piece filter and the sweep of a
// trimming wire. The split and trim features on entities are in solids/features/solid_booleans.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class qenList;

// ---- plane tools ----------------------------------------------------------------------------
// Cuts the body in place by the plane: side 1 removes what lies in front (on the normal's
// side) and keeps the part behind, side 2 the reverse. True when the body changed and is not
// empty; a failed cut (a plane that is not usable, a kernel failure) leaves the body as it was
// and goes to *failure (when given) for the caller to report.
inline constexpr int16_t kCutKeepBehind = 1;
inline constexpr int16_t kCutKeepFront = 2;
bool KernelCutByHalfSpace(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side,
                          KernelResult* failure = nullptr);
// The sum of the body's edge lengths plus its surface area (0 for none).
double GEI_BodySizeMeasure(BodyData* body);
// 0 when the mean of the face mid points lies strictly in front of the plane, else 1.
int16_t GEI_BodySideOfPlane(BodyData* body, const Pt3D& point, const Pt3D& normal);
// The point of the face's surface in the middle of its parameter box; (0, 0, 0) for a bad face.
Pt3D GEI_FaceMidPoint(Pt3D* out, BodyData* body, const KernelRef& face);
// 1 when the plane meets the body (or the section fails), 0 when it misses.
int16_t GEI_PlaneCutsBody(BodyData* body, const Pt3D& point, const Pt3D& normal);

// ---- splits by a tool -------------------------------------------------------------------------
// The cells of blank and tool together (blank minus tool, common part, tool minus blank), each
// a body of its own in a fixed order; ids carried. The caller owns the cells.
KernelResult KernelCellSplit(const BodyData* blank, const BodyData* tool,
                             std::vector<BodyData*>& cells);
// Whether a piece of a split passes the split-piece filter (true: keep). With the filter on
// (and the blank's body given), a piece with a face the blank's body lacks that reaches outside
// the blank is the tool's and dropped.
bool KernelKeepSplitPiece(BodyData* blankBody, BodyData* piece, bool filter);
// Appends the lumps of the body that pass the entity check (or their healed forms); the body
// itself is used up. Always 1.
int16_t GEI_AppendCheckedLumps(BodyData* body, qenList* list);
// Whether an edge lies on or inside a body: sampled points of the edge classified against
// the body. 1 related, 0 not (or no answer).
int16_t KernelEdgeTouchesBody(const KernelRef& edge, BodyData* body);

// ---- trim solid ---------------------------------------------------------------------------------
// The sheet swept from a wire body along the direction, from -length to +length; null on
// failure. The wire is not changed.
BodyData* KernelSweepWireBothWays(const BodyData* wire, const Pt3D& direction, double length);
