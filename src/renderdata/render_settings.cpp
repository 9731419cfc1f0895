// The render settings over Render.ini, RenderFix.ini's render modes and RenderPresets.ini, the
// style shader's arguments, the shared ambient values and the render choice table.
#include "renderdata/render_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ds_line_font.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_world.h"
#include "renderdata/shader.h"

using namespace rt;

namespace {

// Moves render settings between the ini files, a RenderWorld, preset values and the renderer's
// style shader. Values read from an ini file into a settings record pass through
// RENDER_ClampSettings at the end of each reader. The ambient intensity, its default and its
// colour live in file-level variables instead of the world, and Render.ini, the presets and the
// setters all write the same ones. Clip distances are kept in inches in the world and in document
// units in preset values, so the two preset transfer functions convert them. The choice table
// gives no names until RENDER_InitChoices has filled it.
constexpr const char* kMain = "PhotoRealRenderSettings";
constexpr const char* kUser = "PhotoRealUserRenderSettings";

// One set for the whole program: loading settings or a preset for one world changes the ambient
// values seen by every other. The 0.2 is also what the loaders use for a missing key and what
// RENDER_ResetSharedSettings puts back.
double g_defaultAmbient = 0.2;
double g_ambient = 0.2;
RGB8 g_ambientColour(255, 255, 255);

// The result is 0 or 1 whatever the default was: with the key missing, a default of 5 comes back
// as 1.
int16_t Flag(const IniFile& ini, const char* section, const char* key, int16_t def) {
    return ini.GetBOOL(section, key, def != 0) ? 1 : 0;
}

struct Choice {
    int32_t code;
    uint32_t textId;
    std::string text;
};
// Position and code are different numbers: position 6 holds code 11 and position 7 code 12. The
// count 8 is repeated in ChoiceAt and RENDER_GetNextChoice, so a new entry has to change those
// too.
Choice g_choices[8] = {{1, 2916, {}}, {2, 2917, {}}, {3, 2918, {}},  {4, 4435, {}},
                       {5, 4436, {}}, {6, 2919, {}}, {11, 4699, {}}, {12, 4698, {}}};
bool g_choicesFilled = false;

// With a buffer the text is copied and cut to size - 1 characters plus the terminator. Without one
// the caller gets a pointer into the string itself, which holds only until RENDER_InitChoices or
// RENDER_ClearChoices changes that entry.
const char* Give(const std::string& text, char* buffer, size_t size) {
    if (buffer && size > 0) {
        std::snprintf(buffer, size, "%s", text.c_str());
        return buffer;
    }
    return text.c_str();
}

const char* ChoiceAt(int32_t index, int32_t* code, char* buffer, size_t size) {
    // The code output is left untouched when the lookup fails, so callers must test the returned
    // text before using it.
    if (!g_choicesFilled || index < 0 || index >= 8)
        return nullptr;
    if (code)
        *code = g_choices[index].code;
    return Give(g_choices[index].text, buffer, size);
}

// Compares without regard to case. The casts to unsigned char are needed because tolower is
// undefined for negative values, which bytes above 0x7f would give where char is signed. Both
// texts must end together, so "Fine" does not match "Finest".
bool SameText(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

std::string RENDER_IniPath() {
    std::string path;
    FILE_GetIniFilePath(path, 2, 7);
    return path;
}

std::string RENDER_PresetsPath() {
    // The shipped presets join the user's file once a run (per file): merged again at every
    // look-up, a shipped preset the user deleted would come back at once.
    static std::string merged;
    std::string path;
    FILE_ResolvePath(path, 2, "RenderPresets.ini", true, false);
    // Only the last merged path is remembered. If the resolved path changes during a run, the new
    // file is merged as well, and going back to the first merges that one again. An empty path is
    // returned as it is, and nothing is merged.
    if (!path.empty() && path != merged) {
        FILE_GetIniFilePath(path, 2, 32);
        merged = path;
    }
    return path;
}

// ---- Render.ini ----------------------------------------------------------------------------

void RENDER_LoadSettings(RenderWorld* world) {
    if (!world)
        return;
    IniFile ini(RENDER_IniPath(), false);
    RenderSettingsRecord& s = world->Settings();
    // The world's present values serve as the defaults, so a missing key leaves its setting alone.
    // The exceptions are the view kind and the two ambient intensities, which fall back to fixed
    // values.
    s.reflectionDepth = ini.GetINT16(kMain, "MaxRefl", s.reflectionDepth);
    // Kind 1 is perspective and 2 parallel. RENDER_SaveSettings stores only whether the kind is 1,
    // so any other kind comes back as 2.
    world->viewKind = ini.GetBOOL(kMain, "UsePerspective", true) ? 1 : 2;
    s.sampleCutoff = ini.GetDFLOAT(kMain, "SampleCutoff", s.sampleCutoff);
    world->parallelSize = ini.GetDFLOAT(kMain, "OrthoFieldOfView", world->parallelSize);
    world->fieldOfView = ini.GetDFLOAT(kMain, "PerspFieldOfView", world->fieldOfView);
    world->shadows = Flag(ini, kMain, "Shadows", world->shadows);
    s.transparentShadows = Flag(ini, kMain, "TranspShadows", s.transparentShadows);
    // The world's own string is passed as the default, so the result is collected in a local
    // buffer before that string is overwritten.
    char name[256] = {};
    ini.GetString(kMain, "ImgFileName", world->outputFileName.c_str(), name, sizeof name);
    world->outputFileName = name;
    world->outputType = ini.GetINT16(kMain, "ImgType", world->outputType);
    world->outputWidth = ini.GetINT32(kMain, "ImgWidth", world->outputWidth);
    world->outputHeight = ini.GetINT32(kMain, "ImgHeight", world->outputHeight);
    s.autoClip = Flag(ini, kMain, "AutoClip", s.autoClip);
    s.clipNear = ini.GetDFLOAT(kMain, "ClipNear", s.clipNear);
    s.clipFar = ini.GetDFLOAT(kMain, "ClipFar", s.clipFar);

    s.allowShadows = Flag(ini, kUser, "allow_shadows", s.allowShadows);
    s.transparency = Flag(ini, kUser, "transparency", s.transparency);
    s.reflections = Flag(ini, kUser, "reflections", s.reflections);
    s.antiAliasing = Flag(ini, kUser, "anti_aliasing", s.antiAliasing);
    s.antiAliasEdges = Flag(ini, kUser, "anti_alias_edges", s.antiAliasEdges);
    s.antiAliasReflections = Flag(ini, kUser, "anti_alias_reflections", s.antiAliasReflections);
    s.antiAliasShadows = Flag(ini, kUser, "anti_alias_shadows", s.antiAliasShadows);
    s.textureQuality = ini.GetINT32(kUser, "texture_quality", s.textureQuality);
    s.oversamplingLevel = ini.GetINT32(kUser, "oversampling_level", s.oversamplingLevel);
    s.useAmbientLight = Flag(ini, kUser, "use_ambient_light", s.useAmbientLight);
    g_defaultAmbient = ini.GetDFLOAT(kUser, "default_ambient_light_intensity", 0.2);
    g_ambient = ini.GetDFLOAT(kUser, "ambient_light_intensity", 0.2);
    ini.GetRGB8(kUser, "ambient_light_color", &g_ambientColour.red, &g_ambientColour.green,
                &g_ambientColour.blue);
    s.maxRayBounces = ini.GetINT32(kUser, "max_ray_bounces", s.maxRayBounces);
    s.minRayContribution = ini.GetDFLOAT(kUser, "min_ray_contribution", s.minRayContribution);
    s.overrideGlobalBounces = Flag(ini, kUser, "override_global_bounces", s.overrideGlobalBounces);
    s.maxReflections = ini.GetINT32(kUser, "max_reflections", s.maxReflections);
    s.maxRefractions = ini.GetINT32(kUser, "max_refractions", s.maxRefractions);
    // Must stay after the last read, since the file can hold any number: a max_ray_bounces of 200
    // ends up as 64. The image size, texture quality and ambient values are not covered by the
    // clamp and stay as read.
    RENDER_ClampSettings(&s);
}

// Mirrors RENDER_LoadSettings key by key and section by section; a setting added to one needs its
// line in the other, or it will not survive a restart.
void RENDER_SaveSettings(const RenderWorld* world) {
    if (!world)
        return;
    const std::string path = RENDER_IniPath();
    if (path.empty())
        return;
    IniFile ini(path, true);
    const RenderSettingsRecord& s = world->Settings();
    ini.SetINT16(kMain, "MaxRefl", s.reflectionDepth);
    ini.SetBOOL(kMain, "UsePerspective", world->viewKind == 1);
    ini.SetDFLOAT(kMain, "SampleCutoff", s.sampleCutoff);
    ini.SetDFLOAT(kMain, "OrthoFieldOfView", world->parallelSize);
    ini.SetDFLOAT(kMain, "PerspFieldOfView", world->fieldOfView);
    ini.SetBOOL(kMain, "Shadows", world->shadows);
    ini.SetBOOL(kMain, "TranspShadows", s.transparentShadows);
    ini.SetString(kMain, "ImgFileName", world->outputFileName);
    ini.SetINT16(kMain, "ImgType", world->outputType);
    ini.SetINT32(kMain, "ImgWidth", world->outputWidth);
    ini.SetINT32(kMain, "ImgHeight", world->outputHeight);
    ini.SetBOOL(kMain, "AutoClip", s.autoClip);
    // Written in inches as the world holds them, unlike a preset's clip_near and clip_far, which
    // are in document units.
    ini.SetDFLOAT(kMain, "ClipNear", s.clipNear);
    ini.SetDFLOAT(kMain, "ClipFar", s.clipFar);

    ini.SetBOOL(kUser, "allow_shadows", s.allowShadows);
    ini.SetBOOL(kUser, "transparency", s.transparency);
    ini.SetBOOL(kUser, "reflections", s.reflections);
    ini.SetBOOL(kUser, "anti_aliasing", s.antiAliasing);
    ini.SetBOOL(kUser, "anti_alias_edges", s.antiAliasEdges);
    ini.SetBOOL(kUser, "anti_alias_reflections", s.antiAliasReflections);
    ini.SetBOOL(kUser, "anti_alias_shadows", s.antiAliasShadows);
    ini.SetINT32(kUser, "texture_quality", s.textureQuality);
    ini.SetINT32(kUser, "oversampling_level", s.oversamplingLevel);
    ini.SetBOOL(kUser, "use_ambient_light", s.useAmbientLight);
    ini.SetDFLOAT(kUser, "default_ambient_light_intensity", g_defaultAmbient);
    ini.SetDFLOAT(kUser, "ambient_light_intensity", g_ambient);
    ini.SetRGB(kUser, "ambient_light_color", g_ambientColour.red, g_ambientColour.green, g_ambientColour.blue);
    ini.SetINT32(kUser, "max_ray_bounces", s.maxRayBounces);
    ini.SetDFLOAT(kUser, "min_ray_contribution", s.minRayContribution);
    ini.SetBOOL(kUser, "override_global_bounces", s.overrideGlobalBounces);
    ini.SetINT32(kUser, "max_reflections", s.maxReflections);
    ini.SetINT32(kUser, "max_refractions", s.maxRefractions);
}

// ---- render modes and the style shader -----------------------------------------------------

const char* RENDER_ModeSection(int32_t mode) {
    static const char* const kSections[] = {
        "RENMODE_PREVIEW_NOSH_NOAA",  "RENMODE_PREVIEW_SH_NOAA",    "RENMODE_RAYTRACE_NOSH_NOAA",
        "RENMODE_RAYTRACE_SH_NOAA",   "RENMODE_RAYTRACE_NOSH_AA",   "RENMODE_RAYTRACE_SH_AA",
        "RENMODE_IIR_PREVIEW_NOSH",   "RENMODE_IIR_PREVIEW_SH",     "RENMODE_IIR_RAYTRACE_NOSH",
        "RENMODE_IIR_RAYTRACE_SH"};
    // Modes count from 1, so mode 1 takes entry 0 and mode 10 the last. The order of the names is
    // therefore part of the mode numbering; 0, negative numbers and 11 upwards give null.
    return mode >= 1 && mode <= 10 ? kSections[mode - 1] : nullptr;
}

// Missing keys take the fixed defaults below, not the record's present values, so nothing of the
// previous mode lingers in these fields. Fields not read here, such as the clip distances and the
// reflection depth, change only if the clamp finds them out of range. For an unknown mode or a
// null record it returns 0 and changes nothing.
int16_t RENDER_LoadModeSettings(RenderSettingsRecord* s, int32_t mode) {
    const char* section = RENDER_ModeSection(mode);
    if (!s || !section)
        return 0;
    IniFile ini(SHADER_RenderFixPath(), false);
    s->transparency = Flag(ini, section, "transparency", 1);
    s->reflections = Flag(ini, section, "reflections", 1);
    s->antiAliasing = Flag(ini, section, "anti_aliasing", 0);
    s->maxRayBounces = ini.GetINT32(section, "max_ray_bounces", 6);
    s->minRayContribution = ini.GetDFLOAT(section, "min_ray_contribution", 5.0);
    s->antiAliasEdges = Flag(ini, section, "anti_alias_edges", 0);
    s->textureQuality = ini.GetINT32(section, "texture_quality", 0);
    s->antiAliasReflections = Flag(ini, section, "anti_alias_reflections", 0);
    s->antiAliasShadows = Flag(ini, section, "anti_alias_shadows", 0);
    s->overrideGlobalBounces = Flag(ini, section, "override_global_bounces", 0);
    s->maxReflections = ini.GetINT32(section, "max_reflections", 3);
    s->maxRefractions = ini.GetINT32(section, "max_refractions", 3);
    s->oversamplingLevel = ini.GetINT32(section, "oversampling_level", 1);
    s->allowShadows = Flag(ini, section, "allow_shadows", 0);
    RENDER_ClampSettings(s);
    return 1;
}

int16_t RENDER_ApplySettingsToStyle(const RenderSettingsRecord& s, LiHandle style) {
    if (!style)
        return 0;
    // Starts at 1 and is and-ed with each result, so one refused argument makes the final answer 0
    // while the remaining arguments are still sent.
    int16_t ok = 1;
    const auto flag = [&](const char* name, int16_t v) {
        ok &= LiShaderSetArg(style, name, LiValue::Bool(v != 0)) == kLiOk ? 1 : 0;
    };
    const auto whole = [&](const char* name, int32_t v) {
        ok &= LiShaderSetArg(style, name, LiValue::Int(v)) == kLiOk ? 1 : 0;
    };
    flag("transparency", s.transparency);
    flag("reflections", s.reflections);
    whole("max ray bounces", s.maxRayBounces);
    ok &= LiShaderSetArg(style, "min ray contribution", LiValue::Float(static_cast<float>(s.minRayContribution))) ==
                  kLiOk
              ? 1
              : 0;
    flag("override global bounces", s.overrideGlobalBounces);
    // With the override off the two limits are not sent, and the style keeps whatever values it
    // already had for them.
    if (s.overrideGlobalBounces) {
        whole("max reflections", s.maxReflections);
        whole("max refractions", s.maxRefractions);
    }
    flag("anti aliasing", s.antiAliasing);
    flag("anti alias edges", s.antiAliasEdges);
    flag("anti alias reflections", s.antiAliasReflections);
    flag("anti alias shadows", s.antiAliasShadows);
    // The value is put together by hand because this argument is an enumeration; the whole lambda
    // would send it as a plain integer.
    LiValue quality;
    quality.type = kLiEnum;
    quality.i = s.textureQuality;
    ok &= LiShaderSetArg(style, "texture quality", quality) == kLiOk ? 1 : 0;
    whole("oversampling level", s.oversamplingLevel);
    return ok;
}

// Takes only the codes of the last two entries in the choice table: 11 sets the effect to 1, 12 to
// 0. Any other code returns 0 without touching the style. The effect is set only once smoothing
// itself has been accepted.
int16_t RENDER_ApplySmoothing(LiHandle style, int32_t code) {
    if (!style || (code != 11 && code != 12))
        return 0;
    LiValue effect;
    effect.type = kLiEnum;
    effect.i = code == 11 ? 1 : 0;
    return LiShaderSetArg(style, "use smoothing", LiValue::Bool(true)) == kLiOk &&
                   LiShaderSetArg(style, "smoothing effect", effect) == kLiOk
               ? 1
               : 0;
}

// ---- presets -------------------------------------------------------------------------------

namespace {

constexpr const char* kDefaultsSection = "RENDER_DEFAULTS";

// A switch by its key, else by its older key, else the default.
int16_t FlagOr(const IniFile& ini, const char* section, const char* key, const char* older, int16_t def) {
    // The value alone cannot show whether the key was there, because a stored value may equal the
    // default. The missing flag decides, so a present newer key wins even when the older one
    // disagrees.
    bool missing = false;
    const bool value = ini.GetBOOL(section, key, def != 0, &missing);
    if (missing && older)
        return Flag(ini, section, older, def);
    return value ? 1 : 0;
}

// The same fallback as FlagOr, for numbers: the older key is consulted only when the newer one is
// absent, and the default applies when both are.
double DoubleOr(const IniFile& ini, const char* section, const char* key, const char* older, double def) {
    bool missing = false;
    const double value = ini.GetDFLOAT(section, key, def, &missing);
    if (missing && older)
        return ini.GetDFLOAT(section, older, def);
    return value;
}

// Fields 1-7 and 11-24 of the preset table.
void ReadControlValues(const IniFile& ini, const char* section, const RenderPresetValues& d, RenderPresetValues* v) {
    RenderSettingsRecord& s = v->settings;
    const RenderSettingsRecord& ds = d.settings;
    // The older MaxRefl key is read only when global_max_reflections is absent, and both fall back
    // to the same default.
    bool missing = false;
    const uint16_t depth = ini.GetUINT16(section, "global_max_reflections", static_cast<uint16_t>(ds.reflectionDepth),
                                         nullptr, &missing);
    s.reflectionDepth = static_cast<int16_t>(missing ? ini.GetUINT16(section, "MaxRefl", static_cast<uint16_t>(ds.reflectionDepth))
                                                     : depth);
    s.sampleCutoff = DoubleOr(ini, section, "sample_cutoff", "SampleCutoff", ds.sampleCutoff);
    s.transparentShadows = FlagOr(ini, section, "transparent_shadows", "TranspShadows", ds.transparentShadows);
    // use_clip has the opposite sense of autoClip, so both the default and the result are turned
    // round: a stored use_clip of true gives autoClip 0. The older AutoClip key has the same sense
    // as the field and is taken unturned. Swapping either one would reverse the clipping of
    // existing presets.
    bool useClipMissing = false;
    const bool useClip = ini.GetBOOL(section, "use_clip", ds.autoClip == 0, &useClipMissing);
    s.autoClip = useClipMissing ? Flag(ini, section, "AutoClip", ds.autoClip) : (useClip ? 0 : 1);
    s.clipNear = DoubleOr(ini, section, "clip_near", "ClipNear", ds.clipNear);
    s.clipFar = DoubleOr(ini, section, "clip_far", "ClipFar", ds.clipFar);
    v->useMaterials = Flag(ini, section, "use_materials_for_rendering", d.useMaterials);
    s.allowShadows = Flag(ini, section, "allow_shadows", ds.allowShadows);
    s.antiAliasing = Flag(ini, section, "anti_aliasing", ds.antiAliasing);
    s.antiAliasEdges = Flag(ini, section, "anti_alias_edges", ds.antiAliasEdges);
    s.antiAliasShadows = Flag(ini, section, "anti_alias_shadows", ds.antiAliasShadows);
    s.antiAliasReflections = Flag(ini, section, "anti_alias_reflections", ds.antiAliasReflections);
    // Read as unsigned and capped before the cast, so a stored 4294967295 becomes 2147483647
    // instead of a negative number. The clamp below then brings the bounce, reflection, refraction
    // and oversampling values into their own ranges; the texture quality keeps the capped number.
    const auto whole = [&](const char* key, int32_t def) {
        return static_cast<int32_t>(std::min<uint32_t>(ini.GetUINT32(section, key, static_cast<uint32_t>(def)), 0x7fffffffu));
    };
    s.textureQuality = whole("texture_quality", ds.textureQuality);
    s.oversamplingLevel = whole("oversampling_level", ds.oversamplingLevel);
    s.transparency = Flag(ini, section, "transparency", ds.transparency);
    s.reflections = Flag(ini, section, "reflections", ds.reflections);
    s.maxRayBounces = whole("max_ray_bounces", ds.maxRayBounces);
    s.minRayContribution = ini.GetDFLOAT(section, "min_ray_contribution", ds.minRayContribution);
    s.overrideGlobalBounces = Flag(ini, section, "override_global_bounces", ds.overrideGlobalBounces);
    s.maxReflections = whole("max_reflections", ds.maxReflections);
    s.maxRefractions = whole("max_refractions", ds.maxRefractions);
    RENDER_ClampSettings(&s);
}

}  // namespace

// Changes the record in place and reports nothing, so a caller cannot tell that a value was
// corrected. Running it twice gives the same result as once.
void RENDER_ClampSettings(RenderSettingsRecord* s) {
    if (!s)
        return;
    const auto within = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    // Examples: an oversampling level of 0 becomes 1 and 40 becomes 16, while 0 bounces become 1
    // and 100 become 64.
    s->oversamplingLevel = within(s->oversamplingLevel, 1, 16);
    s->maxRayBounces = within(s->maxRayBounces, 1, 64);
    s->maxReflections = within(s->maxReflections, 1, 64);
    s->maxRefractions = within(s->maxRefractions, 1, 64);
    // The test is written as a negation because every comparison with a NaN is false; a plain "<=
    // 0.0" would let one through. So 0, -1 and NaN all give 0.1, and 3.0 gives 1.0.
    if (!(s->sampleCutoff > 0.0))  // also not a number
        s->sampleCutoff = 0.1;
    else if (s->sampleCutoff > 1.0)
        s->sampleCutoff = 1.0;
    // Negative numbers and NaN both enter this branch and are told apart inside it: -2.0 becomes
    // 0.0, while NaN fails the second comparison and takes the default 5.0. Above the range, 250.0
    // and infinity become 100.0.
    if (!(s->minRayContribution >= 0.0))
        s->minRayContribution = s->minRayContribution < 0.0 ? 0.0 : 5.0;
    else if (s->minRayContribution > 100.0)
        s->minRayContribution = 100.0;
    // Only infinities and NaN are replaced. Finite distances, negative ones included, pass
    // unchanged, and near is not compared with far.
    if (!std::isfinite(s->clipNear))
        s->clipNear = 1.0;
    if (!std::isfinite(s->clipFar))
        s->clipFar = 100.0;
}

// The fallback beneath the ini defaults. The ambient colour is not set here, so both callers in
// this file supply one themselves. An autoClip of 1 corresponds to use_clip being off in a preset.
RenderPresetValues RENDER_BuiltInPresetValues() {
    RenderPresetValues v;
    RenderSettingsRecord& s = v.settings;
    s.reflectionDepth = 16;
    s.sampleCutoff = 0.1;
    s.transparentShadows = 1;
    s.autoClip = 1;
    s.clipNear = 1.0;
    s.clipFar = 100.0;
    s.useAmbientLight = 0;
    s.allowShadows = 0;
    s.antiAliasing = s.antiAliasEdges = s.antiAliasShadows = s.antiAliasReflections = 0;
    s.textureQuality = 0;
    s.oversamplingLevel = 1;
    s.transparency = 1;
    s.reflections = 1;
    s.maxRayBounces = 6;
    s.minRayContribution = 5.0;
    s.overrideGlobalBounces = 0;
    s.maxReflections = 3;
    s.maxRefractions = 3;
    v.useMaterials = 0;
    v.ambientIntensity = 0.2;
    v.useSunlight = v.useEnvMap = v.renderWireframe = 0;
    return v;
}

void RENDER_ReadDefaultPresetValues(RenderPresetValues* v) {
    if (!v)
        return;
    // The caller's colour is the one input kept; everything else in the record is replaced.
    const RGB8 colour = v->ambientColour;
    RenderPresetValues d = RENDER_BuiltInPresetValues();
    IniFile ini(SHADER_RenderFixPath(), false);
    // d is both the defaults and the target. This works because ReadControlValues reads each
    // default before it overwrites the same field, and no field depends on another's default. Keep
    // that order when adding a field there.
    ReadControlValues(ini, kDefaultsSection, d, &d);
    d.settings.useAmbientLight = 0;
    d.ambientIntensity = 0.2;
    d.ambientColour = colour;
    d.useSunlight = d.useEnvMap = d.renderWireframe = 0;
    *v = d;
}

void RENDER_ReadPresetValues(const IniFile& ini, const char* section, const RenderPresetValues& defaults,
                             RenderPresetValues* v) {
    if (!v || !section)
        return;
    // The colour already in v is the fallback for the colour, not the one in defaults, so the
    // caller has to set it before the call.
    const RGB8 colour = v->ambientColour;
    // Work goes on in a copy, so v changes only at the end and the defaults stay intact
    // throughout, even if they are the same object as v.
    RenderPresetValues r = *v;
    ReadControlValues(ini, section, defaults, &r);
    r.useSunlight = Flag(ini, section, "use_sunlight", defaults.useSunlight);
    r.useEnvMap = Flag(ini, section, "use_envmap", defaults.useEnvMap);
    r.renderWireframe = Flag(ini, section, "render_wireframe", defaults.renderWireframe);
    r.settings.useAmbientLight = Flag(ini, section, "use_ambient_light", defaults.settings.useAmbientLight);
    r.ambientIntensity = ini.GetDFLOAT(section, "ambient_light_intensity", defaults.ambientIntensity);
    // The intensity lies outside the settings record and so outside RENDER_ClampSettings. A NaN or
    // infinity is caught here instead; finite values are not limited.
    if (!std::isfinite(r.ambientIntensity))
        r.ambientIntensity = defaults.ambientIntensity;
    r.ambientColour = colour;
    ini.GetRGB8(section, "ambient_light_color", &r.ambientColour.red, &r.ambientColour.green, &r.ambientColour.blue);
    *v = r;
}

// Writes only the newer key names. Older keys still in the section do no harm, as the readers
// prefer the newer ones.
void RENDER_WritePresetValues(IniFile& ini, const char* name, const RenderPresetValues& v) {
    if (!name)
        return;
    const RenderSettingsRecord& s = v.settings;
    // A direct cast would turn -1 into 4294967295, which reads back as 2147483647; negatives are
    // stored as 0 instead.
    const auto u32 = [](int32_t x) { return static_cast<uint32_t>(x < 0 ? 0 : x); };
    ini.SetUINT16(name, "global_max_reflections", static_cast<uint16_t>(s.reflectionDepth));
    ini.SetDFLOAT(name, "sample_cutoff", s.sampleCutoff);
    ini.SetBOOL(name, "transparent_shadows", s.transparentShadows != 0);
    // Stored with the sense turned round, matching ReadControlValues: autoClip 0 is written as
    // true.
    ini.SetBOOL(name, "use_clip", s.autoClip == 0);
    ini.SetDFLOAT(name, "clip_near", s.clipNear);
    ini.SetDFLOAT(name, "clip_far", s.clipFar);
    ini.SetBOOL(name, "use_materials_for_rendering", v.useMaterials != 0);
    ini.SetBOOL(name, "allow_shadows", s.allowShadows != 0);
    ini.SetBOOL(name, "anti_aliasing", s.antiAliasing != 0);
    ini.SetBOOL(name, "anti_alias_edges", s.antiAliasEdges != 0);
    ini.SetBOOL(name, "anti_alias_shadows", s.antiAliasShadows != 0);
    ini.SetBOOL(name, "anti_alias_reflections", s.antiAliasReflections != 0);
    ini.SetUINT32(name, "texture_quality", u32(s.textureQuality));
    ini.SetUINT32(name, "oversampling_level", u32(s.oversamplingLevel));
    ini.SetBOOL(name, "transparency", s.transparency != 0);
    ini.SetBOOL(name, "reflections", s.reflections != 0);
    ini.SetUINT32(name, "max_ray_bounces", u32(s.maxRayBounces));
    ini.SetDFLOAT(name, "min_ray_contribution", s.minRayContribution);
    ini.SetBOOL(name, "override_global_bounces", s.overrideGlobalBounces != 0);
    ini.SetUINT32(name, "max_reflections", u32(s.maxReflections));
    ini.SetUINT32(name, "max_refractions", u32(s.maxRefractions));
    ini.SetBOOL(name, "use_sunlight", v.useSunlight != 0);
    ini.SetBOOL(name, "render_wireframe", v.renderWireframe != 0);
    ini.SetBOOL(name, "use_envmap", v.useEnvMap != 0);
    ini.SetBOOL(name, "use_ambient_light", s.useAmbientLight != 0);
    ini.SetDFLOAT(name, "ambient_light_intensity", v.ambientIntensity);
    ini.SetRGB(name, "ambient_light_color", v.ambientColour.red, v.ambientColour.green, v.ambientColour.blue);
}

std::vector<std::string> RENDER_PresetNames() {
    std::vector<std::string> names;
    const std::string path = RENDER_PresetsPath();
    // Without a path the list comes back empty, so callers cannot tell this case from a file that
    // holds no presets.
    if (path.empty())
        return names;
    IniFile ini(path, false);
    ini.SortSections(true);
    ini.GetSectionNames(names);
    return names;
}

// The name becomes a section name in the ini file, so brackets, the equals sign and control
// characters, which would upset that syntax, are refused. A semicolon is refused only in front,
// where it would start a comment: "Draft;2" passes and ";Draft" does not. The limit of 255 counts
// bytes, and bytes above 0x7f are allowed.
bool RENDER_IsPresetNameStorable(const char* name) {
    if (!name || !*name || std::strlen(name) > 255 || name[0] == ';')
        return false;
    for (const char* c = name; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b < 0x20 || b == 0x7f || b == '[' || b == ']' || b == '=')
            return false;
    }
    return true;
}

void RENDER_GetPresetValues(const RenderWorld& world, RenderPresetValues* v) {
    if (!v)
        return;
    // The whole record is copied first and the clip distances are then replaced by converted ones,
    // because the world holds inches. The sunlight, environment map and wireframe switches are not
    // kept in the world, so v keeps whatever the caller had there.
    v->settings = world.Settings();
    v->settings.clipNear = InchesToUnits(world.Settings().clipNear, -1);
    v->settings.clipFar = InchesToUnits(world.Settings().clipFar, -1);
    v->useMaterials = world.useMaterials ? 1 : 0;
    v->ambientIntensity = g_ambient;
    v->ambientColour = g_ambientColour;
}

void RENDER_StorePresetValues(RenderWorld* world, const RenderPresetValues& v) {
    if (!world)
        return;
    RenderSettingsRecord& s = world->Settings();
    // Assigning the whole record would leave document-unit numbers in fields that hold inches. The
    // old distances are put back so that the clip range changes only through SetClipRange, with
    // both converted values in one call.
    const double oldNear = s.clipNear, oldFar = s.clipFar;
    s = v.settings;
    s.clipNear = oldNear;
    s.clipFar = oldFar;
    world->SetClipRange(UnitsToInches(v.settings.clipNear, -1), UnitsToInches(v.settings.clipFar, -1));
    world->useMaterials = v.useMaterials ? 1 : 0;
    // The ambient values go to the shared variables and not to this world. The sunlight,
    // environment map and wireframe switches are not stored here; RENDER_LoadPresetInto passes
    // them on itself.
    g_ambient = v.ambientIntensity;
    g_ambientColour = v.ambientColour;
}

void RENDER_LoadPresetInto(RenderWorld* world, const char* name) {
    if (!world || !name)
        return;
    // The name is set before the file is read and is not checked against it. For a name with no
    // section, every key is missing and the defaults below are applied under that name.
    world->presetName = name;
    IniFile ini(RENDER_PresetsPath(), false);
    // The loader's own values for missing keys: materials on, no transparent shadows.
    RenderPresetValues defaults = RENDER_BuiltInPresetValues();
    defaults.settings.transparentShadows = 0;
    defaults.useMaterials = 1;
    RenderPresetValues v = defaults;
    // The reader falls back to the colour in v, so a preset without a colour should meet the
    // current shared one here, not the built-in record's.
    v.ambientColour = g_ambientColour;
    RENDER_ReadPresetValues(ini, name, defaults, &v);
    RENDER_StorePresetValues(world, v);
    // These switches belong to the model, so they travel through the hooks, and the menu marks are
    // then set to match. Note the order: the first call takes sunlight, wireframe, environment
    // map, while items 13, 14 and 15 are sunlight, environment map, wireframe.
    RENDER_UiHooks().SetModelRenderSwitches(v.useSunlight, v.renderWireframe, v.useEnvMap);
    RENDER_UiHooks().CheckRenderMenuItem(13, v.useSunlight);
    RENDER_UiHooks().CheckRenderMenuItem(14, v.useEnvMap);
    RENDER_UiHooks().CheckRenderMenuItem(15, v.renderWireframe);
    // RENDER_ReadPresetValues does not read this key, so it is fetched separately. When it is
    // missing the default goes to 0.2 and does not keep its former value.
    g_defaultAmbient = ini.GetDFLOAT(name, "default_ambient_light_intensity", 0.2);
}

// ---- shared values -------------------------------------------------------------------------

void RENDER_SetAmbientIntensity(double value) { g_ambient = value; }
double RENDER_GetAmbientIntensity() { return g_ambient; }
double RENDER_GetDefaultAmbientIntensity() { return g_defaultAmbient; }
void RENDER_SetAmbientLightColour(const RGB8& colour) { g_ambientColour = colour; }
RGB8 RENDER_GetAmbientLightColour() { return g_ambientColour; }

// Also empties the choice table, so choice lookups fail until RENDER_InitChoices runs again.
void RENDER_ResetSharedSettings() {
    g_defaultAmbient = 0.2;
    g_ambient = 0.2;
    g_ambientColour = RGB8(255, 255, 255);
    RENDER_ClearChoices();
}

// ---- choices -------------------------------------------------------------------------------

void RENDER_InitChoices() {
    // Can be run again, for instance to fetch the texts anew, but pointers handed out earlier
    // without a buffer may then no longer be valid. The filled flag is raised only after every
    // entry has its text.
    for (Choice& c : g_choices) {
        IStringRef text(c.textId);
        c.text = text.Text();
    }
    g_choicesFilled = true;
}

void RENDER_ClearChoices() {
    for (Choice& c : g_choices)
        c.text.clear();
    g_choicesFilled = false;
}

// Starts a walk that RENDER_GetNextChoice continues with the same index variable. The index is set
// to 0 even when the table is not filled and null is returned.
const char* RENDER_GetFirstChoice(int32_t* index, int32_t* code, char* buffer, size_t size) {
    if (!index)
        return nullptr;
    *index = 0;
    return ChoiceAt(0, code, buffer, size);
}

const char* RENDER_GetNextChoice(int32_t* index, int32_t* code, char* buffer, size_t size) {
    // The walk ends when position 7 is stepped to 8, which ChoiceAt refuses. Later calls stop at
    // this test, so the index never grows past 8 however often the caller asks.
    if (!index || *index >= 8)
        return nullptr;
    ++*index;
    return ChoiceAt(*index, code, buffer, size);
}

// Searches by code, not by position: 11 finds the entry at position 6, while 7 finds nothing and
// gives null.
const char* RENDER_GetChoiceName(int32_t code, char* buffer, size_t size) {
    if (!g_choicesFilled)
        return nullptr;
    for (const Choice& c : g_choices)
        if (c.code == code)
            return Give(c.text, buffer, size);
    return nullptr;
}

// 0 stands for no match, which is unambiguous because no entry has that code. Case is ignored, and
// if two entries had the same text the earlier one would win.
int32_t RENDER_GetChoiceCode(const char* text) {
    if (!text || !g_choicesFilled)
        return 0;
    for (const Choice& c : g_choices)
        if (SameText(c.text, text))
            return c.code;
    return 0;
}
