// The Ctrl+Shift mouse gestures of the drawing windows, heard through the application
// context's third event hook.
#pragma once

#include <cstdint>

// The hook: called with the Ctrl+Shift gesture's changes; answers 1 when a gesture was read
// and run. The gesture recognizer comes with the toolkit; until then no gesture is read.
int16_t GestureHook(int16_t code);
