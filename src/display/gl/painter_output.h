// Shaded output for printing and vector export: every displayable entity cut into triangles,
// sorted back to front and filled one colour each, lit by a small local shading model from the
// document's lights; filled through the device and, for EPS export, into the EPS output too.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

struct Pt3D;

// The painter output of a display mode. Answers the number of triangles filled (0 when the list
// could not be allocated or nothing is displayable).
int32_t RENDER_PainterOutput(int16_t mode);
// The colour (0..1 each) of a point with its normal seen from the unit vector towards the eye,
// from the base colour (0..1 each) and the light list built last. With every pointer given,
// out starts at 0 and is filled; otherwise nothing happens.
void RENDER_ShadeColor(const Pt3D* point, const Pt3D* normal, const Pt3D* view,
                       const double* base, DColor* out);
// The capacity the last painter output allocated (two triangles per facet, at least 1).
int32_t RENDER_LastPainterCapacity();
