// The Radial In and Out, Diameter In and Out, Angular and CenterMark dimension tools: a
// dimension on each picked circle or pair of lines, and a centre mark on each picked circle.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class InputEvent;

// The tools; each runs until the break flag rises and makes each dimension in an undo step of
// its own.
void RadialInTool();
void RadialOutTool();
void DiameterOutTool();
void DiameterInTool();
// Two lines picked with the corner tools' two-curve pick make an angular dimension.
void AngularDimensionTool();
void CenterMarkTool();

// A circle for these tools: a circle entity, or a drawing view's line of a circular model
// edge.
bool DimTool_IsCircle(EntData* entity);
// Picks until a circle is hit (null on a break); the pick point into point.
EntData* DimTool_PickCircle(Pt3D* point);
// The pick's hook: the text of the dimension just made (while it is selected) can be dragged.
void DimTool_PickCircleHook(InputEvent* input, Pt3D* point, int16_t phase);

// The dimension of the angle between two lines, linked to both, with its text at the side
// point; null (and message box 3267/3268) unless both are lines, and null when the lines
// cannot be ordered (the half-made dimension unlinked and deleted). With undo 455.
class DimenClass;
DimenClass* DimTool_NewAngular(EntData* first, EntData* second, const Pt3D& pick1,
                               const Pt3D& pick2);

// A centre mark on the circle at the default size, linked to it, in undo step 452; null for
// anything but a circle.
DimenClass* DimTool_NewCenterMark(EntData* circle);
// The size field of the CenterMark tool (label 3266): the absolute value typed becomes the
// default size (below 1e-6 nothing changes); on Enter the bar's current mark takes it too, in
// undo step 3265.
void CenterMarkTool_OnSizeField(char texts[kEntryBarTextSize * kEntryBarFields],
                                const uint8_t* kinds, int16_t edited, int16_t reason);
