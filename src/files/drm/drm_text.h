// The styles and texts of the older Dorrin 3D file: style objects (text, paragraph and hatch
// styles) with their record layout, the inline style references of the style table, and the
// text record with its paragraphs and its conversion into text entities.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/drm/drm_records.h"

struct DrmHatchLine {
    float a[5] = {};
    int16_t s[2] = {};
    float b[2] = {};
    int16_t t = 0;
    float c = 0.0f;
    int16_t u = 0;
    float d[6] = {};
};

constexpr int32_t kDrmStyleText = 768;
constexpr int32_t kDrmStyleParagraph = 512;
constexpr int32_t kDrmStyle256 = 256;
constexpr int32_t kDrmStyleHatch = 1024;

struct DrmStyle {
    int16_t classNumber = 36;
    int32_t kind = kDrmStyleText;
    std::string name;
    // Text styles.
    float size = 0.0f;
    float size2 = 0.0f;
    int16_t code = 0;       // the style code the texts receive
    int16_t value2 = 0;
    int16_t fontIndex = -1; // the program's font id of the font name
    std::string fontName;
    uint8_t raw = 0;
    // Kind 256.
    double values256[4] = {};
    // Paragraph styles.
    int16_t alignment = 0;  // 1 right, 2 centred, any other left
    double values512[5] = {};
    // Hatch patterns.
    float hatch[4] = {};
    std::vector<DrmHatchLine> lines;
};

// Reads a style record's body into a new style that becomes the last style read; nothing in
// write mode. -1 when the file failed.
int32_t DrmReadStyle(DrmImportContext& context, DrmFile* file);
// Reads or writes a style record's body.
int32_t DrmStyleLayout(DrmStyle* style, DrmFile* file);
// A style reference: 0 and the style record that follows (put into the file's style table), a
// position in the table, or no style for any other value.
std::shared_ptr<DrmStyle> DrmStyleRef(DrmImportContext& context, DrmFile* file);
// Writes reference 0 and the style as a nested record, and puts it into the table; without a
// style, reference -1 (none).
int32_t DrmWriteStyleRef(const std::shared_ptr<DrmStyle>& style, DrmFile* file);

struct DrmTextRun {
    std::shared_ptr<DrmStyle> style;
    int32_t value = 0;
};

struct DrmParagraph {
    std::shared_ptr<DrmStyle> style;
    std::vector<DrmTextRun> runs;
    std::string text;   // 8-bit characters as in the file
};

struct DrmTextRecord {
    DrmGeomRecord g;
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double boxWidth = 0.0;
    double second = 0.0;
    uint16_t flags = 0;
    double base[3] = {};
    int32_t value = 0;
    int32_t paragraphCount = 1;
    std::shared_ptr<DrmStyle> style;
    std::vector<DrmParagraph> paragraphs;
};

void DrmText_Init(int16_t classIndex, DrmTextRecord* record);
// Reads or writes a text record's body (the paragraph count written is that of the
// paragraphs). -1 when the file failed or a count does not fit the bytes left.
int32_t DrmTextLayout(DrmImportContext& context, DrmTextRecord* record, DrmFile* file);
void DrmConvertText(DrmImportContext& context, const DrmTextRecord& record);
