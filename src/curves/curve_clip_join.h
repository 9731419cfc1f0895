// Curve lists clipped to a circle as the current view shows it or to one side of a cutting
// curve, cut points sorted by their parameter, and two curves joined into one new curve. None
// opens an undo group: the callers own the lists and decide what enters the document.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class CurveClass;
class EntData;
class qenList;

// The most cut points one clip takes from an intersection.
inline constexpr int32_t kClipMaxCuts = 30;
// The most points a joined polyline holds.
inline constexpr int32_t kJoinPointCapacity = 4000;
// Ends closer than this coincide for JoinCollinearSegments.
inline constexpr double kJoinEndTol = 0.0001;

// Where a curve lies against the circle in the current view's projection.
constexpr int16_t kClipOutside = 1;
constexpr int16_t kClipInside = 2;
constexpr int16_t kClipCrossing = 3;

// The curve's place against the circle seen in the current view (centre projected, Z dropped):
// outside when the boxes miss, inside when the box's four corners are, else by ten samples
// along the curve (a sample exactly on the rim crosses at once). A curve leaving and entering
// between two samples counts by the samples alone.
int16_t ClassifyCurveAgainstCircle(EntData* curve, EntData* circle);
// Each curve of the list kept, marked deleted or cut by the circle: a line of separate
// segments is taken segment by segment as new two-point lines (an outside one freed) and
// itself marked deleted (1); another curve outside is marked deleted (1), inside goes whole
// into kept, crossing to ClipCurveByCircle.
void ClipCurvesByCircle(qenList* curves, qenList* kept, EntData* circle);
// A crossing curve cut at its meeting points with the circle (at most kClipMaxCuts, sorted by
// parameter): the curve is marked deleted (2) and its pieces whose middles lie inside the
// circle go into kept (with its attributes and edge id); the others are freed. A curve the
// kernel finds no meeting for, or cannot split, goes whole into kept.
void ClipCurveByCircle(qenList* kept, EntData* curve, EntData* circle);

// The curves on the side of the cutting curve opposite to the side vector n: a line of
// separate segments becomes new two-point lines, all into kept, and is marked deleted (1); any
// other curve goes to ClipCurveByLine, which takes it over.
void ClipCurvesByLine(qenList* curves, qenList* kept, qenList* met, EntData* cutter,
                      const Pt3D& n);
// A curve that does not meet the cutter goes into kept when its start S lies on the side
// opposite to n, (S - K) . n < 0 with K the cutter's start, and is freed otherwise. A curve
// that meets the cutter is handed back in met, neither kept nor freed: the caller decides.
void ClipCurveByLine(qenList* kept, qenList* met, EntData* curve, EntData* cutter,
                     const Pt3D& n);

// Insertion sort by ascending parameter, each point moving with its parameter; equal
// parameters keep their order.
void SortCutsByParam(double* params, Pt3D* points, int32_t count);

// Two two-point lines lying on one line that share an end: the new segment from the far end of
// one to the far end of the other (1, *out a new line not in the document), else 0.
int16_t JoinCollinearSegments(EntData* a, EntData* b, EntData** out);
// Two lines as one polyline: their points in the order of the nearest pair of ends (b after
// a, b reversed after a, a reversed before b, or b before a), repeated points dropped, the far
// ends joined by a segment however far apart. 0 when the points together exceed
// kJoinPointCapacity, and with a beep when a gap is not a number.
int16_t JoinPolylines(EntData* a, EntData* b, EntData** out);
// Two lines as one line (collinear segments, else a polyline); any other pair fitted as one
// kernel curve (JoinCurvesToACurve). 1 with the new curve in *out (not in the document).
int16_t JoinCurvePair(EntData* a, EntData* b, double tolerance, EntData** out);
// As JoinCurvePair, but two lines never become a fitted curve: their result is the collinear
// join's, else the polyline's.
int16_t JoinCurvePairKeepLines(EntData* a, EntData* b, double tolerance, EntData** out);
