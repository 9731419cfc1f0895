// The curve services the hatch line generation of the drafting folder uses: the plane of the
// boundaries, a curve's end points and the crossings of a line with a boundary.
#pragma once

#include <vector>

class EntData;
class HatchClass;
class HatchCurves;

HatchCurves& Curves_HatchServices();
// New two-point lines, one per segment of the hatch (generated first when it has none), in
// segment order; the caller owns them (they are not in the document). True with a hatch.
bool HATCH_ExplodeToLines(HatchClass* hatch, std::vector<EntData*>* out);
