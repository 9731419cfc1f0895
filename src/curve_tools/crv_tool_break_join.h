// Break Location, Divide and Join Curve of the trims pop-up: a curve split at a clicked point,
// curves split into pieces of equal length with a marker at each division, and curve ends
// moved together or two curves merged into one.
#pragma once

#include <cstdint>
#include <vector>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class qenList;

void CrvTool_BreakLocation();
void CrvTool_Divide();
void CrvTool_JoinCurve();

// The join tolerance of the document's unit: 0.01 mm in millimetre and centimetre documents,
// else 0.001 inch (the trims pop-up's builder calls it once).
void Trims_SetDefaultTolerance();

// ---- Break Location ---------------------------------------------------------------------------
// The curve split at its point nearest the point (a full circle or ellipse also at its start):
// the curve recorded as deleted, the pieces added with its attributes and recorded as created,
// in the open undo group. The number of pieces (0: nothing changed).
int32_t BreakCurveAtPoint(EntData* curve, const Pt3D& point);

// ---- Divide -----------------------------------------------------------------------------------
constexpr int32_t kDivideMaxCount = 32767;
int32_t Divide_Count();
// The curve replaced by n pieces of equal length in the open undo group; the end of every piece
// goes to markers. Unchanged (0) for a curve shorter than 0.0001 or n below 2. The number of
// pieces.
int32_t DivideCurve(EntData* curve, int32_t n, std::vector<Pt3D>* markers);
// A point symbol at every marker in the active window in the pen of penOf, once the window has
// been repainted (the markers are not entities: the next redraw takes them away).
void Divide_DrawMarkers(const std::vector<Pt3D>& markers, EntData* penOf);
// The count typed: a number of at least 1, its whole part clamped to 1..32767; anything else
// beeps and keeps the count.
void Divide_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                          int16_t index, int16_t noAction);

// ---- Join Curve -------------------------------------------------------------------------------
// The gap below which Join Curve connects the ends of three or more curves.
constexpr double kJoinConnectAllTol = 0.005;
constexpr double kJoinSameEnd = 1e-14;
double Join_Tolerance();
int16_t Join_MergeMode();
// The tolerance typed (the length field, in inches): a finite value above 0; anything else
// beeps and keeps it.
void Join_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                        int16_t index, int16_t noAction);
// Held, Control merges the two picked curves into one instead of connecting them.
int16_t Join_CtrlHook(int16_t flag);

// The end of the curve (1 the start, 2 the end) moved onto P by the curve's kind, recorded in
// the open undo group, with message 421 and (when asked) a beep. 0 when the end
// already lies within 1e-14 of P or the curve has no end to move.
int16_t MoveCurveEnd(EntData* curve, const Pt3D& p, int16_t end, bool beep);
// Which pair of ends lies closer than the tolerance (and further than 1e-14): 1 start-start,
// 2 start-end, 3 end-start, 4 end-end (A's end first), the first that does; 0 when none.
int16_t ClosestEndPairWithin(const Pt3D& aStart, const Pt3D& aEnd, const Pt3D& bStart,
                             const Pt3D& bEnd, double tolerance);
// B's picked end moved onto A's picked end (pa, pb the pick positions) in undo group 420; a B
// without a point array swaps with A. 0 with message box 5039 when neither has one.
int16_t Join_ConnectTwo(EntData* a, EntData* b, const Pt3D& pa, const Pt3D& pb, bool beep);
// Every ordered pair of the curves whose ends lie within the tolerance connected, in one undo
// group (420). The number of ends moved.
int32_t Join_ConnectAll(qenList* curves, double tolerance);
// A and B replaced by one joined curve (a line for two lines) in undo group 420; 1 when made.
int16_t Join_MergeTwo(EntData* a, EntData* b, double tolerance);

void CrvTool_ResetBreakJoinTools();
