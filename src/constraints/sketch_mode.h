// Sketch mode as the view drawing and the view tools see it.
#pragma once

// Whether sketch mode is on. The sketch tools that switch it on are not built yet, so it is
// always off.
bool Sketch_IsModeOn();
// While sketch mode is on and its window is the drawing window, draws the sketch-mode badge in
// the window's corner; nothing while it is off.
void Sketch_DrawModeBadge();
