// RenderOptions: the display settings of the model windows (display modes and drawing
// switches), one global record.
#pragma once

#include <cstdint>

class RenderOptions {
public:
    RenderOptions() = default;

    uint8_t StaticMode = 1;    // mode of ordinary drawing: 1 and 12 draw entities directly
    uint8_t DynamicMode = 1;   // mode while the view moves
    uint8_t NowMode = 1;       // mode of the draw-now command
    uint8_t DrawingMode = 1;   // mode of the drawing in progress
    uint8_t InMotion = 0;      // 1 while the view moves: lines are drawn one pixel wide
    uint8_t EyeClip = 0;       // perspective clipping keeps the near plane at the eye
    uint8_t BlackAndWhite = 0; // 2D output in black and white (light colours white, others black)
};

// The display settings; null before start-up and after shut-down.
extern RenderOptions* gRenderOptions;
