// The Ctrl+Shift mouse gestures of the drawing windows.
#include "toolkit/mouse_gestures.h"

int16_t GestureHook(int16_t) { return 0; }
