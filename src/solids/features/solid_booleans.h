// The Boolean, split and trim features of solids on entities: unions, subtractions and
// intersections with their reports, combination, lumps, splits by a plane or a tool body, and
// the trim-solid feature. Each copies the entities' bodies, works through the kernel
// (kernel/ops/body_boolean.h, kernel/ops/body_split.h) and stores results with GEI_SetEntity.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;
class qenList;

// ---- Booleans -------------------------------------------------------------------------------
// Union, subtraction and intersection features (blank may be null: the first list entry is
// the blank then). 1 stored, 0 failed (reported as the functions' owners expect).
int16_t GEI_UniteBodies(EntData* blank, qenList* tools, SolidClass* result);
int16_t GEI_SubtractBodies(EntData* blank, qenList* tools, SolidClass* result);
// One subtraction attempt at a scale about the origin; the attempt's outcome.
KernelResult GEI_SubtractBodiesScaled(EntData* blank, qenList* tools, SolidClass* result,
                                      double scale);
// 1 stored, 0 failed and reported (or operands missing), -1 failed without a report (report
// flag 0). Option value 1 of the result is its contact flag either way.
int16_t GEI_IntersectBodies(EntData* first, EntData* second, SolidClass* result,
                            int16_t report);
// Both bodies in the result entity without a Boolean; 1 stored, 0 failed (silent).
int16_t GEI_CombineBodies(EntData* first, EntData* second, EntData* result);
// Appends the lumps of a body of several lumps (those with a known non-zero volume) to the
// pieces list (BodyData pointers, caller owns them); 1 done, 0 failed.
int16_t GEI_CountLumps(EntData* entity, qenList* pieces);
// Splits a copy of the entity's body by the plane into pieces (BodyData pointers appended to
// the list; the piece behind the plane first). 1 pieces listed, 0 none.
int16_t GEI_SplitByPlane(EntData* entity, const Pt3D& point, const Pt3D& normal,
                         qenList* pieces, int16_t keepBehind, int16_t cutRequired);

// ---- plane tools ----------------------------------------------------------------------------
// KernelCutByHalfSpace with a failed cut reported (no entity).
int16_t GEI_CutByHalfSpace(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side);

// ---- splits by a tool -------------------------------------------------------------------------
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

// ---- trim solid ---------------------------------------------------------------------------------
// Removes the side of the tool (curve swept to a sheet, plane disk, surface, or the solid's
// nearest piece) from a copy of the blank and stores it in the solid. 1 stored, 0 not.
int16_t GEI_CutWithSweep(EntData* blank, EntData* tool, SolidClass* solid);
// The sheet swept from a trimming curve across the blank along the direction; null on failure.
BodyData* GEI_SheetFromTrimCurve(EntData* curve, EntData* blank, Pt3D direction);
// Keeps the cell of blank and tool nearest to the solid's point (dimensions 3 to 5).
int16_t GEI_KeepNearestPiece(EntData* blank, EntData* tool, SolidClass* solid);
