// Joins the polylines of curves into one closed chain: the first curve starts it, then the
// curve with the nearest end is appended in the orientation that meets the chain.
#pragma once

#include <vector>

#include "math/pt3d.h"

// The chain of the polylines, in link order; curves without points are skipped, and when the
// first has none nothing is chained. Points equal to the chain's end within 1e-6 per
// coordinate are not repeated; the first point closes the chain when its ends lie more than
// 0.0001 apart. Empty when there is nothing to chain.
std::vector<Pt3D> PolyChainPolylines(const std::vector<std::vector<Pt3D>>& polylines);
