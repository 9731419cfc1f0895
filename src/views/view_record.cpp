// The drawing window's view record in native documents: analysis display settings and the
// environment-map settings they carry.
#include "views/view_record.h"

#include <cstdio>
#include <filesystem>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "document/stream/document_stream.h"
#include "drafting/pict_class.h"

// May be null; the two functions at the end of the file then work on default settings.
AnalysisDisplaySettings* gCurrentAnalysisSettings = nullptr;

namespace {

// True when a read of the record found no data: the stream ended or failed, or (as text) held
// no number where one was expected. Text may end right after its last number; binary may not.
bool StreamDamaged(DocumentStream* s, uint8_t type, bool anyFailed) {
    // A stream without a file counts as damaged too.
    std::FILE* f = s->GetFile();
    if (anyFailed || s->LastReadFailed() || !f || std::ferror(f))
        return true;
    return type != STRM_ASCII_DOCUMENT && type != STRM_PLAIN_ASCII && std::feof(f);
}

}  // namespace

// ---- environment map ----------------------------------------------------------------------------

namespace {

constexpr int16_t kTextureFolder = 29;
constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kDialogsIni = 1;
constexpr const char* kEnvSection = "Environment Map Settings";
constexpr const char* kDefaultStripes = "ZebraMediumV.bmp";

// The file of a name in the texture folder; empty when it is not there.
std::string TextureFile(const std::string& name) {
    if (name.empty())
        return {};
    std::string path;
    FILE_GetFolderPath(path, kTextureFolder, name);
    // With an error code the test returns false for an unreachable path instead of throwing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return {};
    return path;
}

// A picture that failed to load is never kept.
PictClass* Keep(PictClass* p) {
    // Takes over the picture: after a failure it is deleted here, so the caller must go on with
    // the returned pointer and not the one passed in.
    if (p && p->LoadFailed()) {
        delete p;
        return nullptr;
    }
    return p;
}

// The caller owns the result, which is null when the file is missing or does not load.
PictClass* LoadTexture(const std::string& name) {
    const std::string path = TextureFile(name);
    return path.empty() ? nullptr : Keep(new PictClass(path.c_str(), 1));
}

}  // namespace

// Returns a constant string that must not be freed, or null when an index is out of range.
// Orientation 0 picks the V names and 1 the H names, so (1, 2) gives ZebraMediumH.bmp.
const char* EnvMap_StripeFileName(int32_t orientation, int32_t thickness) {
    static const char* const kNames[2][5] = {
        {"ZebraThinestV.bmp", "ZebraThinV.bmp", "ZebraMediumV.bmp", "ZebraThickV.bmp",
         "ZebraThickestV.bmp"},
        {"ZebraThinestH.bmp", "ZebraThinH.bmp", "ZebraMediumH.bmp", "ZebraThickH.bmp",
         "ZebraThickestH.bmp"}};
    if (orientation < 0 || orientation > 1 || thickness < 0 || thickness > 4)
        return nullptr;
    return kNames[orientation][thickness];
}

RenderEnvMapSettings::RenderEnvMapSettings() {
    ResetToStripeDefaults();
    FileName = 2;
    // Most settings are made and copied without ever being drawn: the stripes are read when
    // the texture is first asked for.
    defaultStripesUnread_ = true;
}

// Each object owns its picture, so the copy gets one of its own. The unread mark is copied as
// well, and a copy of settings never drawn loads its stripes on its own first use.
RenderEnvMapSettings::RenderEnvMapSettings(const RenderEnvMapSettings& other)
    : UseObjectColor(other.UseObjectColor), ShaderType(other.ShaderType), Color(other.Color),
      FileName(other.FileName), ThicknessLevel(other.ThicknessLevel),
      AttributeNum(other.AttributeNum), StripesOrientation(other.StripesOrientation),
      Red(other.Red), Green(other.Green), Blue(other.Blue), FileNameStr(other.FileNameStr),
      texture_(other.texture_ ? Keep(new PictClass(*other.texture_)) : nullptr),
      defaultStripesUnread_(other.defaultStripesUnread_) {}

RenderEnvMapSettings& RenderEnvMapSettings::operator=(const RenderEnvMapSettings& other) {
    // Without this test, self-assignment would delete the picture and then copy from it.
    if (&other == this)
        return *this;
    delete texture_;
    texture_ = other.texture_ ? Keep(new PictClass(*other.texture_)) : nullptr;
    defaultStripesUnread_ = other.defaultStripesUnread_;
    UseObjectColor = other.UseObjectColor;
    ShaderType = other.ShaderType;
    Color = other.Color;
    FileName = other.FileName;
    ThicknessLevel = other.ThicknessLevel;
    AttributeNum = other.AttributeNum;
    StripesOrientation = other.StripesOrientation;
    Red = other.Red;
    Green = other.Green;
    Blue = other.Blue;
    FileNameStr = other.FileNameStr;
    return *this;
}

RenderEnvMapSettings::~RenderEnvMapSettings() { delete texture_; }

// The settings keep ownership of the returned picture. It is gone after SetTexture, BuildTexture
// or an assignment, so do not hold the pointer across them. Null means that the default stripes
// could not be loaded.
PictClass* RenderEnvMapSettings::Texture() {
    if (defaultStripesUnread_) {
        // Cleared before loading, so a missing file is tried once and not at every call.
        defaultStripesUnread_ = false;
        delete texture_;
        texture_ = LoadTexture(kDefaultStripes);
    }
    return texture_;
}

// Takes ownership of the picture; null just drops the present one. Clearing the mark keeps the
// next Texture() call from replacing the new picture with the default stripes.
void RenderEnvMapSettings::SetTexture(PictClass* picture) {
    defaultStripesUnread_ = false;
    // Handing back the picture already held must not delete it.
    if (picture != texture_)
        delete texture_;
    texture_ = picture;
}

// Resets the fields only; the picture and FileNameStr stay as they are.
void RenderEnvMapSettings::ResetToStripeDefaults() {
    ShaderType = 2;
    Color = 0;
    Red = Green = Blue = 0;
    AttributeNum = 0;
    StripesOrientation = 1;
    FileName = 2;
    ThicknessLevel = 2;
    UseObjectColor = 1;
}

// Makes the picture match the fields: a file for type 0, a plain colour for 1, stripes for 2. Call
// it after changing the fields, since Texture() does not look at them.
void RenderEnvMapSettings::BuildTexture() {
    defaultStripesUnread_ = false;
    delete texture_;
    // Null marks failure for the test after the switch, which an unknown type, a bad stripe index
    // and a missing file all reach in this way.
    texture_ = nullptr;
    switch (ShaderType) {
    case 0: texture_ = LoadTexture(FileNameStr); break;
    case 1: texture_ = Keep(new PictClass(Red, Green, Blue, 1)); break;
    case 2: {
        const char* name = EnvMap_StripeFileName(StripesOrientation, ThicknessLevel);
        if (name)
            texture_ = LoadTexture(name);
        break;
    }
    default: break;
    }
    // The fallback changes the fields too, so the settings that could not be met are lost.
    // FileName is set after the reset, which would put it back to 2. If the default file is
    // missing as well, the picture stays null.
    if (!texture_) {
        ResetToStripeDefaults();
        FileName = 0;
        texture_ = LoadTexture(kDefaultStripes);
    }
}

// Without a path the fields keep their values, but the picture is still built from them.
void RenderEnvMapSettings::ReadIni() {
    std::string path;
    FILE_GetIniFilePath(path, kSettingsFolder, kDialogsIni);
    if (!path.empty()) {
        IniFile ini(path, false);
        const std::string name = ini.GetString(kEnvSection, "fileNameStr", std::string());
        // An empty or missing entry keeps the name held so far; a longer one is cut to 63
        // characters.
        if (!name.empty())
            FileNameStr = name.substr(0, 63);
        ShaderType = ini.GetINT32(kEnvSection, "Shader Type", 2);
        Color = ini.GetINT32(kEnvSection, "color", 0);
        FileName = ini.GetINT32(kEnvSection, "fileName", 2);
        ThicknessLevel = ini.GetINT32(kEnvSection, "thickness level", 2);
        StripesOrientation = ini.GetINT32(kEnvSection, "stripes orientation", 1);
        AttributeNum = ini.GetINT32(kEnvSection, "Attribute num", 0);
        // The cast keeps the low eight bits, so an entry of 300 becomes 44.
        Red = static_cast<uint8_t>(ini.GetINT32(kEnvSection, "red", 0));
        Green = static_cast<uint8_t>(ini.GetINT32(kEnvSection, "green", 0));
        Blue = static_cast<uint8_t>(ini.GetINT32(kEnvSection, "blue", 0));
        UseObjectColor = ini.GetBOOL(kEnvSection, "UseObjectColor", true) ? 1 : 0;
    }
    BuildTexture();
}

// Stores the fields alone, under the keys ReadIni looks up; the picture is built again from them
// on reading.
void RenderEnvMapSettings::WriteIni() const {
    std::string path;
    FILE_GetIniFilePath(path, kSettingsFolder, kDialogsIni);
    if (path.empty())
        return;
    IniFile ini(path, true);
    ini.SetINT32(kEnvSection, "Shader Type", ShaderType);
    ini.SetINT32(kEnvSection, "Attribute num", AttributeNum);
    ini.SetINT32(kEnvSection, "thickness level", ThicknessLevel);
    ini.SetINT32(kEnvSection, "stripes orientation", StripesOrientation);
    ini.SetINT32(kEnvSection, "red", Red);
    ini.SetINT32(kEnvSection, "green", Green);
    ini.SetINT32(kEnvSection, "blue", Blue);
    ini.SetINT32(kEnvSection, "color", Color);
    ini.SetINT32(kEnvSection, "fileName", FileName);
    ini.SetString(kEnvSection, "fileNameStr", FileNameStr);
    ini.SetBOOL(kEnvSection, "UseObjectColor", UseObjectColor);
}

// The order and the types of these writes are the record's layout, and ReadStream must follow them
// step by step. Changing one side alone shifts all the values after it.
void RenderEnvMapSettings::WriteStream(DocumentStream* s, uint8_t flag) const {
    if (!s || flag == 0)
        return;
    STRM_WriteShort(s, flag, 1);
    STRM_WriteInt(s, flag, ShaderType);
    STRM_WriteInt(s, flag, AttributeNum);
    STRM_WriteInt(s, flag, ThicknessLevel);
    STRM_WriteInt(s, flag, StripesOrientation);
    STRM_WriteByte(s, flag, Red);
    STRM_WriteByte(s, flag, Green);
    STRM_WriteByte(s, flag, Blue);
    STRM_WriteInt(s, flag, Color);
    STRM_WriteInt(s, flag, FileName);
    STRM_WriteStdString(s, flag, FileNameStr);
    STRM_WriteBool(s, flag, UseObjectColor);
}

// Returns 1 when the whole record was read, otherwise 0. Everything goes into a local copy first,
// so a damaged record leaves these settings unchanged.
int16_t RenderEnvMapSettings::ReadStream(DocumentStream* s, uint8_t flag) {
    if (!s || flag == 0)
        return 0;
    bool failed = false;
    // Each read adds to the same mark, so a failure in the middle is still known after later reads
    // succeed.
    auto readInt = [&] {
        const int32_t v = STRM_ReadInt(s, flag);
        failed = failed || s->LastReadFailed();
        return v;
    };
    auto readByte = [&] {
        const uint8_t v = STRM_ReadByte(s, flag);
        failed = failed || s->LastReadFailed();
        return v;
    };
    RenderEnvMapSettings r;
    STRM_ReadShort(s, flag);  // the record version; every version so far has this layout
    failed = s->LastReadFailed();
    r.ShaderType = readInt();
    r.AttributeNum = readInt();
    r.ThicknessLevel = readInt();
    r.StripesOrientation = readInt();
    r.Red = readByte();
    r.Green = readByte();
    r.Blue = readByte();
    r.Color = readInt();
    r.FileName = readInt();
    char area[ENVMAP_NAME_AREA + 1];
    const int32_t n = STRM_ReadString(s, flag, area, sizeof area);
    failed = failed || s->LastReadFailed();
    // A length of zero or less gives an empty name.
    r.FileNameStr.assign(area, n > 0 ? static_cast<size_t>(n) : 0);
    r.UseObjectColor = static_cast<uint8_t>(STRM_ReadBool(s, flag));
    // The last read needs no mark of its own, because StreamDamaged asks the stream about it.
    if (StreamDamaged(s, flag, failed))
        return 0;
    *this = r;
    // Runs after the assignment, which also brought in the local copy's unread mark; building
    // clears it. A texture file missing on this machine turns the settings into the default
    // stripes, yet the read still counts as a success.
    BuildTexture();
    return 1;
}

// ---- analysis display settings ------------------------------------------------------------------

AnalysisDisplaySettings::AnalysisDisplaySettings() {
    // An inverted range means empty: the first value taken in by minimum and maximum replaces both
    // ends, so 5 gives 5 to 5.
    for (auto& r : ranges) {
        r[0] = 1e12;
        r[1] = -1e12;
    }
}

// Accepts kinds 0 to 4 and ignores others. The order of the two values is not checked, so an empty
// range can be set again.
void AnalysisDisplaySettings::SetRange(int32_t kind, double minimum, double maximum) {
    if (kind < 0 || kind > 4)
        return;
    ranges[kind][0] = minimum;
    ranges[kind][1] = maximum;
}

// For an unknown kind the outputs are not written, so callers should give them a value beforehand.
void AnalysisDisplaySettings::GetRange(int32_t kind, double* minimum, double* maximum) const {
    if (kind < 0 || kind > 4)
        return;
    if (minimum)
        *minimum = ranges[kind][0];
    if (maximum)
        *maximum = ranges[kind][1];
}

void AnalysisDisplaySettings::Write(DocumentStream* s, uint8_t mode) const {
    if (!s || mode == 0)
        return;
    STRM_WriteShort(s, mode, 1);
    // Kind 3 is not part of the record. Read must use the same list, as the ranges are stored
    // without their numbers.
    for (int kind : {0, 1, 2, 4}) {
        STRM_WriteDouble(s, mode, ranges[kind][0]);
        STRM_WriteDouble(s, mode, ranges[kind][1]);
    }
    STRM_WriteInt(s, mode, curvatureKind_);
    STRM_WriteBool(s, mode, flag);
    envMap.WriteStream(s, mode);
}

int16_t AnalysisDisplaySettings::Read(DocumentStream* s, uint8_t mode) {
    if (!s || mode == 0)
        return 0;
    // Starts from the present settings, so the range of kind 3, which the record lacks, survives
    // the read. Working on a copy also keeps the settings whole if the stream fails halfway.
    AnalysisDisplaySettings r = *this;
    STRM_ReadShort(s, mode);  // the record version; every version so far has this layout
    bool failed = s->LastReadFailed();
    for (int kind : {0, 1, 2, 4}) {
        for (double& v : r.ranges[kind]) {
            v = STRM_ReadDouble(s, mode);
            failed = failed || s->LastReadFailed();
        }
    }
    // Kept as stored, so that writing the settings again gives the same bytes.
    r.curvatureKind_ = STRM_ReadInt(s, mode);
    failed = failed || s->LastReadFailed();
    r.flag = static_cast<uint8_t>(STRM_ReadBool(s, mode));
    // Checked before the environment map is read, so that a damaged record stops here.
    if (StreamDamaged(s, mode, failed))
        return 0;
    // Builds the texture inside the copy; the assignment below then copies the picture along with
    // the fields.
    const int16_t result = r.envMap.ReadStream(s, mode);
    if (result != 1)
        return 0;
    *this = r;
    return result;
}

int16_t AnalysisDisplaySettings_WriteCurrent(DocumentStream* s, uint8_t mode) {
    if (!s)
        return 0;
    // Default settings are written when none are current, so the record is present in either case
    // and a reader finds what follows at the expected place.
    const AnalysisDisplaySettings fresh;
    (gCurrentAnalysisSettings ? *gCurrentAnalysisSettings : fresh).Write(s, mode);
    return 1;
}

int16_t AnalysisDisplaySettings_ReadCurrent(DocumentStream* s, uint8_t mode) {
    // Without current settings the record is still read, into this throwaway object, so that the
    // stream moves past it.
    AnalysisDisplaySettings scratch;
    return (gCurrentAnalysisSettings ? gCurrentAnalysisSettings : &scratch)->Read(s, mode);
}
