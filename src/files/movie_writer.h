// Whether the program can write movies of the view. The program has no movie writer of its
// own yet, so the answer is no; the animation menu shrinks to its walk-through item then.
#pragma once

#include <cstdint>

// 1 when a movie writer is available, else 0.
int16_t QtMovie_IsAvailable();
// Tests force the answer (0 or 1); -1 restores the program's own.
void QtMovie_ForceAvailable(int16_t answer);
