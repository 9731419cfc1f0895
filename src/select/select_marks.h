// The selection marks of selected entities: the handles drawn at an entity while it is
// selected and highlighting is not done by colour.
#pragma once

#include <cstdint>

class EntData;

// Draws (or erases, by mode) the selection marks of an entity. There is no device to draw
// into yet: nothing is drawn.
void Select_DrawMarks(EntData* entity, int16_t mode);
