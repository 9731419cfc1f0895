// The drawing window's view record in native documents: the analysis display settings (plot
// ranges, curvature kind) with the window's environment-map settings as their sub-record.
// Only the stored values live here; the texture built from them belongs to the shading code.
#pragma once

#include <cstdint>
#include <string>

class DocumentStream;

class PictClass;

// The environment map that shaded drawing can reflect: a picture file, a plain colour or
// zebra stripes, and the texture picture built from them (owned).
struct RenderEnvMapSettings {
    // The stripe defaults; the texture is the medium vertical stripes, read from their file
    // when it is first asked for (none when the file is missing).
    RenderEnvMapSettings();
    // Deep copies: a new picture (dropped when it failed to load) and every value; a copy of
    // settings whose stripes were not read yet reads them on its own first use.
    RenderEnvMapSettings(const RenderEnvMapSettings& other);
    RenderEnvMapSettings& operator=(const RenderEnvMapSettings& other);
    ~RenderEnvMapSettings();

    // The texture built from the settings (owned; null when none could be built).
    PictClass* Texture();
    // Makes `picture` the texture (owned from now on; null for none).
    void SetTexture(PictClass* picture);

    uint8_t UseObjectColor = 1;      // modulate with the object's colour
    int32_t ShaderType = 2;          // 0 picture file, 1 plain colour, 2 zebra stripes
    int32_t Color = 0;
    int32_t FileName = 2;
    int32_t ThicknessLevel = 2;      // 0 thinnest to 4 thickest
    int32_t AttributeNum = 0;
    int32_t StripesOrientation = 1;  // 0 vertical, 1 horizontal
    uint8_t Red = 0, Green = 0, Blue = 0;
    std::string FileNameStr;         // picture file name (shader type 0)

    // Rebuilds the texture from the settings (texture folder, id 29); when nothing can be built the
    // stripe defaults come back with the medium vertical stripes.
    void BuildTexture();
    // The stripe defaults without touching the texture.
    void ResetToStripeDefaults();
    // zdDialogs.ini, section "Environment Map Settings"; the read rebuilds the texture.
    void ReadIni();
    void WriteIni() const;

    // Nothing without a stream or with flag 0. The read answers 1 when read (the texture then
    // rebuilt), else 0 (the settings then stay as they were).
    void WriteStream(DocumentStream* s, uint8_t flag) const;
    int16_t ReadStream(DocumentStream* s, uint8_t flag);

private:
    PictClass* texture_ = nullptr;
    // The default stripes are still to be read (settings made and not rebuilt since).
    bool defaultStripesUnread_ = false;
};

// The stripe picture's file name by orientation (0 vertical, 1 horizontal) and thickness
// (0-4); null for other values.
const char* EnvMap_StripeFileName(int32_t orientation, int32_t thickness);

// Longest picture file name a document may give (the rest of a longer one is skipped).
constexpr size_t ENVMAP_NAME_AREA = 1023;

class AnalysisDisplaySettings {
public:
    AnalysisDisplaySettings();

    // Kinds 0-3 the curvature kinds, 4 the draft angle; other kinds do nothing.
    void SetRange(int32_t kind, double minimum, double maximum);
    void GetRange(int32_t kind, double* minimum, double* maximum) const;
    // 0-3; anything else stores 0.
    void SetCurvatureKind(int32_t kind) { curvatureKind_ = (kind >= 0 && kind <= 3) ? kind : 0; }
    int32_t GetCurvatureKind() const { return curvatureKind_; }

    // Nothing without a stream or with mode 0. The read answers the environment map's read
    // result (1 when read); a damaged record answers 0 and changes nothing. The range of kind 3
    // is not stored and keeps its value.
    void Write(DocumentStream* s, uint8_t mode) const;
    int16_t Read(DocumentStream* s, uint8_t mode);

    double ranges[5][2];  // (minimum, maximum) per kind; empty is (1e12, -1e12)
    uint8_t flag = 1;
    RenderEnvMapSettings envMap;

private:
    int32_t curvatureKind_ = 0;
};

// The current drawing window's settings; null while no drawing window is current (documents
// then get a default record, and what a document holds is read and dropped).
extern AnalysisDisplaySettings* gCurrentAnalysisSettings;
// The window's record as documents store it, through the current window's settings.
int16_t AnalysisDisplaySettings_WriteCurrent(DocumentStream* s, uint8_t mode);
int16_t AnalysisDisplaySettings_ReadCurrent(DocumentStream* s, uint8_t mode);
