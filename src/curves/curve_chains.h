// Curve chains and closed loops: whether a set of curves closes (with marks at its open ends),
// a set ordered into one connected chain, a chain oriented head to tail, a set split into
// closed loops, and small gaps between the curves of a loop closed. Curves are matched by the
// positions of their ends only (Evaluate at fractions 0 and 1). The lists hold entity
// pointers and never own them.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class PointClass;
class qenList;

// A single curve closes when its end lies closer than this to its start; the neighbour test of
// FindChainStart and the chaining tolerance of ChainIntoLoops.
inline constexpr double kChainCloseTol = 0.0001;
// An end of a curve is shared when an end of another curve of the set lies closer than this.
inline constexpr double kChainSharedEndTol = 0.00005;
// A curve whose start and end agree within this in each coordinate closes itself.
inline constexpr double kChainSelfClosedTol = 1e-6;
// The chaining tolerance of ChainIntoLoops in gap-closing mode, and the largest gap that
// CloseChainGaps closes.
inline constexpr double kChainGapTol = 0.01;
// ChainIntoLoops gives up after this many passes.
inline constexpr int32_t kChainMaxPasses = 101;
// The marker style of the points that show open ends.
inline constexpr uint8_t kOpenEndMarkerStyle = 11;

// 1 when the set closes. With a marks list every open end gets a new point entity appended
// there (the caller owns them); without one nothing is marked.
int16_t IsClosedChain(qenList* curves, qenList* marks);
// 1 when the set closes. Appends to connected (when given) every curve whose two ends are
// shared and every entity that is neither a curve nor a group; with drawMarks the open ends
// are marked in the current view. Curves with an open end (a single open curve as well) get
// their loop mark set to 1.
int16_t IsClosedChainCore(qenList* curves, qenList* connected, bool drawMarks);
// Orders the set into one chain grown from FindChainStart; with chainOnly the output holds
// only the chain, otherwise the entities left out follow in input order. A set holding a
// non-curve is copied unchained. 1 when something was written, 0 for an empty input.
int16_t ChainCurves(qenList* curves, qenList* out, double tolerance, bool chainOnly);
// Reverses curves of an ordered chain so that each starts where the one before it ends;
// 1 for two or more curves, 0 otherwise.
int16_t OrientCurveChain(qenList* curves, double tolerance);
// Splits the curves of the set (other entities are ignored) into closed loops: loops receives
// one list per loop (new lists, owned by the caller, at least count of them), count their
// number. With gapClosing the chains are made with kChainGapTol and their gaps closed.
void ChainIntoLoops(qenList* curves, qenList* loops, int32_t* count, bool gapClosing);
// Chains and orients in one pass from the first entity; entities that never connect are left
// out. 1 when something was written, 0 for an empty input.
int16_t ChainCurvesHeadToTail(qenList* curves, qenList* out, double tolerance);
// Closes gaps below kChainGapTol between consecutive curves of an ordered loop by moving the
// matching end of the later curve; nothing when a member is not a curve.
void CloseChainGaps(qenList* curves);

// ---- supporting operations ------------------------------------------------------------
// Whether the curve is a curve of the chain engine (category 1).
bool IsChainCurve(EntData* entity);
// The points at fractions 0 and 1 of a curve; false when it cannot be evaluated.
bool CurveEnds(EntData* curve, Pt3D* start, Pt3D* end);
// Whether another curve of the set has an end closer than kChainSharedEndTol to the point.
bool IsEndShared(const Pt3D& point, qenList* curves, EntData* own);
// Whether any pairing of the two curves' ends lies strictly closer than the tolerance.
bool CurveEndsTouch(const Pt3D& startA, const Pt3D& endA, const Pt3D& startB, const Pt3D& endB,
                    double tolerance);
// The first curve that touches exactly one other curve of the set (an end of an open chain),
// else the first entity; null for an empty set.
EntData* FindChainStart(qenList* curves);
// The distances start a - start b, end a - start b, start a - end b, end a - end b.
void CurveEndDistances(EntData* a, EntData* b, double out[4]);
// A new point entity at the point drawn with the open-end marker style (the caller owns it).
PointClass* MakeOpenEndPoint(const Pt3D& point);
// Marks an open end in the current view.
void DrawOpenEndMark(const Pt3D& point);
