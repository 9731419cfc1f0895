// Cutting bodies apart: half-space cuts by a plane, the plane tests of the split by a plane,
// splits of a body by a tool body into its cells, and the trim-solid feature.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;
class qenList;

// ---- plane tools ----------------------------------------------------------------------------
// Cuts the body in place by the plane: side 1 removes what lies in front (on the normal's
// side) and keeps the part behind, side 2 the reverse. 1 when the body changed and is not
// empty, else 0; a failed cut is reported (no entity) and leaves the body as it was.
int16_t GEI_CutByHalfSpace(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side);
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
// Subtracts a one-sided copy of the tool entity's body (mode 2: reversed first) from the body
// in place. 1 done, 0 failed (reported, no entity).
int16_t GEI_SubtractToolCopy(BodyData* body, EntData* tool, int16_t mode);
// The lumps of blank minus tool, then of blank inside the tool, appended to the list.
int16_t GEI_SplitOffLumps(EntData* blank, EntData* tool, qenList* pieces);
// Cells of the blank by the tool (falling back to subtractions and an intersection); answers
// the number of pieces in the list (0 on failure).
int16_t GEI_SplitBody(EntData* blank, EntData* tool, int16_t filter, qenList* pieces);
// The cellular split alone; 1 done, 0 failed with *outcome.
int16_t GEI_CellSplit(EntData* blank, EntData* tool, int16_t filter, qenList* pieces,
                      KernelResult* outcome);
// Whether a piece passes the split-piece filter: 1 keep, 0 drop. With the filter on, a piece
// with a face the blank's body lacks that reaches outside the blank is the tool's and dropped.
int16_t GEI_KeepSplitPiece(EntData* blank, BodyData* piece, int16_t filter);
// Appends the lumps of the body that pass the entity check (or their healed forms); the body
// itself is used up. Always 1.
int16_t GEI_AppendCheckedLumps(BodyData* body, qenList* list);
// Whether an edge lies on or inside a body: sampled points of the edge classified against
// the body. 1 related, 0 not (or no answer).
int16_t KernelEdgeTouchesBody(const KernelRef& edge, BodyData* body);

// ---- trim solid ---------------------------------------------------------------------------------
// Removes the side of the tool (curve swept to a sheet, plane disk, surface, or the solid's
// nearest piece) from a copy of the blank and stores it in the solid. 1 stored, 0 not.
int16_t GEI_CutWithSweep(EntData* blank, EntData* tool, SolidClass* solid);
// The sheet swept from a trimming curve across the blank along the direction; null on failure.
BodyData* GEI_SheetFromTrimCurve(EntData* curve, EntData* blank, Pt3D direction);
// The sheet swept from a wire body along the direction, from -length to +length; null on
// failure. The wire is not changed.
BodyData* KernelSweepWireBothWays(const BodyData* wire, const Pt3D& direction, double length);
// Keeps the cell of blank and tool nearest to the solid's point (dimensions 3 to 5).
int16_t GEI_KeepNearestPiece(EntData* blank, EntData* tool, SolidClass* solid);
