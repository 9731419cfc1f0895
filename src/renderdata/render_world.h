// The render world: the program's render context and scene (camera, primitives, lights, the
// output and the render settings). The first world constructed starts the renderer and the
// last one destroyed stops it; the application's world lives from start-up to shut-down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/dpt3d.h"
#include "raytrace/li_types.h"
#include "renderdata/render_settings.h"

class qenShader;

class RenderWorld {
public:
    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    RenderSettingsRecord& Settings() { return *settings_; }
    const RenderSettingsRecord& Settings() const { return *settings_; }

    int16_t state = 1;
    std::string presetName;
    int16_t useMaterials = 1;
    double defaultLightScale = 1.0;
    DPt3D eye{10, 10, 10};
    DPt3D target{0, 0, 0};
    DPt3D up{0, 0, 1};
    int32_t renderMode = 1;
    int16_t viewKind = 1;  // 1 perspective, 2 parallel
    double parallelSize = 12.0;
    double fieldOfView = 65.0;
    int16_t shadows = 1;
    std::string outputFileName;  // at most 255 characters
    int16_t outputType = 19;
    int32_t outputWidth = 64;
    int32_t outputHeight = 64;
    int16_t cropOn = 0;
    int32_t crop[4] = {1, 0, 1, 0};  // left, right, top, bottom
    int16_t panFrames = 32;
    double panStart = 0.0, panEnd = 360.0, panInitial = 0.0;
    int16_t tiltFrames = 19;
    double tiltStart = -90.0, tiltEnd = 90.0, tiltInitial = 0.0;
    rt::LiHandle styleShader = 0;

private:
    std::unique_ptr<RenderSettingsRecord> settings_;
};

// The number of worlds alive.
int16_t RENDER_WorldCount();
// The application's world (null before start-up and after shut-down); made and destroyed by
// RENDER_CreateAppWorld and RENDER_DestroyAppWorld.
RenderWorld* RENDER_AppWorld();
void RENDER_CreateAppWorld();
void RENDER_DestroyAppWorld();
// How often this run started and stopped the renderer (tests).
int32_t RENDER_StartCount();
int32_t RENDER_StopCount();
// The joined "ImagePaths" of Render.ini that the last start gave the renderer ("" for none).
const std::string& RENDER_ImagePaths();
// Pumps what is queued now: a sentinel is posted behind it and the pump ends when it is
// dispatched (through the installed interface hooks).
void RENDER_PumpUntilDone();
// Diagnostics from the renderer into the log.
void RENDER_DiagHandler(uint32_t flags, uint32_t code, uint32_t module);
// For tests: forgets the counters (no world may be alive).
void RENDER_ResetWorldState();
