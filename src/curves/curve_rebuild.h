// A curve entity rebuilt from another curve's kernel edge: the edge re-parameterised by arc
// length, through the kernel's cubic fitting, within a tolerance. Importers use it for edges
// the kernel's check finds unsmooth in their parameter.
#pragma once

class EntData;

// Points at equal arc lengths along the curve's edge are fitted by a cubic B-spline through
// them, their count doubled (9 up to 1025) until the fit lies within tolerance of the edge at
// the arc-length midpoints between them. The new curve entity (subtype 20, not in the document;
// the caller owns it), or null when the curve has no edge, no length or no fit holds.
EntData* GEI_RebuildCurveFromEdge(EntData* curve, double tolerance);
