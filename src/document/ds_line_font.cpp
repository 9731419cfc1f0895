// The pen records: RGB8, DColor and the line style dsLineFont, with their stored forms.
#include "document/ds_line_font.h"

#include <cmath>

#include "document/document_stream.h"
#include "drafting/pen_style_table.h"
#include "math/numeric_helpers.h"

// ---- DColor -------------------------------------------------------------------------------------

int16_t DColor::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return 0;
    STRM_WriteDouble(s, type, red);
    STRM_WriteDouble(s, type, green);
    STRM_WriteDouble(s, type, blue);
    return 1;
}

int16_t DColor::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    red = STRM_ReadDouble(s, type);
    green = STRM_ReadDouble(s, type);
    blue = STRM_ReadDouble(s, type);
    return 1;
}

int16_t DColor::WriteGroup(DocumentStream* s, uint8_t type, const char* label) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, label);
    Write(s, type);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t DColor::ReadGroup(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    Read(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}

// ---- RGB8 ---------------------------------------------------------------------------------------

namespace {
uint8_t ComponentFromUnit(double v) {
    if (v > 1.0)
        return 255;
    if (v < 0.0 || std::isnan(v))
        return 0;
    return static_cast<uint8_t>(v * 255.0);
}
} // namespace

void RGB8::Set(double r, double g, double b) {
    red = ComponentFromUnit(r);
    green = ComponentFromUnit(g);
    blue = ComponentFromUnit(b);
}

int16_t RGB8::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, "RGB8");
    STRM_WriteByte(s, type, red);
    STRM_WriteByte(s, type, green);
    STRM_WriteByte(s, type, blue);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t RGB8::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    red = STRM_ReadByte(s, type);
    green = STRM_ReadByte(s, type);
    blue = STRM_ReadByte(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}

// ---- dsLineFont ---------------------------------------------------------------------------------

void dsLineFont::SetStyle(EntData* entity, uint8_t index) {
    if (PenStyleTable::GetCount() == 0 || index > PenStyleTable::GetCount())
        return;
    styleIndex = index;
    ApplyStyle(entity);
    // The setters clear the index when they change a field; the record follows the style.
    styleIndex = index;
}

void dsLineFont::ApplyStyle(EntData* /*entity*/) {
    if (styleIndex == 0)
        return;
    const PenStyle* style = PenStyleTable::GetStyle(styleIndex);
    if (!style)
        return;
    SetColor(style->color);
    SetPattern(style->pattern);
    SetScale(style->scale);
    SetWeight(style->weight);
}

void dsLineFont::SetPattern(uint8_t p) {
    if (p != pattern) {
        pattern = p;
        styleIndex = 0;
    }
}

void dsLineFont::GetColor(RGB8* out) const {
    if (out)
        *out = color;
}

void dsLineFont::SetColor(const RGB8& c) {
    if (color.Differs(c)) {
        color = c;
        styleIndex = 0;
    }
}

void dsLineFont::SetScale(float s) {
    if (s != scale) {
        scale = s;
        styleIndex = 0;
    }
}

void dsLineFont::SetWeight(float w) {
    if (w != weight) {
        weight = w;
        styleIndex = 0;
    }
}

void dsLineFont::SetArrowStartFlag(int16_t on) {
    arrowStart = on ? static_cast<uint8_t>(arrowStart | ARROW_SHOWN_FLAG)
                    : static_cast<uint8_t>(arrowStart & ARROW_STYLE_MASK);
}

void dsLineFont::SetArrowEndFlag(int16_t on) {
    arrowEnd = on ? static_cast<uint8_t>(arrowEnd | ARROW_SHOWN_FLAG)
                  : static_cast<uint8_t>(arrowEnd & ARROW_STYLE_MASK);
}

void dsLineFont::SetArrowLength(float v) {
    if (v > 1e-6f)
        arrowLength = v;
}

void dsLineFont::SetArrowWidth(float v) {
    if (v > 1e-6f)
        arrowWidth = v;
}

double dsLineFont::GetArrowSide() const {
    const double l = arrowLength, w = arrowWidth;
    return std::sqrt(l * l + w * w / 4.0);
}

double dsLineFont::GetArrowAngle() const {
    return 2.0 * MATH_SafeAtan2(arrowWidth / 2.0, arrowLength) * MATH_RAD_TO_DEG;
}

void dsLineFont::SetArrowSide(double s) {
    if (!(s > 1e-6))
        return;
    const double h = GetArrowAngle() / 2.0 * MATH_DEG_TO_RAD;
    SetArrowLength(static_cast<float>(SafeCos(h) * s));
    SetArrowWidth(static_cast<float>(2.0 * SafeSin(h) * s));
}

void dsLineFont::SetArrowAngle(double a) {
    if (!(a > 1e-6 && a < 180.0))
        return;
    const double s = GetArrowSide();
    const double h = a / 2.0 * MATH_DEG_TO_RAD;
    SetArrowLength(static_cast<float>(SafeCos(h) * s));
    SetArrowWidth(static_cast<float>(2.0 * SafeSin(h) * s));
}

int16_t dsLineFont::Write(DocumentStream* s, uint8_t type, int16_t formatVersion) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, "dsLineFont");
    if (formatVersion > 5) {
        STRM_WriteShort(s, type, 1);
        STRM_WriteByte(s, type, styleIndex);
    }
    STRM_WriteByte(s, type, pattern);
    STRM_WriteByte(s, type, arrowStart);
    STRM_WriteByte(s, type, arrowEnd);
    color.Write(s, type);
    STRM_WriteFloat(s, type, scale);
    STRM_WriteFloat(s, type, weight);
    STRM_WriteFloat(s, type, arrowLength);
    STRM_WriteFloat(s, type, arrowWidth);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t dsLineFont::Read(DocumentStream* s, uint8_t type, int16_t recordFormat) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    if (recordFormat > 5) {
        STRM_ReadShort(s, type);  // record version, always 1
        styleIndex = STRM_ReadByte(s, type);
    }
    pattern = STRM_ReadByte(s, type);
    arrowStart = STRM_ReadByte(s, type);
    arrowEnd = STRM_ReadByte(s, type);
    color.Read(s, type);
    scale = STRM_ReadFloat(s, type);
    weight = STRM_ReadFloat(s, type);
    arrowLength = STRM_ReadFloat(s, type);
    arrowWidth = STRM_ReadFloat(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}
