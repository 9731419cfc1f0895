// The curve services the hatch line generation of the drafting folder uses: the plane of the
// boundaries, a curve's end points and the crossings of a line with a boundary.
#pragma once

class HatchCurves;

HatchCurves& Curves_HatchServices();
