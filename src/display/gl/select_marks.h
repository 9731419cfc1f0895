// The selection marks of highlighted entities: 5 x 5 pixel squares inverted straight into the
// window at up to two points of the entity, so that drawing them twice restores the window.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

// The model points the marks of an entity stand at (0 to 2, or the snap points of kind 13 of a
// solid or kernel surface, at most `most`); indices that fall outside the entity's points give
// no mark.
int32_t Select_MarkPoints(EntData* entity, Pt3D* out, int32_t most);
// Draws the marks: mode 0 erases (fills with the background), 1 fills in the current colour,
// 2, -2, 10 and -10 invert; other modes draw nothing. A mark outside the view's pixel
// rectangle is not drawn.
// Marks asked for while an OpenGL frame is open are drawn by Select_DrawDeferredMarks once the
// frame has been presented.
void Select_DrawMarks(EntData* entity, int16_t mode);
void Select_DrawDeferredMarks();
