// Dragging the sheet's origin mark of a document window that shows its printer pages.
#pragma once

#include <cstdint>

// Whether a click at the window pixel grabs the origin mark: the current window shows its pages
// and the click lies less than 4 pixels from the mark in x and in y.
bool PageSetup_GrabsOrigin(int16_t x, int16_t y);
// A click that grabs the mark drags the sheet's origin with the pointer (the page frame drawn
// in XOR as it goes) until the input ends, then redraws the view: 1; any other click 0.
int16_t PageSetup_DragOrigin(int16_t x, int16_t y);
