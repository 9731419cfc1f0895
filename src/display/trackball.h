// The view-rotation panel's state, made at start-up and deleted at shut-down.
#pragma once

#include <cstdint>

class Trackball {
public:
    bool hasOrigin = false;  // a model origin serves as rotation centre
    // Draws the panel (mode 1 after a view change). The panel's picture comes with the panel;
    // until then there is nothing to draw.
    void Draw(int16_t /*mode*/) {}
};

extern Trackball* gTrackball;
void Trackball_Create();
void Trackball_Delete();
