// Dragging the text of a dimension while a dimension tool waits for a point: the cursor over
// the text turns into the move cursor, and a press-and-move there carries the text along.
#pragma once

#include "math/pt3d.h"

class DimenClass;

// While the point lies over the dimension's text (its main text on the screen, or inside the
// outline of its text boxes), the move cursor (20) is shown and the input is followed; a press
// and a move over the text drag it. Answers whether the text was dragged; a dimension with
// fewer than two points answers false at once.
bool DimTool_HoverText(DimenClass* dimension, const Pt3D& point, bool debug);
// Follows the held button: each new cursor position moves the text point (point 2) with it.
// No undo step records the move.
void DimTool_DragText(DimenClass* dimension);
// Whether the point's pixel in the current view lies inside the screen rectangle of the main
// text (bounds included). With debug, a miss marks the point and the text point.
bool DimTool_IsOverText(const Pt3D& point, DimenClass* dimension, bool debug);

// The screen rectangle of the dimension's main text in the current view; false without one.
struct DimTextRect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};
bool DimTool_TextRect(DimenClass* dimension, DimTextRect* rect);
