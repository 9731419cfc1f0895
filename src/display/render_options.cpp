// The display settings and the display-mode names; Render.ini.
#include "display/render_options.h"

#include "base/log.h"

#include <cstring>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/memory.h"
#include "base/text_utils.h"
#include "display/gl/sys_gl.h"

// Keeps the display settings across runs: constructing the record reads the environment-map
// settings and then Render.ini over the members' initial values, and destroying it writes both
// back. Display modes are stored by name, so reading and writing them both go through the mode
// table. A stored name that the table lacks does not become a mode; the reader falls back to the
// default given for that key.
RenderOptions* gRenderOptions = nullptr;

namespace {

struct ModeRow {
    uint8_t number;
    const char* name;
};

// These names are also the values kept in Render.ini, so after a row is renamed, a file holding
// the old name reads as the key's default. The numbers may have gaps because both lookups walk the
// rows.
const ModeRow kModes[] = {
    {1, "Wireframe"},
    {2, "Flat"},
    {3, "Gouraud"},
    {4, "Gouraud w/Edges"},
    {5, "Phong"},
    {6, "Phong w/Edges"},
    {7, "Hidden"},
    {8, "Hidden w/Dimmed"},
    {21, "Preview, Sh Off"},
    {22, "Preview, Sh On"},
    {23, "Raytrace, Sh Off"},
    {24, "Raytrace, Sh On"},
    {25, "Raytrace, Sh Off, AA"},
    {26, "Raytrace, Sh On, AA"},
    {27, "User Preset"},
};

constexpr const char* kSection = "RenderOptions";
constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kRenderIni = 7;

std::string RenderIniPath() {
    std::string path;
    FILE_GetIniFilePath(path, kSettingsFolder, kRenderIni);
    return path;
}

// A lookup result of 0 means that no row matched, which works because no row is numbered 0. The
// text "phong" reads as 5, while "Unknown" or an empty value gives def.
uint8_t ReadMode(const IniFile& ini, const char* key, uint8_t def) {
    const std::string text = ini.GetString(kSection, key, std::string());
    if (text.empty())
        return def;
    const uint8_t mode = RenderOptions_ModeFromName(text.c_str());
    return mode ? mode : def;
}

}  // namespace

const char* RenderOptions_ModeName(int32_t mode, char* buffer, int32_t length) {
    // Only the low byte counts: 0x105 is answered as mode 5, "Phong".
    const uint8_t number = static_cast<uint8_t>(mode & 0xFF);
    const char* name = "Unknown";
    for (const ModeRow& row : kModes)
        if (row.number == number) {
            name = row.name;
            break;
        }
    if (!buffer || length <= 0)
        return name;
    // strncpy writes no terminator when the name fills the buffer, so the next line supplies it.
    // With length 5, "Gouraud" becomes "Gour".
    std::strncpy(buffer, name, static_cast<size_t>(length));
    buffer[length - 1] = '\0';
    return buffer;
}

uint8_t RenderOptions_ModeFromName(const char* name) {
    if (!name)
        return 0;
    for (const ModeRow& row : kModes)
        if (strcasecmp(row.name, name) == 0)
            return row.number;
    return 0;
}

RenderOptions::RenderOptions() {
    EnvMapSettings.ReadIni();
    ReadIni();
}

RenderOptions::~RenderOptions() {
    WriteIni();
    EnvMapSettings.WriteIni();
    MemFree(ZBufferRow);
    ZBufferRow = nullptr;
}

void RenderOptions::ReadIni() {
    const std::string path = RenderIniPath();
    // Without a path the members keep their initial values; with one, the defaults passed below
    // take their place for absent keys.
    if (path.empty())
        return;
    IniFile ini(path, false);
    StaticMode = ReadMode(ini, "StaticMode", 1);
    DynamicMode = ReadMode(ini, "DynamicMode", 1);
    NowMode = ReadMode(ini, "NowMode", 3);
    // 27 is "User Preset", the one mode for which the preset name is read; with another mode
    // RenderPreset stays as it was.
    if (NowMode == 27)
        RenderPreset = ini.GetString(kSection, "RenderPreset", std::string());
    DoubleBuffer = ini.GetBOOL(kSection, "DoubleBuffer", true) ? 1 : 0;
    FlipNormals = ini.GetBOOL(kSection, "FlipNormals", true) ? 1 : 0;
    AntiAlias = ini.GetBOOL(kSection, "AntiAlias", false) ? 1 : 0;
    ZBufCurves = ini.GetBOOL(kSection, "ZBufCurves", false) ? 1 : 0;
    EyeClip = ini.GetBOOL(kSection, "EyeClip", false) ? 1 : 0;
    FacetEdges = ini.GetBOOL(kSection, "FacetEdges", false) ? 1 : 0;
    UseTransparency = ini.GetBOOL(kSection, "UseTransparency", false) ? 1 : 0;
    UseClipPlanes = ini.GetBOOL(kSection, "UseClipPlanes", false) ? 1 : 0;
    TransparencyIntensity = ini.GetFLOAT(kSection, "TransparencyIntensity", 20.0f);
    ClipPlaneTransparencyIntensity =
        ini.GetFLOAT(kSection, "ClipPlaneTransparencyIntensity", 80.0f);
    // The value is also handed on to the drawing code, so this call has to follow the read above.
    SYS_SetAlphaC(ClipPlaneTransparencyIntensity);
    UserShadedStaticMode = ReadMode(ini, "UserShadedStaticMode", 6);
    UseEnvironmentMap = ini.GetBOOL(kSection, "UseEnvironmentMap", false) ? 1 : 0;
}

void RenderOptions::WriteIni() const {
    const std::string path = RenderIniPath();
    if (path.empty())
        return;
    IniFile ini(path, true);
    // With no buffer the name comes straight from the table. A mode without a row is written as
    // "Unknown", which ReadMode later turns into the key's default.
    ini.SetString(kSection, "StaticMode", RenderOptions_ModeName(StaticMode, nullptr, 0));
    ini.SetString(kSection, "DynamicMode", RenderOptions_ModeName(DynamicMode, nullptr, 0));
    ini.SetString(kSection, "NowMode", RenderOptions_ModeName(NowMode, nullptr, 0));
    ini.SetString(kSection, "RenderPreset", RenderPreset);
    ini.SetBOOL(kSection, "DoubleBuffer", DoubleBuffer);
    ini.SetBOOL(kSection, "FlipNormals", FlipNormals);
    ini.SetBOOL(kSection, "AntiAlias", AntiAlias);
    ini.SetBOOL(kSection, "ZBufCurves", ZBufCurves);
    ini.SetBOOL(kSection, "EyeClip", EyeClip);
    ini.SetBOOL(kSection, "FacetEdges", FacetEdges);
    ini.SetBOOL(kSection, "UseTransparency", UseTransparency);
    ini.SetBOOL(kSection, "UseClipPlanes", UseClipPlanes);
    ini.SetFLOAT(kSection, "TransparencyIntensity", TransparencyIntensity);
    ini.SetFLOAT(kSection, "ClipPlaneTransparencyIntensity", ClipPlaneTransparencyIntensity);
    ini.SetString(kSection, "UserShadedStaticMode",
                  RenderOptions_ModeName(UserShadedStaticMode, nullptr, 0));
    ini.SetBOOL(kSection, "UseEnvironmentMap", UseEnvironmentMap);
}

