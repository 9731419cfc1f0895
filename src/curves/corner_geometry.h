// The corners of two curves: what a corner pick gives (the two curves, where they were picked
// and the point between), and the fillet arcs, sharp corners, chamfers and three-curve trims
// made from it.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class CurveClass;

// Two different curves picked for a corner, the points where they were picked (in inches, on
// the curves, or the hit points of a window pick) and the middle of those points. The middle
// chooses among several intersections and sides; the pick points choose the pieces kept at a
// sharp corner and the fillet the kernel makes.
struct CornerPick {
    CurveClass* first = nullptr;
    CurveClass* second = nullptr;
    Pt3D pick[2];
    Pt3D mid;
};

class CircleClass;
class LineClass;

// Trim modes: 1 only the new arc or line is made, 3 the curves are trimmed to it (the
// default), 4 a sharp corner: both curves are trimmed or extended to their intersection and
// nothing is made. A fillet radius of exactly 0 always means 4.
constexpr uint8_t kCornerModeNoTrim = 1;
constexpr uint8_t kCornerModeTrim = 3;
constexpr uint8_t kCornerModeSharp = 4;

// Trimming never shortens a curve in place: a trimmed curve is split into new pieces and marked
// deleted (so that undo brings it back); a piece that is not wanted is marked deleted (byte 1)
// at once, a kept one takes the curve's attributes and records its removal for undo. Lines and
// arcs that do not reach the corner are extended to it in place (the caller records their
// points first). Every change goes into the undo group the caller has opened.

// The intersection of the two curves nearest the mid point: of the curves as they are, else of
// the curves extended, in which case each line or arc that does not reach it is extended to
// it (other kinds are never extended). False when there is none.
bool Corner_FindCornerPoint(CurveClass* first, CurveClass* second, const Pt3D& mid,
                            Pt3D* corner);
// The fillet arc of radius (inches) between the curves: the kernel fillet, else the tangent
// arc on the side of the mid point; it starts on the first curve. Trim mode 3 then trims both
// curves to it, radius 0 (or mode 4) makes the sharp corner instead and gives null. The arc is
// drawn and not yet in the document. Without an arc message 608 (title 609) is shown and
// nothing changes.
CircleClass* Corner_FilletCurves(CurveClass* first, CurveClass* second, double radius,
                                 const Pt3D& mid, const Pt3D picks[2], uint8_t trimMode);
// The chamfer line between the curves: at distance d (inches) along each from their corner on
// the picked side, or with angle (degrees, not 0) at distance d on the first and meeting the
// second at that angle. Trim mode 3 then trims both to it. Drawn, not yet in the document;
// null (nothing changed) without a corner.
LineClass* Corner_ChamferCurves(CurveClass* first, CurveClass* second, double distance,
                                double angle, const Pt3D& mid, const Pt3D picks[2],
                                uint8_t trimMode);
// Trims three curves to the arc that touches curve i at tangent point i: the curve touched in
// the arc's middle goes (the arc takes its place), each other keeps its piece away from the
// arc. A curve that cannot be split stays as it was.
void Corner_TrimToThreeCurveArc(const Pt3D tangents[3], CurveClass* const curves[3]);
