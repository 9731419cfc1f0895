// The common part of every drawable record of the older Dorrin 3D file (pattern, weight,
// colour, flags, layer, tags and the named text attributes) and the attributes it gives the
// entities made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/drm/drm_file.h"

class EntData;

// Record classes (DrmClassNames positions).
constexpr int16_t kDrmClassGObject = 25;
constexpr int16_t kDrmClassLine = 27;
constexpr int16_t kDrmClassArc = 28;
constexpr int16_t kDrmClassArc3Pt = 29;
constexpr int16_t kDrmClassArcTan = 30;
constexpr int16_t kDrmClassArcCtr = 31;
constexpr int16_t kDrmClassPoint = 32;
constexpr int16_t kDrmClassEllipse = 33;
constexpr int16_t kDrmClassChain = 34;
constexpr int16_t kDrmClassText = 35;
constexpr int16_t kDrmClassStyle = 36;
constexpr int16_t kDrmClassSymbolMaster = 47;
constexpr int16_t kDrmClassFile = 60;
constexpr int16_t kDrmClassSpline = 69;
constexpr int16_t kDrmClassNurbSurface = 72;

// Attribute word bits.
constexpr uint16_t kDrmAttrFlag0 = 0x0001;
constexpr uint16_t kDrmAttrOption = 0x0020;
constexpr uint16_t kDrmAttrFlag5 = 0x2000;
constexpr uint16_t kDrmArrowStart = 0x4000;
constexpr uint16_t kDrmArrowEnd = 0x8000;

// The named text attributes of a record as one block: the head (pair count and capacity, text
// bytes used and capacity), then per pair the name and value lengths, then the texts, each
// name followed by its value.
struct DrmAttrBlock {
    uint16_t pairCount = 0;
    uint16_t pairCapacity = 0;
    uint16_t textUsed = 0;
    uint16_t textCapacity = 0;
    std::vector<uint8_t> nameLengths;
    std::vector<uint16_t> valueLengths;
    std::vector<char> text;

    // The bytes the block takes.
    static int32_t Bytes(int32_t pairs, int32_t textBytes) { return 8 + 3 * pairs + textBytes; }
};
constexpr int32_t kDrmAttrBlockLimit = 0x8000;

// Room for pairs more pairs and textBytes more text bytes: the pair capacity rounded up to an
// even number, the text capacity to a multiple of 8. A block that would reach 0x8000 bytes is
// refused (error -1, the block as it was); a block large enough is kept.
void DrmAttrBlock_Grow(std::unique_ptr<DrmAttrBlock>* block, int32_t pairs, int32_t textBytes,
                       int16_t* error);
// Appends one pair; false when the block cannot grow for it.
bool DrmAttrBlock_Add(std::unique_ptr<DrmAttrBlock>* block, const std::string& name,
                      const std::string& value);

struct DrmGeomRecord {
    int16_t classIndex = 0;
    uint8_t marker = 255;
    uint16_t attributes = 0;
    uint8_t style = 2 << 5;   // pattern code in bits 0-4, weight code in bits 5-7
    uint8_t colour = 0;
    uint8_t tagByte = 0;
    uint32_t tag = 0;         // 24 bits
    uint8_t layer = 0;        // a position in the file's layer table
    std::unique_ptr<DrmAttrBlock> attributeList;

    int32_t Pattern() const { return style & 0x1F; }
    int32_t Weight() const { return style >> 5; }
    void SetPatternWeight(int32_t pattern, int32_t weight) {
        style = static_cast<uint8_t>((pattern & 0x1F) | ((weight & 0x07) << 5));
    }
};

void DrmGeomRecord_Init(int16_t classIndex, DrmGeomRecord* record);
// The version of a class in the file being read (defaultVersion when the class table does not
// list it); on writing, the version registered for the class.
uint16_t DrmClassVersionOr(DrmFile* file, int16_t classIndex, uint16_t defaultVersion);

// Reads or writes the common part at the start of a drawable record. -1 when the file failed
// or the record's attribute list is not one this reader knows (the header ends there).
int32_t DrmGeomHeader(DrmGeomRecord* record, DrmFile* file);
// Reads or writes the attribute list; -1 as above.
int32_t DrmAttrList(std::unique_ptr<DrmAttrBlock>* list, DrmFile* file);

// The 65 colours of the file's colour indexes (red, green, blue in 0..1).
extern const float DrmColorTable[65][3];
// The line pattern names by pattern code (0..12; 2 and 3 are empty).
extern const char* const DrmPatternNames[13];
// Line widths in inches by weight code, negated (a width in model units).
extern const double DrmWeightTable[8];
// The same widths in millimetres, negated: the column a millimetre document compares.
extern const double DrmWeightTableMM[8];
// The pattern code (0..12) of a line pattern of the program's table: the first code whose name
// the pattern's name equals, else the first that it begins with, letter case and blanks
// ignored ("Dash Dot" is DASHDOT, "Dashed X2" DASHED); 0 when none.
int32_t DrmPatternCode(int32_t patternIndex);
// The program's line pattern of a pattern code, by the same comparison (an exact name first);
// -1 when the table holds none (code 0, the solid line, is pattern 0).
int32_t DrmPatternIndex(int32_t code);
// The weight code (0..7) of a pen weight: the first whose width differs from it by less than
// 1e-6, compared in the millimetre column (the weight times 25.4) for a millimetre document
// (unit code 4); 0 when none.
int32_t DrmWeightCode(double weight, int16_t unit);
// The pen weight of a weight code in the document's unit: a millimetre document takes the
// millimetre column back to inches.
double DrmWeightOf(int32_t code, int16_t unit);

// Gives a new entity the record's pen colour, pattern, weight, header flags and layer, links
// it into the group being read and hands it to the list it belongs to.
void DrmApplyAttributes(DrmImportContext& context, EntData* entity, const DrmGeomRecord& record);
