// The render settings: the record each render world owns, the world fields and ambient values
// kept with it, Render.ini's two sections, the render modes of RenderFix.ini, the presets of
// RenderPresets.ini, the style shader's arguments, and the table of render choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "raytrace/li_types.h"

class IniFile;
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
// A preset section of RenderPresets.ini into the world (a missing section gives the defaults):
// the same values, read the same way, as the render settings dialog's OK stores.
void RENDER_LoadPresetInto(RenderWorld* world, const char* name);

// Values read from a file (Render.ini, a render mode, a preset, the defaults) pass through
// these bounds before a render sees them: oversampling 1 to 16; ray bounces, reflections and
// refractions 1 to 64; sample cutoff above 0 and at most 1 (else its
// default 0.1); minimum ray contribution 0 to 100; clip distances finite (else 1 and 100).
void RENDER_ClampSettings(RenderSettingsRecord* settings);

// The photo-realistic settings as a preset holds them and the render settings dialog edits
// them: the world's record (clip distances in the document's length unit here, in inches in
// the world) and the values kept beside it.
struct RenderPresetValues {
    RenderSettingsRecord settings;
    int16_t useMaterials = 0;
    double ambientIntensity = 0.2;
    RGB8 ambientColour{255, 255, 255};
    int16_t useSunlight = 0;
    int16_t useEnvMap = 0;
    int16_t renderWireframe = 0;
};
// The built-in values of a preset key that is missing (the render settings dialog's table):
// 16, 0.1, transparent shadows on, no clipping, 1 and 100, no materials, no ambient light and
// 0.2, no shadows or anti-aliasing, quality 0, oversampling 1, transparency and reflections
// on, 6 bounces, 5 %, no override, 3 and 3, the three model switches off.
RenderPresetValues RENDER_BuiltInPresetValues();
// The factory defaults: "RENDER_DEFAULTS" of RenderFix.ini, whose ambient, sun, environment
// and wireframe keys are never read (ambient light off and 0.2, the switches off); the colour
// is kept.
void RENDER_ReadDefaultPresetValues(RenderPresetValues* values);
// A section of a presets file; a missing key takes the value of `defaults` (the colour keeps
// its value). The six older names ("MaxRefl", "SampleCutoff", "TranspShadows", "AutoClip"
// inverted, "ClipNear", "ClipFar") are read where the current ones are missing.
void RENDER_ReadPresetValues(const IniFile& ini, const char* section, const RenderPresetValues& defaults,
                             RenderPresetValues* values);
// Writes the 27 keys of a preset section in their order (creating or replacing them).
void RENDER_WritePresetValues(IniFile& ini, const char* section, const RenderPresetValues& values);
// The section names of RenderPresets.ini in ascending order, ignoring case.
std::vector<std::string> RENDER_PresetNames();
// Whether a name can stand as a section of the presets file: not empty, at most 255 bytes,
// without "[", "]", "=", line breaks or other control characters, not beginning with ";".
bool RENDER_IsPresetNameStorable(const char* name);
// The world's values in the form of a preset (clip distances converted into the document's
// unit), and back: what the render settings dialog loads when it opens and stores on OK
// (clip distances kept unless near is below far).
void RENDER_GetPresetValues(const RenderWorld& world, RenderPresetValues* values);
void RENDER_StorePresetValues(RenderWorld* world, const RenderPresetValues& values);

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
