// The drawing window's view record in native documents: analysis display settings and the
// environment-map settings they carry.
#include "views/view_record.h"

#include <cstdio>

#include "document/document_stream.h"

AnalysisDisplaySettings* gCurrentAnalysisSettings = nullptr;

namespace {

// True when a read of the record found no data: the stream ended or failed, or (as text) held
// no number where one was expected. Text may end right after its last number; binary may not.
bool StreamDamaged(DocumentStream* s, uint8_t type, bool anyFailed) {
    std::FILE* f = s->GetFile();
    if (anyFailed || s->LastReadFailed() || !f || std::ferror(f))
        return true;
    return type != STRM_ASCII_DOCUMENT && type != STRM_PLAIN_ASCII && std::feof(f);
}

}  // namespace

// ---- environment map ----------------------------------------------------------------------------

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

int16_t RenderEnvMapSettings::ReadStream(DocumentStream* s, uint8_t flag) {
    if (!s || flag == 0)
        return 0;
    bool failed = false;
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
    r.FileNameStr.assign(area, n > 0 ? static_cast<size_t>(n) : 0);
    r.UseObjectColor = static_cast<uint8_t>(STRM_ReadBool(s, flag));
    if (StreamDamaged(s, flag, failed))
        return 0;
    *this = r;
    return 1;
}

// ---- analysis display settings ------------------------------------------------------------------

AnalysisDisplaySettings::AnalysisDisplaySettings() {
    for (auto& r : ranges) {
        r[0] = 1e12;
        r[1] = -1e12;
    }
}

void AnalysisDisplaySettings::SetRange(int32_t kind, double minimum, double maximum) {
    if (kind < 0 || kind > 4)
        return;
    ranges[kind][0] = minimum;
    ranges[kind][1] = maximum;
}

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
    if (StreamDamaged(s, mode, failed))
        return 0;
    const int16_t result = r.envMap.ReadStream(s, mode);
    if (result != 1)
        return 0;
    *this = r;
    return result;
}

int16_t AnalysisDisplaySettings_WriteCurrent(DocumentStream* s, uint8_t mode) {
    if (!s)
        return 0;
    const AnalysisDisplaySettings fresh;
    (gCurrentAnalysisSettings ? *gCurrentAnalysisSettings : fresh).Write(s, mode);
    return 1;
}

int16_t AnalysisDisplaySettings_ReadCurrent(DocumentStream* s, uint8_t mode) {
    AnalysisDisplaySettings scratch;
    return (gCurrentAnalysisSettings ? gCurrentAnalysisSettings : &scratch)->Read(s, mode);
}
