// The render settings: the record each render world owns, the world fields and ambient values
// kept with it, Render.ini's two sections, the render modes of RenderFix.ini, the presets of
// RenderPresets.ini, the style shader's arguments, and the table of render choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raytrace/li_types.h"

struct RGB8;
class RenderWorld;

struct RenderSettingsRecord {
    int16_t allowShadows = 0;
    int16_t reflectionDepth = 16;
    double sampleCutoff = 0.1;
    int16_t transparentShadows = 0;
    int16_t autoClip = 1;
    double clipNear = 1.0;
    double clipFar = 100.0;
    int16_t useAmbientLight = 1;
    int16_t transparency = 1;
    int16_t reflections = 1;
    int16_t antiAliasing = 0;
    int32_t maxRayBounces = 6;
    double minRayContribution = 5.0;
    int16_t antiAliasEdges = 0;
    int32_t textureQuality = 0;
    int16_t antiAliasReflections = 0;
    int16_t antiAliasShadows = 0;
    int16_t overrideGlobalBounces = 0;
    int32_t maxReflections = 3;
    int32_t maxRefractions = 3;
    int32_t oversamplingLevel = 1;
};

// Render.ini into the world's record, its fields and the shared ambient values; and back.
void RENDER_LoadSettings(RenderWorld* world);
void RENDER_SaveSettings(const RenderWorld* world);
// The section of a render mode 1 to 10 of RenderFix.ini into the record (its ray, anti-alias and
// shadow fields; the others keep their values). 0 for another code.
int16_t RENDER_LoadModeSettings(RenderSettingsRecord* settings, int32_t mode);
// The section name of a render mode 1 to 10, or null.
const char* RENDER_ModeSection(int32_t mode);
// The record's values on a "photorealistic" or "IIR" style shader; smoothing on a "simple
// shaded" one for the codes 11 (smooth) and 12.
int16_t RENDER_ApplySettingsToStyle(const RenderSettingsRecord& settings, rt::LiHandle style);
int16_t RENDER_ApplySmoothing(rt::LiHandle style, int32_t code);
// A preset section of RenderPresets.ini into the world (a missing section gives the defaults).
void RENDER_LoadPresetInto(RenderWorld* world, const char* name);

// The ambient values shared by every world.
void RENDER_SetAmbientIntensity(double value);
double RENDER_GetAmbientIntensity();
double RENDER_GetDefaultAmbientIntensity();
void RENDER_SetAmbientLightColour(const RGB8& colour);
RGB8 RENDER_GetAmbientLightColour();

// The render choices: eight entries of code and text, filled from the language file.
void RENDER_InitChoices();
void RENDER_ClearChoices();
const char* RENDER_GetFirstChoice(int32_t* index, int32_t* code, char* buffer, size_t size);
const char* RENDER_GetNextChoice(int32_t* index, int32_t* code, char* buffer, size_t size);
const char* RENDER_GetChoiceName(int32_t code, char* buffer, size_t size);
int32_t RENDER_GetChoiceCode(const char* text);

// The full paths of Render.ini and RenderPresets.ini.
std::string RENDER_IniPath();
std::string RENDER_PresetsPath();

// For tests: the shared values as before any file was read.
void RENDER_ResetSharedSettings();
