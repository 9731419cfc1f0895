// Helpers of the picks: the pick box of a pixel rectangle and the pick square's size.
#pragma once

#include <cstdint>

// The "PickBoxSize" selection preference (8 without a store).
int16_t Select_PickBoxSize();
// The pick box (view-plane minimum x, minimum y, maximum x, maximum y) of a pixel rectangle
// (x1, y1, x2, y2 with x1 <= x2, y1 <= y2; window y grows downward).
void Select_MakePickBox(const int16_t* rect, double* box);
