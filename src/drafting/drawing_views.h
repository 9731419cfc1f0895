// The drawing views of the open document: their scale, the model edges their lines show and
// their drawing.
#pragma once

#include <cstdint>

#include "drafting/aux_view_membership.h"
#include "math/pt3d.h"

class EntData;

// Scale of a drawing view (of the one being edited when view is null); 1.0 without one.
double GetDrawingViewScale(EntData* view);
// 1.0 for a model entity or one exempt from the view scale, else GetDrawingViewScale.
double GetEntityDrawingScale(EntData* entity, EntData* view);

// The model solid a drawing view's curve was generated from (while the curve is tied to its
// drawing view): the first of the view's solid sources (a detail view's: those of the view it
// derives from) whose feature chain or body holds the curve's source edge id, else the last
// solid source looked at; the curve itself when it belongs to no drawing view or the view has no
// solid source.
EntData* GetViewSourceCurve(EntData* curve);
// The model edge a line of a drawing view shows (a circle or ellipse seen edge-on): 10 with its
// centre, (major) radius, sweep in degrees (360 when closed) and normal; 0 otherwise (not a
// line, no source edge id, no solid holding it, not elliptical), the outputs cleared first.
int16_t GetCurveViewEdge(EntData* line, Pt3D* centre, double* radius, double* sweep,
                         Pt3D* normal);

// Redraws the drawing views of the document with a redraw code (30 their frames, 31 their
// contents) and answers how many were drawn; this product keeps none, so none are.
int16_t RedrawDrawingViews(int16_t code);
