// The drawing aids of a view besides the model: page frame, triad, axis and sun glyph are
// ViewClass members (views/view_class.h); here the letters they label their axes with and the
// depth nudge of highlighted entities.
#pragma once

#include <cstdint>

class EntData;
class ViewClass;

// A letter as pixel strokes with its anchor at (x, y) (y down); nothing when the anchor is
// outside the view's pixel rectangle.
void View_DrawLetterX(ViewClass* view, int16_t x, int16_t y);
void View_DrawLetterY(ViewClass* view, int16_t x, int16_t y);
void View_DrawLetterZ(ViewClass* view, int16_t x, int16_t y);
void View_DrawLetterN(ViewClass* view, int16_t x, int16_t y);
void View_DrawLetterE(ViewClass* view, int16_t x, int16_t y);
void View_DrawLetterW(ViewClass* view, int16_t x, int16_t y);
void View_DrawLetterS(ViewClass* view, int16_t x, int16_t y);

// Kind 4 before a highlighted entity draws, 5 after: lifts its lines towards the eye and back
// (not for solids, kernel surfaces and meshes).
void RENDER_NudgeHighlighted(EntData* entity, int16_t kind);
