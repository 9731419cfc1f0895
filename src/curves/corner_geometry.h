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
