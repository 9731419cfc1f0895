// The edge curves of the two-point cylinder, block and pyramid as new curve entities in a fixed
// order (not the body's own edge order), for the commands that build a primitive's faces as
// separate surfaces from its edges.
#pragma once

#include <vector>

class CurveClass;
class SolidClass;

// The edges of a solid of kind 141 (cylinder by its axis), 121 (block by its axis) or 131
// (pyramid by its axis), made from its definition and checked against its body:
// - cylinder: the base circle, then the top circle (the body's seam edge has no curve here);
// - block: the base loop E0..E3 (corner k to corner k + 1), then the top loop E4..E7 running the
//   other way round (E4 above E0, E5 above E3, E6 above E2, E7 above E1, each against the
//   direction of the edge below it), then the four edges from the base corners up;
// - pyramid: the n base edges (corner k to k + 1), then the edges from the corners to the apex
//   in the order corner 1, corner 0, corner 2, corner 3 ... (so that with the first two of them
//   changing places they run round the apex).
// The caller owns the curves (not in the document). False and nothing made for another kind, a
// solid without body, or when an edge does not lie on the body.
bool SolidPrim_EdgeCurves(SolidClass* solid, std::vector<CurveClass*>* edges);
