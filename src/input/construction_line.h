// Construction lines in the current view: an unbounded line through two model points, drawn
// across the whole view.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

// Draws the line through p0 and p1 extended beyond both by the view window's larger side, with
// the entity's pen (none: the current colour). Nothing when the points coincide.
void DrawConstructionLine(const Pt3D& p0, const Pt3D& p1, EntData* entity, int16_t mode);
