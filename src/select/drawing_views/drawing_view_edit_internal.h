// The steps the editing of drawing views shares between its files.
#pragma once

#include <cstdint>

class AuxViewClass;
class EntData;

// Records an undo action through the entity's class (the plain record for classes without one).
void DrawingView_RecordUndo(EntData* entity, int16_t kind, int32_t argument);
// Draws the active window again.
void DrawingView_RedrawWindow();
// The frame and the eight handles of the view over the picture.
void DrawingView_DrawHandles(AuxViewClass* view);
