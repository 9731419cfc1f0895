// Sketch mode as the view drawing and the view tools see it.
#include "constraints/sketch_mode.h"

bool Sketch_IsModeOn() { return false; }

void Sketch_DrawModeBadge() {
    if (!Sketch_IsModeOn())
        return;
}
