// Offset Curve of the curve utilities: picked curves offset by a typed distance or through a
// clicked point (as one chain when they connect; Control gives prolonged corners instead of
// arcs), edges of surfaces offset along the surface, and a typed distance redoing the last
// offsets. Also the curve utilities' shared steps: the curves of the selection and the unit
// defaults.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// The tool (item 0 of the curve utilities): the two mode buttons, then by distance or through
// a point until the break flag is raised.
void CrvTool_OffsetCurve();
void CrvTool_OffsetByDistance();
void CrvTool_OffsetThroughPoint();

// The remembered values: the distance (inches), the corner kind (1 arcs, 2 prolonged).
double CrvTool_OffsetDistance();
void CrvTool_SetOffsetDistance(double inches);
int16_t CrvTool_OffsetCornerKind();
// The curves of the last offset and the point it was made through or toward.
qenList* CrvTool_OffsetList();
Pt3D CrvTool_LastOffsetPoint();

// The Control-key hooks of the two modes (they differ in their hint).
int16_t OffsetDist_CtrlHook(int16_t state);
int16_t OffsetThru_CtrlHook(int16_t state);
// The distance field (label 222): with a curve, the distance becomes that of the point from
// the curve's closest point first.
void Offset_ShowDistance(EntData* curve, const Pt3D& point);
// The smallest distance from the point to the curves (start 1e9), the nearest curve point in
// *nearest; the start value without a curve.
double Offset_NearestDistance(qenList* curves, const Pt3D& point, double start, Pt3D* nearest);
// The offsets of the curves toward the point: as one chain when there are several and they
// make one, else each curve alone in its plane. Typed: by the remembered distance; else through
// the point. The number of curves made (added, recorded as created, selected).
int32_t Offset_MakeOffsets(qenList* curves, const Pt3D& point, bool typed);
// The chain offset by dist, turned round when it went away from the point: the number of
// curves made (0 when the curves do not make one chain or the offset fails).
int16_t Offset_OffsetChain(qenList* curves, double dist, const Pt3D& point);
// The click of a pass: the point remembered, the list taken as the offset list, and the
// offsets made in one undo group (223). The number of curves made.
int32_t Offset_Apply(qenList* curves, const Pt3D& point, bool typed);
// The offset of the picked edges of the selected surfaces along each surface, after the
// question (2516); 1 when any was made (one undo group, 223).
int16_t Offset_OffsetSurfaceEdges();
// The entry bar's callback: a new distance redoes the last offsets at it in one undo group;
// 0, a text that is no number or a distance that is not finite beeps and changes nothing.
void Offset_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                          int16_t index, int16_t noAction);

// The curves among the selected entities and the curve members of the selected groups.
void CrvUtils_CollectPickedCurves(qenList* out);
// The unit defaults of the offset distance and the extrude length (10 mm in a millimetre or
// centimetre document, else 1 inch), set when the pop-up is built.
void CrvUtils_SetUnitDefaults();
void CrvTool_ResetOffsetTool();
