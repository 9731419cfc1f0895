// The view-rotation panel's state, made at start-up and deleted at shut-down.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class Trackball {
public:
    bool hasOrigin = false;  // a model origin serves as rotation centre
    // Draws the panel (mode 1 after a view change). The panel's picture comes with the panel;
    // until then there is nothing to draw.
    void Draw(int16_t /*mode*/) {}
};

extern Trackball* gTrackball;

// The panel's rotation centre when its centre mode is 1 (a chosen point, model space): answers 1
// and the point. The panel's centre modes come with its dialog; until then it has no point of
// its own and answers 0.
int16_t Trackball_GetRotationCentre(Pt3D* centre);
void Trackball_Create();
void Trackball_Delete();
