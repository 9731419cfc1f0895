// The Parallel tool of the lines pop-up (a picked line copied at the cursor or at a typed
// distance) and the construction lines that span the view: placed from the drafting
// assistant's menu (horizontal and vertical) and from a stroke gesture.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class LineClass;

void CrvTool_ParallelLine();
void CrvTool_ParallelFieldChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* kinds, int16_t index, int16_t quiet);
// One cursor point of the placement: the preview (rubber band, not in the document) of the
// reference's copy through the point, replacing the previous one; the field shows the
// distance. Null when the point is skipped (the same point again, or a work plane without a
// normal), the previous preview kept.
LineClass* CrvTool_ParallelPreview(LineClass* reference, const Pt3D& point);
// The preview of the placement so far, given away to the caller (null when none).
LineClass* CrvTool_TakeParallelPreview();
// The picked line the field changes refer to, and the side point (tests and the tool).
void CrvTool_SetParallelReference(LineClass* reference, const Pt3D& side);
LineClass* CrvTool_ParallelReference();
// The placed line becomes the bar's entity as one undo step (302) with the reference's pen.
void CrvTool_CommitParallel(LineClass* line);

// A new construction line (subtype 3, the "Construction" layer when there is one).
LineClass* CrvTool_NewConstructionLine();
// The two points spanned across the view (width w): mode 1 the line through them extended by
// 2w beyond each; mode 2 from P - wX to P + wX (X the work plane's X axis), mode 3 along its Y.
void CrvTool_SpanConstructionLine(int16_t mode, Pt3D pts[2]);
// Direction 1 along the work plane's X, 2 along its Y, through the snapped point of the
// screen point; stands right after the document's first entity (316).
void CrvTool_GestureConstructionLine(int16_t direction, int16_t sx, int16_t sy);
// The assistant menu's items: kind 2 horizontal, 3 vertical; follows the cursor until a click
// and is appended (302).
void CrvTool_AssistantConstructionLine(int16_t kind);

void CrvTool_ResetParallelTool();
