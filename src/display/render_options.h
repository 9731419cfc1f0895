// RenderOptions: the display settings of the model windows (display modes, drawing switches,
// transparency percentages, the environment map and the render preset), one global record read
// from Render.ini at start-up and written back at shut-down; and the table of display-mode
// numbers and names in which the program names and stores display modes.
#pragma once

#include <cstdint>
#include <string>

#include "views/view_record.h"

class RenderOptions {
public:
    // The defaults, then the environment-map settings and the display settings from their
    // settings files.
    RenderOptions();
    // Writes the settings back.
    ~RenderOptions();
    RenderOptions(const RenderOptions&) = delete;
    RenderOptions& operator=(const RenderOptions&) = delete;

    // Render.ini, section "RenderOptions".
    void ReadIni();
    void WriteIni() const;

    uint8_t StaticMode = 1;    // mode of ordinary drawing
    uint8_t DynamicMode = 1;   // mode while the view moves
    uint8_t NowMode = 3;       // mode of the draw-now command
    uint8_t DrawingMode = 1;   // mode of the drawing in progress
    uint8_t InMotion = 0;      // 1 while the view moves: lines are drawn one pixel wide
    uint8_t DoubleBuffer = 1;
    uint8_t UserShadedStaticMode = 6;  // the shaded mode the palette's Shaded item restores
    float* ZBufferRow = nullptr;       // one-row depth buffer of the software shading (owned)
    int16_t ProbePixel[2] = {0, 0};
    uint8_t EdgePassFlag = 0;
    uint8_t FlipNormals = 1;
    uint8_t AntiAlias = 0;
    uint8_t ZBufCurves = 0;
    uint8_t ColorBits = 8;
    uint8_t DepthClip = 0;
    uint8_t EyeClip = 1;       // perspective clipping keeps the near plane at the eye
    uint8_t FacetEdges = 0;
    uint8_t UseTransparency = 0;
    float TransparencyIntensity = 20.0f;
    uint8_t UseClipPlanes = 0;
    float ClipPlaneTransparencyIntensity = 80.0f;
    RenderEnvMapSettings EnvMapSettings;
    uint8_t UseEnvironmentMap = 0;
    std::string RenderPreset;
    uint8_t BlackAndWhite = 0; // 2D output in black and white (light colours white, others black)
};

// The display settings; null before start-up and after shut-down.
extern RenderOptions* gRenderOptions;

// The name of a mode (low 8 bits; "Unknown" without a row). With a buffer and a length, at most
// length - 1 characters are copied, terminated, and the buffer is answered.
const char* RenderOptions_ModeName(int32_t mode, char* buffer, int32_t length);
// The number of the first row whose name equals the text ignoring case; 0 when none does.
uint8_t RenderOptions_ModeFromName(const char* name);

// The shade-options command (the dialog on these settings): display/analysis/analysis_display.h.
int16_t RenderOptions_RunShadeOptions();
